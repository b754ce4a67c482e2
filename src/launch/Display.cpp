#include "launch/Display.h"

#include <algorithm>
#include <cctype>
#include <chrono>
#include <condition_variable>
#include <cstdlib>
#include <cstring>
#include <dlfcn.h>
#include <mutex>
#include <sys/stat.h>
#include <system_error>
#include <thread>

namespace launch {

namespace {

std::string environment(const char* name)
{
    const char* value = std::getenv(name);
    return value ? std::string(value) : std::string();
}

// The value of Qt's option `name` ("-name value" or "--name value"; the
// last one counts, as for Qt); empty when not given.
std::string optionValue(int argc, const char* const* argv, const char* name)
{
    std::string value;
    for (int i = 1; i + 1 < argc; ++i) {
        const char* argument = argv[i];
        if (!argument || argument[0] != '-')
            continue;
        if (argument[1] == '-')
            ++argument;
        if (std::strcmp(argument + 1, name) == 0 && argv[i + 1])
            value = argv[++i];
    }
    return value;
}

std::string lowered(std::string text)
{
    std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return char(std::tolower(c)); });
    return text;
}

// The plugins a list names ("xcb", "wayland;xcb", "xcb:option"), in order;
// Qt takes the names in any letter case.
std::vector<std::string> pluginsOf(const std::string& platforms)
{
    std::vector<std::string> plugins;
    std::size_t at = 0;
    for (;;) {
        const std::size_t end = platforms.find(';', at);
        const std::string entry = platforms.substr(at, end == std::string::npos ? std::string::npos : end - at);
        const std::string plugin = lowered(entry.substr(0, entry.find(':')));
        if (!plugin.empty())
            plugins.push_back(plugin);
        if (end == std::string::npos)
            return plugins;
        at = end + 1;
    }
}

std::string quoted(const std::string& text)
{
    return '"' + text + '"';
}

std::string seconds(int ms)
{
    return std::to_string(ms / 1000) + " seconds";
}

// The X library's calls the check makes, loaded for it; Qt's X platform
// loads the library all the same.
struct XLibrary
{
    using Connect = void* (*)(const char*, int*);
    using HasError = int (*)(void*);
    using Disconnect = void (*)(void*);
    void* handle = nullptr;
    Connect connect = nullptr;
    HasError hasError = nullptr;
    Disconnect disconnect = nullptr;
};

XLibrary loadX()
{
    XLibrary x;
    x.handle = ::dlopen("libxcb.so.1", RTLD_LAZY | RTLD_LOCAL);
    if (!x.handle)
        return x;
    x.connect = reinterpret_cast<XLibrary::Connect>(::dlsym(x.handle, "xcb_connect"));
    x.hasError = reinterpret_cast<XLibrary::HasError>(::dlsym(x.handle, "xcb_connection_has_error"));
    x.disconnect = reinterpret_cast<XLibrary::Disconnect>(::dlsym(x.handle, "xcb_disconnect"));
    if (!x.connect || !x.hasError || !x.disconnect) {
        ::dlclose(x.handle);
        x.handle = nullptr;
    }
    return x;
}

// The connection being made, shared by the start and the thread that makes
// it: the start stops waiting after DisplayAnswerMs, and the thread may go
// on waiting for the display (it is left to it: the start ends).
struct Attempt
{
    std::mutex mutex;
    std::condition_variable made;
    bool done = false;
    bool abandoned = false;
    void* connection = nullptr;
};

// The file the X library reads the user's authority from: XAUTHORITY, else
// .Xauthority in the home.
std::string authorityFile()
{
    const std::string named = environment("XAUTHORITY");
    if (!named.empty())
        return named;
    const std::string home = environment("HOME");
    return home.empty() ? std::string() : home + "/.Xauthority";
}

// Whether reading the file may wait for ever: a pipe gives nothing until
// something writes, a device may give without end.
bool readingMayNotEnd(const std::string& path)
{
    struct stat item = {};
    return !path.empty() && ::stat(path.c_str(), &item) == 0
        && (S_ISFIFO(item.st_mode) || S_ISCHR(item.st_mode) || S_ISBLK(item.st_mode));
}

