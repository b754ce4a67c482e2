#include "ui/net/activity/SocketCoreExtension.h"

#include "platform/Exceptions.h"
#include "ui/net/activity/ActivityList.h"
#include "ui/net/activity/DefaultActivityWindow.h"

#include <QCoreApplication>
#include <QPointer>
#include <QThread>

#include <vector>

namespace ActivityViewer_SocketCoreExtension {

namespace {

struct Entry
{
    const QObject* socket; // identity
    QPointer<QObject> alive; // empty once the transfer object is gone
    ItemPtr row;
};

std::vector<Entry>& SocketCoreRefs()
{
    static std::vector<Entry> refs;
    return refs;
}

void requireUiThread(const QObject* socket)
{
    if (!socket)
        throw NilObjectException(QStringLiteral("There is no transfer to report for."));
    const QCoreApplication* application = QCoreApplication::instance();
    if (!application || QThread::currentThread() != application->thread())
        throw RuntimeException(QStringLiteral(
            "An activity row is changed on the user-interface thread only; the transfer must report through it."));
}

ItemPtr find(const QObject* socket)
{
    for (const Entry& entry : SocketCoreRefs()) {
        if (entry.socket == socket && entry.alive && entry.row)
            return entry.row;
    }
    return nullptr;
}

} // namespace

void ActivityList(QObject* socket, ActivityViewer_ActivityList* list)
{
    requireUiThread(socket);
    std::vector<Entry>& refs = SocketCoreRefs();
    for (auto it = refs.rbegin(); it != refs.rend(); ++it) {
        if (it->socket == socket && it->alive)
            return;
    }
    ActivityViewer_ActivityList* target = list ? list : &ActivityViewer_DefaultViewGetter::ActivityViewer_DefaultView();
    ItemPtr row = ActivityViewer_ActivityListItem::create(target);
    refs.push_back({ socket, QPointer<QObject>(socket), row });
    for (size_t i = refs.size(); i-- > 0;) {
        if (!refs[i].alive || !refs[i].row)
            refs.erase(refs.begin() + qsizetype(i));
    }
}

ItemPtr ActivityViewer(QObject* socket)
{
    requireUiThread(socket);
    if (ItemPtr row = find(socket))
        return row;
    ActivityList(socket, nullptr);
    return find(socket);
}

void Label(QObject* socket, const QString& text)
{
    if (ItemPtr row = ActivityViewer(socket))
        row->setLabel(text);
}

void ProgressText(QObject* socket, const QString& text)
{
    if (ItemPtr row = ActivityViewer(socket))
        row->setProgressLabel(text);
}

void Progress(QObject* socket, double progress)
{
    if (ItemPtr row = ActivityViewer(socket))
        row->setProgress(progress);
}

void Cancelable(QObject* socket, bool value)
{
    if (ItemPtr row = ActivityViewer(socket))
        row->setCancelable(value);
}

void Pauseable(QObject* socket, bool value)
{
    if (ItemPtr row = ActivityViewer(socket); row && row->Pauseable() != value)
        row->setPauseable(value);
}

void Ready(QObject* socket, bool value)
{
    if (!value)
        return;
    ItemPtr row = ActivityViewer(socket);
    if (!row)
        throw NilObjectException(QStringLiteral("The transfer has no activity row."));
    row->setReady(true);
}

bool Canceled(QObject* socket)
{
    const ItemPtr row = ActivityViewer(socket);
    return row ? row->Canceled() : false;
}

void Cancel(QObject* socket)
{
    if (ItemPtr row = ActivityViewer(socket)) {
        row->DoCancel();
        Remove(socket);
    }
}

void Finish(QObject* socket, const QString& message, const QString& file)
{
    ItemPtr row = ActivityViewer(socket);
    if (!row)
        return;
    if (!file.isEmpty())
        row->DoFinish(message, file);
    else if (message.isEmpty())
        row->DoFinish();
    else
        row->DoFinish(message, std::nullopt);
    Remove(socket);
}

void Remove(QObject* socket)
{
    std::vector<Entry>& refs = SocketCoreRefs();
    for (auto it = refs.begin(); it != refs.end(); ++it) {
        if (it->socket == socket) {
            refs.erase(it);
            return;
        }
    }
}

qsizetype boundCount()
{
    return qsizetype(SocketCoreRefs().size());
}

} // namespace ActivityViewer_SocketCoreExtension
