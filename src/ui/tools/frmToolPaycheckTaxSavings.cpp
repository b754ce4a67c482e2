/*
 * Lets the user try out how much tax a retirement contribution saves, starting from the plan's
 * figures. Opening has the calculation base load its working values, then fills the input fields
 * from the texts it returns. After that, leaving an input field updates the working values and
 * calls recalcPaycheck(), which rewrites all three result fields. Contribution dollars and
 * percentage describe the same amount, so editing one refreshes the other. Results come from the
 * working values, not from the field texts; only the paycheck frequency is read from its list each
 * time.
 */
#include "ui/tools/frmToolPaycheckTaxSavings.h"

#include "platform/NumberFormat.h"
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

// Index of a row whose control is not one of an array. Positions are measured from the window, not
// from the parent box: gbAssumptions runs from 113 to 364, and txtStateTaxRate at 322 lies inside
// it. The amounts and rates given as row texts are samples that Open() overwrites before the user
// works with them.
constexpr std::int64_t NI = NoIndex;

// clang-format off
constexpr ControlRow kControls[] = {
    {"cmdOK", NI, Kind::PushButton, "", 328, 501, 121, 41, 2, "OK", "", "Open,Action"},
    {"Label6", NI, Kind::Label, "", 32, 9, 417, 105, 3,
        "This calculation is meant to illustrate how much you will save in taxes by contributing to a tax deferred "
        "retirement savings plan.  The calculation below is an estimate based on your inputs and the assumptions.  "
        "Your actual tax savings may vary.  This is an illustration only.  NOTE: This does NOT currently account for "
        "specific plan contribution limits, withholding allowances, or tax filing status.", "font=System;size=12;multi", ""},
    {"gbAssumptions", NI, Kind::CustomGroupBox, "", 32, 113, 417, 251, 4, "Assumptions", "", ""},
    {"Label4", 0, Kind::Label, "gbAssumptions", 267, 325, 25, 15, 0, "%", "font=Verdana;size=11;opaque;hidden", ""},
    {"Label7", NI, Kind::Label, "gbAssumptions", 362, 175, 17, 15, 1, "%", "font=Verdana;size=11;hidden", ""},
    {"Label4", NI, Kind::Label, "gbAssumptions", 57, 322, 150, 16, 2, "State/Local Tax Bracket", "font=Verdana;size=11;multi", ""},
    {"lblPerPaycheck", NI, Kind::Label, "gbAssumptions", 57, 248, 166, 16, 3, "Per Paycheck Contribution", "font=Verdana;size=11;multi", ""},
    {"lblPaycheckFreq", NI, Kind::Label, "gbAssumptions", 57, 212, 150, 16, 4, "Paycheck Frequency", "font=Verdana;size=11;multi", ""},
    {"Label2", NI, Kind::Label, "gbAssumptions", 297, 175, 25, 17, 5, "or", "font=Verdana;size=11;align=2;multi", ""},
    {"panYear401", NI, Kind::Label, "gbAssumptions", 57, 175, 151, 16, 6, "Annual Contribution", "font=Verdana;size=11;multi", ""},
    {"panPresIncome", NI, Kind::Label, "gbAssumptions", 57, 138, 150, 16, 7, "Annual Income", "font=Verdana;size=11;multi", ""},
    {"panTaxRate", NI, Kind::Label, "gbAssumptions", 57, 285, 150, 16, 8, "Federal Tax Bracket", "font=Verdana;size=11;multi", ""},
    {"Label1", 1, Kind::Label, "gbAssumptions", 267, 289, 30, 18, 9, "%", "font=Verdana;size=11;opaque;hidden", ""},
    {"txtPerPaycheckContribution", NI, Kind::TextField, "gbAssumptions", 217, 247, 78, 19, 12, "$4,567", "font=System;size=11;bold;align=3;back=#FFFFFF;fore=#000000;disabled", ""},
    {"comboPaycheckFreq", NI, Kind::PopupMenu, "gbAssumptions", 217, 202, 144, 29, 3, "", "font=System;size=11", "Change"},
    {"txtAnnualContribution", NI, Kind::dolTextField, "gbAssumptions", 217, 173, 78, 19, 1, "$4,567", "font=System;size=11;back=#FFFFFF", "LostFocus"},
    {"txtIncome", NI, Kind::dolTextField, "gbAssumptions", 217, 138, 78, 19, 0, "$50,000", "font=System;size=11;back=#FFFFFF", "LostFocus"},
    {"txtStateTaxRate", NI, Kind::perTextField, "gbAssumptions", 217, 322, 49, 19, 5, "5", "font=System;size=11;back=#FFFFFF", "LostFocus"},
    {"txtFederalTaxBracket", NI, Kind::perTextField, "gbAssumptions", 217, 285, 49, 19, 4, "20", "font=System;size=11;back=#FFFFFF", "LostFocus"},
    {"txtAnnualContributionPercentage", NI, Kind::perTextField, "gbAssumptions", 321, 173, 41, 19, 2, "5", "font=System;size=11;back=#FFFFFF", "LostFocus"},
    {"Label3", NI, Kind::Label, "", 782, 172, 73, 17, 6, "of Income", "font=Verdana;size=11;multi", ""},
    {"gbSavings", NI, Kind::CustomGroupBox, "", 32, 378, 417, 111, 7, "Estimated Tax Savings", "", ""},
    {"Label8", NI, Kind::Label, "gbSavings", 60, 441, 158, 16, 0, "Per Paycheck Tax Savings", "font=Verdana;size=11;multi", ""},
    {"lblAnnualTaxSavings", NI, Kind::Label, "gbSavings", 60, 408, 157, 16, 1, "Annual Total Tax Savings", "font=Verdana;size=11;multi", ""},
    {"txtAnnualTaxSavings", NI, Kind::TextField, "gbSavings", 228, 408, 86, 19, 2, "$2,234", "font=System;size=11;bold;align=3;back=#FFFFAA;fore=#000000", ""},
    {"txtPerPaycheckTaxSavings", NI, Kind::TextField, "gbSavings", 228, 440, 86, 19, 3, "$2,234", "font=System;size=11;bold;align=3;back=#FFFFAA;fore=#000000", ""},
};
// clang-format on

} // namespace

