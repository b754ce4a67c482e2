/*
 * Keeps an age's stored and shown text in step as the field opens, gains focus, is left or is set.
 */
#include "ui/common/fields/ageTextField.h"

#include "platform/NumberFormat.h"

ageTextField::ageTextField(QWidget* parent)
    : EntryField(parent)
{
    mUserEnteredValue = QStringLiteral("65");
}

bool ageTextField::acceptsExtraKey(int) const
{
    return false;
}

void ageTextField::Event_GotFocus()
{
    setText(mUserEnteredValue);
    focusedLook();
    selectAll();
    mCompanionLabel = lookUpLabel();
    labelFocusedLook();
}

void ageTextField::Event_LostFocus()
{
    // Must come before the stored text is overwritten, or no edit would be detected.
    const bool changed = text() != mUserEnteredValue;
    mUserEnteredValue = takeUp(text());
    restingLook();
    labelRestingLook();
    finishLeaving(changed);
}

void ageTextField::openStep()
{
    if (!planLoaded())
        mUserEnteredValue = text();
    else
        setText(mUserEnteredValue);
}

void ageTextField::SetValue(const QString& value)
{
    const QString age = NumberFormat::format(readNumber(value), QStringLiteral("#00"));
    mUserEnteredValue = age;
    setText(age);
    // Comes last so that Event_LostFocus finds both texts equal ("7" gives "07" in each) and
    // reports no change.
    giveUpFocus();
}
