#pragma once

#include <QObject>
#include <QString>
#include <QStringList>
#include <QTimer>

#include <functional>
#include <optional>
#include <utility>

class QWidget;

// What opening a client file needs of plan loading and the main window.
class ClientFileLoader
{
public:
    virtual ~ClientFileLoader() = default;
    // Whether an open client file has changes not yet saved, asked as every
    // command that replaces the plan asks it: once the figure still being
    // typed in the main window has been stored, as leaving its field would.
    // Empty when the field handed that figure back to be corrected (it has
    // told the user), or one it handed back holds: nothing replaces the plan
    // until the field is left. Changes to the defaults data on screen
    // while no client file is open never count: an open drops them, as File
    // > Open does, and they reach the defaults file only through the command
    // made for it.
    virtual std::optional<bool> unsavedChanges() = 0;
    // Saves the open client file; false when it was not saved (cancelled or failed, the user told).
    virtual bool saveChanges() = 0;
    // The open client file's name (no folder); empty when none is open.
    virtual QString clientFileName() const = 0;
    // Connects to the file, loads its plan into the main window (a new one
    // when none is visible, whose start does not save the defaults into the
    // file), runs the projection, lists the file first among the recent files
    // and shows the client information. All or nothing: on false the earlier
    // connection, plan and window are as they were, and `why` says why (empty
    // when the user has been told already).
    virtual bool openClientFile(const QString& path, QString* why) = 0;
};

