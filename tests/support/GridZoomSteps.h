#pragma once

#include "ui/common/scaling/GridZoomControl.h"

#include <QAbstractScrollArea>
#include <QApplication>
#include <QMouseEvent>
#include <QScrollBar>
#include <QSize>
#include <QToolButton>

#include <vector>

// A user zooming a grid that follows its window's width: clicks on the
// grid's zoom control and changes of the window's size, and the zoom the
// grid must then be drawn at.
namespace testing_support {

struct ZoomStep
{
    enum Kind
    {
        Reset, // a click on the "Zoom:" caption
        In, // a click on "+"
        Out, // a click on "-"
        Resize, // the window takes `size`
    };
    Kind kind;
    qint64 level; // the level once the step is done
    QSize size {};
};

// Reset, five zoom-outs to the least level with the window made larger after
// the second, two zoom-ins, the window back at `opening`, two more zoom-ins.
inline std::vector<ZoomStep> zoomRound(QSize opening, QSize larger)
{
    using S = ZoomStep;
    return { { S::Reset, 100 },
        { S::Out, 80 },
        { S::Out, 64 },
        { S::Resize, 64, larger },
        { S::Out, 51 },
        { S::Out, 40 },
        { S::Out, 33 },
        { S::In, 41 },
        { S::In, 51 },
        { S::Resize, 51, opening },
        { S::In, 63 },
        { S::In, 78 } };
}

inline void clickOn(QWidget* widget)
{
    const QPointF at = QRectF(widget->rect()).center();
    QMouseEvent press(
        QEvent::MouseButtonPress, at, widget->mapToGlobal(at), Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(widget, &press);
    QMouseEvent release(
        QEvent::MouseButtonRelease, at, widget->mapToGlobal(at), Qt::LeftButton, Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(widget, &release);
}

inline void perform(const ZoomStep& step, GridZoomControl& control, QWidget& window)
{
    switch (step.kind) {
    case ZoomStep::Reset:
        clickOn(control.Canvas1());
        break;
    case ZoomStep::In:
        control.sGrid1ZoomIn()->click();
        break;
    case ZoomStep::Out:
        control.sGrid1ZoomOut()->click();
        break;
    case ZoomStep::Resize:
        window.resize(step.size);
        break;
    }
    QApplication::processEvents();
}

// (window width ÷ its width when the grid opened) × level ÷ 100.
inline double zoomByRule(int windowWidth, qint64 baseWidth, qint64 level)
{
    return static_cast<double>(windowWidth) / static_cast<double>(baseWidth) * static_cast<double>(level) / 100.0;
}

// Which of the grid's scroll bars show, as one number (1 horizontal, 2 vertical).
inline int scrollBarsShown(const QAbstractScrollArea& grid)
{
    return (grid.horizontalScrollBar()->isVisible() ? 1 : 0) + (grid.verticalScrollBar()->isVisible() ? 2 : 0);
}

} // namespace testing_support
