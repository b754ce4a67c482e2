#pragma once

#include "ui/net/activity/ActivityList.h"

#include <QWidget>

// The small floating "Activity" window that holds the default activity list,
// the list of transfers that name no list of their own.
class ActivityViewer_DefaultActivityWindow : public QWidget
{
    Q_OBJECT

public:
    ActivityViewer_DefaultActivityWindow();

    // The window, made (and shown) when there is none.
    static ActivityViewer_DefaultActivityWindow& instance();
    static bool exists();

    ActivityViewer_ActivityList* ActivityList1() const { return m_list; }

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    ActivityViewer_ActivityList* m_list = nullptr;
};

// Hands out the default list. Only the user-interface thread makes and hands
// out the list: a call from another thread is refused (transfers report from
// their threads through queued signals, so nothing ever waits here). When the
// window has closed, the next request builds a new one.
namespace ActivityViewer_DefaultViewGetter {
ActivityViewer_ActivityList& ActivityViewer_DefaultView();
}
