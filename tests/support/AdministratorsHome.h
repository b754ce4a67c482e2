#pragma once

#include "support/AccessLists.h"
#include "support/OpensAs.h"

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <algorithm>
#include <grp.h>
#include <optional>
#include <pwd.h>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>
#include <vector>

// The system's administrator running the program in a user's home, as
// `sudo -E` keeps HOME: users the system names to stand for the user and for
// a second user, HOME set for a scope, and the folders such a run makes
// files in, each with the owner and group a file made there is to get.
namespace testing_support {

// A user the system names, and the user's primary group.
struct NamedUser
{
    uid_t user;
    gid_t primary;
};

inline std::optional<NamedUser> namedUser(const char* name)
{
    const passwd* found = ::getpwnam(name);
    if (!found)
        return std::nullopt;
    return NamedUser { found->pw_uid, found->pw_gid };
}

// The user whose home the run keeps ("nobody": no group of the folders is
// its primary one), and a second user of the system's ("daemon").
inline std::optional<NamedUser> theUser()
{
    return namedUser("nobody");
}
inline std::optional<NamedUser> secondUser()
{
    return namedUser("daemon");
}

// Ids that no account and no group of this machine's holds, looked for from
// `from` on and past those given: a machine whose accounts come from an
// office's directory may hold any id a test would take for one.
inline uid_t unnamedUserFrom(uid_t from, const std::vector<uid_t>& besides = {})
{
    uid_t id = from;
    while (::getpwuid(id) || std::find(besides.begin(), besides.end(), id) != besides.end())
        ++id;
    return id;
}
inline gid_t unnamedGroupFrom(gid_t from, const std::vector<gid_t>& besides = {})
{
    gid_t id = from;
    while (::getgrgid(id) || std::find(besides.begin(), besides.end(), id) != besides.end())
        ++id;
    return id;
}

// A user the system names not, as a disk of another computer's shows its
// owner, and a group the folders share, which no account is in.
inline uid_t unnamedUser()
{
    static const uid_t id = unnamedUserFrom(4243);
    return id;
}
inline gid_t folderGroup()
{
    static const gid_t id = unnamedGroupFrom(4343);
    return id;
}
// The owner of a home that no account names (a home mounted from another
// computer's disk) and the home's group, which stands for the group of that
// owner's files: others than the two above.
inline uid_t unnamedHomeOwner()
{
    static const uid_t id = unnamedUserFrom(unnamedUser() + 1, { unnamedUser() });
    return id;
}
inline gid_t unnamedHomeGroup()
{
    static const gid_t id = unnamedGroupFrom(folderGroup() + 1, { folderGroup() });
    return id;
}

// The home the administrator's run has.
enum class RunHome
{
    // The user's, as `sudo -E` keeps HOME: the run is for the user.
    UsersHome,
    // The administrator's own, as `su` without '-' and sudo's reset HOME
    // give: the run is for the administrator itself.
    OwnHome,
    // A home of a user no account names: the run is for that user.
    UnnamedUsersHome,
};

struct RunHomeRow
{
    const char* what;
    RunHome home;
};

inline const std::vector<RunHomeRow>& runHomes()
{
    static const std::vector<RunHomeRow> rows = {
        { "with the user's home", RunHome::UsersHome },
        { "with a home of its own", RunHome::OwnHome },
        { "with a home of a user no account names", RunHome::UnnamedUsersHome },
    };
    return rows;
}

// HOME is the folder for as long as this lives.
class HomeFor
{
public:
    explicit HomeFor(const QString& home)
        : m_home(qgetenv("HOME"))
    {
        qputenv("HOME", QFile::encodeName(home));
    }
    ~HomeFor() { qputenv("HOME", m_home); }
    HomeFor(const HomeFor&) = delete;
    HomeFor& operator=(const HomeFor&) = delete;

private:
    QByteArray m_home;
};

// The folders the run makes files in.
enum class RunFolder
{
    UsersOwn, // the user's own
    GroupTheUserIsIn, // the second user's, passing on the user's group (2775)
    GroupListingTheUser, // the second user's, passing on a group of its own (2775), its access list letting the user in
    UnnamedOwnersOpenToAll, // of a user the system does not name, 0777
    UnnamedOwnersClosed, // of a user the system does not name, 0755
    SecondUsersClosed, // the second user's, 0755
    Administrators, // the administrator's own, 0755
};

struct RunFolderRow
{
    const char* what;
    RunFolder folder;
};

inline const std::vector<RunFolderRow>& runFolders()
{
    static const std::vector<RunFolderRow> rows = {
        { "the user's own folder", RunFolder::UsersOwn },
        { "a second user's group folder the user may write in by its group", RunFolder::GroupTheUserIsIn },
        { "a second user's group folder the user may write in by its access list", RunFolder::GroupListingTheUser },
        { "a folder of a user no account names, open to all", RunFolder::UnnamedOwnersOpenToAll },
        { "a folder of a user no account names, closed to the user", RunFolder::UnnamedOwnersClosed },
        { "a second user's folder closed to the user", RunFolder::SecondUsersClosed },
        { "the administrator's own folder", RunFolder::Administrators },
    };
    return rows;
}

// Each folder of the run with each home the run may have.
inline std::vector<std::pair<RunFolderRow, RunHomeRow>> runFoldersWithHomes()
{
    std::vector<std::pair<RunFolderRow, RunHomeRow>> rows;
    for (const RunHomeRow& home : runHomes())
        for (const RunFolderRow& folder : runFolders())
            rows.emplace_back(folder, home);
    return rows;
}

// A folder of that kind made at the path, and who a file the run makes there
// belongs to: where the run is for the user, the user wherever the user may
// write, with the folder's group where the folder passes it on; else, and
// where the administrator runs for itself, the folder's owner where that is
// an account other than the administrator; else the administrator.
struct MadeRunFolder
{
    QString path;
    uid_t owner = 0;
    gid_t group = 0;
    // Whether the run is for the user, not for the administrator itself.
    bool forTheUser = true;
};

inline std::optional<MadeRunFolder> makeRunFolder(RunFolder kind,
    const QString& path,
    const NamedUser& user,
    const NamedUser& second,
    RunHome home = RunHome::UsersHome)
{
    // Where the run is for the administrator itself, a folder the user may
    // write in is no more than another account's, or one no account holds.
    const bool forItself = home == RunHome::OwnHome;
    const QByteArray native = QFile::encodeName(path);
    if (!QDir().mkpath(path))
        return std::nullopt;
    const auto shape = [&native](uid_t owner, gid_t group, mode_t mode) {
        return ::chown(native.constData(), owner, group) == 0 && ::chmod(native.constData(), mode) == 0;
    };
    bool made = false;
    MadeRunFolder folder { path, user.user, user.primary, !forItself };
    switch (kind) {
    case RunFolder::UsersOwn:
        made = shape(user.user, folderGroup(), 0755);
        break;
    case RunFolder::GroupTheUserIsIn:
        made = shape(second.user, user.primary, 02775);
        if (forItself)
            folder.owner = second.user;
        break;
    case RunFolder::GroupListingTheUser:
        made = shape(second.user, folderGroup(), 02775)
            && giveAccessList(path,
                accessList({ { kListOwner, 7, kNoOne },
                    { kListUser, 7, user.user },
                    { kListOwningGroup, 7, kNoOne },
                    { kListMask, 7, kNoOne },
                    { kListOthers, 5, kNoOne } }));
        folder.group = folderGroup();
        if (forItself)
            folder.owner = second.user;
        break;
    case RunFolder::UnnamedOwnersOpenToAll:
        made = shape(unnamedUser(), folderGroup(), 0777);
        if (forItself)
            folder = { path, ::geteuid(), ::getegid(), !forItself };
        break;
    case RunFolder::UnnamedOwnersClosed:
        made = shape(unnamedUser(), folderGroup(), 0755);
        folder = { path, ::geteuid(), ::getegid(), !forItself };
        break;
    case RunFolder::SecondUsersClosed:
        made = shape(second.user, folderGroup(), 0755);
        folder = { path, second.user, second.primary, !forItself };
        break;
    case RunFolder::Administrators:
        made = shape(::geteuid(), ::getegid(), 0755);
        folder = { path, ::geteuid(), ::getegid(), !forItself };
        break;
    }
    return made ? std::optional<MadeRunFolder>(folder) : std::nullopt;
}

// The user and the second user of the run; none, and why, where the test
// cannot run so: only the system's administrator can run as another user,
// and give a file to one.
struct RunUsers
{
    NamedUser user;
    NamedUser second;
};

inline std::optional<RunUsers> runUsers(std::string* whyNot)
{
    const std::optional<NamedUser> user = theUser();
    const std::optional<NamedUser> second = secondUser();
    if (::geteuid() != 0)
        *whyNot = "only the system's administrator can run as another user, and give a file to one";
    else if (!user || !second)
        *whyNot = "the system names no users \"nobody\" and \"daemon\" to stand for the user and a second user";
    else
        return RunUsers { *user, *second };
    return std::nullopt;
}

// One row of the run: a home of the user's (the user's data folder, where
// its backups lie), HOME for as long as this lives (that home, or one of the
// administrator's own), and a folder of the row's kind: in the user's home,
// named `inHome`, for the user's own; beside the home for any other. With a
// home of a user no account names, that user stands for the user.
class RunRow
{
public:
    RunRow(RunFolder kind, const RunUsers& users, const QString& inHome, RunHome home = RunHome::UsersHome)
        : m_user(home == RunHome::UnnamedUsersHome ? NamedUser { unnamedHomeOwner(), unnamedHomeGroup() } : users.user)
        , m_home(m_dir.filePath(QStringLiteral("home")))
        , m_homeFor(home == RunHome::OwnHome ? m_dir.filePath(QStringLiteral("administrator")) : m_home)
    {
        if (!QDir().mkpath(m_home) || ::chown(QFile::encodeName(m_home).constData(), m_user.user, m_user.primary) != 0
            || (home == RunHome::OwnHome && !QDir().mkpath(m_dir.filePath(QStringLiteral("administrator")))))
            return;
        const QString place
            = kind == RunFolder::UsersOwn ? QDir(m_home).filePath(inHome) : m_dir.filePath(QStringLiteral("place"));
        m_folder = makeRunFolder(kind, place, m_user, users.second, home);
    }

