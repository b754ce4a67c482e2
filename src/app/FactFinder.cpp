#include "app/FactFinder.h"

#include "data/AppFolders.h"
#include "data/FileStorage.h"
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

// The folder of the user's copies, made where it is missing; empty where it
// cannot be made, the user told why.
QString docsFolder()
{
    const QString root = qvGlobalFunctions::GetAppDataFolder();
    if (root.isEmpty())
        throw IOException(QStringLiteral("The application-data folder could not be found or created."));
    const QString docs = QDir(root).filePath(QStringLiteral("Docs"));
    // A folder the file system refuses is told plainly, with why; the
    // command then ends.
    QString refusedAt;
    if (const int error = FileStorage::makeFolder(docs, &refusedAt)) {
        platform::presenter().alert(
            QStringLiteral("The folder \"%1\" could not be created: %2.")
                .arg(QDir::toNativeSeparators(docs), FileStorage::whyNotWritten(error, refusedAt)));
        return QString();
    }
    return docs;
}

bool anyCopyIn(const QDir& docs)
{
    for (const QString& name : AcceptedNames())
        if (QFileInfo::exists(docs.filePath(name)))
            return true;
    return false;
}

// Copies the shipped document, written whole as a new file of the user's to
// edit (a copy out of the resources would be read-only). False where the
// folder refuses it (a full disk, a read-only folder): the user is told
// why, plainly, and the command ends.
bool copyShipped(const QString& shipped, const QString& target)
{
    QFile source(shipped);
    if (!source.open(QIODevice::ReadOnly))
        return true; // nothing shipped: the dialog below still offers the folder
    QString why;
    if (FileStorage::writeWhole(target, source.readAll(), &why) == 0)
        return true;
    platform::presenter().alert(QStringLiteral("The fact finder could not be copied to \"%1\": %2.")
                                    .arg(QDir::toNativeSeparators(target), why));
    return false;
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
        const QString folder = docsFolder();
        if (folder.isEmpty())
            return;
        const QDir docs(folder);
        const QString current = docs.filePath(CurrentName);
        if (!anyCopyIn(docs) && !copyShipped(shipped, current))
            return;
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
