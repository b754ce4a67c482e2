#include "ui/common/chooser/frmTempRecovery.h"

#include "data/AppFolders.h"
#include "data/FileStorage.h"
#include "platform/Exceptions.h"
#include "platform/Seams.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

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
    if (!target.exists() && !QDir().mkpath(target.path())) {
        platform::presenter().alert(QStringLiteral("The folder \"%1\" could not be created.").arg(target.path()));
        return;
    }
    // What a backup cut short left is settled first: a backup written whole
    // takes its name, and nothing partial stays.
    FileStorage::settleBackupLeftovers(backupsPath);
    // Files only: a folder inside "Backups" is no backup and cannot be copied
    // as one; nor is a temporary file being written. An empty backup is one
    // cut short that nothing settled: it is told, as one cut short is.
    const QFileInfoList entries
        = QDir(backupsPath).entryInfoList(QDir::Files | QDir::Hidden | QDir::System, QDir::Name);
    int copied = 0;
    QStringList failed;
    QStringList incomplete;
    for (const QFileInfo& entry : entries) {
        if (FileStorage::isLeftoverName(entry.fileName()))
            continue;
        // A backup an earlier writer cut short would open as a damaged client file.
        if ((entry.isFile() && entry.size() == 0) || FileStorage::isCutShortDatabase(entry.filePath())) {
            incomplete << entry.fileName();
            continue;
        }
        // An existing file of the same name is kept: the copy gets a free name beside it.
        const QString name = freeName(target, recoveredName(entry.fileName()));
        if (QFile::copy(entry.filePath(), target.filePath(name)))
            ++copied;
        else
            failed << entry.fileName();
    }
    if (copied == 0 && failed.isEmpty() && incomplete.isEmpty()) {
        platform::presenter().alert(QStringLiteral("No files could be located."));
        return;
    }
    if (copied > 0) {
        platform::presenter().alert(QStringLiteral("%1 files copied to recovery folder.").arg(copied));
        m_recover->setEnabled(false);
    }
    if (!failed.isEmpty())
        platform::presenter().alert(QStringLiteral("These backup files could not be copied to the recovery folder:\n")
            + failed.join(QLatin1Char('\n')));
    if (!incomplete.isEmpty())
        platform::presenter().alert(
            QStringLiteral("These backup files are incomplete, cut short as they were written, and were not copied:\n")
            + incomplete.join(QLatin1Char('\n')));
}
