#pragma once

// An X server and a window manager of the test program's own (Xvfb and
// openbox), started by its main before the application connects, shared by
// all its cases: for what a real window manager does with the program's
// windows (which window is in front, which is minimized with which). The
// test reads the window manager's own account of the windows, as a taskbar
// or pager does, and acts on them as the user does through the window
// manager: activating a window, minimizing it, keeping it on top of the
// others. Another program's window is a window of a connection of the test's
// own, a client of the X server apart from the program.
//
// Every wait ends on the event it waits for: the test's connection asks the
// server to tell it of each change to the windows it reads (their
// properties, places and sizes, and the root window's lists), and a wait
// looks again only when the server or the program's event loop has told of
// something, never after a fixed time. Where the program answers what the
// window manager did, the test's message to the program after it tells when
// the program has taken it.
//
// Only the test programs that start the desktop include this header; they
// link libxcb.

#include <QAbstractNativeEventFilter>
#include <QByteArray>
#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QGuiApplication>
#include <QMargins>
#include <QRect>
#include <QSocketNotifier>
#include <QString>
#include <QTimer>
#include <QWidget>
#include <QWindow>

#include <xcb/xcb.h>

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include <fcntl.h>
#include <poll.h>
#include <sys/prctl.h>
#include <sys/stat.h>
#include <sys/types.h>
#include <sys/wait.h>
#include <unistd.h>

namespace testing_support {

class OwnDesktop
{
public:
    // Bounds that only keep a broken server or window manager from holding the test.
    static constexpr int StartBoundMs = 30000;
    static constexpr int WindowBoundMs = 20000;

    // The desktop of this test program: started by start(), ended with the program.
    static OwnDesktop& instance()
    {
        static OwnDesktop desktop;
        return desktop;
    }

    // Starts Xvfb and openbox and points DISPLAY at the server, before the
    // application connects. Where either program is not installed, the
    // cases skip, saying so; one that is there but does not start fails them.
    void start()
    {
        for (const char* program : { "Xvfb", "openbox" }) {
            if (!onPath(program)) {
                m_skipReason = QStringLiteral("%1 is not installed (scripts/install-deps installs it)")
                                   .arg(QString::fromLatin1(program));
                return;
            }
        }
        if (!startServer() || !startWindowManager())
            return;
        qputenv("DISPLAY", m_display);
        qputenv("QT_QPA_PLATFORM", "xcb");
    }

    bool running() const { return m_connection != nullptr && m_problem.isEmpty(); }
    // Why the cases skip: a program is not installed. Empty otherwise.
    const QString& skipReason() const { return m_skipReason; }
    // Why the desktop did not start though its programs are installed.
    const QString& problem() const { return m_problem; }

    // --- What the window manager says of the windows ---------------------------------

    // The windows it manages, the one at the bottom first: its
    // _NET_CLIENT_LIST_STACKING.
    std::vector<xcb_window_t> stacking() { return windowList(atom("_NET_CLIENT_LIST_STACKING"), root()); }

    bool managed(xcb_window_t window)
    {
        const std::vector<xcb_window_t> all = stacking();
        return std::find(all.begin(), all.end(), window) != all.end();
    }

    // Whether `upper` stands above `lower` in the window manager's stacking;
    // false when either is not managed.
    bool above(xcb_window_t upper, xcb_window_t lower)
    {
        const std::vector<xcb_window_t> all = stacking();
        const auto u = std::find(all.begin(), all.end(), upper);
        const auto l = std::find(all.begin(), all.end(), lower);
        return u != all.end() && l != all.end() && u > l;
    }

    // Whether the window's _NET_WM_STATE holds the state named (_NET_WM_STATE_ABOVE, ...).
    bool hasState(xcb_window_t window, const char* state)
    {
        const std::vector<xcb_window_t> states = windowList(atom("_NET_WM_STATE"), window, XCB_ATOM_ATOM);
        return std::find(states.begin(), states.end(), atom(state)) != states.end();
    }

    // Minimized, as the window manager keeps it: WM_STATE IconicState.
    bool minimized(xcb_window_t window)
    {
        const xcb_atom_t wmState = atom("WM_STATE");
        const std::vector<xcb_window_t> state = windowList(wmState, window, wmState);
        return !state.empty() && state.front() == 3;
    }

    // A window the user sees: managed and not minimized.
    bool shown(xcb_window_t window) { return managed(window) && !minimized(window); }

