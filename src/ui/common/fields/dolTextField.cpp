/*
 * Switches a whole-dollar amount between bare digits for typing and a dollar form for reading.
 * Gaining focus rebuilds the digits from mUserEnteredValue, and losing it stores the typed text
 * before showing dollars.
 */
#include "ui/common/fields/dolTextField.h"

#include "platform/NumberFormat.h"

dolTextField::dolTextField(QWidget* parent)
    : EntryField(parent)
{
}

void dolTextField::Event_GotFocus()
{
    setText(NumberFormat::format(readNumber(mUserEnteredValue), QStringLiteral("#########0")));
    focusedLook();
    selectAll();
    labelFocusedLook();
    longLabelRule(18, -1);
}

void dolTextField::Event_LostFocus()
{
    const QString typed = text();
    // Compared before the next line replaces the old value.
    const bool changed = typed != mUserEnteredValue;
    mUserEnteredValue = takeUp(typed);
    setText(NumberFormat::format(readNumber(typed), kDollarMask));
    restingLook();
    labelRestingLook();
    longLabelRule(18, +1);
    finishLeaving(changed);
}

void dolTextField::openStep()
{
    if (!planLoaded())
        mUserEnteredValue = text();
    setText(NumberFormat::format(readNumber(mUserEnteredValue), kDollarMask));
    mCompanionLabel = lookUpLabel();
}

void dolTextField::SetValue(const QString& value)
{
    // Comes first because leaving stores the typed text, which would otherwise overwrite the new
    // value.
    giveUpFocus();
    const double number = readNumber(value);
    mUserEnteredValue = NumberFormat::format(number, QStringLiteral("###0"));
    setText(NumberFormat::format(number, kDollarMask));
}
