#include "ui/common/fields/perTextField.h"

#include "platform/NumberFormat.h"

#include <QKeyEvent>

namespace {

const QString kBare = QStringLiteral("-#0.0#");
const QString kTyped = QStringLiteral("-0.0#");

} // namespace

perTextField::perTextField(QWidget* parent)
    : EntryField(parent)
{
}

bool perTextField::acceptsExtraKey(int code) const
{
    return code == 10 || code == '%' || code == '-' || code == '.';
}

bool perTextField::Event_KeyDown(const QKeyEvent& event)
{
    if (KeyDown && KeyDown(event.text()))
        return true;
    return EntryField::Event_KeyDown(event);
}

void perTextField::Event_GotFocus()
{
    setText(NumberFormat::format(readNumber(mUserEnteredValue), kBare));
    focusedLook();
    labelFocusedLook();
    longLabelRule(19, -1);
    selectAll();
}

void perTextField::Event_LostFocus()
{
    const QString typed = text();
    const double number = readNumber(typed);
    // Compared as numbers at two decimals: 5.5 and 5.50% are the same rate.
    bool changed = NumberFormat::format(readNumber(mUserEnteredValue), kTyped) != NumberFormat::format(number, kTyped);
    const bool refused = ValidateNewValue && ValidateNewValue(number);
    if (refused) {
        // The old value stays, so nothing has changed.
        setText(mUserEnteredValue);
        changed = false;
    } else {
        mUserEnteredValue = takeUp(typed);
        setText(NumberFormat::format(number, kTyped) + QLatin1Char('%'));
    }
    restingLook();
    // A long text is shown at a fixed smaller size, and at its own size again when it is short.
    if (text().length() > 8) {
        if (m_restingSize <= 0)
            m_restingSize = font().pointSizeF();
        setTextSize(this, 10);
    } else if (m_restingSize > 0) {
        setTextSize(this, m_restingSize);
        m_restingSize = 0;
    }
    labelRestingLook();
    longLabelRule(19, +1);
    finishLeaving(changed);
}

void perTextField::openStep()
{
    mUserEnteredValue = text();
    setText(NumberFormat::format(readNumber(mUserEnteredValue) / 100, QStringLiteral("#.0#%")));
    mCompanionLabel = lookUpLabel();
}

void perTextField::SetValue(const QString& value)
{
    giveUpFocus();
    mUserEnteredValue = value;
    setText(NumberFormat::format(readNumber(value) / 100, QStringLiteral("-#.0%")));
}
