#pragma once

#include <QToolBar>

class QAction;

// The report window's toolbar: Print, Save As PDF, a separator, Prev Page and
// Next Page, shown as labels. A click raises actionTriggered with the item,
// whose object name the window dispatches on.
class tbReports : public QToolBar
{
    Q_OBJECT
public:
    explicit tbReports(QWidget* parent = nullptr);

    QAction* tbiPrintAll = nullptr;
    QAction* tbiPDF = nullptr;
    QAction* ToolItem4 = nullptr;
    QAction* tbiPagePrevious = nullptr;
    QAction* tbiPageNext = nullptr;
};