    // A readable account of the stacking, for failure messages.
    std::string describe()
    {
        std::string text;
        for (const xcb_window_t window : stacking()) {
            text += "\"" + name(window) + "\"";
            if (minimized(window))
                text += " [minimized]";
            if (hasState(window, "_NET_WM_STATE_ABOVE"))
                text += " [above]";
            text += " < ";
        }
        return text.empty() ? std::string("(none)") : text.substr(0, text.size() - 3);
    }

    std::string name(xcb_window_t window)
    {
        const QByteArray title = property(window, atom("_NET_WM_NAME"), XCB_ATOM_ANY);
        return title.isEmpty() ? property(window, XCB_ATOM_WM_NAME, XCB_ATOM_ANY).toStdString() : title.toStdString();
    }

    // --- What the user does through the window manager -------------------------------

    // Brings the window to the front as a taskbar or Alt+Tab does.
    void activate(xcb_window_t window) { send(window, atom("_NET_ACTIVE_WINDOW"), { 2, XCB_CURRENT_TIME, 0 }); }

    // Minimizes the window as its title bar's button does.
    void minimize(xcb_window_t window) { send(window, atom("WM_CHANGE_STATE"), { 3 }); }

    // Keeps the window on top of the others, as the window menu's "Always on
    // top" or `wmctrl -b add,above` does.
    void keepOnTop(xcb_window_t window)
    {
        send(window, atom("_NET_WM_STATE"), { 1, atom("_NET_WM_STATE_ABOVE"), 0, 2 });
    }

    // A window of another program (a clock, a browser): a client of the X
    // server apart from the program, with a title of its own. Shown at once.
    xcb_window_t otherProgramsWindow(const QByteArray& title, QRect place = QRect(40, 40, 300, 200))
    {
        const xcb_window_t window = newWindow(place, screen()->white_pixel);
        xcb_change_property(m_connection,
            XCB_PROP_MODE_REPLACE,
            window,
            XCB_ATOM_WM_NAME,
            XCB_ATOM_STRING,
            8,
            title.size(),
            title.constData());
        xcb_map_window(m_connection, window);
        xcb_flush(m_connection);
        return window;
    }

    // A panel along the screen's edges (a taskbar, a dock): a window of the
    // dock kind whose struts keep the given margins of the screen from the
    // other windows, which the window manager takes off the work area it
    // announces. Closed as another program's window is.
    xcb_window_t panel(const QMargins& struts)
    {
        const QRect whole(0, 0, screen()->width_in_pixels, screen()->height_in_pixels);
        const QRect strip = struts.bottom() > 0
            ? QRect(0, whole.height() - struts.bottom(), whole.width(), struts.bottom())
            : QRect(0, 0, whole.width(), std::max(1, struts.top()));
        const xcb_window_t window = newWindow(strip, screen()->black_pixel);
        const xcb_atom_t dock = atom("_NET_WM_WINDOW_TYPE_DOCK");
        xcb_change_property(
            m_connection, XCB_PROP_MODE_REPLACE, window, atom("_NET_WM_WINDOW_TYPE"), XCB_ATOM_ATOM, 32, 1, &dock);
        // left, right, top, bottom, then the start and end of each along its edge.
        const uint32_t strut[12] = { uint32_t(struts.left()),
            uint32_t(struts.right()),
            uint32_t(struts.top()),
            uint32_t(struts.bottom()),
            0,
            uint32_t(whole.height() - 1),
            0,
            uint32_t(whole.height() - 1),
            0,
            uint32_t(whole.width() - 1),
            0,
            uint32_t(whole.width() - 1) };
        xcb_change_property(m_connection,
            XCB_PROP_MODE_REPLACE,
            window,
            atom("_NET_WM_STRUT_PARTIAL"),
            XCB_ATOM_CARDINAL,
            32,
            12,
            strut);
        xcb_change_property(
            m_connection, XCB_PROP_MODE_REPLACE, window, atom("_NET_WM_STRUT"), XCB_ATOM_CARDINAL, 32, 4, strut);
        xcb_map_window(m_connection, window);
        xcb_flush(m_connection);
        return window;
    }

