#pragma once

#include "tools/GoalSavingsCalc.h"
#include "ui/common/layout/LaidOutDialog.h"

class CustomGroupBox;
class dolTextField;
class perTextField;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;

// "Saving for a Future Goal": the level deposit per period that grows to a
// goal. It stands apart from the plan; every opening starts from the same
// defaults, and the result follows an input when the focus leaves it.
class frmToolGoalSavings : public ui::layout::LaidOutDialog,
                           public tools::GoalSavingsCalc,
                           public ui::layout::ImplicitInstance<frmToolGoalSavings>
{
    Q_OBJECT

public:
    frmToolGoalSavings();
    ~frmToolGoalSavings() override;

    // The Tools menu command: the implicit instance, shown modally until it closes.
    static void showModalFromMenu();

    CustomGroupBox* gbSavings() const;
    QLineEdit* txtSavingsAmount() const;
    QLabel* lblAnnualSavingsAmount() const;
    QLabel* Label5() const;
    CustomGroupBox* gbAssumptions() const;
    QComboBox* comboSavingsFreq() const;
    dolTextField* txtGoal() const;
    QLineEdit* txtNumYears() const;
    QComboBox* comboTiming() const;
    QLabel* panGoal() const;
    QLabel* panReturn() const;
    QLabel* lblSavingsFreq() const;
    QLabel* Label7() const;
    QLabel* Label1() const;
    QLabel* Label2() const;
    QLabel* Label3() const;
    perTextField* txtAnnualReturnPercentage() const;
    QPushButton* cmdOK() const;
    QLabel* Label6() const;

    FieldOutcome comboSavingsFreq_LostFocus();
    FieldOutcome txtGoal_LostFocus();
    FieldOutcome txtNumYears_LostFocus();
    FieldOutcome comboTiming_LostFocus();
    FieldOutcome txtAnnualReturnPercentage_LostFocus();
    // Refuses, with a message, a return that would lose all of a period's savings.
    RateAnswer txtAnnualReturnPercentage_ValidateNewValue(double value);
    void cmdOK_Open();
    void cmdOK_Action();
    void recalc();

protected:
    void Open() override;

private:
    // The frequency the result was last worked out for.
    QString m_frequency;
};
