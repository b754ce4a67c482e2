#include "launch/LaterStart.h"

#include "launch/Display.h"

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <iterator>
#include <poll.h>
#include <sys/auxv.h>
#include <sys/file.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <time.h>
#include <unistd.h>

namespace launch {

const char ProgramFile[] = AMB_PROGRAM_FILE;
const char LauncherFile[] = AMB_LAUNCHER_FILE;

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
    if (argument == SessionClientIdOption)
        return true;
    if (argument.size() < 2 || argument[0] != '-')
        return false;
    const std::string option = argument.compare(0, 2, "--") == 0 ? argument.substr(2) : argument.substr(1);
    return std::any_of(
        std::begin(QtValuedOptions), std::end(QtValuedOptions), [&option](const char* name) { return option == name; });
}

// The value of the session's client id option given as one argument
// ("--sm-client-id=ID"); null when the argument is no such option.
const char* joinedClientId(const char* argument)
{
    const std::size_t size = sizeof SessionClientIdOption - 1;
    if (!argument || std::strncmp(argument, SessionClientIdOption, size) != 0 || argument[size] != '=')
        return nullptr;
    return argument + size + 1;
}

bool isClientId(const char* value)
{
    const std::size_t size = ::strnlen(value, MaxSessionClientIdBytes + 1);
    if (size == 0 || size > MaxSessionClientIdBytes)
        return false;
    return std::all_of(value, value + size, [](char c) { return c > ' ' && c < '\x7f'; });
}

std::string environment(const char* name)
{
    const char* value = std::getenv(name);
    return value ? std::string(value) : std::string();
}

// A local file URL's path, percent-decoded; empty when `argument` is no
// such URL (another host, or no URL at all).
std::string localFileUrlPath(const std::string& argument)
{
    const auto startsWith = [&argument](std::size_t at, const char* text) {
        const std::size_t size = std::strlen(text);
        return argument.size() >= at + size
            && std::equal(text, text + size, argument.begin() + static_cast<std::ptrdiff_t>(at), [](char a, char b) {
                   return a == (b >= 'A' && b <= 'Z' ? static_cast<char>(b - 'A' + 'a') : b);
               });
    };
    if (!startsWith(0, "file:"))
        return std::string();
    std::size_t at = 5;
    if (argument.compare(at, 2, "//") == 0) {
        at += 2;
        const std::size_t slash = argument.find('/', at);
        if (slash == std::string::npos)
            return std::string();
        // Only a file on this computer is a path here.
        if (slash != at && !(slash - at == 9 && startsWith(at, "localhost")))
            return std::string();
        at = slash;
    }
    if (at >= argument.size() || argument[at] != '/')
        return std::string();
    const auto hex = [](char c) {
        if (c >= '0' && c <= '9')
            return c - '0';
        if (c >= 'a' && c <= 'f')
            return c - 'a' + 10;
        if (c >= 'A' && c <= 'F')
            return c - 'A' + 10;
        return -1;
    };
    std::string path;
    for (std::size_t i = at; i < argument.size(); ++i) {
        if (argument[i] == '?' || argument[i] == '#')
            break;
        if (argument[i] == '%' && i + 2 < argument.size() && hex(argument[i + 1]) >= 0 && hex(argument[i + 2]) >= 0) {
            path += static_cast<char>(hex(argument[i + 1]) * 16 + hex(argument[i + 2]));
            i += 2;
        } else {
            path += argument[i];
        }
    }
    // A name ends at a NUL, which no path holds.
    return path.find('\0') == std::string::npos ? path : std::string();
}

long long nowMs()
{
    timespec now = {};
    ::clock_gettime(CLOCK_MONOTONIC, &now);
    return static_cast<long long>(now.tv_sec) * 1000 + now.tv_nsec / 1000000;
}

void sleepMs(int ms)
{
    timespec pause = { 0, static_cast<long>(ms) * 1000000L };
    while (::nanosleep(&pause, &pause) != 0 && errno == EINTR) { }
}

// Starts the program in this process's place, telling it how far this start
// got: `state` (none: ""), on `connection` (-1: none); returns only when it
// could not be started.
int startProgram(char** argv, const char* state = "", int connection = -1)
{
    if (*state) {
        if (connection >= 0)
            ::fcntl(connection, F_SETFD, 0);
        const std::string value = std::to_string(::getpid()) + ' ' + state + ' ' + std::to_string(connection);
        ::setenv(ConnectionVariable, value.c_str(), 1);
    }
    const std::string folder = ownFolder();
    if (folder.empty()) {
        std::fprintf(stderr,
            "Ambervale cannot tell which folder it was started from, so it cannot find %s, which belongs beside "
            "it. Start Ambervale where the system's /proc folder is available.\n",
            ProgramFile);
        return 127;
    }
    const std::string program = folder + '/' + ProgramFile;
    ::execv(program.c_str(), argv);
    std::fprintf(stderr, "Ambervale could not start %s: %s\n", program.c_str(), std::strerror(errno));
    return 127;
}

