/*
 * Runs a callback on a worker thread and delivers what it posts as signals on the owner's thread.
 * Posts share one locked queue; a queued call arms the timer, whose timeout empties it. Kill only
 * sets a flag, so a caller that needs the worker gone must follow it with Wait.
 */
#include "platform/report/BKS_Thread.h"

#include <QPointer>
#include <QThread>

namespace BKS_Shorts {

BKS_Thread::BKS_Thread(QObject* parent)
    : QObject(parent)
{
    qRegisterMetaType<DocumentPtr>();
    qRegisterMetaType<std::exception_ptr>();
    m_timer.setSingleShot(true);
    m_timer.setInterval(0);
    connect(&m_timer, &QTimer::timeout, this, &BKS_Thread::drain);
}

BKS_Thread::~BKS_Thread()
{
    Kill();
    Wait();
}

void BKS_Thread::Run()
{
    // m_thread stays set after a build has ended, until Wait clears it, so a finished worker is
    // also cleaned up here.
    if (m_thread) {
        Kill();
        Wait();
    }
    {
        std::lock_guard lock(m_lock);
        m_queue.clear();
    }
    // Cleared only after the old worker has ended; sooner, that build could miss its stop.
    m_kill = false;
    m_running = true;
    m_thread = QThread::create([this] {
        post({ QStringLiteral("Start"), {} });
        try {
            if (RunHandler)
                RunHandler(*this);
        } catch (...) {
            // A build that is stopped, or fails without saying so, posts nothing more.
            post({ QStringLiteral("Killed"), {} });
        }
        // Cleared before the post, so a handler of "Finished" already finds State at NotRunning.
        m_running = false;
        post({ QStringLiteral("Finished"), {} });
    });
    m_thread->start(QThread::NormalPriority);
}

void BKS_Thread::Kill()
{
    m_kill = true;
}

void BKS_Thread::Wait()
{
    if (!m_thread)
        return;
    m_thread->wait();
    delete m_thread;
    m_thread = nullptr;
}

int BKS_Thread::State() const
{
    return m_running.load() ? Running : NotRunning;
}

void BKS_Thread::UpdateUI(const Dictionary& dictionary)
{
    post({ QString(), dictionary });
}

void BKS_Thread::YieldPoint() const
{
    if (m_kill.load())
        throw ThreadKilled();
}

void BKS_Thread::post(Posted posted)
{
    {
        std::lock_guard lock(m_lock);
        m_queue.push_back(std::move(posted));
    }
    // The timer belongs to the owner's thread: arm it there.
    QMetaObject::invokeMethod(this, &BKS_Thread::arm, Qt::QueuedConnection);
}

void BKS_Thread::arm()
{
    if (!m_timer.isActive())
        m_timer.start();
}

void BKS_Thread::drain()
{
    std::deque<Posted> taken;
    {
        std::lock_guard lock(m_lock);
        // Swapping empties the queue in one step, so handlers run without the lock and may cause
        // new posts.
        taken.swap(m_queue);
    }
    // A handler may delete the thread object (its window closed): stop then.
    QPointer<BKS_Thread> alive(this);
    for (Posted& posted : taken) {
        if (!alive)
            return;
        if (posted.event.isEmpty())
            Q_EMIT UIUpdate(posted.dictionary);
        else
            Q_EMIT HandleEvent(posted.event);
    }
}

} // namespace BKS_Shorts
