#pragma once

#include "ui/common/layout/LayoutForm.h"
#include "ui/common/scaling/StretchWindow.h"

#include <QPointer>

#include <functional>
#include <vector>

class CustomGroupBox;
class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace printing {
struct Option;
}

// "Print Settings": the detailed report's pages, cover title, age range,
// page numbers, client name and design. One window at a time: Print hides
// it (the next request shows the same window with the user's entries) and
// Cancel closes it (the next request builds a new one, which loads the
// choices again). Every box and the design pop-up write their state into
// the application object as it changes; only Print writes "Plan.ini".
//
// Two modes, by app().prtLifeNeeds: 1 while the life-insurance needs tool
// asks for its report (its own title, the life-insurance box shown), any
// other value for the ordinary report.
class frmPrint : public StretchPDS::StretchWindow
{
    Q_OBJECT

public:
    // The one window: the open one, shown or hidden, or a new one, built and
    // opened. Neither shows it.
    static frmPrint& instance();
    static bool exists();
    // Both callers' way in: the window, shown modally until Print hides it
    // or Cancel closes it. The caller sets the mode before and clears it after.
    static void showModal();

    static const QString NothingSelectedText;

    ~frmPrint() override;

    // First and last client age of the report's year-by-year pages.
    qint64 From_Age = 0;
    // The buttons' design places, recorded by whichever button opens first.
    qint64 LeftBtnLeft = 0;
    qint64 RightBtnLeft = 0;
    // The two tops the opening's reordering starts from.
    double tmpCboxDisclaimers_top = 0;
    double tmpCboxSavingsSolver_top = 0;
    qint64 To_Age = 100;

    QPushButton* cmdPrint() const;
    CustomGroupBox* fraStyleSettings() const;
    QCheckBox* cboxIncludeRMDs() const;
    QCheckBox* cboxIncludeClientNotes() const;
    QCheckBox* cboxIncludeSavingsSolver() const;
    QCheckBox* cboxIncludeCover() const;
    QCheckBox* cboxIncludeAssumptions() const;
    QCheckBox* cboxIncludeDisclaimers() const;
    QCheckBox* cboxIncludeInvestments() const;
    QCheckBox* cboxIncludeInfusions() const;
    QCheckBox* cboxIncludeExpenses() const;
    QCheckBox* cboxIncludeIncomeGraph() const;
    QCheckBox* cboxIncludeSavingsGraph() const;
    QCheckBox* cboxIncludeLifeNeeds() const;
    QCheckBox* cboxIncludeSpreadsheet() const;
    QLabel* Label7(qint64 index) const;
    QCheckBox* cboxIncludeLiabilities() const;
    QCheckBox* cboxIncludeNetWorth() const;
    CustomGroupBox* fraReportTitle() const;
    QLineEdit* txtTitle() const;
    CustomGroupBox* fraAgeSettings() const;
    QCheckBox* cboxIncludePageNumbers() const;
    QLineEdit* txtFrom() const;
    QLineEdit* txtTo() const;
    QLabel* Label2() const;
    QLabel* Label3() const;
    QLabel* Label4() const;
    QCheckBox* cboxPrintClientName() const;
    QComboBox* selectReportDesign() const;
    QPushButton* cmdCancel() const;
    // The check box of an option of the printing table.
    QCheckBox* checkBox(const printing::Option& option) const;

    void cmdPrint_Action();
    void cmdPrint_Open();
    // Every check box's Action: its option takes 1 when the box is ticked, else 0.
    void checkBox_Action(const printing::Option& option);
    void txtFrom_LostFocus();
    void txtTo_LostFocus();
    void selectReportDesign_Change();
    void cmdCancel_Action();
    void cmdCancel_Open();
    // The mode's title and the life-insurance, client-notes and RMD boxes.
    void Event_Activate();

    // Copies the check boxes into the application object, then writes every
    // option into section "Printing" and saves "Plan.ini".
    void SavePrintSettings();
    // Whether a section box the window shows is ticked.
    bool VerifyCheckBoxesValid() const;

protected:
    void Open() override;
    void Paint(QPainter& painter, const QVector<QRect>& areas) override;
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    explicit frmPrint(QWidget* parent = nullptr);
    void addBinders();
    void paintBackground();
    void reorderBoxes();
    void loadAgeRange();
    void loadChoices();
    // Checks the age field (txtFrom or txtTo) as leaving it does; false when
    // the entry was rejected. A check already running is not run again.
    bool checkAgeField(QLineEdit* field);
    // Whether the age range in force passes the checks the fields make,
    // against the open plan's ages as they are now.
    bool ageRangeHolds() const;
    // The field being edited is checked before Print goes on.
    bool checkFieldBeingEdited();
    // Hides the window, ends the life-insurance request and lets the window go.
    void cancel();

    ui::layout::LayoutForm m_form;
    std::vector<std::function<void()>> m_openHandlers;
    bool m_checkingAge = false;
    bool m_closed = false;
};
