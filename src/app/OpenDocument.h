#pragma once

#include <QObject>
#include <QString>
#include <QStringList>

#include <functional>

// What opening a client file needs of plan loading and the main window.
class ClientFileLoader
{
public:
    virtual ~ClientFileLoader() = default;
    // Whether an open client file has changes not yet saved. Changes to the
    // defaults data on screen while no client file is open never count: an
    // open drops them, as File > Open does, and they reach the defaults file
    // only through the command made for it.
    virtual bool hasUnsavedChanges() const = 0;
    // Saves the open client file; false when it was not saved (cancelled or failed, the user told).
    virtual bool saveChanges() = 0;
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

// Opens a client file handed over by the system or by File > Open Recent.
// `offerSave`: ask to save unsaved changes first (the recent-file item has
// asked already). Nothing changes unless the new file opened completely; a
// failure is explained, a file that is not there too; errors are reported
// and the program goes on. True when the file was opened.
bool openHandedOverFile(ClientFileLoader& loader, const QString& path, bool offerSave = true);

// The client files among the program's arguments: the ones that are not options.
QStringList filesFromArguments(const QStringList& arguments);

// Opens, one at a time and in the order they came, the client files handed
// to the program while it runs (QFileOpenEvent) and those given to add (the
// command line's). A file waits while the program cannot open it: until
// start-up has run (startOpening, when made to wait for it), while `mayOpen`
// says no (the program is on its way out), and while a modal window is open:
// opened beneath one, it would replace the plan that window is working on.
// It opens as soon as none of these holds: when start-up has run, when a
// modal window closes (whether or not it blocked a window) and when asked.
// A file given again while it waits or is being opened is not opened twice.
class FileOpenEventFilter : public QObject
{
public:
    enum class Start
    {
        Now,
        AfterStartUp,
    };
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

    std::function<void(const QString&)> m_open;
    std::function<bool()> m_mayOpen;
    QStringList m_waiting;
    QString m_current; // the file being opened
    bool m_started;
    bool m_opening = false;
};

} // namespace OpenDocument
