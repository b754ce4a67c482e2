#include "launch/Display.h"

#include <cstdlib>
#include <cstring>
#include <dlfcn.h>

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

// Whether every platform a list names ("xcb", "wayland;xcb", "xcb:option")
// is X's: only then does the start depend on the X display alone.
bool onlyX(const std::string& platforms)
{
    std::size_t at = 0;
    for (;;) {
        const std::size_t end = platforms.find(';', at);
        const std::string entry = platforms.substr(at, end == std::string::npos ? std::string::npos : end - at);
        if (entry.substr(0, entry.find(':')) != "xcb")
            return false;
        if (end == std::string::npos)
            return true;
        at = end + 1;
    }
}

std::string quoted(const std::string& text)
{
    return '"' + text + '"';
}

// Whether the X display takes a connection from this start, asked as Qt's
// X platform asks it (the display's name, this user's authority); true when
// the X library is not there to ask, and Qt's own start tells.
bool xDisplayAnswers(const std::string& name)
{
    // Loaded for the question only; Qt's X platform loads it all the same.
    void* library = ::dlopen("libxcb.so.1", RTLD_LAZY | RTLD_LOCAL);
    if (!library)
        return true;
    using Connect = void* (*)(const char*, int*);
    using HasError = int (*)(void*);
    using Disconnect = void (*)(void*);
    const auto connect = reinterpret_cast<Connect>(::dlsym(library, "xcb_connect"));
    const auto hasError = reinterpret_cast<HasError>(::dlsym(library, "xcb_connection_has_error"));
    const auto disconnect = reinterpret_cast<Disconnect>(::dlsym(library, "xcb_disconnect"));
    bool answers = true;
    if (connect && hasError && disconnect) {
        void* connection = connect(name.empty() ? nullptr : name.c_str(), nullptr);
        answers = connection && hasError(connection) == 0;
        // A failed connection is one the library made for the purpose, and
        // is disconnected like any other.
        disconnect(connection);
    }
    ::dlclose(library);
    return answers;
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
    // Without a platform named, Qt chooses Wayland in a Wayland session and X otherwise.
    result.onX = platform.empty() ? wayland.empty() && environment("XDG_SESSION_TYPE") != "wayland" : onlyX(platform);
    result.xDisplay = xDisplay;
    if (result.onX)
        result.named = xDisplay.empty() ? "the X display (DISPLAY is not set)" : "the display " + quoted(xDisplay);
    else if (!platform.empty())
        result.named = "the platform " + quoted(platform);
    else
        result.named = "the Wayland display " + quoted(wayland);
    return result;
}

void askDisplay(Display& display)
{
    if (display.state == Display::Found && display.onX && !xDisplayAnswers(display.xDisplay))
        display.state = Display::Unusable;
}

std::string noDisplayNotice(const Display& display, const std::vector<std::string>& files)
{
    std::string text;
    switch (display.state) {
    case Display::Missing:
        text = "No display found, so Ambervale cannot show its windows: neither DISPLAY nor WAYLAND_DISPLAY is set "
               "(as in a text console, or ssh without X forwarding).";
        break;
    case Display::Unusable:
        text = "Ambervale cannot show its windows on " + display.named + ": it could not connect to it.";
        break;
    case Display::Found:
        text = "Ambervale cannot show its windows on " + display.named + ".";
        break;
    }
    for (const std::string& file : files)
        text += "\nNot opened: " + file;
    return text + "\nStart Ambervale on the desktop, or from a shell that can show its windows (ssh -X).";
}

} // namespace launch
