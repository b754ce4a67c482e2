#include "ui/common/chooser/frmTempRecovery.h"

#include "data/AppFolders.h"
#include "data/FileStorage.h"
#include "platform/Exceptions.h"
#include "platform/Seams.h"
#include "platform/WholeFile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>
#include <vector>

namespace {

constexpr int DesignWidth = 398;
constexpr int DesignHeight = 400;

QPointer<frmTempRecovery>& sharedInstance()
{
    static QPointer<frmTempRecovery> window;
    return window;
}

struct LabelPlace
{
    const char* name;
    QRect rect;
    int pixelSize; // 0: the standard size
    const char* text;
};

const LabelPlace labels[] = {
    { "Label1", QRect(20, 20, 358, 115), 30, "Use this tool to recover backup copies of files in case of crash." },
    { "Label2",
        QRect(28, 147, 218, 62),
        0,
        "First, choose a folder to recover files to. You may create a new folder to keep the file(s) organized." },
    { "Label3", QRect(28, 237, 218, 62), 0, "Click Recover to copy any backup copies to the recovery folder chosen." },
};

// A name in the folder that no file has yet: the name itself, or with " 2", " 3" ... before ".kx8".
QString freeName(const QDir& folder, const QString& name)
{
    if (!folder.exists(name))
        return name;
    const QString stem = name.endsWith(QLatin1String(".kx8"), Qt::CaseInsensitive) ? name.chopped(4) : name;
    const QString suffix = name.mid(stem.size());
    for (int n = 2;; ++n) {
        const QString candidate = QStringLiteral("%1 %2%3").arg(stem).arg(n).arg(suffix);
        if (!folder.exists(candidate))
            return candidate;
    }
}

// When a backup was made: the moment of the save its name tells, and the
// number a later backup of the same second has after it; for an entry of
// any other name, the time its file last changed.
struct Made
{
    QDateTime when;
    qint64 number = 0;
};

Made madeAt(const QFileInfo& entry)
{
    static const QRegularExpression stamp(QStringLiteral("_(\\d{4}-\\d{2}-\\d{2}_\\d{2}_\\d{2}_\\d{2})(?:_(\\d+))?$"));
    const QRegularExpressionMatch match = stamp.match(entry.fileName());
    if (match.hasMatch()) {
        const QDateTime when = QDateTime::fromString(match.captured(1), QStringLiteral("yyyy-MM-dd_HH_mm_ss"));
        if (when.isValid())
            return { when, match.captured(2).toLongLong() };
    }
    return { entry.lastModified(), 0 };
}

// The newest backups first: those a user wants back most, copied while the
// recovery folder's disk still has room.
void newestFirst(QFileInfoList& entries)
{
    std::vector<std::pair<Made, QFileInfo>> made;
    made.reserve(size_t(entries.size()));
    for (const QFileInfo& entry : entries)
        made.emplace_back(madeAt(entry), entry);
    std::stable_sort(made.begin(), made.end(), [](const auto& a, const auto& b) {
        return a.first.when != b.first.when ? a.first.when > b.first.when : a.first.number > b.first.number;
    });
    entries.clear();
    for (auto& [when, entry] : made)
        entries << std::move(entry);
}

// What a copy of a backup came to: 0, or the system's error number, and
// then whether it was the reading of the backup that failed.
struct Copied
{
    int error = 0;
    bool reading = false;
};

// Copies the backup into a file of that name, which nothing has, as every
// file the program writes is written: beside it under the program's
// temporary name, given the name only once whole, and never over a file
// that took the name meanwhile (EEXIST); a copy that fails leaves nothing
// behind. Readable by its owner only, as client files are.
Copied copyWhole(const QString& backup, const QString& target)
{
    const platform::OpenFile from(::open(QFile::encodeName(backup).constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC));
    struct stat st
    {
    };
    if (!from)
        return { errno, true };
    if (::fstat(from.fd(), &st) != 0)
        return { errno, true };
    if (!S_ISREG(st.st_mode))
        return { EISDIR, true };
    platform::FileBeside copy(target);
    int error = copy.create(platform::NewFileAccess::OwnerOnly);
    // Read in blocks of at most a megabyte: a backup is seldom larger.
    QByteArray block(qsizetype(std::min<qint64>(st.st_size, qint64(1) << 20) + 1), Qt::Uninitialized);
    while (error == 0) {
        const ssize_t got = ::read(from.fd(), block.data(), size_t(block.size()));
        if (got < 0 && errno == EINTR)
            continue;
        if (got < 0) {
            const int failed = errno;
            copy.discard();
            return { failed, true };
        }
        if (got == 0)
            break;
        error = copy.write(block.constData(), got);
    }
    // Flushed as it takes its name, which it takes only where none has it.
    if (error == 0)
        error = copy.finish(false);
    if (error == 0)
        error = copy.place(false);
    if (error != 0)
        copy.discard();
    return { error, false };
}

// Copies the backup into the recovery folder under the name it gets there
// (`name`, a path). An existing file of that name is kept: the copy gets a
// free name beside it, and another where a file takes that one first.
Copied copyInto(const QDir& folder, const QFileInfo& backup, QString* name)
{
    Copied copied;
    for (int attempt = 0; attempt < 100; ++attempt) {
        *name = folder.filePath(freeName(folder, frmTempRecovery::recoveredName(backup.fileName())));
        copied = copyWhole(backup.filePath(), *name);
        if (copied.reading || copied.error != EEXIST)
            break;
    }
    return copied;
}

// Why the backups of a cause could not be copied: how the system refused
// the copy in the recovery folder, told as a save tells it, or why the
// backup itself could not be read: the backups folder the user may not look
// into as such, any other cause by the system's own text.
QString whyNotCopied(const Copied& copied, const QString& backup, const QString& target, qsizetype count)
{
    if (!copied.reading)
        return FileStorage::whyNotWritten(copied.error, target);
    const QString which = count == 1 ? QStringLiteral("it") : QStringLiteral("they");
    if (copied.error == EISDIR)
        return which + (count == 1 ? QStringLiteral(" is not a file") : QStringLiteral(" are not files"));
    if (const QString why = FileStorage::whyNotRead(copied.error, backup); !why.isEmpty())
        return which + QStringLiteral(" could not be read: ") + why;
    return which + QStringLiteral(" could not be read (%1)").arg(QString::fromLocal8Bit(std::strerror(copied.error)));
}

// Why a backups folder whose entries could not be listed (`error`) holds no
// backup to be found: nothing, for one not there (none made yet); else what
// stands in its place, or why it may not be read, as a folder the user may
// not read or look into is told everywhere; any other cause by the system's
// own text.
QString whyNotListed(int error, const QString& folder)
{
    struct stat st
    {
    };
    if (::lstat(QFile::encodeName(folder).constData(), &st) != 0 && errno == ENOENT)
        return QString();
    if (const QString why = FileStorage::whyNoFolder(folder, FileStorage::FolderUse::Read); !why.isEmpty())
        return why;
    if (const QString why = FileStorage::whyNotRead(error, folder); !why.isEmpty())
        return why;
    return QStringLiteral("the folder \"%1\" could not be read (%2)")
        .arg(QDir::toNativeSeparators(folder), QString::fromLocal8Bit(std::strerror(error)));
}

// The backups not copied, by the cause, in the order the causes were met.
struct NotCopied
{
    Copied copied;
    QString backup;
    QString target;
    // The cause, as told of one backup.
    QString why;
    QStringList names;
};

// How many backups were not copied and why, then their names, one to a
// line, those of each cause together.
QString notCopiedText(const std::vector<NotCopied>& failed)
{
    qsizetype count = 0;
    for (const NotCopied& cause : failed)
        count += cause.names.size();
    QStringList lines;
    lines << (count == 1 ? QStringLiteral("1 backup file could not be copied to the recovery folder.")
                         : QStringLiteral("%1 backup files could not be copied to the recovery folder.").arg(count));
    for (const NotCopied& cause : failed) {
        const QString why = whyNotCopied(cause.copied, cause.backup, cause.target, cause.names.size());
        lines << FileStorage::asSentence(
            failed.size() == 1 ? why : QStringLiteral("%1 of them: %2").arg(cause.names.size()).arg(why));
    }
    lines << QString();
    for (const NotCopied& cause : failed)
        lines << cause.names;
    return lines.join(QLatin1Char('\n'));
}

} // namespace

