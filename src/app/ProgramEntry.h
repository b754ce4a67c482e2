#pragma once

#include <QStringList>

#include <functional>
#include <optional>

class Application;
class ProgramInstance;

// The program's entry: creates the application with its version data,
// installs the real seams (error window, presenter, failure dialog of the
// senders), runs start-up inside the event loop and returns the exit code
// (non-zero after a fatal error).
namespace ProgramEntry {

int run(int argc, char** argv);

// Start-up, then the client files handed over until it ended (named on the
// command line or sent by the system), taken from `takeHandedOver` once
// start-up has run and opened in order, each as a file handed over later
// opens. A quit on the way leaves the rest unopened.
void startUpAndOpen(Application& application, const std::function<QStringList()>& takeHandedOver);

// One program per home. Takes the home for this run (nothing given back), or
// hands the client files among `arguments` to the program that holds it and
// gives this start's exit code: 0 once that program took them, 1 when it did
// not answer within HandOverWaitMs (the user is told).
std::optional<int> takeHomeOrHandOver(ProgramInstance& instance, const QStringList& arguments);
constexpr int HandOverWaitMs = 20000;
// What a later start asks of the run that holds the home: the window the user
// works in comes to the front, and the files open as files the system hands
// over do (QFileOpenEvent).
void answerLaterStarts(ProgramInstance& instance, Application& application);

} // namespace ProgramEntry
