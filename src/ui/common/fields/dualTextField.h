#pragma once

#include "ui/common/fields/EntryField.h"

// The entry field that holds a dollar amount or a percentage of pay, by a mode
// that the window switches with SetDollars. The stored value is the bare
// number (1500, or 6 for six per cent).
class dualTextField : public EntryField
{
    Q_OBJECT

public:
    explicit dualTextField(QWidget* parent = nullptr);
    // True: dollar mode. The new mode shows at the next formatting.
    void SetDollars(bool dollars) { fDollars = dollars; }
    bool isDollars() const { return fDollars; }
    void SetValue(const QString& value) override;

protected:
    void Event_GotFocus() override;
    void Event_LostFocus() override;
    void openStep() override;
    bool restsAsAmount() const override { return fDollars; }

private:
    QString leavingForm(double number) const;
    bool fDollars = true;
};
