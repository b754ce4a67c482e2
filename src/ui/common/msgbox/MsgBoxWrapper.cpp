#include "ui/common/msgbox/MsgBoxWrapper.h"

#include "platform/Seams.h"

namespace MsgBoxWrapper {

int newMsgBox(const QString& title, const QString& message)
{
    platform::presenter().newMsgBox(title, message);
    return 1;
}

int newMsgBoxTA(const QString& title, const QString& message)
{
    // A notice with one OK button: the presenter shows it as a stop-icon message.
    platform::presenter().ask(title, message, { platform::Answer::Ok }, platform::Answer::Ok);
    return 1;
}

} // namespace MsgBoxWrapper
