#pragma once

#include "ui/common/fields/EntryField.h"

// The entry field for plain digit strings such as a year of birth: stored and
// shown exactly as typed or set, never read as a number. On leaving, a text
// longer than 8 characters gets 10 points and a label longer than 18 characters 11.
class generalTextField : public EntryField
{
    Q_OBJECT

public:
    explicit generalTextField(QWidget* parent = nullptr);
    void SetValue(const QString& value) override;

protected:
    void Event_GotFocus() override;
    void Event_LostFocus() override;
    void openStep() override;
    bool acceptsExtraKey(int code) const override;
};