    // A window's frame on the screen as the X server and the window manager
    // tell it, which the platform's own record of it may lag behind: the
    // window's place and size grown by the frame extents the window manager
    // gives it. `corner` takes the window's own top-left corner on the screen.
    QRect frameOnScreen(xcb_window_t window, QPoint* corner = nullptr)
    {
        hear(window);
        xcb_get_geometry_reply_t* geometry
            = xcb_get_geometry_reply(m_connection, xcb_get_geometry(m_connection, window), nullptr);
        if (!geometry)
            return QRect();
        const QSize size(geometry->width, geometry->height);
        free(geometry);
        xcb_translate_coordinates_reply_t* at = xcb_translate_coordinates_reply(
            m_connection, xcb_translate_coordinates(m_connection, window, root(), 0, 0), nullptr);
        if (!at)
            return QRect();
        const QPoint origin(at->dst_x, at->dst_y);
        free(at);
        if (corner)
            *corner = origin;
        // Left, right, top and bottom.
        const std::vector<xcb_window_t> extents = windowList(atom("_NET_FRAME_EXTENTS"), window, XCB_ATOM_CARDINAL);
        const QMargins frame = extents.size() < 4
            ? QMargins()
            : QMargins(int(extents[0]), int(extents[2]), int(extents[1]), int(extents[3]));
        return QRect(origin, size).marginsAdded(frame);
    }

    // Takes the window into its frame again in the steps a window manager
    // may take when it frames a window, with the program told of the window
    // half-way: first the window at the corner of a frame not yet sized,
    // without frame extents; then the frame moved with the window to where
    // the window stood before, told as a window manager tells a move (a
    // synthetic ConfigureNotify), and the frame made around the window
    // standing there, its extents given again. The window manager is held
    // meanwhile, and its frame and the window are the test's to move.
    // `at(corner)` tells whether the program has the window's top-left
    // corner there; each step waits for it. Gives false where a step is not
    // seen within the bound.
    template <typename At> bool frameInSteps(xcb_window_t window, At&& at)
    {
        QPoint corner;
        const QRect outer = frameOnScreen(window, &corner);
        const QByteArray extents = property(window, atom("_NET_FRAME_EXTENTS"), XCB_ATOM_CARDINAL);
        const xcb_window_t frame = parentOf(window);
        if (outer.isEmpty() || extents.size() != 16 || frame == XCB_WINDOW_NONE || frame == root())
            return false;
        xcb_get_geometry_reply_t* inner
            = xcb_get_geometry_reply(m_connection, xcb_get_geometry(m_connection, window), nullptr);
        if (!inner)
            return false;
        const QSize client(inner->width, inner->height);
        free(inner);

        ::kill(m_windowManager, SIGSTOP);
        const auto ownPlacing = [&](uint32_t taken) {
            for (const xcb_window_t w : { frame, window })
                xcb_change_window_attributes(m_connection, w, XCB_CW_OVERRIDE_REDIRECT, &taken);
        };
        ownPlacing(1);
        xcb_delete_property(m_connection, window, atom("_NET_FRAME_EXTENTS"));
        configure(frame, QRect(outer.topLeft(), QSize(1, 1)));
        configure(window, QRect(QPoint(0, 0), client));
        xcb_flush(m_connection);
        bool seen = waitUntil([&] { return at(outer.topLeft()); });

        configure(frame, QRect(corner, QSize(1, 1)));
        tellPlace(window, QRect(corner, client));
        xcb_flush(m_connection);
        seen = seen && waitUntil([&] { return at(corner); });

        configure(frame, outer);
        configure(window, QRect(corner - outer.topLeft(), client));
        xcb_change_property(m_connection,
            XCB_PROP_MODE_REPLACE,
            window,
            atom("_NET_FRAME_EXTENTS"),
            XCB_ATOM_CARDINAL,
            32,
            4,
            extents.constData());
        ownPlacing(0);
        xcb_flush(m_connection);
        ::kill(m_windowManager, SIGCONT);
        return seen;
    }

    // The work area the window manager announces: its _NET_WORKAREA of the first desktop.
    QRect workArea()
    {
        const std::vector<xcb_window_t> area = windowList(atom("_NET_WORKAREA"), root(), XCB_ATOM_CARDINAL);
        return area.size() < 4 ? QRect() : QRect(int(area[0]), int(area[1]), int(area[2]), int(area[3]));
    }

    void close(xcb_window_t window)
    {
        xcb_destroy_window(m_connection, window);
        xcb_flush(m_connection);
    }

