#include "ui/common/fields/perTextField.h"

#include "platform/Currency.h"
#include "platform/NumberFormat.h"

#include <QKeyEvent>

namespace {

const QString kBare = QStringLiteral("-#0.0#");
const QString kTyped = QStringLiteral("-0.0#");

// A rate the projection can hold: a finite number no larger than the largest
// amount. Typed digits too many to read as a number (they read as 0) count by
// their whole part, which may have at most the 15 digits of that amount.
bool holdableRate(const QString& typed, double percent)
{
    if (!Currency::holds(percent))
        return false;
    int digits = 0;
    for (const QChar c : typed) {
        if (c == QLatin1Char('.'))
            break;
        if (c.isDigit() && (digits > 0 || c != QLatin1Char('0')))
            ++digits;
    }
    return digits <= 15;
}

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
    // A rate the projection cannot hold (not a number, or beyond the range of
    // amounts) is refused here, before any record or run sees it, without a
    // word: the previous rate shows again.
    RateAnswer answer = RateAnswer::Accept;
    if (!holdableRate(typed, number))
        answer = RateAnswer::KeepPrevious;
    else if (ValidateNewValue)
        answer = ValidateNewValue(number);
    if (answer != RateAnswer::Accept) {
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
    finishLeaving(changed, answer == RateAnswer::HandBack ? FieldOutcome::HandedBack : FieldOutcome::Taken);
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