// Notes NoPlugin where Qt has no plugin for the platform; gives whether it has not.
bool lacksPlugin(Display::Platform& platform, const PluginInstalled& pluginInstalled)
{
    if (!pluginInstalled || pluginInstalled(platform.plugin))
        return false;
    platform.problem = Display::Platform::NoPlugin;
    return true;
}

// Asks the X display `platform` names, as Qt's X platform asks it (the
// display's name, this user's authority), and notes the problem found; a
// display that answers keeps the connection in `held`. Without the X
// library to ask, Qt's own start tells. Qt's X plugin is looked for only
// where the display fails: its lack is then the cause named, as it is the
// first Qt meets.
void askX(Display::Platform& platform, std::shared_ptr<void>& held, const PluginInstalled& pluginInstalled)
{
    if (platform.xDisplay.empty()) {
        if (!lacksPlugin(platform, pluginInstalled))
            platform.problem = Display::Platform::NoDisplayNamed;
        return;
    }
    const XLibrary x = loadX();
    if (!x.handle)
        return;
    auto attempt = std::make_shared<Attempt>();
    try {
        std::thread([attempt, x, name = platform.xDisplay] {
            void* connection = x.connect(name.c_str(), nullptr);
            const std::lock_guard<std::mutex> lock(attempt->mutex);
            if (attempt->abandoned) {
                // The start has ended its wait (and is ending): the library stays loaded.
                x.disconnect(connection);
                return;
            }
            attempt->connection = connection;
            attempt->done = true;
            attempt->made.notify_all();
        }).detach();
    } catch (const std::system_error&) {
        // No thread to ask from: Qt's own start tells.
        ::dlclose(x.handle);
        return;
    }

    std::unique_lock<std::mutex> lock(attempt->mutex);
    if (!attempt->made.wait_for(
            lock, std::chrono::milliseconds(DisplayAnswerMs), [&attempt] { return attempt->done; })) {
        attempt->abandoned = true;
        if (lacksPlugin(platform, pluginInstalled))
            return;
        const std::string file = authorityFile();
        if (readingMayNotEnd(file)) {
            platform.problem = Display::Platform::AuthorityNotAFile;
            platform.authorityFile = file;
        } else {
            platform.problem = Display::Platform::NoAnswer;
        }
        return;
    }
    void* connection = attempt->connection;
    if (!connection || x.hasError(connection) != 0) {
        // A failed connection is one the library made for the purpose, and
        // is disconnected like any other.
        x.disconnect(connection);
        ::dlclose(x.handle);
        if (!lacksPlugin(platform, pluginInstalled))
            platform.problem = Display::Platform::NoConnection;
        return;
    }
    held = std::shared_ptr<void>(connection, [x](void* made) {
        x.disconnect(made);
        ::dlclose(x.handle);
    });
}

std::string problemText(const Display::Platform& platform)
{
    switch (platform.problem) {
    case Display::Platform::None:
        break;
    case Display::Platform::NoPlugin:
        return "Qt's platform plugin " + quoted(platform.plugin) + " is not installed";
    case Display::Platform::NoDisplayNamed:
        return "DISPLAY is not set";
    case Display::Platform::NoConnection:
        return "it could not connect to it";
    case Display::Platform::NoAnswer:
        return "it took the connection but has not answered in " + seconds(DisplayAnswerMs);
    case Display::Platform::AuthorityNotAFile:
        return "its authority file " + quoted(platform.authorityFile)
            + " is not a regular file, and reading it has not ended in " + seconds(DisplayAnswerMs);
    }
    return std::string();
}

