#include "platform/WholeFile.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace platform {

ssize_t FileCalls::write(int fd, const void* bytes, size_t size)
{
    return ::write(fd, bytes, size);
}

int FileCalls::fstat(int fd, struct stat* st)
{
    return ::fstat(fd, st);
}

int FileCalls::fchmod(int fd, mode_t mode)
{
    return ::fchmod(fd, mode);
}

int FileCalls::renameNoReplace(const char* from, const char* to)
{
    return ::renameat2(AT_FDCWD, from, AT_FDCWD, to, RENAME_NOREPLACE);
}

int FileCalls::link(const char* from, const char* to)
{
    return ::link(from, to);
}

namespace {

std::shared_ptr<FileCalls>& installedCalls()
{
    static std::shared_ptr<FileCalls> calls = std::make_shared<FileCalls>();
    return calls;
}

} // namespace

FileCalls& fileCalls()
{
    return *installedCalls();
}

void setFileCalls(std::shared_ptr<FileCalls> calls)
{
    installedCalls() = calls ? std::move(calls) : std::make_shared<FileCalls>();
}

} // namespace platform
