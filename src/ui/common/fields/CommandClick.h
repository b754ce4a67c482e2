#pragma once

#include <utility>

class QWidget;

// The click of a button of a window, which runs a command of that window:
// at the press the field still being edited stores its figure first
// (commitFieldBeingEdited). A figure the field hands back has been
// answered, and one it holds keeps the keyboard: the click, its press and
// its release, does nothing.
class CommandClick
{
public:
    // At the press: false when the click does nothing (the control may be
    // gone then). A disabled control stores nothing.
    bool press(QWidget& control);
    // At the release: false when the click's press did nothing.
    bool release() { return !std::exchange(m_refused, false); }

private:
    bool m_refused = false;
};

// Gives a button of the toolkit's (a tool button) the clicks of a CommandClick.
void takeClicksAsCommands(QWidget& button);
