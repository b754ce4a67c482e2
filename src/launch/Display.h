#pragma once

#include <string>
#include <vector>

// Where a start of the program is to show its windows, judged before Qt is
// asked to show any: Qt ends a program that has nowhere to show them with an
// abort, and with advice to reinstall it that does not help. The program
// asks first, and says plainly what is missing instead.
namespace launch {

struct Display
{
    enum State
    {
        Found, // named (and it answered, when asked)
        Missing, // nothing named: no platform, no display
        Unusable, // the X display named takes no connection from this start
    };
    State state = Missing;
    // What the start names, as the user would say it: "the display \":0\"",
    // "the platform \"vnc\""; empty when Missing.
    std::string named;
    // Whether Qt will show the windows on an X display, and its name (empty: DISPLAY's).
    bool onX = false;
    std::string xDisplay;
};

// From what this start names alone, as Qt goes by it: a platform (the
// -platform option, else QT_QPA_PLATFORM), else a display (the -display
// option, DISPLAY, WAYLAND_DISPLAY). Found or Missing.
Display namedDisplay(int argc, const char* const* argv);
// Where a Found display is an X display: whether it takes a connection from
// this start (it may not exist, or refuse this user); Unusable when not.
// Other platforms are not asked: Qt's own start tells.
void askDisplay(Display& display);

// What a start that was to run as the program says when it cannot show its
// windows (`display` as found, or Found when Qt failed there all the same):
// why, the client files that were not opened (absolute paths), what to do.
std::string noDisplayNotice(const Display& display, const std::vector<std::string>& files);

} // namespace launch
