#include "support/LockFault.h"

#include <atomic>
#include <cerrno>
#include <dlfcn.h>
#include <fcntl.h>
#include <sys/file.h>

namespace testing_support {

namespace {

constexpr int None = -1;
std::atomic<int> active { None };
std::atomic<int> refusals { 0 };

bool refuses(int fd, int operation)
{
    switch (active.load()) {
    case LockFault::NoLocks:
        errno = ENOLCK;
        return true;
    case LockFault::RecordLocks: {
        const int flags = ::fcntl(fd, F_GETFL);
        if ((operation & LOCK_EX) && flags >= 0 && (flags & O_ACCMODE) == O_RDONLY) {
            errno = EBADF;
            return true;
        }
        return false;
    }
    default:
        return false;
    }
}

} // namespace

LockFault::LockFault(Kind kind)
{
    refusals = 0;
    active = kind;
}

LockFault::~LockFault()
{
    active = None;
}

int LockFault::refused() const
{
    return refusals.load();
}

} // namespace testing_support

// Linked into a test program, this flock() is the one every caller in the
// program reaches, its libraries' included; it hands on to the system's.
extern "C" int flock(int fd, int operation) noexcept
{
    using Flock = int (*)(int, int);
    static const auto system = reinterpret_cast<Flock>(::dlsym(RTLD_NEXT, "flock"));
    if (testing_support::refuses(fd, operation)) {
        ++testing_support::refusals;
        return -1;
    }
    return system(fd, operation);
}