namespace OpenDocument {

extern const QString WrongExtensionText;

// Whether the name ends in ".kx8", letter case ignored.
bool hasClientFileExtension(const QString& path);

// Tells the user why the file cannot be opened as a client file: its name,
// a file that is not there, a folder or device, one the user may not read.
// True when it may be opened.
bool checkClientFile(const QString& path);

// The files one question is asked about. More may join them while the
// question is on screen (files handed over meanwhile): it then names them
// all, and its answer holds for them all.
class AskedFiles
{
public:
    explicit AskedFiles(QStringList files)
        : m_files(std::move(files))
    {
    }
    const QStringList& files() const { return m_files; }
    // Whether the question is on screen, so that files may join it.
    bool open() const { return bool(m_show); }
    void join(const QString& file);
    // Set by the question while it is on screen (empty once it has closed):
    // shows the files named, those that joined included.
    void showWith(std::function<void(const QStringList&)> show) { m_show = std::move(show); }

private:
    QStringList m_files;
    std::function<void(const QStringList&)> m_show;
};

// What stands between files handed over and their open.
enum class BeforeOpening
{
    // Nothing: they open.
    Go,
    // The user has said no (Cancel), or a save asked for did not complete
    // (the user told): none of the files named opens.
    Cancel,
    // A figure of the main window is handed back to be corrected, or holds
    // (its field has said why): the files wait until its field is left, and
    // are asked about then.
    Wait,
};

// Asked once before `files` open one after another: when the open client
// file has unsaved changes, asks whether to save them, naming that file and
// `files`, and the files that join them while the question is on screen.
BeforeOpening offerToSaveBefore(ClientFileLoader& loader, AskedFiles& files);
BeforeOpening offerToSaveBefore(ClientFileLoader& loader, const QStringList& files);

// Opens a client file handed over by the system or by File > Open Recent.
// `offerSave`: ask to save unsaved changes first (the recent-file item and
// the queue of handed-over files have asked already). Nothing changes
// unless the new file opened completely; a failure is explained, a file
// that is not there too; errors are reported and the program goes on. True
// when the file was opened.
bool openHandedOverFile(ClientFileLoader& loader, const QString& path, bool offerSave = true);

// The client files among the program's arguments: the ones that are not options.
QStringList filesFromArguments(const QStringList& arguments);

// How the queue below opens its files. A step left empty lets every file
// through.
struct OpenSteps
{
    // The window the files open in, made there if need be. Each step below
    // runs as a command of that window, brought out of its minimized state:
    // the boxes and dialogs of every step stand on it, whatever window is
    // active (another one, or none just after a box has closed). Empty: the
    // steps stand on the active window.
    std::function<QWidget*()> window;
    // Tells the user why the file cannot be opened; true when it may be.
    std::function<bool(const QString&)> check;
    // Asked once for the files that open together (offerToSaveBefore):
    // whether they open, none of them does, or they wait. Files handed over
    // while it asks join `files`.
    std::function<BeforeOpening(AskedFiles& files)> clearTheWay;
    // Opens the file, asking nothing more about the plan it replaces.
    std::function<void(const QString&)> open;
};

// Opens, in the order they came, the client files handed to the program
// while it runs (QFileOpenEvent) and those given to add (the command line's).
// A file waits while the program cannot open it: until start-up has run
// (startOpening, when made to wait for it), while `mayOpen` says no (the
// program is on its way out), while a modal window is open: opened beneath
// one, it would replace the plan that window is working on, and while a
// field holds a figure it handed back, or is being left (FieldHolds): the
// plan is not what the user will leave it as. Such a figure stops the files
// as it stops any command: clearTheWay says why (the field's message again,
// the keyboard back in the field) and answers Wait. That is said once for
// the files that come together, and not for those that come while the
// field's message is up (they have been told); a file that comes once it
// has been answered, the hold standing, brings it again, as a command tried
// again does. A file opens as soon as nothing holds it: when start-up has
// run, when a modal window closes (whether or not it blocked a window),
// when the field's hold ends and when asked. Files that clearTheWay makes
// wait stay as they are, checked or not, and are asked about once the way
// is clear; no file is dropped on the way.
//
// The files that wait are checked first, then the plan they replace is
// offered for saving once for all of them, naming them, and they open one at
// a time. The files of one hand-over (several files in one start, or starts
// the program has heard of already) wait for each other, so that one
// question covers them. A file that comes while the question is on screen
// joins the files it names (the question names it too): the answer covers
// it, Cancel as well, and it is checked once the question has been
// answered. One that comes later (while the plan is saved or the files
// open) waits for a question of its own. The answer covers the named files
// only while they open one after another: if they have to wait on the way,
// they are asked about again.
//
// A file given again while it waits or is being opened is not opened twice.
class FileOpenEventFilter : public QObject
{
public:
    enum class Start
    {
        Now,
        AfterStartUp,
    };
    explicit FileOpenEventFilter(OpenSteps steps, Start start = Start::Now, QObject* parent = nullptr);
    // Opens each file with `open` alone.
    explicit FileOpenEventFilter(
        std::function<void(const QString&)> open, Start start = Start::Now, QObject* parent = nullptr);
    bool eventFilter(QObject* watched, QEvent* event) override;

    void setMayOpen(std::function<bool()> mayOpen) { m_mayOpen = std::move(mayOpen); }
    // Files to open after those waiting already.
    void add(const QStringList& files);
    // Start-up has run: the files open from now on.
    void startOpening();
    // Opens the files that wait, as far as they may open now.
    void openWaiting();

private:
    bool mayOpenNow() const;
    void enqueue(const QStringList& files);
    void checkWaiting(qsizetype count);
    // Runs a step as the steps' window's command.
    template <class Step> auto inWindow(Step&& step);

    OpenSteps m_steps;
    std::function<bool()> m_mayOpen;
    // Handed over, not yet checked.
    QStringList m_waiting;
    // Checked; they open once the save question has been answered for them.
    QStringList m_checked;
    // The files the save question asks about while it is asked.
    AskedFiles* m_asked = nullptr;
    QString m_current; // the file being checked or opened
    // The save question has been answered for m_checked in this run of openWaiting.
    bool m_answered = false;
    // A file waits that has not been told why a held figure stops it: it
    // came neither with the files that were told nor while the hold said why.
    bool m_untold = false;
    bool m_started;
    bool m_opening = false;
    // Opens the files of a hand-over once the events already on their way have come.
    QTimer m_soon;
};

} // namespace OpenDocument
