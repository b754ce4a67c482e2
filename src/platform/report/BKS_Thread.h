#pragma once

#include "platform/report/Document.h"

#include <QObject>
#include <QTimer>
#include <QVariantMap>

#include <atomic>
#include <deque>
#include <exception>
#include <functional>
#include <mutex>

class QThread;

Q_DECLARE_METATYPE(BKS_Shorts::DocumentPtr)
Q_DECLARE_METATYPE(std::exception_ptr)

namespace BKS_Shorts {

// Raised at a yield point of a build whose thread was asked to stop.
class ThreadKilled : public std::exception
{
public:
    const char* what() const noexcept override { return "The build was stopped."; }
};

// A worker thread that runs one build and hands dictionaries back to the
// thread that owns it. The worker posts with UpdateUI; the posts queue under a
// lock and a 0-ms single-shot timer on the owner's thread takes them off in
// order, raising UIUpdate for each. Notifications ("Start", "Killed",
// "Finished") arrive the same way through HandleEvent. A stop is cooperative:
// Kill asks, and the build ends at its next YieldPoint.
class BKS_Thread : public QObject
{
    Q_OBJECT
public:
    using Dictionary = QVariantMap;
    enum ThreadState
    {
        Running = 0,
        NotRunning = 4,
    };

    explicit BKS_Thread(QObject* parent = nullptr);
    // Asks a running build to stop and waits for it; nothing it posts arrives.
    ~BKS_Thread() override;

    // The body of the thread (the Run event), called on the worker.
    std::function<void(BKS_Thread&)> RunHandler;

    // Starts the worker; a worker still running is stopped and awaited first.
    void Run();
    // Asks the running build to stop at its next yield point.
    void Kill();
    // Waits until the worker has ended.
    void Wait();
    int State() const;

    // On the worker: posts a dictionary to the owner's thread.
    void UpdateUI(const Dictionary& dictionary);
    // On the worker: raises ThreadKilled when a stop was asked.
    void YieldPoint() const;
    bool KillRequested() const { return m_kill.load(); }

Q_SIGNALS:
    void UIUpdate(const QVariantMap& dictionary);
    void HandleEvent(const QString& name);

private:
    struct Posted
    {
        QString event; // a notification when not empty
        Dictionary dictionary;
    };
    void post(Posted posted);
    void arm();
    void drain();

    QThread* m_thread = nullptr;
    std::atomic<bool> m_kill { false };
    std::atomic<bool> m_running { false };
    std::mutex m_lock;
    std::deque<Posted> m_queue;
    QTimer m_timer;
};

} // namespace BKS_Shorts
