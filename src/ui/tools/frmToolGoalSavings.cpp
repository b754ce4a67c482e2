/*
 * A modal calculator for the amount to save per period to reach a goal. The constructor binds
 * handlers by name, builds the controls from a table and fills the two lists; Open() then sets the
 * starting numbers. When a field loses focus, its handler stores the new value in tmpGoal,
 * tmpReturn or tmpYears and calls recalc(), which shows the result. The return and the savings
 * frequency depend on each other, so a change of either is tested against the other, with
 * m_frequency holding the last frequency accepted.
 */
#include "ui/tools/frmToolGoalSavings.h"

#include "platform/NumberFormat.h"
#include "platform/Seams.h"
#include "ui/common/fields/CustomGroupBox.h"
#include "ui/common/fields/dolTextField.h"
#include "ui/common/fields/perTextField.h"
#include "ui/common/utility/ModalRunner.h"
#include "ui/tools/ToolWindowLook.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

using namespace ui::layout;

namespace {

// Fills the index column of each row below. A row's four numbers after the parent's name are left,
// top, width and height, measured in the window and not in the parent box: txtSavingsAmount has
// top 360, inside gbSavings, which runs from 320 to 457. The last column names events; joined to
// the control's name, as in txtGoal_LostFocus, they give the names the constructor binds, so the
// two must be changed together.
constexpr std::int64_t NI = NoIndex;

// clang-format off
constexpr ControlRow kControls[] = {
    {"gbSavings", NI, Kind::CustomGroupBox, "", 32, 320, 377, 137, 0, "Estimated Savings Amount", "", ""},
    {"txtSavingsAmount", NI, Kind::TextField, "gbSavings", 208, 360, 171, 17, 0, "0", "font=System;size=11;bold;align=2;back=#FFFFAA;fore=#000000", ""},
    {"lblAnnualSavingsAmount", NI, Kind::Label, "gbSavings", 48, 360, 149, 16, 1, "Additional Savings Required", "font=Verdana;size=11", ""},
    {"Label5", NI, Kind::Label, "gbSavings", 48, 392, 348, 65, 2,
        "Note: We assume you are savings this amount at the Savings Frequency you selected above.  This does not "
        "reflect return fluctuations of an actual investment portfolio.", "font=System;size=12;italic;multi", ""},
    {"gbAssumptions", NI, Kind::CustomGroupBox, "", 32, 94, 377, 211, 1, "Assumptions", "", ""},
    {"comboSavingsFreq", NI, Kind::PopupMenu, "gbAssumptions", 248, 194, 137, 28, 2, "", "font=System;size=11", "LostFocus"},
    {"txtGoal", NI, Kind::dolTextField, "gbAssumptions", 248, 134, 137, 19, 0, "100000", "font=System;size=11;max=10", "LostFocus"},
    {"txtNumYears", NI, Kind::TextField, "gbAssumptions", 336, 238, 49, 19, 3, "10", "font=System;size=11;max=4;figure;align=3", "LostFocus"},
    {"comboTiming", NI, Kind::PopupMenu, "gbAssumptions", 248, 270, 137, 24, 4, "", "font=System;size=11", "LostFocus"},
    {"panGoal", NI, Kind::Label, "gbAssumptions", 40, 133, 198, 16, 5, "Financial Goal (in Today's Dollars)", "font=Verdana;size=11", ""},
    {"panReturn", NI, Kind::Label, "gbAssumptions", 40, 166, 250, 16, 6, "Annual Estimated Investment Return", "font=Verdana;size=11", ""},
    {"lblSavingsFreq", NI, Kind::Label, "gbAssumptions", 40, 203, 198, 16, 7, "Savings Frequency", "font=Verdana;size=11", ""},
    {"Label7", NI, Kind::Label, "gbAssumptions", 386, 166, 17, 17, 8, "%", "hidden", ""},
    {"Label1", NI, Kind::Label, "gbAssumptions", 237, 134, 9, 15, 9, "$", "font=Verdana;size=11;align=3;opaque", ""},
    {"Label2", NI, Kind::Label, "gbAssumptions", 40, 238, 294, 16, 10, "Number of Years to Save", "font=Verdana;size=11", ""},
    {"Label3", NI, Kind::Label, "gbAssumptions", 40, 272, 198, 16, 55, "Timing of your Deposits", "font=Verdana;size=11", ""},
    {"txtAnnualReturnPercentage", NI, Kind::perTextField, "gbAssumptions", 336, 166, 49, 19, 1, "5", "font=System;size=11;max=4", "ValidateNewValue,LostFocus"},
    {"cmdOK", NI, Kind::PushButton, "", 288, 469, 121, 41, 2, "OK", "", "Open,Action"},
    {"Label6", NI, Kind::Label, "", 32, 8, 377, 71, 3,
        "This calculation is meant to illustrate how much you need to save and invest to reach a specific financial "
        "goal in the future.  The calculation below is an estimate based on your inputs and the assumptions.  This is "
        "an illustration only.  ", "font=System;size=12;multi", ""},
};
// clang-format on

} // namespace