frmTempRecovery::frmTempRecovery(QWidget* parent)
    : QWidget(parent, Qt::Tool)
    , m_placement(QSize(DesignWidth, DesignHeight))
{
    setWindowTitle(QStringLiteral("Recovery"));
    setAttribute(Qt::WA_DeleteOnClose);
    setMinimumSize(64, 64);
    CreateControls();
    resize(DesignWidth, DesignHeight);
}

frmTempRecovery* frmTempRecovery::instance()
{
    QPointer<frmTempRecovery>& window = sharedInstance();
    if (!window)
        window = new frmTempRecovery();
    return window;
}

void frmTempRecovery::CreateControls()
{
    using A = AnchoredPlacement;
    for (const LabelPlace& place : labels) {
        auto* label = new QLabel(QString::fromUtf8(place.text), this);
        label->setObjectName(QString::fromLatin1(place.name));
        label->setWordWrap(true);
        label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
        if (place.pixelSize > 0) {
            QFont font = label->font();
            font.setPixelSize(place.pixelSize);
            label->setFont(font);
        }
        m_placement.add(label, place.rect, A::Left | A::Top | A::Right);
    }
    m_choose = new QPushButton(QStringLiteral("Choose"), this);
    m_choose->setObjectName(QStringLiteral("PushButton1"));
    m_placement.add(m_choose, QRect(258, 167, 80, 20), A::Top | A::Right);
    connect(m_choose, &QPushButton::clicked, this, &frmTempRecovery::PushButton1_Action);
    m_recover = new QPushButton(QStringLiteral("Recover"), this);
    m_recover->setObjectName(QStringLiteral("PushButton2"));
    m_recover->setEnabled(false);
    m_placement.add(m_recover, QRect(258, 257, 80, 20), A::Top | A::Right);
    connect(m_recover, &QPushButton::clicked, this, &frmTempRecovery::PushButton2_Action);
}

