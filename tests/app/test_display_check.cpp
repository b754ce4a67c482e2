#include "launch/Display.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

// The start's check of where it can show its windows looks for Qt's
// platform plugins (reading the metadata of every one installed) only where
// the answer changes what the start does or says: for a platform Qt would
// pass over to the next, for an X display that fails, for a last platform
// after a display that failed; and, where Qt fails on a platform the check
// found, for those it did not look for. A start on an X display that answers
// looks for none (see OneProgramPerHomeTest's X server of its own).

namespace {

using launch::Display;
using Problem = Display::Platform::Problem;

// No display of this number exists: the X library fails to connect at once.
constexpr const char* NoSuchDisplay = ":99999";

struct Looked
{
    std::set<std::string> installed;
    std::vector<std::string> names;

    launch::PluginInstalled lookup()
    {
        return [this](const std::string& plugin) {
            names.push_back(plugin);
            return installed.count(plugin) != 0;
        };
    }
};

Display named(const std::string& platforms, const std::string& xDisplay = std::string())
{
    std::vector<const char*> argv = { "ambervale", "-platform", platforms.c_str() };
    if (!xDisplay.empty()) {
        argv.push_back("-display");
        argv.push_back(xDisplay.c_str());
    }
    return launch::namedDisplay(int(argv.size()), argv.data());
}

std::vector<Problem> problems(const Display& display)
{
    std::vector<Problem> found;
    for (const Display::Platform& platform : display.platforms)
        found.push_back(platform.problem);
    return found;
}

TEST(DisplayCheckTest, LooksForPluginsOnlyWhereTheAnswerChangesWhatTheStartDoes)
{
    const struct
    {
        const char* what;
        std::string platforms;
        std::string xDisplay;
        std::set<std::string> installed;
        std::vector<std::string> looked;
        Display::State state;
        std::vector<Problem> problems;
    } cases[] = {
        { "the only platform, not a display the check asks: Qt's start tells",
            "offscreen",
            "",
            {},
            {},
            Display::Found,
            { Problem::None } },
        { "a platform Qt passes over without its plugin, then the last",
            "nowhere;offscreen",
            "",
            { "offscreen" },
            { "nowhere" },
            Display::Found,
            { Problem::NoPlugin, Problem::None } },
        { "a platform Qt has, before the next",
            "offscreen;minimal",
            "",
            { "offscreen" },
            { "offscreen" },
            Display::Found,
            { Problem::None, Problem::None } },
        { "an X display that takes no connection, Qt's X plugin installed",
            "xcb",
            NoSuchDisplay,
            { "xcb" },
            { "xcb" },
            Display::Unusable,
            { Problem::NoConnection } },
        { "an X display that takes no connection, without Qt's X plugin: its lack is the cause",
            "xcb",
            NoSuchDisplay,
            {},
            { "xcb" },
            Display::Found,
            { Problem::NoPlugin } },
        { "no X display named, Qt's X plugin installed",
            "xcb",
            "",
            { "xcb" },
            { "xcb" },
            Display::Unusable,
            { Problem::NoDisplayNamed } },
        { "an X display that failed, then a last platform Qt has",
            "xcb;offscreen",
            NoSuchDisplay,
            { "xcb", "offscreen" },
            { "xcb", "offscreen" },
            Display::Found,
            { Problem::NoConnection, Problem::None } },
        { "an X display that failed, then a last platform Qt has no plugin for",
            "xcb;nowhere",
            NoSuchDisplay,
            { "xcb" },
            { "xcb", "nowhere" },
            Display::Unusable,
            { Problem::NoConnection, Problem::NoPlugin } },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Display display = named(c.platforms, c.xDisplay);
        Looked looked { c.installed, {} };
        launch::askDisplay(display, looked.lookup());
        EXPECT_EQ(looked.names, c.looked);
        EXPECT_EQ(display.state, c.state);
        EXPECT_EQ(problems(display), c.problems);
        EXPECT_FALSE(display.connection);
    }
}

// Where Qt fails on a platform the check found usable without looking for
// its plugin, the plugins are looked for then, and the notice names the one
// Qt lacks as a check that had looked at once would have.
TEST(DisplayCheckTest, WhereQtFailsThePluginsNotLookedForAreLookedForThenAndNamed)
{
    const struct
    {
        const char* what;
        std::string platforms;
        std::set<std::string> installed;
        std::vector<Problem> problems;
        std::string said;
    } cases[] = {
        { "a platform Qt has no plugin for",
            "nowhere",
            {},
            { Problem::NoPlugin },
            "Ambervale cannot show its windows on the platform \"nowhere\": Qt's platform plugin \"nowhere\" is not "
            "installed.\nInstall Qt's platform plugin \"nowhere\", or set QT_QPA_PLATFORM to a platform whose plugin "
            "is installed." },
        { "two platforms, the first passed over for want of its plugin",
            "nowhere;elsewhere",
            {},
            { Problem::NoPlugin, Problem::NoPlugin },
            "Ambervale cannot show its windows on the platform \"nowhere\": Qt's platform plugin \"nowhere\" is not "
            "installed; nor on the platform \"elsewhere\": Qt's platform plugin \"elsewhere\" is not installed.\n"
            "Install Qt's platform plugin \"nowhere\", or set QT_QPA_PLATFORM to a platform whose plugin is "
            "installed." },
        { "a platform whose plugin Qt has and fails to start",
            "wayland",
            { "wayland" },
            { Problem::None },
            "Ambervale cannot show its windows on the platform \"wayland\".\nStart Ambervale on the desktop, or from "
            "a shell that can show its windows (ssh -X)." },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Display display = named(c.platforms);
        Looked looked { c.installed, {} };
        launch::askDisplay(display, looked.lookup());
        ASSERT_EQ(display.state, Display::Found);
        launch::askPlugins(display, looked.lookup());
        EXPECT_EQ(problems(display), c.problems);
        EXPECT_EQ(launch::noDisplayNotice(display, {}), c.said);
    }
}

} // namespace
