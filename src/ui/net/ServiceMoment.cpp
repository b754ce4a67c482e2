/*
 * Waits in the event loop for the moment an action may run, using one timer per call that belongs
 * to the application object.
 */
#include "ui/net/ServiceMoment.h"

#include <QCoreApplication>
#include <QTimer>

namespace ServiceMoment {

void whenReady(std::function<Moment()> moment, std::function<void()> act)
{
    auto* wait = new QTimer(QCoreApplication::instance());
    wait->setInterval(RetryMs);
    const auto check = [wait, moment = std::move(moment), act = std::move(act)] {
        const Moment now = moment ? moment() : Moment::Now;
        if (now == Moment::Later) {
            if (!wait->isActive())
                wait->start();
            return;
        }
        // Stopped before act runs: an act that opens its own event loop would otherwise be started
        // again by the next tick.
        wait->stop();
        // Deletion is deferred because the timer's connection may hold the very function now
        // running.
        wait->deleteLater();
        if (now == Moment::Now)
            act();
    };
    QObject::connect(wait, &QTimer::timeout, wait, check);
    QTimer::singleShot(0, wait, check);
}

} // namespace ServiceMoment
