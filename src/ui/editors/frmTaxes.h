#pragma once

#include "ui/editors/LaidOutDialog.h"

class QCheckBox;
class QLabel;
class QPushButton;

// The tax options dialog: whether projected Social Security and projected
// pensions are used net of taxes (checked) or gross. It shows the plan's own
// choice; OK writes both people's records and the two "Plan.ini" keys that
// new records take, marks the plan changed and reruns the projection. OK is
// the only way out; Escape presses it.
class frmTaxes : public editors::LaidOutDialog, public editors::ImplicitInstance<frmTaxes>
{
    Q_OBJECT

public:
    frmTaxes();
    ~frmTaxes() override;

    // The menu command: the implicit instance, shown modally until it closes.
    static void showModalFromMenu();

    QPushButton* cmdOK() const;
    CustomGroupBox* jcFrames1() const;
    QCheckBox* SSNEnableTaxesCheckBox() const;
    QCheckBox* PensionEnableTaxesCheckBox() const;
    QLabel* Label3() const;
    QLabel* Label2() const;
    QLabel* Label11() const;

    void cmdOK_Action();
    // The OK button shows 22 high, not its laid-out 36.
    void cmdOK_Open();

protected:
    void Open() override;
};
