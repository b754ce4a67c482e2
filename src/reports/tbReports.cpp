/*
 * Builds the report toolbar from one table: each row gives an action's member, object name,
 * caption and kind, and the constructor makes the actions in row order and stores each in its
 * member.
 */
#include "reports/tbReports.h"

#include <QAction>

namespace {

struct ToolItemRow
{
    QAction* tbReports::*field;
    const char* name;
    const char* caption;
    bool separator;
};

// The items in their order on the toolbar.
constexpr ToolItemRow ItemTable[] = {
    { &tbReports::tbiPrintAll, "tbiPrintAll", "Print", false },
    { &tbReports::tbiPDF, "tbiPDF", "Save As PDF", false },
    { &tbReports::ToolItem4, "ToolItem4", "Untitled", true },
    { &tbReports::tbiPagePrevious, "tbiPagePrevious", "Prev Page", false },
    { &tbReports::tbiPageNext, "tbiPageNext", "Next Page", false },
};

} // namespace

tbReports::tbReports(QWidget* parent)
    : QToolBar(parent)
{
    setObjectName(QStringLiteral("tbReports1"));
    setMovable(false);
    setFloatable(false);
    setToolButtonStyle(Qt::ToolButtonTextOnly);
    for (const ToolItemRow& row : ItemTable) {
        QAction* item = row.separator ? addSeparator() : addAction(QString::fromLatin1(row.caption));
        // addSeparator takes no text, so the caption is set afterwards.
        if (row.separator)
            item->setText(QString::fromLatin1(row.caption));
        // Clicks are told apart by this name, so changing it in the table means changing the
        // window's dispatch too.
        item->setObjectName(QString::fromLatin1(row.name));
        item->setEnabled(true);
        item->setToolTip(QString());
        this->*(row.field) = item;
    }
}
