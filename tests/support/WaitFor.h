#pragma once

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QEventLoop>
#include <QTimer>

namespace testing_support {

// Runs the event loop until the condition holds or the bound has passed;
// gives whether the condition came true. Nothing sleeps a fixed time.
template <typename Condition> bool waitFor(Condition&& condition, int boundMs = 5000)
{
    QDeadlineTimer deadline(boundMs);
    while (!condition()) {
        if (deadline.hasExpired())
            return false;
        // Waits for the next event; the guard timer makes sure one comes.
        QTimer guard;
        guard.start(10);
        QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents);
    }
    return true;
}

// Delivers what is due on the event loop now (zero-time timers, queued calls).
inline void settle(int rounds = 3)
{
    for (int i = 0; i < rounds; ++i)
        QCoreApplication::processEvents(QEventLoop::AllEvents);
}

} // namespace testing_support
