// Loaded into a program started by a test (LD_PRELOAD), this makes the system
// refuse what the variable AMB_REFUSE names, as some systems do:
//   socket-files  binding a socket to a file name (file systems such as SMB
//                 homes without Unix extensions, several FUSE ones);
//   proc          reading the links in /proc (a chroot or sandbox without it);
//   execfn        telling the file the program was started from, too.
// Everything else goes to the C library as ever.

#include <cerrno>
#include <cstddef>
#include <cstdlib>
#include <cstring>
#include <dlfcn.h>
#include <sys/auxv.h>
#include <sys/socket.h>
#include <sys/types.h>
#include <sys/un.h>

extern "C" unsigned long __getauxval(unsigned long type);

namespace {

bool refuses(const char* what)
{
    const char* refused = std::getenv("AMB_REFUSE");
    return refused && std::strstr(refused, what);
}

template <typename Function> Function next(const char* name)
{
    return reinterpret_cast<Function>(::dlsym(RTLD_NEXT, name));
}

bool inProc(const char* path)
{
    return path && std::strncmp(path, "/proc/", 6) == 0;
}

} // namespace

extern "C" {

int bind(int fd, const sockaddr* address, socklen_t size)
{
    const auto* local = reinterpret_cast<const sockaddr_un*>(address);
    if (refuses("socket-files") && address && address->sa_family == AF_UNIX && size > offsetof(sockaddr_un, sun_path)
        && local->sun_path[0] != '\0') {
        errno = EPERM;
        return -1;
    }
    return next<int (*)(int, const sockaddr*, socklen_t)>("bind")(fd, address, size);
}

ssize_t readlink(const char* path, char* buffer, size_t size)
{
    if (refuses("proc") && inProc(path)) {
        errno = ENOENT;
        return -1;
    }
    return next<ssize_t (*)(const char*, char*, size_t)>("readlink")(path, buffer, size);
}

ssize_t __readlink_chk(const char* path, char* buffer, size_t size, size_t)
{
    return readlink(path, buffer, size);
}

unsigned long getauxval(unsigned long type)
{
    if (type == AT_EXECFN && refuses("execfn"))
        return 0;
    return __getauxval(type);
}

} // extern "C"