// The 476 by 550 design size is the space the kControls positions are measured in; cmdOK, at 501
// and 41 high, ends at 542, just above the lower edge.
frmToolPaycheckTaxSavings::frmToolPaycheckTaxSavings()
    : LaidOutDialog(QStringLiteral("frmToolPaycheckTaxSavings"), 476, 550)
{
    registerInstance(this);
    setWindowTitle(QStringLiteral("Paycheck Tax Savings"));
    makeSheet();
    // Each key joins a control's name and an event from its kControls row with an underscore, so
    // the two must be changed together. The frequency list answers to Change and takes effect at
    // once, while the text fields wait for the focus to leave.
    bindOpen(QStringLiteral("cmdOK_Open"), [this](QWidget*) { cmdOK_Open(); });
    bindAction(QStringLiteral("cmdOK_Action"), [this](QWidget*) { cmdOK_Action(); });
    bindChange(QStringLiteral("comboPaycheckFreq_Change"), [this](QWidget*) { comboPaycheckFreq_Change(); });
    bindLostFocus(QStringLiteral("txtAnnualContribution_LostFocus"),
        [this](QWidget*) { return txtAnnualContribution_LostFocus(); });
    bindLostFocus(QStringLiteral("txtIncome_LostFocus"), [this](QWidget*) { return txtIncome_LostFocus(); });
    bindLostFocus(
        QStringLiteral("txtStateTaxRate_LostFocus"), [this](QWidget*) { return txtStateTaxRate_LostFocus(); });
    bindLostFocus(QStringLiteral("txtFederalTaxBracket_LostFocus"),
        [this](QWidget*) { return txtFederalTaxBracket_LostFocus(); });
    bindLostFocus(QStringLiteral("txtAnnualContributionPercentage_LostFocus"),
        [this](QWidget*) { return txtAnnualContributionPercentage_LostFocus(); });
    // Filled before the controls are bound would raise Change before the window opens.
    buildControls(kControls);
    {
        // Blocks signals only until the closing brace; after that, a choice in the list raises
        // Change again.
        const QSignalBlocker quiet(comboPaycheckFreq());
        // These texts are more than labels: recalcPaycheck() passes the chosen one to the
        // calculation as the frequency, so rewording an entry changes what the calculation
        // receives.
        tools::look::fillList(*comboPaycheckFreq(), { "Weekly\t", "Bi-Weekly", "Semi-Monthly", "Monthly", "Annually" });
    }
    // These three fields are output only. Their rows name no events, and recalcPaycheck() is what
    // writes them.
    for (QLineEdit* result : { txtPerPaycheckContribution(), txtAnnualTaxSavings(), txtPerPaycheckTaxSavings() })
        tools::look::showAsResult(*result);
    // The rows of these two fields carry no align entry, unlike those of the result fields, so
    // their alignment is set here.
    for (QLineEdit* dollars :
        { static_cast<QLineEdit*>(txtIncome()), static_cast<QLineEdit*>(txtAnnualContribution()) })
        dollars->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    // Makes OK the default button, the one a Qt dialog presses on Enter.
    cmdOK()->setDefault(true);
}

