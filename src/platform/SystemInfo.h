#pragma once

#include <QString>
#include <QStringList>

#include <memory>

// What the program asks of the operating system about its look and its
// folders: the dark appearance, the system font size, the OS version and the
// standard folders by search-path number. Qt answers some of these only in
// part, so they sit behind one interface that tests replace.
namespace platform {

class SystemInfo
{
public:
    virtual ~SystemInfo() = default;
    // True while the desktop shows its dark appearance.
    virtual bool darkAppearance() const = 0;
    // The system's standard text size in points.
    virtual double systemFontSize() const = 0;
    // Major and minor number of the operating system's version.
    virtual int osMajorVersion() const = 0;
    virtual int osMinorVersion() const = 0;
    // The candidate paths of a standard folder, in the system's order; the
    // numbers are the search-path directory and domain-mask numbers
    // (9 Documents, 14 application support, 15 Downloads; 1 user, 8 system,
    // 0xFFFF all). An empty list when the system knows none.
    virtual QStringList standardFolderPaths(quint64 directory, quint64 domains) const = 0;
    // A scratch folder of the user, made when needed; empty when none can be made.
    virtual QString scratchFolderPath(const QString& appropriateFor) const = 0;
    // The full name of the account the program runs for (userRunFor: the
    // one it runs under, or the owner of the home the administrator's run
    // keeps), as its account entry holds it; empty when the account has none.
    virtual QString accountFullName() const = 0;
};

SystemInfo& systemInfo();
// Installing nullptr puts the default back.
void setSystemInfo(std::shared_ptr<SystemInfo> info);

// The full name in an account's GECOS field: the field up to its first comma,
// each "&" standing for the login name with its first letter capitalised.
QString gecosFullName(const QString& gecos, const QString& login);

// The user's first and last name taken from a full name: its first word and
// the rest, white space around them removed; both empty for an empty name.
struct UserName
{
    QString first;
    QString last;
};
UserName splitUserName(const QString& fullName);
// The user's name from the account the program runs for.
UserName accountUserName();

} // namespace platform
