#pragma once

#include "ui/worksheet/worksheet_fixture.h"

#include "ui/common/fields/EntryField.h"

#include <QApplication>
#include <QComboBox>
#include <QLineEdit>

// Working in a shown tool window as its user does: a click into a control,
// typing, and Tab or a click elsewhere to leave it.
namespace tool_window {

inline void focus(QWidget* control)
{
    QApplication::setActiveWindow(control->window());
    control->setFocus(Qt::MouseFocusReason);
    QApplication::processEvents();
}

// Types the text over what the control holds and leaves it for `next`.
inline void enter(QWidget* control, const QString& text, QWidget* next)
{
    focus(control);
    if (auto* combo = qobject_cast<QComboBox*>(control))
        combo->lineEdit()->selectAll();
    else if (auto* line = qobject_cast<QLineEdit*>(control))
        line->selectAll();
    QWidget* receiver = control;
    if (auto* combo = qobject_cast<QComboBox*>(control))
        receiver = combo->lineEdit();
    pressKey(receiver, Qt::Key_Delete);
    typeText(receiver, text);
    focus(next);
}

} // namespace tool_window
