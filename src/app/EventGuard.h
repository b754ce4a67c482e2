#pragma once

#include <QApplication>

#include <functional>

// No exception crosses the event loop: everything that escapes a handler
// ends here. EndException (a quit unwinding) makes sure the quit was
// requested; any other exception goes to the application's handler of
// unhandled exceptions, whose report ends the program.
namespace EventGuard {

// Runs the handler; gives its result, or fallback when it raised.
bool run(const std::function<bool()>& handler, bool fallback = false);

} // namespace EventGuard

// The program's QApplication: every event is delivered under the guard.
class GuardedApplication : public QApplication
{
public:
    GuardedApplication(int& argc, char** argv);
    bool notify(QObject* receiver, QEvent* event) override;
};