// What to do about the first problem found.
std::string advice(const Display& display)
{
    const Display::Platform::Problem first
        = display.platforms.empty() ? Display::Platform::None : display.platforms.front().problem;
    switch (first) {
    case Display::Platform::NoPlugin:
        return "Install Qt's platform plugin " + quoted(display.platforms.front().plugin)
            + ", or set QT_QPA_PLATFORM to a platform whose plugin is installed.";
    case Display::Platform::NoAnswer:
        return "Check that the X server of " + display.platforms.front().named
            + " is running and not stopped, then start Ambervale again.";
    case Display::Platform::AuthorityNotAFile:
        return "Set XAUTHORITY to the X authority file, then start Ambervale again.";
    default:
        return "Start Ambervale on the desktop, or from a shell that can show its windows (ssh -X).";
    }
}

} // namespace

Display namedDisplay(int argc, const char* const* argv)
{
    Display result;
    std::string platform = optionValue(argc, argv, "platform");
    if (platform.empty())
        platform = environment("QT_QPA_PLATFORM");
    std::string xDisplay = optionValue(argc, argv, "display");
    if (xDisplay.empty())
        xDisplay = environment("DISPLAY");
    const std::string wayland = environment("WAYLAND_DISPLAY");
    if (platform.empty() && xDisplay.empty() && wayland.empty())
        return result;
    result.state = Display::Found;
    // Without a platform named, Qt tries Wayland first where a Wayland
    // display or session is named, and X after it.
    std::vector<std::string> plugins = pluginsOf(platform);
    if (plugins.empty()) {
        if (!wayland.empty() || environment("XDG_SESSION_TYPE") == "wayland")
            plugins.push_back("wayland");
        plugins.push_back("xcb");
    }
    for (const std::string& plugin : plugins) {
        Display::Platform candidate;
        candidate.plugin = plugin;
        if (plugin == "xcb") {
            candidate.xDisplay = xDisplay;
            candidate.named = xDisplay.empty() ? "the X display" : "the display " + quoted(xDisplay);
        } else if (plugin == "wayland" && platform.empty()) {
            candidate.named = wayland.empty() ? "the Wayland display (WAYLAND_DISPLAY is not set)"
                                              : "the Wayland display " + quoted(wayland);
        } else {
            candidate.named = "the platform " + quoted(plugin);
        }
        result.platforms.push_back(candidate);
    }
    return result;
}

void askDisplay(Display& display, const PluginInstalled& pluginInstalled)
{
    if (display.state != Display::Found)
        return;
    bool displayProblem = false;
    for (Display::Platform& platform : display.platforms) {
        if (platform.plugin == "xcb") {
            askX(platform, display.connection, pluginInstalled);
        } else if (&platform != &display.platforms.back() || displayProblem) {
            // Qt tries the next platform where it has no plugin for this
            // one; and after a display that failed, a last platform without
            // its plugin makes the start one that cannot show its windows.
            lacksPlugin(platform, pluginInstalled);
        }
        if (platform.problem == Display::Platform::None)
            return;
        displayProblem = displayProblem || platform.problem != Display::Platform::NoPlugin;
    }
    // Where only plugins were not found, Qt's own start tells: it may find
    // one the check did not.
    if (displayProblem)
        display.state = Display::Unusable;
}

void askPlugins(Display& display, const PluginInstalled& pluginInstalled)
{
    for (Display::Platform& platform : display.platforms) {
        if (platform.problem == Display::Platform::None && !lacksPlugin(platform, pluginInstalled))
            return;
    }
}

std::string noDisplayNotice(const Display& display, const std::vector<std::string>& files)
{
    std::string text;
    if (display.state == Display::Missing) {
        text = "No display found, so Ambervale cannot show its windows: neither DISPLAY nor WAYLAND_DISPLAY is set "
               "(as in a text console, or ssh without X forwarding).";
    } else {
        // The platforms Qt tries, up to the one it failed on: each, and the
        // problem found with it.
        for (const Display::Platform& platform : display.platforms) {
            text += (text.empty() ? "Ambervale cannot show its windows on " : "; nor on ") + platform.named;
            if (platform.problem == Display::Platform::None)
                break;
            text += ": " + problemText(platform);
        }
        text += display.platforms.empty() ? "Ambervale cannot show its windows." : ".";
    }
    for (const std::string& file : files)
        text += "\nNot opened: " + file;
    return text + '\n' + advice(display);
}

} // namespace launch
