#pragma once

#include "ui/common/fields/EntryField.h"

// The entry field for ages in whole years: the text is kept exactly as typed;
// only SetValue writes the two-digit form ("7" becomes "07"). Digits only.
class ageTextField : public EntryField
{
    Q_OBJECT

public:
    explicit ageTextField(QWidget* parent = nullptr);
    // Stores and shows the value as "#00"; a focused field then leaves, which
    // raises LostFocus with the new value in place (what was typed is dropped).
    void SetValue(const QString& value) override;

protected:
    void Event_GotFocus() override;
    void Event_LostFocus() override;
    void openStep() override;
    bool acceptsExtraKey(int code) const override;
};