    // Returns once the window manager has handled everything the program and
    // the test asked of it so far: the program has taken every event the
    // server sent it (programTookEvents), its requests in answer reach the
    // server (a round trip on the program's own connection), then the window
    // manager answers a request of the test sent after them. What the window
    // manager does next, and what the program does in answer, is settled
    // again on each of a few rounds.
    bool settle()
    {
        for (int round = 0; round < 3; ++round) {
            if (!programTookEvents())
                return false;
            if (auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>())
                free(xcb_get_input_focus_reply(x11->connection(), xcb_get_input_focus(x11->connection()), nullptr));
            if (!answered())
                return false;
        }
        return programTookEvents();
    }

    // Runs the event loop until the condition holds (the window manager
    // acts in its own time); gives whether it came true. The condition is
    // looked at again whenever the server tells the test of a change to a
    // window it has read, or the program's event loop has events: what the
    // window manager does reaches the test's connection, what the program
    // does in answer its event loop.
    template <typename Condition> bool waitUntil(Condition&& condition)
    {
        QDeadlineTimer deadline(WindowBoundMs);
        QSocketNotifier serverTold(xcb_get_file_descriptor(m_connection), QSocketNotifier::Read);
        QTimer bound;
        bound.setSingleShot(true);
        bound.start(WindowBoundMs);
        while (!condition()) {
            if (deadline.hasExpired())
                return false;
            // The condition's own requests may have brought changes along,
            // which the socket no longer shows.
            if (takeEvents())
                continue;
            QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents);
        }
        return true;
    }

    // The X window of a widget's window, as the window manager knows it now:
    // the framework makes it anew when its on-top state changes before it
    // shows, which the widget's own id does not follow.
    static xcb_window_t of(QWidget& window)
    {
        window.window()->winId();
        return xcb_window_t(window.window()->windowHandle()->winId());
    }

    ~OwnDesktop() { stop(); }

private:
    OwnDesktop() = default;

    static bool onPath(const char* program)
    {
        const QByteArray path = qgetenv("PATH");
        for (const QByteArray& folder : path.split(':')) {
            const QByteArray file = (folder.isEmpty() ? QByteArray(".") : folder) + '/' + program;
            if (::access(file.constData(), X_OK) == 0)
                return true;
        }
        return false;
    }

    // Starts a program that ends with this test program, however that ends.
    static pid_t spawn(const std::vector<std::string>& arguments, int keepOpen = -1)
    {
        const pid_t child = ::fork();
        if (child != 0)
            return child;
        ::prctl(PR_SET_PDEATHSIG, SIGKILL);
        const int null = ::open("/dev/null", O_RDWR);
        ::dup2(null, STDIN_FILENO);
        ::dup2(null, STDOUT_FILENO);
        for (int fd = 3; fd < 1024; ++fd) {
            if (fd != keepOpen && fd != STDERR_FILENO)
                ::close(fd);
        }
        std::vector<char*> argv;
        for (const std::string& a : arguments)
            argv.push_back(const_cast<char*>(a.c_str()));
        argv.push_back(nullptr);
        ::execvp(argv[0], argv.data());
        ::_exit(127);
    }

    bool startServer()
    {
        int ready[2];
        if (::pipe(ready) != 0) {
            m_problem = QStringLiteral("no pipe for Xvfb: %1").arg(QString::fromLocal8Bit(std::strerror(errno)));
            return false;
        }
        m_server = spawn(
            { "Xvfb", "-displayfd", std::to_string(ready[1]), "-nolisten", "tcp", "-screen", "0", "1366x1024x24" },
            ready[1]);
        ::close(ready[1]);
        // Xvfb writes its display's number once it takes connections.
        QByteArray number;
        QDeadlineTimer deadline(StartBoundMs);
        while (!number.endsWith('\n') && !deadline.hasExpired()) {
            pollfd wait { ready[0], POLLIN, 0 };
            if (::poll(&wait, 1, 100) <= 0)
                continue;
            char chunk[32];
            const ssize_t got = ::read(ready[0], chunk, sizeof chunk);
            if (got <= 0)
                break;
            number.append(chunk, int(got));
        }
        ::close(ready[0]);
        if (!number.endsWith('\n')) {
            m_problem = QStringLiteral("Xvfb did not start");
            return false;
        }
        m_display = ':' + number.trimmed();
        m_connection = xcb_connect(m_display.constData(), nullptr);
        if (xcb_connection_has_error(m_connection)) {
            m_problem = QStringLiteral("no connection to Xvfb on %1").arg(QString::fromLatin1(m_display));
            return false;
        }
        // The root window's lists (the stacking, the work area, the window
        // manager's check window) and the frames, its children, as they come and move.
        const uint32_t rootEvents = XCB_EVENT_MASK_PROPERTY_CHANGE | XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY;
        xcb_change_window_attributes(m_connection, root(), XCB_CW_EVENT_MASK, &rootEvents);
        xcb_flush(m_connection);
        return true;
    }