// Tries one address; a connection is made without waiting, so that a program
// that takes no connections (stopped, hung) cannot hold the start here.
Reach reachAt(const Address& address)
{
    Reach result;
    const int connection = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
    if (connection < 0)
        return result;
    if (::connect(connection, reinterpret_cast<const sockaddr*>(&address.un), address.size) != 0) {
        const int error = errno;
        ::close(connection);
        // Its queue of connections is full: it has not taken one for a while.
        if (error == EAGAIN)
            result.state = Reach::Busy;
        // A socket this user may not use is another user's.
        else if (error == EACCES || error == EPERM)
            result.state = Reach::OtherUser;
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
    // From here on the waits are the caller's, each with its own bound.
    ::fcntl(connection, F_SETFL, ::fcntl(connection, F_GETFL) & ~O_NONBLOCK);
    result.state = Reach::Connected;
    result.connection = connection;
    return result;
}

} // namespace

std::vector<std::string> arguments(int argc, const char* const* argv)
{
    std::vector<std::string> result;
    for (int i = 1; i < argc; ++i) {
        const std::string argument = argv[i] ? argv[i] : "";
        if (takesValue(argument))
            ++i;
        else if (!joinedClientId(argv[i]))
            result.push_back(argument);
    }
    return result;
}

std::string sessionClientId(int argc, const char* const* argv, bool* refused)
{
    const char* given = nullptr;
    for (int i = 1; i < argc; ++i) {
        if (!argv[i])
            continue;
        if (const char* joined = joinedClientId(argv[i])) {
            given = joined;
        } else if (takesValue(argv[i])) {
            // The value of any option that takes one is never taken for an option itself.
            if (std::strcmp(argv[i], SessionClientIdOption) == 0)
                given = i + 1 < argc && argv[i + 1] ? argv[i + 1] : "";
            ++i;
        }
    }
    const bool taken = given && isClientId(given);
    if (refused)
        *refused = given && !taken;
    return taken ? std::string(given) : std::string();
}

