#pragma once

#include "ui/net/activity/ActivityListItem.h"

#include <QString>

class ActivityViewer_ActivityList;
class QObject;

// Lets any transfer object report into a row of an activity list without
// knowing rows: a label, a progress value and text, whether the row offers
// cancel and pause, when the work may start, and its end. One table maps each
// bound transfer (by identity) to its row; a transfer that names no list
// reports into the default list. Every operation runs on the user-interface
// thread: a call from another thread is refused with RuntimeException.
namespace ActivityViewer_SocketCoreExtension {

using ItemPtr = ActivityViewer_ActivityListItem::Ptr;

// Binds the transfer to the list (nullptr: the default list). A transfer
// already bound keeps its row and list.
void ActivityList(QObject* socket, ActivityViewer_ActivityList* list);
// The transfer's row; an unbound transfer is bound to the default list first.
ItemPtr ActivityViewer(QObject* socket);

void Label(QObject* socket, const QString& text);
void ProgressText(QObject* socket, const QString& text);
void Progress(QObject* socket, double progress);
void Cancelable(QObject* socket, bool value);
void Pauseable(QObject* socket, bool value);
// True lets the row leave its list's queue; false does nothing at all.
void Ready(QObject* socket, bool value);
bool Canceled(QObject* socket);
// Cancels the row and ends the binding.
void Cancel(QObject* socket);
// Finishes the row ("Finished" for an empty message without a file) and
// ends the binding. An empty file means none.
void Finish(QObject* socket, const QString& message, const QString& file);
// Ends the binding; the row stays as it is.
void Remove(QObject* socket);

// The number of bound transfers.
qsizetype boundCount();

} // namespace ActivityViewer_SocketCoreExtension
