#pragma once

#include "tools/PaycheckTaxSavingsCalc.h"
#include "ui/common/layout/LaidOutDialog.h"

class CustomGroupBox;
class dolTextField;
class perTextField;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;

// "Paycheck Tax Savings": the contribution per paycheck and the income tax
// it saves a year and per paycheck. Pre-filled from the open plan; writes
// nothing back.
class frmToolPaycheckTaxSavings : public ui::layout::LaidOutDialog,
                                  public tools::PaycheckTaxSavingsCalc,
                                  public ui::layout::ImplicitInstance<frmToolPaycheckTaxSavings>
{
    Q_OBJECT

public:
    frmToolPaycheckTaxSavings();
    ~frmToolPaycheckTaxSavings() override;

    // The Tools menu command: the implicit instance, shown modally until it closes.
    static void showModalFromMenu();

    QPushButton* cmdOK() const;
    QLabel* Label6() const;
    CustomGroupBox* gbAssumptions() const;
    // The set member of that index (the "%" label); the name alone is the
    // "State/Local Tax Bracket" caption, which has no accessor.
    QLabel* Label4(std::int64_t index) const;
    QLabel* Label7() const;
    QLabel* lblPerPaycheck() const;
    QLabel* lblPaycheckFreq() const;
    QLabel* Label2() const;
    QLabel* panYear401() const;
    QLabel* panPresIncome() const;
    QLabel* panTaxRate() const;
    QLabel* Label1(std::int64_t index) const;
    QLineEdit* txtPerPaycheckContribution() const;
    QComboBox* comboPaycheckFreq() const;
    dolTextField* txtAnnualContribution() const;
    dolTextField* txtIncome() const;
    perTextField* txtStateTaxRate() const;
    perTextField* txtFederalTaxBracket() const;
    perTextField* txtAnnualContributionPercentage() const;
    QLabel* Label3() const;
    CustomGroupBox* gbSavings() const;
    QLabel* Label8() const;
    QLabel* lblAnnualTaxSavings() const;
    QLineEdit* txtAnnualTaxSavings() const;
    QLineEdit* txtPerPaycheckTaxSavings() const;

    void cmdOK_Open();
    void cmdOK_Action();
    void comboPaycheckFreq_Change();
    FieldOutcome txtAnnualContribution_LostFocus();
    FieldOutcome txtIncome_LostFocus();
    FieldOutcome txtStateTaxRate_LostFocus();
    FieldOutcome txtFederalTaxBracket_LostFocus();
    FieldOutcome txtAnnualContributionPercentage_LostFocus();
    void recalcPaycheck();

protected:
    void Open() override;

private:
    // The percentage field follows the dollar contribution (an income of 0 leaves it).
    void showPercentage();
};
