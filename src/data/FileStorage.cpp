#include "data/FileStorage.h"

#include "data/storm/DBConnection.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryFile>

#include <sqlite3.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace FileStorage {

namespace {

constexpr auto kOwnerOnly = QFileDevice::ReadOwner | QFileDevice::WriteOwner;

bool allowed(const CopyHook& hook, CopyStep step)
{
    return !hook || hook(step);
}

bool syncFile(const QString& path)
{
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY);
    if (fd < 0)
        return false;
    const bool ok = ::fsync(fd) == 0;
    ::close(fd);
    return ok;
}

// The permission bits a new copy of the file takes: the file's own, or owner
// only for a file the program creates.
mode_t keptMode(const QString& target)
{
    struct stat st
    {
    };
    if (::stat(QFile::encodeName(target).constData(), &st) == 0)
        return st.st_mode & 0777;
    return S_IRUSR | S_IWUSR;
}

// A rename is durable only once the folder that holds the name is flushed.
void syncFolder(const QString& folder)
{
    const int fd = ::open(QFile::encodeName(folder).constData(), O_RDONLY | O_DIRECTORY);
    if (fd < 0)
        return;
    ::fsync(fd);
    ::close(fd);
}

// Puts the finished copy in place: over the target, or only where no file is.
bool moveIntoPlace(const QString& temporary, const QString& target, Replace replace, QString* problem)
{
    const QByteArray from = QFile::encodeName(temporary);
    const QByteArray to = QFile::encodeName(target);
    if (replace == Replace::Existing) {
        if (std::rename(from.constData(), to.constData()) == 0)
            return true;
        *problem = QStringLiteral("the copy could not replace the file");
        return false;
    }
    // A hard link fails when the name is taken, so an existing file is never replaced.
    if (::link(from.constData(), to.constData()) == 0) {
        ::unlink(from.constData());
        return true;
    }
    *problem = errno == EEXIST ? QStringLiteral("a file of that name exists already")
                               : QStringLiteral("the copy could not be put in place");
    return false;
}

bool isAsciiLetterOrDigit(QChar c)
{
    return c.unicode() < 128 && c.isLetterOrNumber();
}

bool allAsciiDigits(QStringView text)
{
    return !text.isEmpty() && std::all_of(text.begin(), text.end(), [](QChar c) {
        return c >= QLatin1Char('0') && c <= QLatin1Char('9');
    });
}

// The names of a folder's entries other than folders, read from the folder
// alone (no look at each entry): a folder may hold many files.
QStringList namesIn(const QString& folder)
{
    QStringList names;
    DIR* dir = ::opendir(QFile::encodeName(folder).constData());
    if (!dir)
        return names;
    while (const dirent* entry = ::readdir(dir)) {
        if (entry->d_type != DT_DIR)
            names << QFile::decodeName(entry->d_name);
    }
    ::closedir(dir);
    return names;
}

// A backup's name is the base, "_", the time stamp YYYY-MM-DD_HH_MM_SS and,
// for a later one of the same second, "_" and its number. False for any
// other name.
bool readBackupName(const QString& name, const QString& base, QString* stamp, int* order)
{
    static constexpr char kStampForm[] = "dddd-dd-dd_dd_dd_dd";
    constexpr qsizetype kStampLength = sizeof(kStampForm) - 1;
    const qsizetype start = base.size() + 1;
    if (name.size() < start + kStampLength || !name.startsWith(base) || name.at(base.size()) != QLatin1Char('_'))
        return false;
    for (qsizetype i = 0; i < kStampLength; ++i) {
        const QChar c = name.at(start + i);
        const bool digit = c >= QLatin1Char('0') && c <= QLatin1Char('9');
        if (kStampForm[i] == 'd' ? !digit : c != QLatin1Char(kStampForm[i]))
            return false;
    }
    const QStringView rest = QStringView(name).mid(start + kStampLength);
    if (!rest.isEmpty() && (rest.front() != QLatin1Char('_') || !allAsciiDigits(rest.mid(1))))
        return false;
    *stamp = name.mid(start, kStampLength);
    *order = rest.isEmpty() ? 1 : rest.mid(1).toInt();
    return true;
}

