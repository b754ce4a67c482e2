#include "platform/EntryAccess.h"

#include "platform/WholeFile.h"

#include <QByteArray>
#include <QFile>
#include <QMutex>
#include <QStringList>

#include <acl/libacl.h>
#include <algorithm>
#include <cerrno>
#include <fcntl.h>
#include <grp.h>
#include <map>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>
#include <vector>

namespace platform {

namespace {

// An access list the library gave, freed when this goes; none where the
// file has no list of its own, or its file system keeps none.
class AccessList
{
public:
    explicit AccessList(acl_t list = nullptr)
        : m_list(list)
    {
    }
    ~AccessList()
    {
        if (m_list)
            ::acl_free(m_list);
    }
    AccessList(const AccessList&) = delete;
    AccessList& operator=(const AccessList&) = delete;
    AccessList(AccessList&& other) noexcept
        : m_list(std::exchange(other.m_list, nullptr))
    {
    }

    acl_t get() const { return m_list; }
    explicit operator bool() const { return m_list != nullptr; }

private:
    acl_t m_list;
};

// The access list of the file at the path: none where it has none (its
// permission bits say all), or its file system keeps none. A file without
// one is asked once, as most are.
AccessList accessListOf(const QByteArray& path)
{
    if (::acl_extended_file(path.constData()) != 1)
        return AccessList();
    return AccessList(::acl_get_file(path.constData(), ACL_TYPE_ACCESS));
}

// The default access list of the folder at the path, which the files and
// folders made there get; none where it has none, or its file system keeps none.
AccessList defaultAccessListOf(const QByteArray& folder)
{
    AccessList list(::acl_get_file(folder.constData(), ACL_TYPE_DEFAULT));
    return list && ::acl_entries(list.get()) > 0 ? std::move(list) : AccessList();
}

// One entry of an access list: its tag (ACL_USER_OBJ, ACL_USER, ...), its
// permissions as permission bits (read 4, write 2, search or run 1), and the
// user or group a named entry names.
struct AccessEntry
{
    acl_tag_t tag = ACL_UNDEFINED_TAG;
    mode_t permissions = 0;
    id_t id = 0;
};

mode_t permissionsOf(acl_entry_t entry)
{
    acl_permset_t set = nullptr;
    if (::acl_get_permset(entry, &set) != 0)
        return 0;
    return (::acl_get_perm(set, ACL_READ) == 1 ? 04 : 0) | (::acl_get_perm(set, ACL_WRITE) == 1 ? 02 : 0)
        | (::acl_get_perm(set, ACL_EXECUTE) == 1 ? 01 : 0);
}

void givePermissions(acl_entry_t entry, mode_t permissions)
{
    acl_permset_t set = nullptr;
    if (::acl_get_permset(entry, &set) != 0)
        return;
    ::acl_clear_perms(set);
    if (permissions & 04)
        ::acl_add_perm(set, ACL_READ);
    if (permissions & 02)
        ::acl_add_perm(set, ACL_WRITE);
    if (permissions & 01)
        ::acl_add_perm(set, ACL_EXECUTE);
    ::acl_set_permset(entry, set);
}

// Calls `visit` with each entry of the list, in the list's order.
template <typename Visit> void forEachEntry(acl_t list, Visit visit)
{
    acl_entry_t entry = nullptr;
    for (int which = ACL_FIRST_ENTRY; list && ::acl_get_entry(list, which, &entry) == 1; which = ACL_NEXT_ENTRY)
        visit(entry);
}

std::vector<AccessEntry> entriesOf(acl_t list)
{
    std::vector<AccessEntry> entries;
    forEachEntry(list, [&entries](acl_entry_t entry) {
        AccessEntry read;
        if (::acl_get_tag_type(entry, &read.tag) != 0)
            return;
        read.permissions = permissionsOf(entry);
        if (read.tag == ACL_USER || read.tag == ACL_GROUP) {
            void* qualifier = ::acl_get_qualifier(entry);
            if (!qualifier)
                return;
            read.id
                = read.tag == ACL_USER ? id_t(*static_cast<uid_t*>(qualifier)) : id_t(*static_cast<gid_t*>(qualifier));
            ::acl_free(qualifier);
        }
        entries.push_back(read);
    });
    return entries;
}

// The permissions the list gives in effect to the entries the mask limits.
mode_t maskOf(const std::vector<AccessEntry>& entries)
{
    for (const AccessEntry& entry : entries)
        if (entry.tag == ACL_MASK)
            return entry.permissions;
    return 07;
}

// The permissions the list gives the file's owning group in effect: its own
// entry's, within the mask (the permission bits show the mask instead).
mode_t owningGroupAccess(const std::vector<AccessEntry>& entries)
{
    for (const AccessEntry& entry : entries)
        if (entry.tag == ACL_GROUP_OBJ)
            return entry.permissions & maskOf(entries);
    return 0;
}

// The users and groups the list lets in by name, by their names: "user b and
// group auditors"; empty when it lets in none.
QString namedInAccessList(const std::vector<AccessEntry>& entries)
{
    const mode_t mask = maskOf(entries);
    QStringList named;
    for (const AccessEntry& entry : entries) {
        if ((entry.tag != ACL_USER && entry.tag != ACL_GROUP) || (entry.permissions & mask) == 0)
            continue;
        QString name = QString::number(entry.id);
        if (entry.tag == ACL_USER) {
            if (const passwd* user = ::getpwuid(uid_t(entry.id)))
                name = QString::fromLocal8Bit(user->pw_name);
            named << QStringLiteral("user ") + name;
        } else {
            if (const group* found = ::getgrgid(gid_t(entry.id)))
                name = QString::fromLocal8Bit(found->gr_name);
            named << QStringLiteral("group ") + name;
        }
    }
    if (named.size() < 2)
        return named.value(0);
    const QString last = named.takeLast();
    return named.join(QStringLiteral(", ")) + QStringLiteral(" and ") + last;
}

// What a file made in a folder with that default list, for reading and
// writing by all, gets there, as the system gives it: the list, each of the
// owner's, the mask's (the owning group's without a mask) and others'
// entries no more than read and write, and the permission bits it shows.
struct InheritedAccess
{
    AccessList list;
    mode_t mode;
};

InheritedAccess inheritedAccess(acl_t defaults)
{
    AccessList list(::acl_dup(defaults));
    mode_t mode = 0666;
    acl_entry_t group = nullptr;
    acl_entry_t mask = nullptr;
    forEachEntry(list.get(), [&](acl_entry_t entry) {
        acl_tag_t tag = ACL_UNDEFINED_TAG;
        if (::acl_get_tag_type(entry, &tag) != 0)
            return;
        if (tag == ACL_USER_OBJ) {
            const mode_t permissions = permissionsOf(entry) & ((mode >> 6) & 07);
            givePermissions(entry, permissions);
            mode &= (permissions << 6) | ~mode_t(0700);
        } else if (tag == ACL_OTHER) {
            const mode_t permissions = permissionsOf(entry) & (mode & 07);
            givePermissions(entry, permissions);
            mode &= permissions | ~mode_t(07);
        } else if (tag == ACL_GROUP_OBJ) {
            group = entry;
        } else if (tag == ACL_MASK) {
            mask = entry;
        }
    });
    if (acl_entry_t limit = mask ? mask : group) {
        const mode_t permissions = permissionsOf(limit) & ((mode >> 3) & 07);
        givePermissions(limit, permissions);
        mode &= (permissions << 3) | ~mode_t(070);
    }
    return { std::move(list), mode & 0777 };
}

// What the system tells of a user: whether it names the user at all, the
// user's primary group and every group the user is in.
struct Account
{
    bool named = false;
    gid_t primary = 0;
    std::vector<gid_t> groups;
};

// The account of the user, asked of the system once in a run: a run asks of
// few users, and the groups may take a look through every group there is.
Account accountOf(uid_t user)
{
    static QMutex guard;
    static std::map<uid_t, Account> known;
    const QMutexLocker lock(&guard);
    if (const auto found = known.find(user); found != known.end())
        return found->second;
    Account account;
    const long size = ::sysconf(_SC_GETPW_R_SIZE_MAX);
    std::vector<char> buffer(size_t(size > 0 ? size : 16384));
    passwd entry {};
    passwd* found = nullptr;
    while (::getpwuid_r(user, &entry, buffer.data(), buffer.size(), &found) == ERANGE && buffer.size() < (1u << 20))
        buffer.resize(buffer.size() * 2);
    if (found) {
        account.named = true;
        account.primary = found->pw_gid;
        std::vector<gid_t> groups(32);
        for (;;) {
            int count = int(groups.size());
            if (::getgrouplist(found->pw_name, found->pw_gid, groups.data(), &count) >= 0) {
                groups.resize(size_t(std::max(count, 0)));
                break;
            }
            // A system that tells neither the groups nor how many there are:
            // the primary group alone.
            if (count <= int(groups.size()) || count > (1 << 16)) {
                groups.assign(1, found->pw_gid);
                break;
            }
            groups.resize(size_t(count));
        }
        account.groups = std::move(groups);
    }
    known.emplace(user, account);
    return account;
}

// Whether a process of that user, in those groups, may make entries in the
// folder (write and search it), as the system judges it: by the folder's
// access list where it has one (the owner's entry, a named user's within the
// mask, then any entry of the user's groups within the mask, else others'),
// else by its permission bits.
bool mayMakeEntriesIn(uid_t user, const std::vector<gid_t>& groups, const struct stat& folder, acl_t list)
{
    constexpr mode_t kWriteAndSearch = 03;
    const auto grants = [](mode_t permissions) { return (permissions & kWriteAndSearch) == kWriteAndSearch; };
    const auto inGroup
        = [&groups](gid_t group) { return std::find(groups.begin(), groups.end(), group) != groups.end(); };
    const std::vector<AccessEntry> entries = entriesOf(list);
    if (entries.empty()) {
        const mode_t bits = folder.st_mode;
        if (user == folder.st_uid)
            return grants((bits >> 6) & 07);
        return grants(inGroup(folder.st_gid) ? (bits >> 3) & 07 : bits & 07);
    }
    const mode_t mask = maskOf(entries);
    for (const AccessEntry& entry : entries) {
        if (entry.tag == ACL_USER_OBJ && user == folder.st_uid)
            return grants(entry.permissions);
        if (entry.tag == ACL_USER && uid_t(entry.id) == user && user != folder.st_uid)
            return grants(entry.permissions & mask);
    }
    bool member = false;
    mode_t others = 0;
    for (const AccessEntry& entry : entries) {
        const bool matches = (entry.tag == ACL_GROUP_OBJ && inGroup(folder.st_gid))
            || (entry.tag == ACL_GROUP && inGroup(gid_t(entry.id)));
        if (matches && grants(entry.permissions & mask))
            return true;
        member = member || matches;
        if (entry.tag == ACL_OTHER)
            others = entry.permissions;
    }
    return !member && grants(others);
}

// The user the program makes its files for (userRunFor), with the groups
// that user's files may get: an account's primary group and every group it
// is in; for a user no account names, the group of that user's home, which
// stands for the group the user's files get.
struct UserRunFor
{
    uid_t user;
    gid_t primary;
    std::vector<gid_t> groups;
};

UserRunFor theUserRunFor()
{
    const uid_t self = ::geteuid();
    const UserRunFor itself { self, ::getegid(), {} };
    if (self != 0)
        return itself;
    const QByteArray home = qgetenv("HOME");
    struct stat st
    {
    };
    if (home.isEmpty() || ::stat(home.constData(), &st) != 0 || !S_ISDIR(st.st_mode) || st.st_uid == self)
        return itself;
    const Account account = accountOf(st.st_uid);
    if (account.named)
        return { st.st_uid, account.primary, account.groups };
    return { st.st_uid, st.st_gid, { st.st_gid } };
}

} // namespace

uid_t userRunFor()
{
    return theUserRunFor().user;
}

std::optional<EntryOwner> ownerOfNewIn(const QString& folder)
{
    const QByteArray path = QFile::encodeName(folder);
    const OpenFile dir(::open(path.constData(), O_PATH | O_DIRECTORY | O_CLOEXEC));
    struct stat st
    {
    };
    if (!dir || fileCalls().fstat(dir.fd(), &st) != 0)
        return std::nullopt;
    // A folder that passes its group on gives it to everything made there.
    const auto owner = [&st](uid_t user, gid_t group) {
        return EntryOwner { user, (st.st_mode & S_ISGID) ? st.st_gid : group };
    };
    const uid_t self = ::geteuid();
    // A user's own run: what the system gives the user's new file.
    if (self != 0)
        return owner(self, ::getegid());
    const UserRunFor user = theUserRunFor();
    if (user.user != self && mayMakeEntriesIn(user.user, user.groups, st, accessListOf(path).get()))
        return owner(user.user, user.primary);
    // Where that user may not make it, or the administrator runs for itself,
    // it is the folder owner's, as that owner's own would be; never a user
    // the system does not name (an owner on another computer's disk), whom a
    // later account may come to be.
    if (st.st_uid != self) {
        const Account folderOwner = accountOf(st.st_uid);
        if (folderOwner.named)
            return owner(st.st_uid, folderOwner.primary);
    }
    return owner(self, ::getegid());
}

void giveToOwner(int fd, const EntryOwner& owner)
{
    struct stat st
    {
    };
    if (fileCalls().fstat(fd, &st) != 0 || (st.st_uid == owner.user && st.st_gid == owner.group))
        return;
    // A user who may not give the file away may still give it one of the user's own groups.
    if (st.st_uid == owner.user || fileCalls().fchown(fd, owner.user, owner.group) != 0)
        fileCalls().fchown(fd, uid_t(-1), owner.group);
}

bool madeOwnerOnly(const QString& folder, NewFileAccess access)
{
    return access == NewFileAccess::OwnerOnly && !defaultAccessListOf(QFile::encodeName(folder));
}

bool giveAccessOfNewFileIn(int fd, const QString& folder)
{
    FileCalls& calls = fileCalls();
    const AccessList defaults = defaultAccessListOf(QFile::encodeName(folder));
    const InheritedAccess access = defaults ? inheritedAccess(defaults.get()) : InheritedAccess { AccessList(), 0600 };
    struct stat st
    {
    };
    if (calls.fstat(fd, &st) != 0)
        return false;
    if ((st.st_mode & 07777) != access.mode
        && (calls.fchmod(fd, access.mode) != 0 || calls.fstat(fd, &st) != 0 || (st.st_mode & 07777) != access.mode))
        return false;
    if (!access.list)
        return calls.setAccessList(fd, nullptr) == 0 || errno == ENODATA || errno == EOPNOTSUPP;
    return calls.setAccessList(fd, access.list.get()) == 0;
}

bool giveAccessListOf(const QString& target, int fd, mode_t* mode, QString* lost)
{
    const AccessList list = accessListOf(QFile::encodeName(target));
    if (!list) {
        if (::acl_extended_fd(fd) == 1)
            fileCalls().setAccessList(fd, nullptr);
        return true;
    }
    if (fileCalls().setAccessList(fd, list.get()) == 0)
        return true;
    // Without the list, the group bits stand for the owning group alone:
    // they get what its entry gave, not the mask.
    const std::vector<AccessEntry> entries = entriesOf(list.get());
    *mode = (*mode & ~mode_t(070)) | (owningGroupAccess(entries) << 3);
    *lost = namedInAccessList(entries);
    return false;
}

} // namespace platform