    bool startWindowManager()
    {
        ::setenv("DISPLAY", m_display.constData(), 1);
        m_windowManager = spawn({ "openbox", "--sm-disable" });
        // The window manager is there once it names its check window on the
        // root. One that ends instead tells nothing: the wait looks whether it
        // still runs every so often.
        QDeadlineTimer deadline(StartBoundMs);
        while (windowList(atom("_NET_SUPPORTING_WM_CHECK"), root(), XCB_ATOM_WINDOW).empty()) {
            if (deadline.hasExpired() || ::waitpid(m_windowManager, nullptr, WNOHANG) != 0) {
                m_problem = QStringLiteral("openbox did not start on %1").arg(QString::fromLatin1(m_display));
                return false;
            }
            awaitServer(QDeadlineTimer(100));
        }
        // A window of the test's own, for nothing but telling when the window
        // manager has handled what came before it (settle). It names its check
        // window before it takes the windows mapped: a window mapped
        // meanwhile is mapped again until the window manager has it.
        m_marker = otherProgramsWindow("marker", QRect(1260, 1004, 10, 10));
        QDeadlineTimer mapped(StartBoundMs);
        while (!managed(m_marker)) {
            if (mapped.hasExpired()) {
                m_problem = QStringLiteral("openbox on %1 manages no window").arg(QString::fromLatin1(m_display));
                return false;
            }
            QDeadlineTimer again(100);
            while (!managed(m_marker) && !again.hasExpired())
                awaitServer(again);
            if (!managed(m_marker)) {
                xcb_unmap_window(m_connection, m_marker);
                xcb_map_window(m_connection, m_marker);
                xcb_flush(m_connection);
            }
        }
        return true;
    }

    // Returns once the program's event loop has taken every event the server
    // had sent the program so far (the window manager's focus and places of
    // its windows, which the program may answer: the framework hands the
    // focus given to a window that a modal box blocks on to the box). The
    // framework reads the events on a thread of its own and hands them to
    // the event loop in its own time, so a turn of the loop may not yet see
    // an event the server sent long before. A message of the test to a
    // window of the program's connection reaches the program after all of
    // them, and its event loop takes them in that order.
    bool programTookEvents()
    {
        auto* x11 = qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
        if (!x11) {
            QCoreApplication::processEvents();
            return true;
        }
        if (m_programWindow == XCB_WINDOW_NONE) {
            // A window of the program's connection that is never shown, for
            // the message alone: sent to it with no event mask, the server
            // gives the message to the connection that made it.
            xcb_connection_t* program = x11->connection();
            m_programWindow = xcb_generate_id(program);
            xcb_create_window(program,
                XCB_COPY_FROM_PARENT,
                m_programWindow,
                root(),
                -1,
                -1,
                1,
                1,
                0,
                XCB_WINDOW_CLASS_INPUT_ONLY,
                XCB_COPY_FROM_PARENT,
                0,
                nullptr);
            // Made on the server before the test's message to it.
            free(xcb_get_input_focus_reply(program, xcb_get_input_focus(program), nullptr));
            m_programTook.type = atom("AMB_TEST_PROGRAM_TOOK_EVENTS");
            m_programTook.window = m_programWindow;
            QCoreApplication::instance()->installNativeEventFilter(&m_programTook);
        }
        const uint32_t mark = ++m_programTook.asked;
        send(m_programWindow, m_programWindow, m_programTook.type, { mark }, XCB_EVENT_MASK_NO_EVENT);
        if (!waitUntil([&] { return m_programTook.taken == mark; }))
            return false;
        // What the events taken posted in turn.
        QCoreApplication::processEvents();
        return true;
    }