QString valueOr(const QString& problem, const QString& fallback)
{
    return problem.isEmpty() ? fallback : problem;
}

} // namespace

bool isLocked(const QFileInfo& file)
{
    return file.exists() && (!(file.permissions() & QFileDevice::WriteOwner) || !file.isWritable());
}

void removeStrayCopies(const QString& target)
{
    const QFileInfo info(target);
    const QString prefix = QLatin1Char('.') + info.fileName() + QLatin1Char('.');
    const QDir folder = info.absoluteDir();
    for (const QString& name : namesIn(folder.absolutePath())) {
        if (name.size() != prefix.size() + 6 || !name.startsWith(prefix)
            || !std::all_of(name.cend() - 6, name.cend(), isAsciiLetterOrDigit))
            continue;
        // Only a plain file of this user's is taken for a copy of ours.
        const QString path = folder.absoluteFilePath(name);
        struct stat st
        {
        };
        if (::lstat(QFile::encodeName(path).constData(), &st) == 0 && S_ISREG(st.st_mode) && st.st_uid == ::getuid())
            QFile::remove(path);
    }
}

int copyWhole(sqlite3* from, sqlite3* to)
{
    sqlite3_backup* b = sqlite3_backup_init(to, "main", from, "main");
    if (!b)
        return sqlite3_errcode(to);
    int rc = sqlite3_backup_step(b, -1);
    const int remaining = sqlite3_backup_remaining(b);
    const int finish = sqlite3_backup_finish(b);
    if (rc == SQLITE_DONE && (finish != SQLITE_OK || remaining != 0))
        rc = finish != SQLITE_OK ? finish : SQLITE_ERROR;
    return rc;
}

bool checkedCopy(
    sqlite3* from, const QString& target, Replace replace, const CopyHook& hook, QString* why, CopyStep* failedAt)
{
    QString problem;
    CopyStep step = CopyStep::CreateTemporary;
    const QFileInfo info(target);
    if (!from) {
        problem = QStringLiteral("there is no database to copy");
    } else if (replace == Replace::Existing && isLocked(info)) {
        problem = QStringLiteral("the file is locked");
    } else {
        if (replace == Replace::Existing)
            removeStrayCopies(target);
        const mode_t mode = keptMode(target);
        QTemporaryFile temporary(
            info.absolutePath() + QStringLiteral("/.") + info.fileName() + QStringLiteral(".XXXXXX"));
        temporary.setAutoRemove(false);
        if (!allowed(hook, CopyStep::CreateTemporary) || !temporary.open()) {
            problem = QStringLiteral("no file can be written in its folder");
        } else {
            const QString tempPath = temporary.fileName();
            temporary.setPermissions(kOwnerOnly);
            temporary.close();
            sqlite3* copy = nullptr;
            const int opened
                = sqlite3_open_v2(QFile::encodeName(tempPath).constData(), &copy, SQLITE_OPEN_READWRITE, nullptr);
            int rc = SQLITE_OK;
            step = CopyStep::Backup;
            if (opened != SQLITE_OK) {
                problem = copy ? QString::fromUtf8(sqlite3_errmsg(copy)) : QStringLiteral("out of memory");
            } else {
                // The temporary file is checked and flushed once before it
                // replaces anything, so it needs no journal of its own.
                Storm::execDirect(copy, QStringLiteral("PRAGMA journal_mode = OFF"));
                Storm::execDirect(copy, QStringLiteral("PRAGMA synchronous = OFF"));
                if (!allowed(hook, CopyStep::Backup))
                    problem = QStringLiteral("the copy was interrupted");
                else if ((rc = copyWhole(from, copy)) != SQLITE_DONE)
                    problem = QString::fromUtf8(sqlite3_errstr(rc));
                else if (step = CopyStep::Check; !allowed(hook, CopyStep::Check))
                    problem = QStringLiteral("the copy could not be checked");
                // The copy holds the source's pages as they are, so the
                // source is checked: in memory, and with its schema read
                // already. A copy that may replace a file needs the check; a
                // backup takes a free name and replaces nothing.
                else if (replace == Replace::Existing
                    && Storm::queryScalar(from, QStringLiteral("PRAGMA quick_check")).toString() != QLatin1String("ok"))
                    problem = QStringLiteral("the copy failed its integrity check");
                else if (Storm::queryScalar(copy, QStringLiteral("PRAGMA user_version")).toInt64()
                    != Storm::queryScalar(from, QStringLiteral("PRAGMA user_version")).toInt64())
                    problem = QStringLiteral("the copy has the wrong schema version");
            }
            if (copy && sqlite3_close(copy) != SQLITE_OK) {
                sqlite3_close_v2(copy);
                problem = valueOr(problem, QStringLiteral("the copy could not be closed"));
            }
            if (problem.isEmpty() && !syncFile(tempPath))
                problem = QStringLiteral("the copy could not be flushed to disk");
            if (problem.isEmpty() && ::chmod(QFile::encodeName(tempPath).constData(), mode) != 0)
                problem = QStringLiteral("the copy could not be given the file's permissions");
            if (problem.isEmpty())
                step = CopyStep::Rename;
            if (problem.isEmpty() && !allowed(hook, CopyStep::Rename))
                problem = QStringLiteral("the copy could not replace the file");
            // A file put where another may stand (a save, Save As, New) is
            // durable only once its folder is flushed as well. A backup only
            // ever takes a free name: its own flush keeps its content, and a
            // name lost with a crash loses no data of the client file.
            if (problem.isEmpty() && moveIntoPlace(tempPath, target, replace, &problem) && replace == Replace::Existing)
                syncFolder(info.absolutePath());
            if (!problem.isEmpty())
                QFile::remove(tempPath);
        }
    }
    if (why)
        *why = problem;
    if (failedAt)
        *failedAt = step;
    return problem.isEmpty();
}