// The handlers are bound before buildControls() goes through the table, and the lines after it
// need the controls it has made. The starting numbers are not set here but in Open().
frmToolGoalSavings::frmToolGoalSavings()
    : LaidOutDialog(QStringLiteral("frmToolGoalSavings"), 441, 524)
{
    registerInstance(this);
    setWindowTitle(QStringLiteral("Saving for a Future Goal"));
    makeSheet();
    bindLostFocus(
        QStringLiteral("comboSavingsFreq_LostFocus"), [this](QWidget*) { return comboSavingsFreq_LostFocus(); });
    bindLostFocus(QStringLiteral("txtGoal_LostFocus"), [this](QWidget*) { return txtGoal_LostFocus(); });
    bindLostFocus(QStringLiteral("txtNumYears_LostFocus"), [this](QWidget*) { return txtNumYears_LostFocus(); });
    bindLostFocus(QStringLiteral("comboTiming_LostFocus"), [this](QWidget*) { return comboTiming_LostFocus(); });
    bindLostFocus(QStringLiteral("txtAnnualReturnPercentage_LostFocus"),
        [this](QWidget*) { return txtAnnualReturnPercentage_LostFocus(); });
    bindValidate(QStringLiteral("txtAnnualReturnPercentage_ValidateNewValue"),
        [this](QWidget*, double value) { return txtAnnualReturnPercentage_ValidateNewValue(value); });
    bindOpen(QStringLiteral("cmdOK_Open"), [this](QWidget*) { cmdOK_Open(); });
    bindAction(QStringLiteral("cmdOK_Action"), [this](QWidget*) { cmdOK_Action(); });
    buildControls(kControls);
    // The order matters, as fillList() selects the first item: the tool starts with "Weekly" and
    // "Beginning of Period". These texts, not their positions, are what recalc() passes on, so
    // rewording one changes the input of the calculation.
    tools::look::fillList(*comboSavingsFreq(), { "Weekly", "Semi-Monthly", "Monthly", "Annually" });
    tools::look::fillList(*comboTiming(), { "Beginning of Period", "End of Period" });
    // Read after the list is filled, so that there is an accepted frequency to go back to from the
    // start.
    m_frequency = comboSavingsFreq()->currentText();
    // Unlike the default for result boxes, this one can be reached with Tab.
    tools::look::showAsResult(*txtSavingsAmount(), true);
    txtGoal()->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    cmdOK()->setDefault(true);
}

frmToolGoalSavings::~frmToolGoalSavings() = default;

void frmToolGoalSavings::showModalFromMenu()
{
    utility::runModal(instance());
}

// This and the following accessors look a control up by its name in the table, so renaming a row
// means changing its accessor as well. The type asked for goes with the row's kind: QLabel for
// Label, QLineEdit for TextField, QComboBox for PopupMenu.
CustomGroupBox* frmToolGoalSavings::gbSavings() const
{
    return control<CustomGroupBox>(QStringLiteral("gbSavings"));
}
QLineEdit* frmToolGoalSavings::txtSavingsAmount() const
{
    return control<QLineEdit>(QStringLiteral("txtSavingsAmount"));
}
QLabel* frmToolGoalSavings::lblAnnualSavingsAmount() const
{
    return control<QLabel>(QStringLiteral("lblAnnualSavingsAmount"));
}
QLabel* frmToolGoalSavings::Label5() const
{
    return control<QLabel>(QStringLiteral("Label5"));
}
CustomGroupBox* frmToolGoalSavings::gbAssumptions() const
{
    return control<CustomGroupBox>(QStringLiteral("gbAssumptions"));
}
QComboBox* frmToolGoalSavings::comboSavingsFreq() const
{
    return control<QComboBox>(QStringLiteral("comboSavingsFreq"));
}
dolTextField* frmToolGoalSavings::txtGoal() const
{
    return control<dolTextField>(QStringLiteral("txtGoal"));
}
QLineEdit* frmToolGoalSavings::txtNumYears() const
{
    return control<QLineEdit>(QStringLiteral("txtNumYears"));
}
QComboBox* frmToolGoalSavings::comboTiming() const
{
    return control<QComboBox>(QStringLiteral("comboTiming"));
}
QLabel* frmToolGoalSavings::panGoal() const
{
    return control<QLabel>(QStringLiteral("panGoal"));
}
QLabel* frmToolGoalSavings::panReturn() const
{
    return control<QLabel>(QStringLiteral("panReturn"));
}
QLabel* frmToolGoalSavings::lblSavingsFreq() const
{
    return control<QLabel>(QStringLiteral("lblSavingsFreq"));
}
QLabel* frmToolGoalSavings::Label7() const
{
    return control<QLabel>(QStringLiteral("Label7"));
}
QLabel* frmToolGoalSavings::Label1() const
{
    return control<QLabel>(QStringLiteral("Label1"));
}
QLabel* frmToolGoalSavings::Label2() const
{
    return control<QLabel>(QStringLiteral("Label2"));
}
QLabel* frmToolGoalSavings::Label3() const
{
    return control<QLabel>(QStringLiteral("Label3"));
}
perTextField* frmToolGoalSavings::txtAnnualReturnPercentage() const
{
    return control<perTextField>(QStringLiteral("txtAnnualReturnPercentage"));
}
QPushButton* frmToolGoalSavings::cmdOK() const
{
    return control<QPushButton>(QStringLiteral("cmdOK"));
}
QLabel* frmToolGoalSavings::Label6() const
{
    return control<QLabel>(QStringLiteral("Label6"));
}

