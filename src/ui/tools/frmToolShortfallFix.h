#pragma once

#include "tools/ShortfallFixCalc.h"
#include "ui/common/layout/LaidOutDialog.h"
#include "ui/common/menu/DialogMenuItems.h"

#include <QLabel>

class CustomGroupBox;
class perTextField;
class QComboBox;
class QLineEdit;
class QPushButton;
namespace DataView_StyleGrid_Bridge {
class StyleGrid;
}
namespace StretchPDS {
class PaintedCanvas;
}

// "Added Savings Solver": the extra weekly, monthly and annual savings that
// cover the projection's retirement shortfall through a stop age, at the
// plan's blended returns and at returns 3 points better and worse. Every
// edited input recalculates; OK keeps the inputs in the plan and projects it
// again. The arithmetic is ShortfallFixCalc's; the window moves texts between
// its controls and the calculation.
class frmToolShortfallFix : public ui::layout::LaidOutDialog,
                            public tools::ShortfallFixCalc,
                            public DialogMenuItems,
                            public ui::layout::ImplicitInstance<frmToolShortfallFix>
{
    Q_OBJECT

public:
    static constexpr int DesignWidth = 708;
    static constexpr int DesignHeight = 687;

    // The members of the hidden "%" label set, each made with its index.
    class Label7 : public QLabel
    {
    public:
        Label7(std::int64_t index, QWidget* parent);
        std::int64_t index() const { return m_index; }

    private:
        std::int64_t m_index;
    };

    frmToolShortfallFix();
    ~frmToolShortfallFix() override;

    // The Tools menu command: the implicit instance, shown modally until it closes.
    static void showModalFromMenu();

    CustomGroupBox* gbAssumptions() const;
    QComboBox* comboTiming() const;
    QLineEdit* txtNumYears() const;
    QLineEdit* txtStopAge() const;
    QLabel* Label11() const;
    // The member of the "%" label set with that index.
    QLabel* Label7(std::int64_t index) const;
    QLabel* txtAnnualReturnAFTERLabel() const;
    QLabel* Label9() const;
    QLabel* Label3() const;
    QLabel* Label2() const;
    QLabel* txtAnnualReturnBEFORELabel() const;
    QLabel* Label1() const;
    QLabel* txtTaxRateEarningsLabel() const;
    QLabel* Label8() const;
    QLineEdit* txtSavingsAmount() const;
    perTextField* txtAnnualReturnAFTER() const;
    perTextField* txtAnnualReturnBEFORE() const;
    perTextField* txtTaxRateEarnings() const;
    perTextField* txtTaxRateDist() const;
    CustomGroupBox* gbSavings() const;
    DataView_StyleGrid_Bridge::StyleGrid* sGrid1() const;
    QPushButton* cmdOK() const;
    StretchPDS::PaintedCanvas* Image1() const;
    QLabel* Label6() const;
    QLabel* lblAnnualSavingsAmount() const;
    QLabel* lblReturnsNote() const;
    QLabel* Label5() const;
    QLabel* panGoal() const;
    QLineEdit* txtShortfall() const;

    FieldOutcome comboTiming_LostFocus() { return FieldOutcome::Taken; }
    void comboTiming_Change();
    FieldOutcome txtNumYears_LostFocus();
    FieldOutcome txtStopAge_LostFocus();
    FieldOutcome txtAnnualReturnAFTER_LostFocus();
    FieldOutcome txtAnnualReturnBEFORE_LostFocus();
    FieldOutcome txtTaxRateEarnings_LostFocus();
    FieldOutcome txtTaxRateDist_LostFocus();
    void sGrid1_Resizing();
    void sGrid1_Resized();
    void sGrid1_Open();
    void cmdOK_Open() { }
    void cmdOK_Action();

    // The calculation on the open plan and the main window's projection; the
    // inputs stand, TakenWithNotice when it has told why they give no figures.
    FieldOutcome performCalc();
    // A hook of the opening; the grid follows the window through its resize handlers.
    void tweakGridSize() { }

    // Shown centred over the main window.
    void setVisible(bool visible) override;

protected:
    void Open() override;

    void showCase(int row, const tools::ShortfallCase& result) override;
    void showRunFailure(const calc::RunResult& result) override;
    void showProblem(tools::ShortfallProblem problem) override;

private:
    tools::ShortfallInputs inputs() const;
    // The last calculation told the user why it gave no figures.
    bool m_toldWhy = false;
    void buildResultGrid();
    void zoomGridToWidth();
};