bool checkedCopyOfFile(
    const QString& source, const QString& target, Replace replace, const CopyHook& hook, QString* why)
{
    if (!QFileInfo(source).isFile()) {
        if (why)
            *why = QStringLiteral("the file \"%1\" does not exist").arg(QDir::toNativeSeparators(source));
        return false;
    }
    sqlite3* db = nullptr;
    if (sqlite3_open_v2(QFile::encodeName(source).constData(), &db, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK) {
        if (why)
            *why = db ? QString::fromUtf8(sqlite3_errmsg(db)) : QStringLiteral("out of memory");
        sqlite3_close_v2(db);
        return false;
    }
    const bool ok = checkedCopy(db, target, replace, hook, why);
    sqlite3_close_v2(db);
    return ok;
}

// --- Client-file names -----------------------------------------------------------------

QString withClientExtension(const QString& path)
{
    const QString name = QFileInfo(path).fileName();
    if (name.right(4).toLower() == QLatin1String(".kx8"))
        return path;
    return path + QStringLiteral(".kx8");
}

namespace {

QString tabCaption(const QString& stored, const QString& fixed, int blanks)
{
    if (stored.size() > 1) {
        const QString pad(blanks, QLatin1Char(' '));
        return pad + stored.trimmed() + pad;
    }
    return fixed;
}

} // namespace

QString clientTabCaption(const QString& storedFirstName)
{
    return tabCaption(
        storedFirstName, QString(26, QLatin1Char(' ')) + QStringLiteral("Client") + QString(25, QLatin1Char(' ')), 25);
}

QString spouseTabCaption(const QString& storedFirstName)
{
    return tabCaption(
        storedFirstName, QString(25, QLatin1Char(' ')) + QStringLiteral("Spouse") + QString(25, QLatin1Char(' ')), 5);
}

// --- Backup copies --------------------------------------------------------------------

QString backupBaseName(const QString& clientFile)
{
    QString name = QFileInfo(clientFile).fileName();
    if (name.isEmpty())
        name = QStringLiteral("defaults.kx8");
    return name.replace(QLatin1Char('.'), QLatin1Char('_'));
}

QString backupName(const QString& base, const QDateTime& when)
{
    return base + QLatin1Char('_') + when.toString(QStringLiteral("yyyy-MM-dd_HH_mm_ss"));
}

QString freeBackupPath(const QString& folder, const QString& name)
{
    const QDir dir(folder);
    QString candidate = dir.absoluteFilePath(name);
    for (int n = 2; QFileInfo::exists(candidate) || QFileInfo(candidate).isSymLink(); ++n)
        candidate = dir.absoluteFilePath(name + QLatin1Char('_') + QString::number(n));
    return candidate;
}

void pruneBackups(const QString& folder, const QString& base, int keep)
{
    struct Found
    {
        QString stamp;
        int order;
        QString name;
    };
    std::vector<Found> found;
    const QDir dir(folder);
    for (const QString& name : namesIn(folder)) {
        Found backup { QString(), 1, name };
        if (readBackupName(name, base, &backup.stamp, &backup.order))
            found.push_back(std::move(backup));
    }
    if (static_cast<int>(found.size()) <= keep)
        return;
    // Newest first: the later time, then the later of two made in one second.
    std::sort(found.begin(), found.end(), [](const Found& a, const Found& b) {
        return a.stamp != b.stamp ? a.stamp > b.stamp : a.order > b.order;
    });
    for (std::size_t i = static_cast<std::size_t>(std::max(keep, 0)); i < found.size(); ++i)
        QFile::remove(dir.absoluteFilePath(found[i].name));
}

QString writeBackup(sqlite3* working,
    const QString& folder,
    const QString& clientFile,
    const QDateTime& when,
    const CopyHook& hook,
    QString* why)
{
    if (!QDir().mkpath(folder)) {
        if (why)
            *why = QStringLiteral("the folder \"%1\" cannot be made").arg(QDir::toNativeSeparators(folder));
        return {};
    }
    const QString base = backupBaseName(clientFile);
    const QString name = backupName(base, when);
    // A name taken between the look and the copy is looked for again.
    for (int attempt = 0; attempt < 100; ++attempt) {
        const QString path = freeBackupPath(folder, name);
        QString problem;
        if (checkedCopy(working, path, Replace::Never, hook, &problem)) {
            pruneBackups(folder, base);
            return path;
        }
        if (QFileInfo::exists(path) && problem == QLatin1String("a file of that name exists already"))
            continue;
        if (why)
            *why = problem;
        return {};
    }
    if (why)
        *why = QStringLiteral("no free name was found");
    return {};
}

// --- Recent-file list -----------------------------------------------------------------

const QString RecentFilesKeyPath = QStringLiteral("HKEY_CURRENT_USER\\Software\\Quorvex Technologies\\Tamberlin\\MRU");

bool RecentFiles::add(const QString& title, const QString& path)
{
    if (paths.contains(path))
        return false;
    titles.prepend(title);
    paths.prepend(path);
    while (paths.size() > RecentFilesKept) {
        titles.removeLast();
        paths.removeLast();
    }
    return true;
}

bool RecentFiles::remove(const QString& title, const QString& path)
{
    const qsizetype at = paths.indexOf(path);
    if (at < 0 || !titles.contains(title))
        return false;
    paths.removeAt(at);
    titles.removeAt(at);
    return true;
}

namespace {

// Entries written for the older data files name the file of the current extension.
QString currentExtension(QString text)
{
    if (text.endsWith(QLatin1String(".kx7"), Qt::CaseInsensitive))
        text.replace(text.size() - 4, 4, QStringLiteral(".kx8"));
    return text;
}

} // namespace

RecentFiles readRecentFiles(const StoredValue& stored)
{
    RecentFiles list;
    for (int slot = 0; slot < RecentFilesKept; ++slot) {
        const QString title = currentExtension(stored(QStringLiteral("Title") + QString::number(slot)).trimmed());
        const QString path = currentExtension(stored(QStringLiteral("File") + QString::number(slot)).trimmed());
        if (title.isEmpty() || title.contains(QLatin1String("MRU"), Qt::CaseInsensitive) || list.paths.contains(path))
            continue;
        list.titles << title;
        list.paths << path;
    }
    return list;
}

void writeRecentFiles(const RecentFiles& list, const StoreValue& store)
{
    for (int slot = 0; slot < RecentFilesKept; ++slot) {
        const bool used = slot < list.titles.size();
        store(QStringLiteral("Title") + QString::number(slot), used ? list.titles[slot] : QString());
        store(QStringLiteral("File") + QString::number(slot), used ? list.paths[slot] : QString());
    }
}

} // namespace FileStorage