    // Asks the window manager to change a state of the marker window that
    // changes nothing else, and waits until the server tells it has.
    bool answered()
    {
        const bool skips = !hasState(m_marker, "_NET_WM_STATE_SKIP_PAGER");
        send(m_marker, atom("_NET_WM_STATE"), { skips ? 1u : 0u, atom("_NET_WM_STATE_SKIP_PAGER"), 0, 2 });
        QDeadlineTimer deadline(WindowBoundMs);
        while (hasState(m_marker, "_NET_WM_STATE_SKIP_PAGER") != skips) {
            if (deadline.hasExpired())
                return false;
            awaitServer(deadline);
        }
        return true;
    }

    // Takes what the server has told the test's connection; gives whether
    // it told of a change. The errors of asking to hear of a window that has
    // gone meanwhile tell of none.
    bool takeEvents()
    {
        bool changed = false;
        while (xcb_generic_event_t* event = xcb_poll_for_event(m_connection)) {
            changed = changed || event->response_type != 0;
            free(event);
        }
        return changed;
    }

    // Returns once the server has told the test's connection of a change
    // (at once when it already has), or at the deadline.
    void awaitServer(const QDeadlineTimer& deadline)
    {
        if (takeEvents())
            return;
        pollfd told { xcb_get_file_descriptor(m_connection), POLLIN, 0 };
        ::poll(&told, 1, int(std::max<qint64>(deadline.remainingTime(), 0)));
        takeEvents();
    }

    // Asks the server to tell the test's connection of each change to the
    // window's properties, place and size from now on; asked again at each
    // look, as a window the program makes anew may take the number of one gone.
    void hear(xcb_window_t window)
    {
        if (window == root())
            return;
        const uint32_t events = XCB_EVENT_MASK_PROPERTY_CHANGE | XCB_EVENT_MASK_STRUCTURE_NOTIFY;
        xcb_change_window_attributes(m_connection, window, XCB_CW_EVENT_MASK, &events);
    }

    void stop()
    {
        if (m_programWindow != XCB_WINDOW_NONE && QCoreApplication::instance())
            QCoreApplication::instance()->removeNativeEventFilter(&m_programTook);
        m_programWindow = XCB_WINDOW_NONE;
        if (m_connection)
            xcb_disconnect(m_connection);
        m_connection = nullptr;
        for (const pid_t child : { m_windowManager, m_server }) {
            if (child > 0) {
                ::kill(child, SIGTERM);
                ::waitpid(child, nullptr, 0);
            }
        }
        m_windowManager = m_server = -1;
    }

    // The window a window stands in: the window manager's frame of a window it manages.
    xcb_window_t parentOf(xcb_window_t window)
    {
        xcb_query_tree_reply_t* tree
            = xcb_query_tree_reply(m_connection, xcb_query_tree(m_connection, window), nullptr);
        const xcb_window_t parent = tree ? tree->parent : xcb_window_t(XCB_WINDOW_NONE);
        free(tree);
        return parent;
    }

    // Moves and sizes a window, within its parent.
    void configure(xcb_window_t window, const QRect& place)
    {
        const uint32_t values[4]
            = { uint32_t(place.x()), uint32_t(place.y()), uint32_t(place.width()), uint32_t(place.height()) };
        xcb_configure_window(m_connection,
            window,
            XCB_CONFIG_WINDOW_X | XCB_CONFIG_WINDOW_Y | XCB_CONFIG_WINDOW_WIDTH | XCB_CONFIG_WINDOW_HEIGHT,
            values);
    }

    // Tells a window its place on the screen, as a window manager tells a
    // window it has moved with its frame.
    void tellPlace(xcb_window_t window, const QRect& place)
    {
        xcb_configure_notify_event_t event;
        std::memset(&event, 0, sizeof event);
        event.response_type = XCB_CONFIGURE_NOTIFY;
        event.event = window;
        event.window = window;
        event.above_sibling = XCB_WINDOW_NONE;
        event.x = int16_t(place.x());
        event.y = int16_t(place.y());
        event.width = uint16_t(place.width());
        event.height = uint16_t(place.height());
        xcb_send_event(m_connection, 0, window, XCB_EVENT_MASK_STRUCTURE_NOTIFY, reinterpret_cast<const char*>(&event));
    }

