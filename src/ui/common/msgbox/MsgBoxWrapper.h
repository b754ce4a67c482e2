#pragma once

#include <QString>

// The program's usual way of showing an error, warning or notice: a title, a
// text and one "OK" button. Both entry points go through the presenter seam
// (platform::presenter()), so a test answers them and start-up installs the
// real boxes (UiPresenter).
namespace MsgBoxWrapper {

// The program's own message window (customMsgBox). Returns 1.
int newMsgBox(const QString& title, const QString& message);

// The platform's message dialog with the stop icon and one "OK" button. Returns 1.
int newMsgBoxTA(const QString& title, const QString& message);

} // namespace MsgBoxWrapper
