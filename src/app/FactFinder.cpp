#include "app/FactFinder.h"

#include "data/AppFolders.h"
#include "platform/Exceptions.h"
#include "platform/Seams.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

static void initFactFinderResources()
{
    Q_INIT_RESOURCE(factfinder);
}

namespace FactFinder {

const QString CurrentName = QStringLiteral("Quorvex Vada Ambervale Fact Finder.docx");
const QString NoApplicationText = QStringLiteral(
    "The fact finder is at \"%1\", but no application could open it. Open it from there with a word processor.");

const QStringList& AcceptedNames()
{
    static const QStringList names {
        QStringLiteral("QuorvexTech Ambervale Fact Finder.doc"),
        QStringLiteral("QuorvexTech Ambervale Fact Finder.docx"),
        QStringLiteral("Quorvex Vada Ambervale Fact Finder.doc"),
        CurrentName,
        QStringLiteral("QuorvexTech Kex Fact Finder.doc"),
        QStringLiteral("QuorvexTech Kex Fact Finder.docx"),
    };
    return names;
}

QString shippedDocument()
{
    initFactFinderResources();
    return QStringLiteral(":/factfinder/") + CurrentName;
}

namespace {

QString docsFolder()
{
    const QString root = qvGlobalFunctions::GetAppDataFolder();
    if (root.isEmpty())
        throw IOException(QStringLiteral("The application-data folder could not be found or created."));
    const QString docs = QDir(root).filePath(QStringLiteral("Docs"));
    if (!QDir().mkpath(docs))
        throw IOException(
            QStringLiteral("The folder \"%1\" could not be created.").arg(QDir::toNativeSeparators(docs)));
    return docs;
}

bool anyCopyIn(const QDir& docs)
{
    for (const QString& name : AcceptedNames())
        if (QFileInfo::exists(docs.filePath(name)))
            return true;
    return false;
}

void copyShipped(const QString& shipped, const QString& target)
{
    if (!QFileInfo::exists(shipped))
        return; // nothing shipped: the dialog below still offers the folder
    if (!QFile::copy(shipped, target))
        throw IOException(
            QStringLiteral("The fact finder could not be copied to \"%1\".").arg(QDir::toNativeSeparators(target)));
    // A copy out of the resources is read-only; the user's copy is theirs to edit.
    QFile::setPermissions(target, QFile::permissions(target) | QFileDevice::WriteOwner | QFileDevice::WriteUser);
}

// Opens the document in the system's application for it. Without such an
// application (usual for .docx on a Linux desktop) nothing has gone wrong in
// the program: the user is told where the document is, and the program goes on.
void open(const QString& path)
{
    if (!platform::opener().openFile(path))
        platform::presenter().alert(NoApplicationText.arg(QDir::toNativeSeparators(path)));
}

} // namespace

void openCopy(const QString& shipped)
{
    try {
        const QDir docs(docsFolder());
        const QString current = docs.filePath(CurrentName);
        if (!anyCopyIn(docs))
            copyShipped(shipped, current);
        if (QFileInfo::exists(current)) {
            open(current);
            return;
        }
        const QString chosen
            = platform::presenter().chooseOpenFile(QStringLiteral("Open Word Fact Finder Doc"), docs.path(), QString());
        if (!chosen.isEmpty() && QFileInfo::exists(chosen))
            open(chosen);
    } catch (const EndException&) {
        throw;
    } catch (const RuntimeException& error) {
        platform::errorReporter().reportException(error, false);
    }
}

} // namespace FactFinder
