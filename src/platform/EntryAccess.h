#pragma once

#include <QString>

#include <optional>
#include <sys/acl.h>
#include <sys/types.h>

// Who a file or folder the program makes belongs to, and what access it
// gets: the user the program makes its files for, the owner and group of a
// new entry in a folder, the permission bits and access list a new file
// gets there, and the access list a file saved over keeps. Access lists are
// read and given through the system's POSIX access list library.
namespace platform {

// The permission bits of a file the program makes: the owner's alone, or
// those the user's umask leaves of read and write for all. Where the folder
// has a default access list, every new file gets what that list gives a file
// made for reading and writing by all, whichever it is: the list says who
// may read what is made there.
enum class NewFileAccess
{
    OwnerOnly,
    Usual,
};

// The user the program makes its files for: the user it runs as, or, where
// the system's administrator runs it with a home that is not the
// administrator's own (as `sudo -E` keeps HOME, or a home mounted from
// another computer's disk), the owner of that home, whether an account names
// that owner or not.
uid_t userRunFor();

// Who a file or folder the program makes in a folder belongs to. A user who
// runs the program makes it as the system makes it for that user. Where the
// administrator runs it: the user it runs for (userRunFor), wherever that
// user may make entries in the folder (its permission bits or its access
// list, for that user and every group of the user's: for a user no account
// names, the group of the user's home); else the folder's owner, where that
// is an account other than the administrator (also where the administrator
// runs it for itself); else the administrator. The group is the folder's
// own where the folder passes its group on (set-group-ID); else the primary
// group of the user it goes to (for a user no account names, the group of
// that user's home; for the administrator, the group the system gives its
// new files). What the administrator makes in a user's folder is thus that
// user's, whatever home it runs with, and the administrator keeps only what
// it makes in folders of its own or of a user no account names; every file
// and folder the program makes takes its owner from here.
struct EntryOwner
{
    uid_t user;
    gid_t group;
};
// Nothing where the folder at the path cannot be looked at.
std::optional<EntryOwner> ownerOfNewIn(const QString& folder);
// Gives the open file or folder, made in a folder or put there, that owner
// and group where it has others and the program may give it away; a
// refusal leaves it as it is.
void giveToOwner(int fd, const EntryOwner& owner);

// Whether a new file of that access in the folder at the path is made
// readable by its owner alone: an owner-only file, where the folder has no
// default access list. Where it has one, the list says who may read what is
// made there, and a file is made for reading and writing by all for the
// list to limit as it says.
bool madeOwnerOnly(const QString& folder, NewFileAccess access);

// Gives the open file, put into the folder, the access an owner-only file
// made there gets (makeNewFile): what the folder's default access list gives,
// or, where it has none, mode 0600 and no access list. False where the file
// system refuses either.
bool giveAccessOfNewFileIn(int fd, const QString& folder);

// Gives the open file, which is to replace the file at `target`, that file's
// access list before anything is written, and takes its own away where that
// file has none (a folder's default list gives a new file one). Where the
// file system refuses the list, the file goes without it and this gives
// false: `mode`, the permission bits the file is to have, then has for its
// group bits what the list gave the owning group (never its mask), so that
// no one gets more access than before, and `lost` names the users and
// groups the list let in, who have lost access ("user b and group
// auditors").
bool giveAccessListOf(const QString& target, int fd, mode_t* mode, QString* lost);

} // namespace platform
