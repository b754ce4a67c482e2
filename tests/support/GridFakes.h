/*
 * Builds mouse and key events and hands them straight to a widget with QApplication::sendEvent, so
 * each one is handled before the call returns and no event loop has to run. The cell helpers turn
 * a row and column into a viewport point through RectFromCell, and their events all pass through
 * sendMouse. Key events go to whichever widget the caller names.
 */
#pragma once

#include "platform/widgets/grid/DataView.h"

#include <QApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QScrollBar>

// Drives a grid control with synthetic mouse and key events (header-only: the
// shared support library does not link the widgets).
namespace testing_support {

inline void sendMouse(piDogDataView::DataView& grid,
    QEvent::Type type,
    QPoint pos,
    Qt::MouseButton button = Qt::LeftButton,
    Qt::KeyboardModifiers modifiers = Qt::NoModifier)
{
    // A scroll area takes its mouse events on the viewport, and the positions are relative to it.
    QWidget* target = grid.viewport();
    const QPointF global = target->mapToGlobal(QPointF(pos));
    // Qt reports here what is still held after the event, so a release carries no button.
    const Qt::MouseButtons buttons = type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::MouseButtons(button);
    QMouseEvent event(type, QPointF(pos), global, button, buttons, modifiers);
    QApplication::sendEvent(target, &event);
}

inline void clickAt(piDogDataView::DataView& grid,
    QPoint pos,
    Qt::MouseButton button = Qt::LeftButton,
    Qt::KeyboardModifiers modifiers = Qt::NoModifier)
{
    sendMouse(grid, QEvent::MouseButtonPress, pos, button, modifiers);
    sendMouse(grid, QEvent::MouseButtonRelease, pos, button, modifiers);
}

// Clicks the middle of the cell at the 0-based row and column.
inline void clickCell(piDogDataView::DataView& grid,
    int row,
    int column,
    Qt::MouseButton button = Qt::LeftButton,
    Qt::KeyboardModifiers modifiers = Qt::NoModifier)
{
    clickAt(grid, grid.RectFromCell(row, column).center(), button, modifiers);
}

inline void doubleClickCell(piDogDataView::DataView& grid, int row, int column)
{
    // Taken once, so all four events hit the same point even if the first click scrolls the grid.
    const QPoint pos = grid.RectFromCell(row, column).center();
    clickAt(grid, pos);
    sendMouse(grid, QEvent::MouseButtonDblClick, pos);
    sendMouse(grid, QEvent::MouseButtonRelease, pos);
}

inline void pressKey(
    QWidget& target, int key, const QString& text = QString(), Qt::KeyboardModifiers modifiers = Qt::NoModifier)
{
    QKeyEvent press(QEvent::KeyPress, key, modifiers, text);
    QApplication::sendEvent(&target, &press);
    QKeyEvent release(QEvent::KeyRelease, key, modifiers, text);
    QApplication::sendEvent(&target, &release);
}

inline void typeText(QWidget& target, const QString& text)
{
    // Qt's codes for letters are those of the capitals: "a" goes out as key 0x41 with the text
    // "a".
    for (const QChar ch : text)
        pressKey(target, ch.toUpper().unicode(), QString(ch));
}

} // namespace testing_support
