/*
 * Keeps the stored and the displayed text identical, with no number formatting on the way in or
 * out. Gaining focus looks up the companion label that leaving restyles.
 */
#include "ui/common/fields/generalTextField.h"

generalTextField::generalTextField(QWidget* parent)
    : EntryField(parent)
{
}

bool generalTextField::acceptsExtraKey(int) const
{
    // No extra key is let in, whatever its code, unlike the percent field.
    return false;
}

void generalTextField::Event_GotFocus()
{
    setText(mUserEnteredValue);
    focusedLook();
    selectAll();
    mCompanionLabel = lookUpLabel();
    labelFocusedLook();
}

void generalTextField::Event_LostFocus()
{
    const bool changed = text() != mUserEnteredValue;
    mUserEnteredValue = text();
    restingLook();
    if (text().length() > 8)
        setTextSize(this, 10);
    // The lookup may have found no label, so this is checked before its text is read.
    if (mCompanionLabel) {
        labelRestingLook();
        if (mCompanionLabel->text().length() > 18)
            setTextSize(mCompanionLabel, 11);
    }
    finishLeaving(changed);
}

void generalTextField::openStep()
{
    if (!planLoaded())
        mUserEnteredValue = text();
    else
        setText(mUserEnteredValue);
}

void generalTextField::SetValue(const QString& value)
{
    giveUpFocus();
    mUserEnteredValue = value;
    setText(value);
}