frmToolPaycheckTaxSavings::~frmToolPaycheckTaxSavings() = default;

void frmToolPaycheckTaxSavings::showModalFromMenu()
{
    utility::runModal(instance());
}

// This accessor and those below search by name on every call, so the name must match a kControls
// row and the template type must suit its Kind.
QPushButton* frmToolPaycheckTaxSavings::cmdOK() const
{
    return control<QPushButton>(QStringLiteral("cmdOK"));
}
QLabel* frmToolPaycheckTaxSavings::Label6() const
{
    return control<QLabel>(QStringLiteral("Label6"));
}
CustomGroupBox* frmToolPaycheckTaxSavings::gbAssumptions() const
{
    return control<CustomGroupBox>(QStringLiteral("gbAssumptions"));
}
// Two rows share this name: index 0 is a percent sign, and NoIndex is the "State/Local Tax
// Bracket" caption. The caller has to say which one is meant.
QLabel* frmToolPaycheckTaxSavings::Label4(std::int64_t index) const
{
    return control<QLabel>(QStringLiteral("Label4"), index);
}
QLabel* frmToolPaycheckTaxSavings::Label7() const
{
    return control<QLabel>(QStringLiteral("Label7"));
}
QLabel* frmToolPaycheckTaxSavings::lblPerPaycheck() const
{
    return control<QLabel>(QStringLiteral("lblPerPaycheck"));
}
QLabel* frmToolPaycheckTaxSavings::lblPaycheckFreq() const
{
    return control<QLabel>(QStringLiteral("lblPaycheckFreq"));
}
QLabel* frmToolPaycheckTaxSavings::Label2() const
{
    return control<QLabel>(QStringLiteral("Label2"));
}
QLabel* frmToolPaycheckTaxSavings::panYear401() const
{
    return control<QLabel>(QStringLiteral("panYear401"));
}
QLabel* frmToolPaycheckTaxSavings::panPresIncome() const
{
    return control<QLabel>(QStringLiteral("panPresIncome"));
}
QLabel* frmToolPaycheckTaxSavings::panTaxRate() const
{
    return control<QLabel>(QStringLiteral("panTaxRate"));
}
// Only index 1 exists in kControls; there is no row for index 0.
QLabel* frmToolPaycheckTaxSavings::Label1(std::int64_t index) const
{
    return control<QLabel>(QStringLiteral("Label1"), index);
}
QLineEdit* frmToolPaycheckTaxSavings::txtPerPaycheckContribution() const
{
    return control<QLineEdit>(QStringLiteral("txtPerPaycheckContribution"));
}
QComboBox* frmToolPaycheckTaxSavings::comboPaycheckFreq() const
{
    return control<QComboBox>(QStringLiteral("comboPaycheckFreq"));
}
dolTextField* frmToolPaycheckTaxSavings::txtAnnualContribution() const
{
    return control<dolTextField>(QStringLiteral("txtAnnualContribution"));
}
dolTextField* frmToolPaycheckTaxSavings::txtIncome() const
{
    return control<dolTextField>(QStringLiteral("txtIncome"));
}
perTextField* frmToolPaycheckTaxSavings::txtStateTaxRate() const
{
    return control<perTextField>(QStringLiteral("txtStateTaxRate"));
}
perTextField* frmToolPaycheckTaxSavings::txtFederalTaxBracket() const
{
    return control<perTextField>(QStringLiteral("txtFederalTaxBracket"));
}
perTextField* frmToolPaycheckTaxSavings::txtAnnualContributionPercentage() const
{
    return control<perTextField>(QStringLiteral("txtAnnualContributionPercentage"));
}
QLabel* frmToolPaycheckTaxSavings::Label3() const
{
    return control<QLabel>(QStringLiteral("Label3"));
}
CustomGroupBox* frmToolPaycheckTaxSavings::gbSavings() const
{
    return control<CustomGroupBox>(QStringLiteral("gbSavings"));
}
QLabel* frmToolPaycheckTaxSavings::Label8() const
{
    return control<QLabel>(QStringLiteral("Label8"));
}
QLabel* frmToolPaycheckTaxSavings::lblAnnualTaxSavings() const
{
    return control<QLabel>(QStringLiteral("lblAnnualTaxSavings"));
}
QLineEdit* frmToolPaycheckTaxSavings::txtAnnualTaxSavings() const
{
    return control<QLineEdit>(QStringLiteral("txtAnnualTaxSavings"));
}
QLineEdit* frmToolPaycheckTaxSavings::txtPerPaycheckTaxSavings() const
{
    return control<QLineEdit>(QStringLiteral("txtPerPaycheckTaxSavings"));
}