    // A window of the test's own connection, not yet shown.
    xcb_window_t newWindow(const QRect& place, uint32_t background)
    {
        const xcb_window_t window = xcb_generate_id(m_connection);
        xcb_create_window(m_connection,
            XCB_COPY_FROM_PARENT,
            window,
            root(),
            int16_t(place.x()),
            int16_t(place.y()),
            uint16_t(place.width()),
            uint16_t(place.height()),
            0,
            XCB_WINDOW_CLASS_INPUT_OUTPUT,
            screen()->root_visual,
            XCB_CW_BACK_PIXEL,
            &background);
        return window;
    }

    xcb_screen_t* screen() { return xcb_setup_roots_iterator(xcb_get_setup(m_connection)).data; }
    xcb_window_t root() { return screen()->root; }

    xcb_atom_t atom(const char* name)
    {
        xcb_intern_atom_reply_t* reply = xcb_intern_atom_reply(
            m_connection, xcb_intern_atom(m_connection, 0, uint16_t(std::strlen(name)), name), nullptr);
        const xcb_atom_t value = reply ? reply->atom : xcb_atom_t(XCB_ATOM_NONE);
        free(reply);
        return value;
    }

    QByteArray property(xcb_window_t window, xcb_atom_t name, xcb_atom_t type)
    {
        hear(window);
        xcb_get_property_reply_t* reply = xcb_get_property_reply(
            m_connection, xcb_get_property(m_connection, 0, window, name, type, 0, 4096), nullptr);
        QByteArray value;
        if (reply)
            value = QByteArray(
                static_cast<const char*>(xcb_get_property_value(reply)), xcb_get_property_value_length(reply));
        free(reply);
        return value;
    }

    // A property of 32-bit values (windows, atoms, states).
    std::vector<xcb_window_t> windowList(xcb_atom_t name, xcb_window_t window, xcb_atom_t type = XCB_ATOM_WINDOW)
    {
        hear(window);
        xcb_get_property_reply_t* reply = xcb_get_property_reply(
            m_connection, xcb_get_property(m_connection, 0, window, name, type, 0, 4096), nullptr);
        std::vector<xcb_window_t> values;
        if (reply && reply->format == 32) {
            const auto* data = static_cast<const xcb_window_t*>(xcb_get_property_value(reply));
            values.assign(data, data + xcb_get_property_value_length(reply) / 4);
        }
        free(reply);
        return values;
    }

    // A message to the window manager about a window, as the EWMH has clients send them.
    void send(xcb_window_t window, xcb_atom_t type, std::vector<uint32_t> data)
    {
        send(root(),
            window,
            type,
            std::move(data),
            XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT | XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY);
    }

    // A message about `window` sent to `destination`, for the clients that
    // asked for the events of `mask` on it; with no mask, for the client
    // that made it.
    void send(xcb_window_t destination, xcb_window_t window, xcb_atom_t type, std::vector<uint32_t> data, uint32_t mask)
    {
        xcb_client_message_event_t event;
        std::memset(&event, 0, sizeof event);
        event.response_type = XCB_CLIENT_MESSAGE;
        event.format = 32;
        event.window = window;
        event.type = type;
        data.resize(5);
        std::copy(data.begin(), data.end(), event.data.data32);
        xcb_send_event(m_connection, 0, destination, mask, reinterpret_cast<const char*>(&event));
        xcb_flush(m_connection);
    }

    QByteArray m_display;
    QString m_skipReason;
    QString m_problem;
    xcb_connection_t* m_connection = nullptr;
    pid_t m_server = -1;
    pid_t m_windowManager = -1;
    xcb_window_t m_marker = 0;

    // The test's messages to the program's own window as its event loop takes them (programTookEvents).
    struct ProgramTook : QAbstractNativeEventFilter
    {
        bool nativeEventFilter(const QByteArray& kind, void* message, qintptr*) override
        {
            if (kind != "xcb_generic_event_t")
                return false;
            const auto* event = static_cast<const xcb_generic_event_t*>(message);
            if ((event->response_type & 0x7f) != XCB_CLIENT_MESSAGE)
                return false;
            const auto* told = static_cast<const xcb_client_message_event_t*>(message);
            if (told->window != window || told->type != type)
                return false;
            taken = told->data.data32[0];
            return true;
        }
        xcb_window_t window = XCB_WINDOW_NONE;
        xcb_atom_t type = XCB_ATOM_NONE;
        uint32_t asked = 0;
        uint32_t taken = 0;
    };
    ProgramTook m_programTook;
    xcb_window_t m_programWindow = XCB_WINDOW_NONE;
};

} // namespace testing_support