void frmTempRecovery::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    m_placement.apply(size());
}

QString frmTempRecovery::recoveredName(const QString& backupName)
{
    if (backupName.contains(QLatin1String(".kx8"), Qt::CaseInsensitive))
        return backupName;
    return backupName + QStringLiteral(".kx8");
}

void frmTempRecovery::PushButton1_Action()
{
    Destination = platform::presenter().chooseFolder(
        QStringLiteral("Choose a folder to recover files to"), platform::folders().documents());
    if (!Destination.isEmpty())
        m_recover->setEnabled(true);
}

void frmTempRecovery::PushButton2_Action()
{
    if (Destination.isEmpty() || !QFileInfo(Destination).isDir())
        return;
    QString backupsPath;
    try {
        backupsPath = QDir(qvGlobalFunctions::GetAppDataLocalFolder()).filePath(QStringLiteral("Backups"));
    } catch (const EndException&) {
        throw;
    } catch (const RuntimeException& error) {
        platform::presenter().alert(error.message());
        return;
    }
    const QDir target(QDir(Destination).filePath(QStringLiteral("FromBackups")));
    QString refusedAt;
    if (const int error = FileStorage::makeFolder(target.path(), &refusedAt)) {
        platform::presenter().alert(
            QStringLiteral("The folder \"%1\" could not be created: %2.")
                .arg(QDir::toNativeSeparators(target.path()), FileStorage::whyNotWritten(error, refusedAt)));
        return;
    }
    // What a backup cut short left is settled first: a backup written whole
    // takes its name, and nothing partial stays.
    FileStorage::settleBackupLeftovers(backupsPath);
    // Files only: a folder inside "Backups" is no backup and cannot be copied
    // as one; nor is a temporary file being written.
    int unlisted = 0;
    QStringList names = FileStorage::namesIn(backupsPath, &unlisted);
    names.sort();
    QFileInfoList entries;
    for (const QString& name : names)
        entries << QFileInfo(QDir(backupsPath).filePath(name));
    newestFirst(entries);
    int copied = 0;
    std::vector<NotCopied> failed;
    QStringList incomplete;
    for (const QFileInfo& entry : entries) {
        const QByteArray path = QFile::encodeName(entry.filePath());
        struct stat st
        {
        };
        const bool lookedAt = ::stat(path.constData(), &st) == 0;
        // A link to what is not a file (a folder, a device, a pipe) holds no
        // backup; one that leads nowhere, or a backup that cannot even be
        // looked at, is told as a backup that cannot be read.
        if (FileStorage::isLeftoverName(entry.fileName()) || (lookedAt && !S_ISREG(st.st_mode)))
            continue;
        // A backup an earlier writer cut short would open as a damaged client
        // file. An empty backup is one cut short that nothing settled: it is
        // told, as one cut short is; a backup whose size could not be read is
        // not taken for an empty one.
        if ((lookedAt && st.st_size == 0) || FileStorage::isCutShortDatabase(entry.filePath())) {
            incomplete << entry.fileName();
            continue;
        }
        QString name;
        const Copied copy = copyInto(target, entry, &name);
        if (copy.error == 0) {
            ++copied;
            continue;
        }
        const QString why = whyNotCopied(copy, entry.filePath(), name, 1);
        const auto sameCause
            = std::find_if(failed.begin(), failed.end(), [&why](const NotCopied& cause) { return cause.why == why; });
        if (sameCause != failed.end())
            sameCause->names << entry.fileName();
        else
            failed.push_back({ copy, entry.filePath(), name, why, { entry.fileName() } });
    }
    if (copied == 0 && failed.empty() && incomplete.isEmpty()) {
        // A backups folder that is there and cannot be read (no folder, a
        // link to a disk not mounted, one the user may not read) is told by
        // its cause; none yet holds no backups.
        const QString why = names.isEmpty() && unlisted != 0 ? whyNotListed(unlisted, backupsPath) : QString();
        platform::presenter().alert(why.isEmpty() ? QStringLiteral("No files could be located.")
                                                  : QStringLiteral("No files could be located: %1.").arg(why));
        return;
    }
    if (copied > 0) {
        platform::presenter().alert(QStringLiteral("%1 files copied to recovery folder.").arg(copied));
        m_recover->setEnabled(false);
    }
    if (!failed.empty())
        platform::presenter().alert(notCopiedText(failed));
    if (!incomplete.isEmpty())
        platform::presenter().alert(
            QStringLiteral("These backup files are incomplete, cut short as they were written, and were not copied:\n")
            + incomplete.join(QLatin1Char('\n')));
}
