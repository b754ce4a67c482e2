#include "ui/net/update/InstallerLauncher.h"

#include <QDir>
#include <QProcess>
#include <QStandardPaths>

#include <mutex>

namespace InstallerLauncher {

ToolDiskImageMounter::ToolDiskImageMounter(QString program, QStringList arguments, int timeLimitMs)
    : m_program(std::move(program))
    , m_arguments(std::move(arguments))
    , m_timeLimitMs(timeLimitMs)
{
}

QString ToolDiskImageMounter::attach(const QString& image)
{
    QProcess tool;
    tool.setStandardInputFile(QProcess::nullDevice());
    tool.start(m_program, m_arguments + QStringList { image });
    if (!tool.waitForFinished(m_timeLimitMs)) {
        tool.kill();
        tool.waitForFinished(1000);
        return QString();
    }
    return QString::fromLocal8Bit(tool.readAllStandardOutput());
}

namespace {

std::mutex& lock()
{
    static std::mutex m;
    return m;
}

std::shared_ptr<DiskImageMounter> systemMounter()
{
    const QString tool = QStandardPaths::findExecutable(QStringLiteral("hdiutil"));
    if (tool.isEmpty())
        return nullptr;
    return std::make_shared<ToolDiskImageMounter>(tool, QStringList { QStringLiteral("attach") });
}

std::shared_ptr<DiskImageMounter>& slot()
{
    static std::shared_ptr<DiskImageMounter> installed = systemMounter();
    return installed;
}

} // namespace

std::shared_ptr<DiskImageMounter> mounter()
{
    std::lock_guard guard(lock());
    return slot();
}

void setMounter(std::shared_ptr<DiskImageMounter> m)
{
    std::lock_guard guard(lock());
    slot() = std::move(m);
}

void resetMounter()
{
    std::lock_guard guard(lock());
    slot() = systemMounter();
}

QString mountPoint(const QString& output)
{
    const QString last = output.section(QLatin1Char('\t'), -1);
    if (!last.startsWith(QLatin1Char('/')))
        return QString();
    return last.trimmed();
}

QString firstInstaller(const QString& folder)
{
    const QDir volume(folder);
    const QStringList names = volume.entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden, QDir::Unsorted);
    for (const QString& name : names) {
        if (name.startsWith(QLatin1String("Install"), Qt::CaseInsensitive))
            return volume.filePath(name);
    }
    return QString();
}

} // namespace InstallerLauncher
