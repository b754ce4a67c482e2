#pragma once

#include "ui/common/fields/EntryField.h"

// The entry field for whole-dollar amounts: "$1,234,568" at rest, "1234568"
// while focused. The window reads the amount from mUserEnteredValue.
class dolTextField : public EntryField
{
    Q_OBJECT

public:
    explicit dolTextField(QWidget* parent = nullptr);
    // Stores the value as a whole number ("###0") and shows it as dollars; a
    // focused field first takes up what was typed.
    void SetValue(const QString& value) override;

protected:
    void Event_GotFocus() override;
    void Event_LostFocus() override;
    void openStep() override;
    bool restsAsAmount() const override { return true; }
};