    bool ready() const { return m_folder.has_value(); }
    // A folder of the row's own, for what the test itself needs.
    QString scratch() const { return m_dir.path(); }
    // The user's home, whichever HOME the run has.
    QString home() const { return m_home; }
    // The user whose home and folders these are.
    const NamedUser& user() const { return m_user; }
    const MadeRunFolder& folder() const { return *m_folder; }

private:
    QTemporaryDir m_dir;
    NamedUser m_user;
    QString m_home;
    HomeFor m_homeFor;
    std::optional<MadeRunFolder> m_folder;
};

// Checks that each of the folders the run made and the file in them have the
// owner and group of a file made in the row's folder, the file 0600, and that
// the file's owner (and the user, where it is the user's) opens it: its
// first bytes are `begins`. A folder the run makes has the bits the umask
// leaves: where it leaves others write and search (a umask of 000), the user
// the run is for may write in the last folder made, and the file made in it
// is the user's, with the folder's group where it passes its group on.
inline void expectMadeAsIn(const MadeRunFolder& folder,
    const NamedUser& user,
    const QStringList& foldersMade,
    const QString& file,
    const QByteArray& begins)
{
    const mode_t umask = ::umask(0);
    ::umask(umask);
    struct stat last
    {
    };
    const bool userWritesInLast = folder.forTheUser && !foldersMade.isEmpty() && ((0777 & ~umask) & 03) == 03
        && ::stat(QFile::encodeName(foldersMade.last()).constData(), &last) == 0;
    uid_t fileOwner = folder.owner;
    gid_t fileGroup = folder.group;
    if (userWritesInLast) {
        fileOwner = user.user;
        fileGroup = (last.st_mode & S_ISGID) ? last.st_gid : user.primary;
    }
    for (const QString& path : foldersMade + QStringList { file }) {
        SCOPED_TRACE(path.toStdString());
        struct stat st
        {
        };
        ASSERT_EQ(::stat(QFile::encodeName(path).constData(), &st), 0);
        EXPECT_EQ(st.st_uid, path == file ? fileOwner : folder.owner);
        EXPECT_EQ(st.st_gid, path == file ? fileGroup : folder.group);
        if (path == file) {
            EXPECT_EQ(st.st_mode & 07777, 0600u);
        }
    }
    EXPECT_TRUE(opensAs(fileOwner, fileGroup, file, O_RDONLY, begins));
    if (fileOwner == user.user) {
        EXPECT_TRUE(opensAs(user.user, user.primary, file, O_RDONLY, begins));
    }
}

} // namespace testing_support
