#pragma once

#include "tools/LifeNeedsCalc.h"
#include "ui/common/layout/LaidOutDialog.h"

#include <exception>
#include <functional>

class CustomGroupBox;
class dolTextField;
class perTextField;
class QCloseEvent;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;

namespace StretchPDS {
class PaintedCanvas;
}

// The life-insurance needs tool: while it is open the plan holds the
// survivor scenario of the deceased person (the main window projects it),
// and the need is the survivor's shortfalls through the stop age discounted
// at the after-tax return. Every way out (Close, "Print...", the close box,
// Escape, a failed opening) puts the plan back and projects it again.
class frmToolLifeNeeds : public ui::layout::LaidOutDialog,
                         public tools::LifeNeedsCalc,
                         public ui::layout::ImplicitInstance<frmToolLifeNeeds>
{
    Q_OBJECT

public:
    // What "Print..." needs of the reports, set by the application: the
    // report pictures of the two graphs taken from the main window, and the
    // report options shown modally (the report it starts copies what it
    // prints when it starts). Without the options "Print..." is disabled.
    struct Printing
    {
        std::function<void()> updateGraphCopies;
        std::function<void()> showPrintOptions;
    };
    static void setPrinting(Printing printing);

    // NilObjectException without a main window.
    frmToolLifeNeeds();
    ~frmToolLifeNeeds() override;

    // The Tools menu command: the implicit instance, shown modally until it closes.
    static void showModalFromMenu();

    QPushButton* cmdPrint() const;
    CustomGroupBox* gbAssumptions() const;
    QRadioButton* optClientDies(std::int64_t index) const;
    QLineEdit* txtStopAge() const;
    QLabel* Label7(std::int64_t index) const;
    QLabel* panReturn() const;
    QLabel* Label1() const;
    QLabel* Label3() const;
    QLabel* Label4() const;
    perTextField* txtAnnualReturn() const;
    perTextField* txtTaxRate() const;
    CustomGroupBox* gbInsNeed() const;
    dolTextField* txtLifeNeeds() const;
    QLabel* Label5() const;
    QLabel* lblAnnualSavingsAmount() const;
    QPushButton* cmdOK() const;
    QLabel* Label2() const;
    StretchPDS::PaintedCanvas* Image1() const;
    QLabel* Label6() const;

    void cmdPrint_Open();
    void cmdPrint_Action();
    FieldOutcome txtStopAge_LostFocus();
    FieldOutcome txtAnnualReturn_LostFocus();
    FieldOutcome txtTaxRate_LostFocus();
    // A return or tax that leaves no discount base is refused with a message.
    RateAnswer txtAnnualReturn_ValidateNewValue(double value);
    RateAnswer txtTaxRate_ValidateNewValue(double value);
    void cmdOK_Open();
    void cmdOK_Action();
    void performCalc();

    // The backdrop picture, read once and kept for the run.
    static const QImage& backdrop();

    static const QString kRatesRefused;
    static const QString kNeedTooLarge;

protected:
    void Open() override;
    void closeEvent(QCloseEvent* event) override;

private:
    // The deceased's two age read-outs hidden, the survivor's shown.
    void showReadouts(std::int64_t deceased);
    void showAllReadouts();
    // The stop age, return, tax and need into the plan keys.
    void storeFieldKeys();
    // Puts the plan back (the input tab of the person, given the focus when
    // closing), projects it and shows the read-outs, marks the plan changed
    // when a key changed, then closes; a failure of an earlier step is raised after.
    void finish(std::int64_t person, bool closing, const std::exception_ptr& earlier);

    bool m_opened = false; // the opening ran to its end
    bool m_finished = false; // a way out has begun
    bool m_needShown = false; // the need field shows a computed amount
};
