#pragma once

#include <QString>
#include <QStringList>

#include <memory>

// How a downloaded installer is handed to the system. Where the system has a
// disk-image tool, the image is mounted and the first item of the volume whose
// name begins with "Install" is opened; elsewhere (Linux has no disk images)
// the verified file itself is opened by the desktop. Nothing here runs a
// shell: a tool runs from an argument list, with its input closed and a time
// limit, and never on the user-interface thread.
namespace InstallerLauncher {

class DiskImageMounter
{
public:
    virtual ~DiskImageMounter() = default;
    // Mounts the image; gives the tool's whole output (tab-separated fields,
    // the last one the mount point).
    virtual QString attach(const QString& image) = 0;
};

// Runs a tool (program and its first arguments, then the image's path).
class ToolDiskImageMounter : public DiskImageMounter
{
public:
    ToolDiskImageMounter(QString program, QStringList arguments, int timeLimitMs = 120000);
    QString attach(const QString& image) override;

private:
    QString m_program;
    QStringList m_arguments;
    int m_timeLimitMs;
};

// The mounter in use: "hdiutil attach" where the system has it, else none.
std::shared_ptr<DiskImageMounter> mounter();
// Installing nullptr means: no disk images, open the file itself.
void setMounter(std::shared_ptr<DiskImageMounter> mounter);
// Puts the system's choice back.
void resetMounter();

// The mount point in a tool's output: the field after the last tab, which
// must begin with "/" (tested before the blanks and line ends around it are
// removed); empty when it does not.
QString mountPoint(const QString& output);
// The first item of the folder, in the order the file system lists them,
// whose name begins with "Install" (letter case ignored); empty when none.
QString firstInstaller(const QString& folder);

} // namespace InstallerLauncher