// Puts goal, return and years back to their defaults, replacing the texts from the table. Each
// number is stored and shown together, so the fields and the calculation agree before recalc()
// runs. The two lists are not touched and keep their choice.
void frmToolGoalSavings::Open()
{
    tools::look::greenBoxes({ gbAssumptions(), gbSavings() });
    tmpGoal = DefaultGoal;
    txtGoal()->SetValue(NumberFormat::str(tmpGoal));
    tmpReturn = DefaultReturn;
    txtAnnualReturnPercentage()->SetValue(NumberFormat::str(tmpReturn));
    tmpYears = DefaultYears;
    txtNumYears()->setText(QString::number(tmpYears));
    recalc();
}

// Only the texts of the two lists are handed over; goal, return and years are not passed, so a
// handler must store its new value before it calls this.
void frmToolGoalSavings::recalc()
{
    txtSavingsAmount()->setText(
        GoalSavingsCalc::recalc(comboSavingsFreq()->currentText(), comboTiming()->currentText()));
}

// The return was accepted for the old frequency and may not be acceptable for the new one, so the
// pair is tested again here.
FieldOutcome frmToolGoalSavings::comboSavingsFreq_LostFocus()
{
    // A frequency whose periods would lose all at the return in force is
    // refused: the frequency and the result stay as they were.
    if (!acceptableReturn(tmpReturn, comboSavingsFreq()->currentText())) {
        platform::presenter().alert(ReturnRefusedText);
        // Puts back the last accepted frequency. The result needs no new calculation, since
        // nothing it depends on has changed.
        comboSavingsFreq()->setCurrentText(m_frequency);
        return FieldOutcome::HandedBack;
    }
    // Stored only once accepted: the refusal above and the check of a new return both rely on it.
    m_frequency = comboSavingsFreq()->currentText();
    recalc();
    return FieldOutcome::Taken;
}

// Takes the number from the value the user entered, which the field keeps apart from the text it
// shows.
FieldOutcome frmToolGoalSavings::txtGoal_LostFocus()
{
    tmpGoal = NumberFormat::val(txtGoal()->mUserEnteredValue);
    recalc();
    return FieldOutcome::Taken;
}

// A plain text field without an entered value of its own, so the shown text itself is turned into
// years by yearsOf().
FieldOutcome frmToolGoalSavings::txtNumYears_LostFocus()
{
    tmpYears = yearsOf(txtNumYears()->text());
    recalc();
    return FieldOutcome::Taken;
}

// Nothing to store or test: recalc() reads the timing from the list, and the test of the return
// does not involve it.
FieldOutcome frmToolGoalSavings::comboTiming_LostFocus()
{
    recalc();
    return FieldOutcome::Taken;
}

// Makes no test of its own; refusing a return is the task of
// txtAnnualReturnPercentage_ValidateNewValue().
FieldOutcome frmToolGoalSavings::txtAnnualReturnPercentage_LostFocus()
{
    tmpReturn = NumberFormat::val(txtAnnualReturnPercentage()->mUserEnteredValue);
    recalc();
    return FieldOutcome::Taken;
}

// Tests against m_frequency, the frequency in force, and not against the list's text, which may
// hold one not yet accepted. tmpReturn is not changed here, so after a refusal the calculation
// still has the old return.
RateAnswer frmToolGoalSavings::txtAnnualReturnPercentage_ValidateNewValue(double value)
{
    if (acceptableReturn(value, m_frequency))
        return RateAnswer::Accept;
    // The field is given the reason itself, where the frequency's handler shows the same text as
    // an alert; the answer returned must match.
    txtAnnualReturnPercentage()->handBack(ReturnRefusedText);
    return RateAnswer::HandBack;
}

// The table makes the button 41 high; this brings it to 22 and leaves its width of 121 as it was.
void frmToolGoalSavings::cmdOK_Open()
{
    tools::look::buttonHeight(*cmdOK());
}

// Has nothing to calculate or store, because the fields' handlers have kept the result up to date.
void frmToolGoalSavings::cmdOK_Action()
{
    closeDialog();
}
