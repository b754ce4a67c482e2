#pragma once

#include <memory>
#include <sys/types.h>

struct stat;

// Files written whole, on every file system that can hold them: a file
// appears under its name only once it is complete, and replaces only what it
// may. File systems differ in what they offer (FAT through FUSE keeps no
// permission bits and has neither hard links nor a rename that may not
// replace); what one lacks is done another way, or, for permission bits,
// gone without.
namespace platform {

// The system calls in which file systems differ, and the write a full disk
// refuses; a test replaces them to stand for such a file system or disk.
// Each returns as the call does: -1 with errno set when it fails.
class FileCalls
{
public:
    virtual ~FileCalls() = default;
    virtual ssize_t write(int fd, const void* bytes, size_t size);
    // The permission bits fstat shows differ too: FAT shows the same for all.
    virtual int fstat(int fd, struct stat* st);
    virtual int fchmod(int fd, mode_t mode);
    // A rename that fails (EEXIST) where the new name is taken.
    virtual int renameNoReplace(const char* from, const char* to);
    virtual int link(const char* from, const char* to);
};

FileCalls& fileCalls();
// Installing nullptr puts the system's own calls back.
void setFileCalls(std::shared_ptr<FileCalls> calls);

} // namespace platform
