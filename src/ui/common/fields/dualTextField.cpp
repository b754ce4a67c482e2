/*
 * Keeps one bare number and shows it as dollars or as a percentage. Opening, leaving and SetValue
 * each pick the format from fDollars at that moment, while gaining focus shows the stored text
 * unformatted.
 */
#include "ui/common/fields/dualTextField.h"

#include "platform/NumberFormat.h"

dualTextField::dualTextField(QWidget* parent)
    : EntryField(parent)
{
    mUserEnteredValue = QStringLiteral("0");
}

QString dualTextField::leavingForm(double number) const
{
    // The percent mask scales by 100, so the number is divided first: a stored 6 becomes 0.06 and
    // shows as 6.0%.
    return fDollars ? NumberFormat::format(number, kDollarMask)
                    : NumberFormat::format(number / 100, QStringLiteral("#.0%"));
}

void dualTextField::Event_GotFocus()
{
    setText(mUserEnteredValue);
    focusedLook();
    selectAll();
    labelFocusedLook();
    longLabelRule(18, -1);
}

void dualTextField::Event_LostFocus()
{
    const QString typed = text();
    const bool changed = typed != mUserEnteredValue;
    mUserEnteredValue = takeUp(typed);
    setText(leavingForm(readNumber(typed)));
    restingLook();
    labelRestingLook();
    longLabelRule(18, +1);
    finishLeaving(changed);
}

void dualTextField::openStep()
{
    if (!planLoaded())
        mUserEnteredValue = text();
    setText(leavingForm(readNumber(mUserEnteredValue)));
    mCompanionLabel = lookUpLabel();
}

void dualTextField::SetValue(const QString& value)
{
    giveUpFocus();
    mUserEnteredValue = value;
    const double number = readNumber(value);
    // A field that still counts as focused gets the number without a dollar or percent sign, ready
    // for editing.
    if (isFocusedField())
        setText(NumberFormat::format(number, fDollars ? QStringLiteral("###0") : QStringLiteral("0.0#")));
    else
        setText(fDollars ? NumberFormat::format(number, kDollarMask)
                         : NumberFormat::format(number / 100, QStringLiteral("0.0#%")));
}