// fillFromPlan() has to come before recalcPaycheck(), since nothing else here sets the working
// values during an opening. The returned texts only fill the screen. The frequency is not among
// them, so the first results use whatever entry the list shows.
void frmToolPaycheckTaxSavings::Open()
{
    tools::look::greenBoxes({ gbAssumptions(), gbSavings() });
    const Opening texts = fillFromPlan();
    txtIncome()->SetValue(texts.income);
    txtAnnualContributionPercentage()->SetValue(texts.percentage);
    txtAnnualContribution()->SetValue(texts.contribution);
    txtFederalTaxBracket()->SetValue(texts.federal);
    txtStateTaxRate()->SetValue(texts.state);
    recalcPaycheck();
}

// Shows the results for the current working values and the chosen frequency. Every handler that
// changes a working value must end with this call, or the result fields keep the figures of the
// previous input.
void frmToolPaycheckTaxSavings::recalcPaycheck()
{
    // The class name is needed because this method hides the base's method of the same name; an
    // unqualified call with an argument would not compile.
    const Results results = PaycheckTaxSavingsCalc::recalcPaycheck(comboPaycheckFreq()->currentText());
    txtPerPaycheckContribution()->setText(results.perPaycheckContribution);
    txtAnnualTaxSavings()->setText(results.annualTaxSavings);
    txtPerPaycheckTaxSavings()->setText(results.perPaycheckTaxSavings);
}

// Brings the percentage into line after the income or the dollar contribution changed. When the
// calculation has no percentage to give, the field keeps what it already shows.
void frmToolPaycheckTaxSavings::showPercentage()
{
    if (const auto percentage = contributionPercentage())
        txtAnnualContributionPercentage()->SetValue(*percentage);
}

// A new income changes what share the contribution is, so the percentage is refreshed before the
// results. The dollar field is not rewritten here.
FieldOutcome frmToolPaycheckTaxSavings::txtIncome_LostFocus()
{
    // mUserEnteredValue is the entry behind the display, so rounding done for the display does not
    // reach the calculation. The other field handlers read their entries the same way.
    takeIncome(NumberFormat::val(txtIncome()->mUserEnteredValue));
    showPercentage();
    recalcPaycheck();
    return FieldOutcome::Taken;
}

// The dollar amount is the leading entry here: it becomes the working value and the percentage is
// derived from it.
FieldOutcome frmToolPaycheckTaxSavings::txtAnnualContribution_LostFocus()
{
    tmpAnnualContrib = NumberFormat::val(txtAnnualContribution()->mUserEnteredValue);
    showPercentage();
    recalcPaycheck();
    return FieldOutcome::Taken;
}

// The reverse direction: the percentage leads and the dollars follow. showPercentage() is not
// called, so the entry is not replaced by a figure derived back from the dollars.
FieldOutcome frmToolPaycheckTaxSavings::txtAnnualContributionPercentage_LostFocus()
{
    // This handler does not assign tmpAnnualContrib itself; it relies on
    // contributionForPercentage() to update the working contribution as well as return the text to
    // show.
    const QString dollars
        = contributionForPercentage(NumberFormat::val(txtAnnualContributionPercentage()->mUserEnteredValue));
    // Setting the field from code does not move the focus, so this does not set off
    // txtAnnualContribution_LostFocus() and the two handlers cannot call each other in a circle.
    txtAnnualContribution()->SetValue(dollars);
    recalcPaycheck();
    return FieldOutcome::Taken;
}

// The bracket is kept as the percent figure typed, so 20 stands for 20%. It affects neither income
// nor contribution, which is why only the results are refreshed; the state rate below works the
// same way.
FieldOutcome frmToolPaycheckTaxSavings::txtFederalTaxBracket_LostFocus()
{
    tmpFedTaxes = NumberFormat::val(txtFederalTaxBracket()->mUserEnteredValue);
    recalcPaycheck();
    return FieldOutcome::Taken;
}

FieldOutcome frmToolPaycheckTaxSavings::txtStateTaxRate_LostFocus()
{
    tmpStateTaxes = NumberFormat::val(txtStateTaxRate()->mUserEnteredValue);
    recalcPaycheck();
    return FieldOutcome::Taken;
}

// No working value changes here: the frequency is read from the list inside recalcPaycheck(), so
// the new choice is picked up by that call alone.
void frmToolPaycheckTaxSavings::comboPaycheckFreq_Change()
{
    recalcPaycheck();
}

void frmToolPaycheckTaxSavings::cmdOK_Open()
{
    tools::look::buttonHeight(*cmdOK());
}

// Closes without writing any entry back to the plan. The next Open() fills the income,
// contribution and tax fields from fillFromPlan() again.
void frmToolPaycheckTaxSavings::cmdOK_Action()
{
    closeDialog();
}
