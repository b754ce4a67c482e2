#include "ui/common/fields/CommandClick.h"

#include "ui/common/fields/EntryField.h"

#include <QEvent>
#include <QPointer>
#include <QWidget>

namespace {

// The press and release of the button it belongs to, taken as a CommandClick's.
class CommandClickFilter : public QObject
{
public:
    explicit CommandClickFilter(QWidget& button)
        : QObject(&button)
        , m_button(button)
    {
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (watched != &m_button)
            return false;
        switch (event->type()) {
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonDblClick:
            // A click that does nothing is taken here, before the button sees it.
            return !m_click.press(m_button);
        case QEvent::MouseButtonRelease:
            return !m_click.release();
        default:
            return false;
        }
    }

private:
    QWidget& m_button;
    CommandClick m_click;
};

} // namespace

bool CommandClick::press(QWidget& control)
{
    m_refused = false;
    if (!control.isEnabled())
        return true;
    const QPointer<QWidget> self(&control);
    const bool taken = commitFieldBeingEdited(control.window());
    if (!self)
        return false;
    m_refused = !taken;
    return taken;
}

void takeClicksAsCommands(QWidget& button)
{
    button.installEventFilter(new CommandClickFilter(button));
}
