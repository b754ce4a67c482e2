#include "app/OpenDocument.h"

#include "platform/Exceptions.h"
#include "platform/Seams.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QFileOpenEvent>

#include <unistd.h>

namespace OpenDocument {

const QString WrongExtensionText
    = QStringLiteral("This is not a valid Ambervale data file. Only files with the \".kx8\" extension can be opened.");

namespace {

using platform::Answer;

bool offerToSave(ClientFileLoader& loader)
{
    if (!loader.hasUnsavedChanges())
        return true;
    const Answer answer = platform::presenter().ask(QStringLiteral("Unsaved Changes"),
        QStringLiteral("Do you want to save the changes to the current plan before opening another file?"),
        { Answer::Yes, Answer::No, Answer::Cancel },
        Answer::Yes);
    if (answer == Answer::Cancel)
        return false;
    return answer == Answer::No || loader.saveChanges();
}

// A locked (read-only) file is unlocked only when the user agrees. The owner's
// write permission is the lock, whoever runs the program.
bool unlockWithConsent(const QString& path)
{
    if (QFile::permissions(path) & QFileDevice::WriteOwner)
        return true;
    const QString name = QFileInfo(path).fileName();
    const Answer answer = platform::presenter().ask(QStringLiteral("File Locked"),
        QStringLiteral("The file \"%1\" is locked. Unlock it so that it can be opened and saved?").arg(name),
        { Answer::Yes, Answer::No },
        Answer::No);
    if (answer != Answer::Yes)
        return false;
    if (QFile::setPermissions(path, QFile::permissions(path) | QFileDevice::WriteOwner | QFileDevice::WriteUser))
        return true;
    platform::presenter().newMsgBox(
        QStringLiteral("Error Opening File"), QStringLiteral("The file \"%1\" could not be unlocked.").arg(name));
    return false;
}

// Why the item at the path cannot be opened as a client file before it is
// even read (a folder, a pipe or a device named like one; a file the user may
// not read), or empty text.
QString unopenable(const QFileInfo& item)
{
    if (!item.isFile())
        return QStringLiteral("\"%1\" is not a client data file: it is a folder or a device, not a file.")
            .arg(item.fileName());
    // The owner's read permission counts even for a user whom the system lets read anything.
    const bool ownerMayRead = item.ownerId() != ::getuid() || (item.permissions() & QFileDevice::ReadOwner);
    if (!item.isReadable() || !ownerMayRead)
        return QStringLiteral("The file \"%1\" cannot be read: you do not have permission to read it.")
            .arg(item.fileName());
    return QString();
}

} // namespace

bool hasClientFileExtension(const QString& path)
{
    return QFileInfo(path).fileName().right(4).compare(QStringLiteral(".kx8"), Qt::CaseInsensitive) == 0;
}

bool openHandedOverFile(ClientFileLoader& loader, const QString& path, bool offerSave)
{
    try {
        if (!hasClientFileExtension(path)) {
            platform::presenter().alert(WrongExtensionText);
            return false;
        }
        const QFileInfo item(path);
        if (!item.exists())
            return false; // gone since it was handed over: nothing to say
        const QString refused = unopenable(item);
        if (!refused.isEmpty()) {
            platform::presenter().newMsgBox(QStringLiteral("Error Opening File"), refused);
            return false;
        }
        if (offerSave && !offerToSave(loader))
            return false;
        if (!unlockWithConsent(path))
            return false;
        QString why;
        if (loader.openClientFile(QFileInfo(path).absoluteFilePath(), &why))
            return true;
        if (why.isEmpty())
            return false; // the connect has told the user already
        platform::presenter().newMsgBox(QStringLiteral("Error Opening File"),
            QStringLiteral("File Open Failed: ") + QFileInfo(path).fileName()
                + (why.isEmpty() ? QString() : QStringLiteral("\n\n") + why));
    } catch (const EndException&) {
        throw;
    } catch (const RuntimeException& error) {
        platform::errorReporter().reportException(error, false);
    }
    return false;
}

QStringList filesFromArguments(const QStringList& arguments)
{
    QStringList files;
    for (const QString& argument : arguments)
        if (!argument.isEmpty() && !argument.startsWith(QLatin1Char('-')))
            files << argument;
    return files;
}

FileOpenEventFilter::FileOpenEventFilter(std::function<void(const QString&)> open, QObject* parent)
    : QObject(parent)
    , m_open(std::move(open))
{
}

bool FileOpenEventFilter::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::FileOpen) {
        m_open(static_cast<QFileOpenEvent*>(event)->file());
        return true;
    }
    return QObject::eventFilter(watched, event);
}

} // namespace OpenDocument
