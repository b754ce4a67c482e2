#include "launch/LaterStart.h"

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <iterator>
#include <poll.h>
#include <sys/file.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

namespace launch {

namespace {

// Qt's options that take a value.
const char* const QtValuedOptions[] = { "platform",
    "platformpluginpath",
    "platformtheme",
    "plugin",
    "qwindowgeometry",
    "geometry",
    "qwindowtitle",
    "title",
    "qwindowicon",
    "display",
    "name",
    "session",
    "style",
    "stylesheet" };

bool takesValue(const std::string& argument)
{
    if (argument.size() < 2 || argument[0] != '-')
        return false;
    const std::string option = argument.compare(0, 2, "--") == 0 ? argument.substr(2) : argument.substr(1);
    return std::any_of(
        std::begin(QtValuedOptions), std::end(QtValuedOptions), [&option](const char* name) { return option == name; });
}

std::string environment(const char* name)
{
    const char* value = std::getenv(name);
    return value ? std::string(value) : std::string();
}

// The folder this program was started from: the system says, else the name
// it was started by.
std::string ownFolder(const char* startedAs)
{
    char path[PATH_MAX];
    const ssize_t size = ::readlink("/proc/self/exe", path, sizeof path - 1);
    const std::string self
        = size > 0 ? std::string(path, static_cast<std::size_t>(size)) : std::string(startedAs ? startedAs : "");
    const std::size_t slash = self.rfind('/');
    return slash == std::string::npos ? std::string(".") : self.substr(0, slash);
}

// Starts the program in this process's place, handing it the connection
// (-1: none); returns only when it could not be started.
int startProgram(char** argv, int connection, bool held)
{
    if (connection >= 0) {
        ::fcntl(connection, F_SETFD, 0);
        const std::string value = std::to_string(connection) + (held ? " 1" : " 0");
        ::setenv(ConnectionVariable, value.c_str(), 1);
    }
    const std::string program = ownFolder(argv[0]) + '/' + AMB_PROGRAM_FILE;
    ::execv(program.c_str(), argv);
    std::fprintf(stderr, "Ambervale could not start %s: %s\n", program.c_str(), std::strerror(errno));
    return 127;
}

} // namespace

std::vector<std::string> arguments(int argc, const char* const* argv)
{
    std::vector<std::string> result;
    for (int i = 1; i < argc; ++i) {
        const std::string argument = argv[i] ? argv[i] : "";
        if (takesValue(argument))
            ++i;
        else
            result.push_back(argument);
    }
    return result;
}

std::vector<std::string> files(const std::vector<std::string>& arguments)
{
    std::vector<std::string> result;
    for (const std::string& argument : arguments)
        if (!argument.empty() && argument[0] != '-')
            result.push_back(argument);
    return result;
}

bool endsInDiagnostics(const std::vector<std::string>& arguments)
{
    std::string commandLine;
    for (const std::string& argument : arguments)
        commandLine += (commandLine.empty() ? "" : " ") + argument;
    const std::string word = "diagnostics";
    if (commandLine.size() < word.size())
        return false;
    return std::equal(
        word.begin(), word.end(), commandLine.end() - static_cast<std::ptrdiff_t>(word.size()), [](char a, char b) {
            return a == (b >= 'A' && b <= 'Z' ? static_cast<char>(b - 'A' + 'a') : b);
        });
}

std::string dataFolder()
{
    // As Qt names the XDG data folder: $XDG_DATA_HOME, else the home's ".local/share".
    std::string base = environment("XDG_DATA_HOME");
    if (base.empty()) {
        const std::string home = environment("HOME");
        if (home.empty())
            return std::string();
        base = home + "/.local/share";
    }
    return base + "/Quorvex Technologies/Larkspur";
}

std::string absolute(const std::string& path)
{
    if (!path.empty() && path[0] == '/')
        return path;
    char folder[PATH_MAX];
    if (!::getcwd(folder, sizeof folder))
        return path;
    return std::string(folder) + '/' + path;
}

bool socketAddress(int folder, const std::string& folderPath, sockaddr_un& address)
{
    std::string path = "/proc/self/fd/" + std::to_string(folder);
    struct stat item = {};
    if (::stat(path.c_str(), &item) != 0 || !S_ISDIR(item.st_mode))
        path = folderPath;
    path += '/';
    path += SocketName;
    address = {};
    address.sun_family = AF_UNIX;
    if (path.size() >= sizeof address.sun_path)
        return false;
    std::memcpy(address.sun_path, path.data(), path.size());
    return true;
}

Reach reach(int folder, const std::string& folderPath)
{
    Reach result;
    sockaddr_un address;
    const int connection = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (connection < 0 || !socketAddress(folder, folderPath, address)) {
        if (connection >= 0)
            ::close(connection);
        return result;
    }
    if (::connect(connection, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0) {
        // A socket this user may not use is another user's.
        result.state = errno == EACCES || errno == EPERM ? Reach::OtherUser : Reach::NotListening;
        ::close(connection);
        return result;
    }
    ucred peer = {};
    socklen_t size = sizeof peer;
    // A peer that cannot be named is not sent the files either.
    const bool named = ::getsockopt(connection, SOL_SOCKET, SO_PEERCRED, &peer, &size) == 0;
    if (named) {
        result.pid = peer.pid;
        result.uid = peer.uid;
    }
    if (!named || peer.uid != ::geteuid()) {
        result.state = Reach::OtherUser;
        ::close(connection);
        return result;
    }
    result.state = Reach::Connected;
    result.connection = connection;
    return result;
}

std::string request(const std::vector<std::string>& files)
{
    std::string body;
    for (const std::string& file : files) {
        if (body.size() + file.size() + 1 > MaxRequestBytes)
            break;
        body += file;
        body += '\0';
    }
    const auto length = static_cast<std::uint32_t>(body.size());
    std::string header(HeaderBytes, '\0');
    for (std::size_t i = 0; i < HeaderBytes; ++i)
        header[i] = static_cast<char>((length >> (8 * (HeaderBytes - 1 - i))) & 0xff);
    return header + body;
}

bool sendAll(int connection, const std::string& bytes)
{
    std::size_t sent = 0;
    while (sent < bytes.size()) {
        const ssize_t n = ::send(connection, bytes.data() + sent, bytes.size() - sent, MSG_NOSIGNAL);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return false;
        sent += static_cast<std::size_t>(n);
    }
    return true;
}

Answer listenFor(int connection, int timeoutMs)
{
    pollfd wait = { connection, POLLIN, 0 };
    int ready = 0;
    do
        ready = ::poll(&wait, 1, timeoutMs);
    while (ready < 0 && errno == EINTR);
    if (ready == 0)
        return Answer::Nothing;
    char answer = 0;
    ssize_t n = 0;
    do
        n = ::recv(connection, &answer, 1, 0);
    while (n < 0 && errno == EINTR);
    if (n == 1 && answer == TakenByte)
        return Answer::Taken;
    if (n == 1 && answer == HeldByte)
        return Answer::Held;
    return Answer::Closed;
}

int run(int argc, char** argv)
{
    const std::vector<std::string> given = arguments(argc, argv);
    // The diagnostics run beside the program.
    if (endsInDiagnostics(given))
        return startProgram(argv, -1, false);
    const std::string folderPath = dataFolder();
    const int folder = folderPath.empty() ? -1 : ::open(folderPath.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    // A home that is free (or cannot be checked) is the program's to take.
    if (folder < 0 || ::flock(folder, LOCK_EX | LOCK_NB) == 0 || errno != EWOULDBLOCK) {
        if (folder >= 0)
            ::close(folder);
        return startProgram(argv, -1, false);
    }
    const Reach reached = reach(folder, folderPath);
    ::close(folder);
    if (reached.state != Reach::Connected)
        return startProgram(argv, -1, false);
    std::vector<std::string> paths;
    for (const std::string& file : files(given))
        paths.push_back(absolute(file));
    const Answer answer
        = sendAll(reached.connection, request(paths)) ? listenFor(reached.connection, BusyNoticeMs) : Answer::Closed;
    if (answer == Answer::Taken)
        return 0;
    if (answer == Answer::Closed) {
        ::close(reached.connection);
        return startProgram(argv, -1, false);
    }
    return startProgram(argv, reached.connection, answer == Answer::Held);
}

} // namespace launch
