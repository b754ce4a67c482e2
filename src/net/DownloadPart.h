#pragma once

#include <QString>

#include <memory>

namespace net {

// The part of a file still being received: a hidden file beside the file it
// will become, named plainly as a partial download of this program
// (".Setup.pkg.ambervale.part"), made new as every file the program makes is
// (platform::openNewFile: readable by its owner only, unless its folder's
// default access list gives more; its owner that of a new file there).
// The part holds an advisory lock for as long as it lives, so a part whose
// owner was killed or crashed is told apart from one still being received:
// the first has no lock and is removed by removeUnowned(). On a file system
// that keeps no locks the part is received without one, and no sweep there
// removes it. A part that is not put in place is removed when its owner lets
// it go.
class DownloadPart
{
public:
    // A new part in folder for the file `name`; none, with the reason, when
    // the folder takes no new file.
    static std::unique_ptr<DownloadPart> create(const QString& folder, const QString& name, QString* reason);
    ~DownloadPart();
    DownloadPart(const DownloadPart&) = delete;
    DownloadPart& operator=(const DownloadPart&) = delete;

    QString path() const { return m_path; }
    // The open file, for reading and writing; it stays the part's own.
    int handle() const { return m_fd; }

    // Gives the part the name `target` in its folder: in one step over what
    // has that name when `replace`, else never replacing it. False when
    // something has that name (`taken`) or the rename failed (`reason`); the
    // part then stays a part.
    bool putInPlace(const QString& target, bool replace, bool* taken, QString* reason);
    // Removes the part now; it is gone whatever becomes of its owner.
    void discard();

    // Removes the parts in folder that no download owns any more, left by a
    // program that was killed or crashed while receiving; the number removed.
    static int removeUnowned(const QString& folder);
    // Whether a file name is that of a part.
    static bool isPartName(const QString& fileName);
    // The longest file name the folder's file system takes, in bytes.
    static int nameLimit(const QString& folder);
    // `name` cut so that it and `suffix` fit in `limit` bytes of UTF-8.
    static QString fitted(const QString& name, const QString& suffix, int limit);

private:
    DownloadPart(QString path, int fd);

    QString m_path;
    int m_fd = -1;
    bool m_inPlace = false;
};

} // namespace net
