#pragma once

#include <QCoreApplication>
#include <QElapsedTimer>

namespace testing_support {

// Runs the event loop until the condition holds or the time is up (never
// sleeps blind); gives the condition's last answer.
template <typename Condition> bool processUntil(Condition condition, int milliseconds = 20000)
{
    QElapsedTimer timer;
    timer.start();
    while (!condition() && timer.elapsed() < milliseconds)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    return condition();
}

} // namespace testing_support
