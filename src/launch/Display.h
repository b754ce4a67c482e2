#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

// Where a start of the program is to show its windows, judged before Qt is
// asked to show any: Qt ends a program that has nowhere to show them with an
// abort, and with advice to reinstall it that does not help; and it waits
// for ever on an X display that takes the connection but never answers. The
// program asks first, within a few seconds, and says plainly what is
// missing instead.
namespace launch {

// How long an X display has to answer the check.
inline constexpr int DisplayAnswerMs = 5000;

struct Display
{
    enum State
    {
        Found, // a platform Qt tries can be used as far as the check tells, or only plugins were not found
        Missing, // nothing named: no platform, no display
        Unusable, // no platform Qt tries can be used, a display among them (see Platform::problem)
    };
    // A platform Qt tries, in the order it tries them.
    struct Platform
    {
        enum Problem
        {
            None, // usable as far as the check tells (or not asked yet)
            NoPlugin, // Qt has no plugin of that name
            NoDisplayNamed, // an X display, and DISPLAY is not set
            NoConnection, // the X display took no connection from this start
            NoAnswer, // it took the connection and did not answer within DisplayAnswerMs
            AuthorityNotAFile, // its authority file is a pipe or a device, still being read after DisplayAnswerMs
        };
        std::string plugin; // Qt's name for it: "xcb", "wayland", "vnc"
        // What it shows on, as the user would say it: "the display \":0\"",
        // "the Wayland display \"wayland-0\"", "the platform \"vnc\"".
        std::string named;
        std::string xDisplay; // an X display's name; empty when DISPLAY is not set
        Problem problem = None;
        std::string authorityFile; // AuthorityNotAFile: its path
    };
    State state = Missing;
    std::vector<Platform> platforms;
    // The check's connection to the X display found, held until Qt has made
    // its own (then reset it): an X server whose last client leaves resets,
    // and a connection made while it does fails.
    std::shared_ptr<void> connection;
};

// From what this start names alone, as Qt goes by it: the platforms named
// (the -platform option, else QT_QPA_PLATFORM), else Qt's own choice (Wayland
// first where a Wayland display or session is named, then X, on the display
// the -display option or DISPLAY names). Found, or Missing when neither a
// platform nor a display is named.
Display namedDisplay(int argc, const char* const* argv);
// Whether Qt has a platform plugin of that name. Looking reads the metadata
// of every plugin installed, a few milliseconds of a start.
using PluginInstalled = std::function<bool(const std::string& plugin)>;

// Asks the platforms in turn, as Qt would try them, until one can be used: of
// an X display whether it takes a connection from this start and answers
// within DisplayAnswerMs (it may not exist, refuse this user, or hang), and
// whether Qt has the plugin (`pluginInstalled`; unset: not asked) of a
// platform the check cannot use or does not ask. Other displays are not
// asked: Qt's own start tells. Unusable when none can be and a display is
// among the causes; where only plugins were not found, Qt's own start tells
// (it may find one the check did not).
// Plugins are looked for only where the answer changes what the start does
// or says before Qt starts: not for an X display that answers, nor for the
// last platform Qt tries where no display failed before it. Should Qt fail
// there all the same, askPlugins names a plugin it lacks.
void askDisplay(Display& display, const PluginInstalled& pluginInstalled);
// Where Qt failed to start a platform the check found usable: looks for the
// plugins askDisplay did not, up to the first platform whose plugin Qt has,
// so that noDisplayNotice names those Qt lacks as the check would have.
void askPlugins(Display& display, const PluginInstalled& pluginInstalled);

// What a start that was to run as the program says when it cannot show its
// windows (`display` as found, or Found when Qt failed there all the same):
// why, the client files that were not opened (absolute paths), what to do.
std::string noDisplayNotice(const Display& display, const std::vector<std::string>& files);

} // namespace launch
