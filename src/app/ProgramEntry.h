#pragma once

#include <QStringList>

#include <functional>
#include <optional>

class Application;
class ProgramInstance;
class QApplication;

namespace OpenDocument {
class FileOpenEventFilter;
}

// The program's entry: a later start on a home hands its files to the program
// running there and ends, before it makes the application object or loads
// anything it does not need for that. The program itself creates the
// application with its version data, installs the real seams (error window,
// presenter, failure dialog of the senders), runs start-up inside the event
// loop and returns the exit code (non-zero after a fatal error).
namespace ProgramEntry {

int run(int argc, char** argv);

// Start-up, then the client files waiting in `handedOver` (named on the
// command line, or handed over while start-up ran) open in order, each as a
// file handed over later opens. A quit on the way leaves them unopened.
void startUpAndOpen(Application& application, OpenDocument::FileOpenEventFilter& handedOver);

// The program's arguments as the user gave them, less Qt's own options.
QStringList argumentsOf(int argc, const char* const* argv);

// One program per home. Takes the home for this run (nothing given back), or
// hands the client files among `arguments` to the program that holds it and
// gives this start's exit code: 0 once that program took them, 1 when it
// cannot be reached. What the user is told goes to the standard error and,
// when `windows` gives an application (nullptr: none can be shown), to a
// message box. Without `takeHome`, a home found free is left free (nothing
// given back all the same).
std::optional<int> takeHomeOrHandOver(ProgramInstance& instance,
    const QStringList& arguments,
    const std::function<QApplication*()>& windows,
    bool takeHome);
// What a later start asks of the run that holds the home: the window the user
// works in comes to the front, and the files open as files the system hands
// over do (QFileOpenEvent, through `handedOver`). On its way out the program
// holds the request instead, and takes it should it stay after all; files
// waiting in `handedOver` then wait too. Answers from now on.
void answerLaterStarts(
    ProgramInstance& instance, Application& application, OpenDocument::FileOpenEventFilter& handedOver);

} // namespace ProgramEntry
