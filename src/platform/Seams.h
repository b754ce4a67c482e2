#pragma once

#include <QDateTime>
#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>

class RuntimeException;

// Interfaces through which the program reaches the clock, the user, the
// file system's standard folders and the desktop. The application installs
// the real implementations at start; tests install fakes. Every default is
// headless and never blocks: without a user interface, a question gets its
// default answer and a message goes to the log.
namespace platform {

class Clock
{
public:
    virtual ~Clock() = default;
    virtual QDateTime now() const = 0;
    QDate today() const { return now().date(); }
};

// Answers of a question box, as the standard buttons that were pressed.
enum class Answer
{
    Ok,
    Cancel,
    Yes,
    No,
};

// The icon of a question box.
enum class Icon
{
    Note,
    Caution,
    Question,
    Stop,
};

// A question box in full: its icon, the message and a smaller explanation
// under it, the buttons (the default one is the action button) and captions
// that replace a button's standard one ("Delete" for Yes).
struct Question
{
    QString title;
    QString text;
    QString explanation;
    Icon icon = Icon::Question;
    QList<Answer> buttons;
    Answer defaultAnswer = Answer::Ok;
    QList<QPair<Answer, QString>> captions;
    // The box waits for one of its buttons: Escape and the window's close box
    // do nothing. For a question whose every answer acts (Yes saves, No
    // discards), so that no key that means "cancel" chooses one of them.
    bool mustAnswer = false;
    // For a question whose explanation may change while it is on screen (the
    // files it names, as more come): as the box comes up, the presenter calls
    // this with a function that replaces the explanation shown, and once the
    // box has closed, with an empty one. A presenter that does not call it
    // shows the explanation as it was asked.
    std::function<void(std::function<void(const QString&)> showExplanation)> whileShown;

    QString captionOf(Answer answer) const;
};

class Presenter
{
public:
    virtual ~Presenter() = default;
    // The program's own message box: a window title and a text, one OK button.
    virtual void newMsgBox(const QString& title, const QString& text) = 0;
    // The framework's plain alert: one text and an OK button, under the
    // title given or the program's name.
    virtual void alert(const QString& text, const QString& title = QString()) = 0;
    // A question with the given buttons; returns the one pressed.
    virtual Answer ask(const QString& title, const QString& text, const QList<Answer>& buttons, Answer defaultAnswer)
        = 0;
    // The full question; a presenter without its own form asks the plain
    // question with the explanation under the text.
    virtual Answer ask(const Question& question);
    // Asks for a line of text; false when cancelled.
    virtual bool askText(const QString& title, const QString& prompt, bool secret, QString* text) = 0;
    // Chooses a folder or a file; empty when cancelled.
    virtual QString chooseFolder(const QString& title, const QString& startIn) = 0;
    virtual QString chooseOpenFile(const QString& title, const QString& startIn, const QString& filter) = 0;
    // The save dialog asks nothing about a file of the name chosen: the name
    // a save writes may differ from it (an extension added), and that one is
    // asked about (chooseFileToWrite).
    virtual QString chooseSaveFile(const QString& title, const QString& suggested, const QString& filter) = 0;
};

// Standard folders. Everything the program writes lives below these.
class Folders
{
public:
    virtual ~Folders() = default;
    // The user's application-data root (on Linux the XDG data folder); the
    // program's own folders ("Quorvex Technologies"/"Larkspur") are made inside it.
    virtual QString appDataRoot() const = 0;
    virtual QString documents() const = 0;
    // The machine-wide master folder holding the shipped settings files.
    virtual QString masterFolder() const = 0;
    virtual QString temporary() const = 0;
    // 0 when this user may make files in the folder; otherwise the system's
    // error number saying why not (EROFS for a read-only disk or share,
    // EACCES without permission, ENOENT for no such folder).
    virtual int writeRefusal(const QString& folder) const;
};

// Opens files, folders and web pages in the desktop's programs.
class Opener
{
public:
    virtual ~Opener() = default;
    virtual bool openUrl(const QString& url) = 0;
    virtual bool openFile(const QString& path) = 0;
    virtual bool revealFile(const QString& path) = 0;
};

// Keyboard modifiers held right now.
class Keyboard
{
public:
    virtual ~Keyboard() = default;
    virtual bool controlHeld() const = 0;
    virtual bool shiftHeld() const = 0;
    virtual bool optionHeld() const = 0;
};

// Where lower layers send what they cannot handle themselves: the error
// report window, the file-permission help and the request to quit.
class ErrorReporter
{
public:
    virtual ~ErrorReporter() = default;
    // Shows and posts the report; when quit is true the program ends afterwards
    // (the call then raises EndException instead of returning).
    virtual void reportException(const RuntimeException& error, bool quit) = 0;
    // Tells that the file or folder at the path could not be opened or made
    // in its folder, and `why` (empty when not known) in plain words.
    virtual void showFilePermissionsError(const QString& path, const QString& why) = 0;
    // Asks the application to quit with the exit code once control returns to the event loop.
    virtual void requestQuit(int exitCode) = 0;
};

Clock& clock();
// The installed presenter, as every box and dialog reaches the user.
Presenter& presenter();
Folders& folders();
Opener& opener();
Keyboard& keyboard();
ErrorReporter& errorReporter();

// Opens a web address in the desktop's browser. When nothing opens it, the
// user is told so, with the address, and false is returned.
bool openAddress(const QString& url);

// Installing nullptr puts the default back. The presenter and the error
// reporter give the one they replace, to be put back after a while.
void setClock(std::shared_ptr<Clock> clock);
std::shared_ptr<Presenter> setPresenter(std::shared_ptr<Presenter> presenter);
void setFolders(std::shared_ptr<Folders> folders);
void setOpener(std::shared_ptr<Opener> opener);
void setKeyboard(std::shared_ptr<Keyboard> keyboard);
std::shared_ptr<ErrorReporter> setErrorReporter(std::shared_ptr<ErrorReporter> reporter);

// Asks in the save dialog for the file a save writes. `written` gives the
// name the file is written under for the name chosen (an extension added);
// that file, when one exists, is replaced only when the user says so to
// "NAME already exists. Do you want to replace it?", the question a save
// dialog asks of the name chosen. No shows the dialog again, with the name
// as typed. A folder of that name is not asked about: the save then says why
// it cannot write there. The path to write, or empty when cancelled.
QString chooseFileToWrite(const QString& title,
    const QString& suggested,
    const QString& filter,
    const std::function<QString(const QString&)>& written);

// Writes a line to the program's log (the system log stand-in).
void log(const QString& line);

} // namespace platform