std::vector<std::string> files(const std::vector<std::string>& arguments)
{
    std::vector<std::string> result;
    for (const std::string& argument : arguments)
        if (!argument.empty() && argument[0] != '-') {
            const std::string named = localFileUrlPath(argument);
            result.push_back(named.empty() ? argument : named);
        }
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

std::vector<Address> addresses(int folder, const std::string& folderPath)
{
    std::vector<Address> result;
    std::string path = "/proc/self/fd/" + std::to_string(folder);
    struct stat item = {};
    if (::stat(path.c_str(), &item) != 0 || !S_ISDIR(item.st_mode))
        path = folderPath;
    path += '/';
    path += SocketName;
    Address file;
    file.un.sun_family = AF_UNIX;
    if (path.size() < sizeof file.un.sun_path) {
        std::memcpy(file.un.sun_path, path.data(), path.size());
        file.size = sizeof file.un;
        result.push_back(file);
    }
    if (::fstat(folder, &item) != 0)
        return result;
    for (int i = 0; i < AbstractNames; ++i) {
        Address abstract;
        abstract.abstract = true;
        abstract.un.sun_family = AF_UNIX;
        // The name starts with a NUL and is as long as the address says.
        char name[96];
        const int size = std::snprintf(name + 1,
            sizeof name - 1,
            "%s/%llx/%llx/%d",
            SocketName,
            static_cast<unsigned long long>(item.st_dev),
            static_cast<unsigned long long>(item.st_ino),
            i);
        name[0] = '\0';
        std::memcpy(abstract.un.sun_path, name, static_cast<std::size_t>(size) + 1);
        abstract.size = static_cast<socklen_t>(offsetof(sockaddr_un, sun_path) + static_cast<std::size_t>(size) + 1);
        result.push_back(abstract);
    }
    return result;
}

Reach reach(int folder, const std::string& folderPath)
{
    // The program of this user wins over anything else found; a program that
    // takes no connections now comes next, another user's after it.
    Reach found;
    for (const Address& address : addresses(folder, folderPath)) {
        Reach here = reachAt(address);
        if (here.state == Reach::Connected)
            return here;
        if (here.state == Reach::Busy || (here.state == Reach::OtherUser && found.state == Reach::NotListening)
            || (here.state == Reach::OtherUser && found.state == Reach::OtherUser && found.pid <= 0))
            found = here;
    }
    return found;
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

namespace {

// What a request asks of the running program, said as what will happen.
std::string requestText(const std::vector<std::string>& files)
{
    if (files.size() == 1)
        return '"' + files.front().substr(files.front().rfind('/') + 1) + "\" will open";
    if (files.size() > 1)
        return "the " + std::to_string(files.size()) + " files will open";
    return "Ambervale will come to the front";
}

} // namespace

std::string busyNotice(const std::vector<std::string>& files)
{
    return "Ambervale is already running for this user, but it is busy. It has the request: " + requestText(files)
        + " as soon as it is free.\n\nThere is no need to start Ambervale again.";
}

std::string quittingNotice(const std::vector<std::string>& files)
{
    return "Ambervale is quitting on this home. Should it stay open, " + requestText(files)
        + " there; should it quit, Ambervale cannot start here in its place: no display found.";
}

bool windowsCanBeShown()
{
    const std::string platform = environment("QT_QPA_PLATFORM");
    if (!platform.empty())
        return platform.rfind("offscreen", 0) != 0 && platform.rfind("minimal", 0) != 0;
    return !environment("DISPLAY").empty() || !environment("WAYLAND_DISPLAY").empty();
}

HandedOver takeHandedOver()
{
    HandedOver result;
    const std::string value = environment(ConnectionVariable);
    ::unsetenv(ConnectionVariable);
    long long pid = 0;
    char state[16] = {};
    int connection = -1;
    if (std::sscanf(value.c_str(), "%lld %15s %d", &pid, state, &connection) != 3 || pid != ::getpid())
        return result;
    const std::string named = state;
    if (named == "held" || named == "waiting") {
        if (connection < 0)
            return result;
        result.state = named == "held" ? HandedOver::State::Held : HandedOver::State::Waiting;
        result.connection = connection;
    } else if (named == "busy") {
        result.state = HandedOver::State::Busy;
    }
    return result;
}

std::string ownFolder()
{
    char path[PATH_MAX];
    std::string self;
    const ssize_t size = ::readlink("/proc/self/exe", path, sizeof path - 1);
    if (size > 0) {
        self.assign(path, static_cast<std::size_t>(size));
    } else {
        // Without /proc: the file the system started, as the system recorded
        // it when it did (relative to the working folder then, which is this
        // one still), with its links resolved.
        const auto* started = reinterpret_cast<const char*>(::getauxval(AT_EXECFN));
        if (started && *started && ::realpath(started, path))
            self = path;
    }
    const std::size_t slash = self.rfind('/');
    return slash == std::string::npos || self[0] != '/' ? std::string()
                                                        : self.substr(0, std::max<std::size_t>(slash, 1));
}

int run(int argc, char** argv)
{
    // What the program takes from this variable is this launcher's alone.
    ::unsetenv(ConnectionVariable);
    const std::vector<std::string> given = arguments(argc, argv);
    // The diagnostics run beside the program.
    if (endsInDiagnostics(given))
        return startProgram(argv);
    const std::string folderPath = dataFolder();
    const int folder = folderPath.empty() ? -1 : ::open(folderPath.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    // A home that is free (or cannot be checked) is the program's to take.
    if (folder < 0 || ::flock(folder, LOCK_EX | LOCK_NB) == 0 || errno != EWOULDBLOCK) {
        if (folder >= 0)
            ::close(folder);
        return startProgram(argv);
    }
    std::vector<std::string> paths;
    for (const std::string& file : files(given))
        paths.push_back(absolute(file));
    // Where no window can be seen, this start tells the user of a busy
    // program itself and waits; otherwise the program shows the notice.
    const bool windowless = !windowsCanBeShown();
    bool told = false;
    const auto tell = [&] {
        std::fprintf(stderr, "%s\n", busyNotice(paths).c_str());
        told = true;
    };
    // A program that takes no connection now may take one in a moment.
    const long long since = nowMs();
    Reach reached = reach(folder, folderPath);
    while (reached.state == Reach::Busy && (windowless || nowMs() - since < BusyNoticeMs)) {
        if (!told && nowMs() - since >= BusyNoticeMs)
            tell();
        sleepMs(20);
        reached = reach(folder, folderPath);
    }
    ::close(folder);
    if (reached.state == Reach::Busy)
        return startProgram(argv, "busy");
    if (reached.state != Reach::Connected)
        return startProgram(argv);
    Answer answer = sendAll(reached.connection, request(paths))
        ? listenFor(reached.connection, told ? -1 : BusyNoticeMs)
        : Answer::Closed;
    if (answer == Answer::Nothing && windowless) {
        tell();
        answer = listenFor(reached.connection, -1);
    }
    if (answer == Answer::Taken)
        return 0;
    // Held on the running program's way out: without a display, the user
    // learns now that this start cannot run as the program once it has quit.
    if (answer == Answer::Held && namedDisplay(argc, argv).state == Display::Missing)
        std::fprintf(stderr, "%s\n", quittingNotice(paths).c_str());
    if (answer == Answer::Closed) {
        ::close(reached.connection);
        return startProgram(argv);
    }
    return startProgram(argv, answer == Answer::Held ? "held" : "waiting", reached.connection);
}

} // namespace launch
