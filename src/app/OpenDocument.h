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
    // Whether the plan on screen has changes not yet saved.
    virtual bool hasUnsavedChanges() const = 0;
    // Saves the plan on screen; false when it was not saved (cancelled or failed, the user told).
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
// failure is explained; errors are reported and the program goes on. True
// when the file was opened.
bool openHandedOverFile(ClientFileLoader& loader, const QString& path, bool offerSave = true);

// The client files among the program's arguments: the ones that are not options.
QStringList filesFromArguments(const QStringList& arguments);

// Passes the files that the system hands over while the program runs
// (QFileOpenEvent) to a callback. A file handed over while a modal window is
// open waits until no modal window is left: opened beneath one, it would
// replace the plan that window is working on.
class FileOpenEventFilter : public QObject
{
public:
    explicit FileOpenEventFilter(std::function<void(const QString&)> open, QObject* parent = nullptr);
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void openWaiting();

    std::function<void(const QString&)> m_open;
    QStringList m_waiting;
    bool m_opening = false;
};

} // namespace OpenDocument
