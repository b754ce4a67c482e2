#include "support/OwnTestFolder.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <linux/magic.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/statfs.h>
#include <unistd.h>

namespace testing_support {

namespace {

const QString Prefix = QStringLiteral("ambervale-test-");
const QString LockName = QStringLiteral("lock");

int openLock(const QString& path, int flags)
{
    return ::open(QFile::encodeName(path).constData(), flags | O_RDWR | O_NOFOLLOW | O_CLOEXEC, 0600);
}

void fail(const char* what, const QString& path)
{
    std::fprintf(stderr,
        "The test program's own folder could not be made: %s %s: %s\n",
        what,
        qPrintable(path),
        std::strerror(errno));
    std::exit(2);
}

void makeFolder(const QString& path, mode_t mode = 0700)
{
    if (::mkdir(QFile::encodeName(path).constData(), mode) != 0)
        fail("mkdir", path);
}

void point(const char* variable, const QString& path)
{
    qputenv(variable, QFile::encodeName(path));
}

// The variables a test program points into its folder; a child run may be
// given a temporary and runtime folder of its own, made inside its parent's.
const char* const PointedVariables[]
    = { "HOME", "XDG_CONFIG_HOME", "XDG_CACHE_HOME", "XDG_DATA_HOME", "XDG_STATE_HOME", "XDG_RUNTIME_DIR", "TMPDIR" };

bool isInside(const QString& path, const QString& folder)
{
    const QString canonical = QDir(path).canonicalPath();
    return !canonical.isEmpty() && canonical.startsWith(folder + QLatin1Char('/'));
}

// The folder the test programs' own folders are made in: TMPDIR as given;
// else the system's shared-memory folder where it is a memory file system
// with room to spare, else /tmp. The tests write, sync, rename and remove
// many small files, each sync a wait on the disk (the larger part of some
// programs' time, when other programs use the disk); in memory they are
// all the same, and no wait.
QString baseFolder()
{
    if (!qEnvironmentVariableIsEmpty("TMPDIR"))
        return QDir::tempPath();
    const char* const memory = "/dev/shm";
    constexpr unsigned long long RoomBytes = 2ULL << 30;
    struct statfs system = {};
    if (::statfs(memory, &system) == 0 && system.f_type == TMPFS_MAGIC
        && static_cast<unsigned long long>(system.f_bavail) * system.f_bsize >= RoomBytes
        && ::access(memory, W_OK | X_OK) == 0)
        return QString::fromLatin1(memory);
    return QDir::tempPath();
}

} // namespace

OwnTestFolder::OwnTestFolder()
{
    // A folder named by the environment is taken only from a parent that is
    // running now and pointed this program's folders into it: a value left in
    // a shell would otherwise leave the real home to the tests.
    const QString inherited = qEnvironmentVariable(Variable);
    if (!inherited.isEmpty()) {
        const QString refusal = whyNotLive(inherited);
        if (refusal.isEmpty())
            return;
        std::fprintf(stderr,
            "%s=%s is not taken as this test program's folder (%s); it makes a folder of its own.\n",
            Variable,
            qPrintable(inherited),
            qPrintable(refusal));
    }

    const QString base = baseFolder();
    removeAbandoned(base);
    const QString program = QFileInfo(QFile::symLinkTarget(QStringLiteral("/proc/self/exe"))).fileName();
    QByteArray pattern = QFile::encodeName(QDir(base).filePath(Prefix + program + QStringLiteral("-XXXXXX")));
    if (!::mkdtemp(pattern.data()))
        fail("mkdtemp", QFile::decodeName(pattern));
    const QDir root(QFile::decodeName(pattern));
    m_path = root.path();

    // Locked before it takes the name the sweep looks for.
    const QString pending = root.filePath(LockName + QStringLiteral(".new"));
    m_lock = openLock(pending, O_CREAT | O_EXCL);
    if (m_lock < 0 || ::flock(m_lock, LOCK_EX | LOCK_NB) != 0)
        fail("lock", pending);
    if (::rename(QFile::encodeName(pending).constData(), QFile::encodeName(root.filePath(LockName)).constData()) != 0)
        fail("rename", pending);

    const QString home = root.filePath(QStringLiteral("home"));
    makeFolder(home);
    const struct
    {
        const char* variable;
        const char* folder; // below the home
    } homeFolders[] = {
        { "XDG_CONFIG_HOME", ".config" },
        { "XDG_CACHE_HOME", ".cache" },
        { "XDG_DATA_HOME", ".local/share" },
        { "XDG_STATE_HOME", ".local/state" },
    };
    for (const auto& f : homeFolders) {
        const QString path = QDir(home).filePath(QLatin1String(f.folder));
        if (!QDir().mkpath(path))
            fail("mkpath", path);
        point(f.variable, path);
    }
    point("HOME", home);
    const QString runtime = root.filePath(QStringLiteral("runtime"));
    makeFolder(runtime);
    point("XDG_RUNTIME_DIR", runtime);
    const QString temporary = root.filePath(QStringLiteral("tmp"));
    makeFolder(temporary);
    point("TMPDIR", temporary);
    point(Variable, m_path);
}

OwnTestFolder::~OwnTestFolder()
{
    if (m_path.isEmpty())
        return;
    QDir(m_path).removeRecursively();
    ::close(m_lock);
}

// A folder whose lock nobody holds is one whose program was killed. A folder
// still being made has no lock file yet (it is locked under another name,
// then renamed), so it is never taken.
void OwnTestFolder::removeAbandoned(const QString& base)
{
    const QDir dir(base);
    const QStringList names = dir.entryList({ Prefix + QLatin1Char('*') }, QDir::Dirs | QDir::NoSymLinks);
    for (const QString& name : names) {
        const QString folder = dir.filePath(name);
        const int fd = openLock(QDir(folder).filePath(LockName), 0);
        if (fd < 0)
            continue;
        if (::flock(fd, LOCK_EX | LOCK_NB) == 0)
            QDir(folder).removeRecursively();
        ::close(fd);
    }
}

QString OwnTestFolder::whyNotLive(const QString& folder)
{
    struct stat status;
    if (::lstat(QFile::encodeName(folder).constData(), &status) != 0 || !S_ISDIR(status.st_mode))
        return QStringLiteral("it is not a folder");
    if (status.st_uid != ::getuid())
        return QStringLiteral("it belongs to another account");
    const QString canonical = QDir(folder).canonicalPath();
    if (!QFileInfo(canonical).fileName().startsWith(Prefix))
        return QStringLiteral("it is not a test program's folder");

    const int fd = openLock(QDir(canonical).filePath(LockName), 0);
    if (fd < 0)
        return QStringLiteral("it has no lock");
    const bool held = ::flock(fd, LOCK_EX | LOCK_NB) != 0 && errno == EWOULDBLOCK;
    ::close(fd); // also lets go of a lock this check took
    if (!held)
        return QStringLiteral("no running test program holds its lock");

    for (const char* variable : PointedVariables) {
        if (!isInside(qEnvironmentVariable(variable), canonical))
            return QStringLiteral("%1 is not inside it").arg(QLatin1String(variable));
    }
    return QString();
}

QString OwnTestFolder::path()
{
    return qEnvironmentVariable(Variable);
}

} // namespace testing_support
