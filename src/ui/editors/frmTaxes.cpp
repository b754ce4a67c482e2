/*
 * Lets the user decide whether projected Social Security and pension income count net of taxes.
 * Open asks shownTaxChoice for the current pair of flags and sets the two check boxes from it.
 * cmdOK_Action reads the boxes back into a TaxChoice, has it stored for both people and in the
 * settings file, and reruns the projection. The dialog keeps no state of its own between the two
 * steps: the check boxes hold the choice.
 */
#include "ui/editors/frmTaxes.h"

#include "calc/plan/OptionChoices.h"
#include "data/qvGlobals.h"
#include "data/settings/App.h"
#include "platform/Exceptions.h"
#include "ui/common/fields/CustomGroupBox.h"
#include "ui/common/msgbox/MsgBoxWrapper.h"
#include "ui/common/utility/ModalRunner.h"

#include <QCheckBox>
#include <QLabel>
#include <QPushButton>

namespace qv = qvGlobalFunctions;
using namespace ui::layout;

namespace {

// Used in every row of the table, as no control here is indexed. Positions are counted from the
// window's corner, also inside jcFrames1: Label3 ends at y 279, within a frame that ends at 285.
constexpr std::int64_t NI = NoIndex;

// clang-format off
constexpr ControlRow kControls[] = {
    {"cmdOK", NI, Kind::PushButton, "", 304, 297, 119, 36, 0, "OK", "", "Action,Open"},
    {"jcFrames1", NI, Kind::CustomGroupBox, "", 14, 8, 409, 277, 1, "Taxes on Social Security and Pensions", "", ""},
    {"SSNEnableTaxesCheckBox", NI, Kind::CheckBox, "jcFrames1", 47, 141, 251, 17, 0, "Projected Social Security Estimate", "", ""},
    {"PensionEnableTaxesCheckBox", NI, Kind::CheckBox, "jcFrames1", 47, 173, 232, 17, 1, "Projected Pension Estimate", "", ""},
    {"Label3", NI, Kind::Label, "jcFrames1", 22, 216, 391, 63, 2,
        "Note: Starting with the 2009 editions, you can now net the taxes out of Cash Infusions. We have added a new "
        "column on that screen that lets you finely control the taxation of those items separately.",
        "font=System;size=12;multi", ""},
    {"Label2", NI, Kind::Label, "jcFrames1", 22, 112, 361, 17, 4, "Check to Net Taxes out of Projected Estimates:", "font=System;size=12;bold;multi", ""},
    {"Label11", NI, Kind::Label, "jcFrames1", 22, 35, 399, 63, 6,
        "These settings will control whether the values are used Gross as is without any taxes taken out, or whether "
        "we will use the Net After-tax values.  If you select Net the program will use the Effective Tax Rates as "
        "listed on the Other Assumptions screen.",
        "font=System;size=12;multi", ""},
};
// clang-format on

} // namespace

// The names given to bindAction and bindOpen join the control's name to the events in its table
// row. cmdOK is made the default button only after buildControls has created it.
frmTaxes::frmTaxes()
    : LaidOutDialog(QStringLiteral("frmTaxes"), 443, 342)
{
    registerInstance(this);
    setWindowTitle(QStringLiteral("Tax Settings"));
    fixSize();
    bindAction(QStringLiteral("cmdOK_Action"), [this](QWidget*) { cmdOK_Action(); });
    bindOpen(QStringLiteral("cmdOK_Open"), [this](QWidget*) { cmdOK_Open(); });
    buildControls(kControls);
    cmdOK()->setDefault(true);
}

frmTaxes::~frmTaxes() = default;

void frmTaxes::showModalFromMenu()
{
    utility::runModal(instance());
}

QPushButton* frmTaxes::cmdOK() const
{
    return control<QPushButton>(QStringLiteral("cmdOK"));
}
CustomGroupBox* frmTaxes::jcFrames1() const
{
    return control<CustomGroupBox>(QStringLiteral("jcFrames1"));
}
QCheckBox* frmTaxes::SSNEnableTaxesCheckBox() const
{
    return control<QCheckBox>(QStringLiteral("SSNEnableTaxesCheckBox"));
}
QCheckBox* frmTaxes::PensionEnableTaxesCheckBox() const
{
    return control<QCheckBox>(QStringLiteral("PensionEnableTaxesCheckBox"));
}
QLabel* frmTaxes::Label3() const
{
    return control<QLabel>(QStringLiteral("Label3"));
}
QLabel* frmTaxes::Label2() const
{
    return control<QLabel>(QStringLiteral("Label2"));
}
QLabel* frmTaxes::Label11() const
{
    return control<QLabel>(QStringLiteral("Label11"));
}

// Changes the height alone. The top left corner stays, so a button laid out from y 297 to 333 then
// ends at 319. Changing the height in the control table therefore has no lasting effect on this
// button.
void frmTaxes::cmdOK_Open()
{
    QPushButton* ok = cmdOK();
    ok->resize(ok->width(), 22);
}

void frmTaxes::Open()
{
    // The client's two records and the settings file go in together, and this method makes no null
    // check of its own, leaving that case to shownTaxChoice.
    const calc::plan::TaxChoice shown
        = calc::plan::shownTaxChoice(qv::gSocSec0.get(), qv::gPension0.get(), app().PlanIni.get());
    SSNEnableTaxesCheckBox()->setChecked(shown.socialSecurityNet);
    PensionEnableTaxesCheckBox()->setChecked(shown.pensionNet);
}

void frmTaxes::cmdOK_Action()
{
    // Only a missing object is caught here. It ends the block at the call that threw, so
    // CalcFuture is skipped if storing fails this way, and the user gets a message instead. Other
    // exceptions pass through and the dialog is then not closed by this method.
    try {
        editors::mainWindow().markPlanChanged();
        // The flags are filled by position, Social Security first and pensions second. Both are
        // plain bools, so swapping them would still compile.
        const calc::plan::TaxChoice choice { SSNEnableTaxesCheckBox()->isChecked(),
            PensionEnableTaxesCheckBox()->isChecked() };
        calc::plan::storeTaxChoice(choice,
            qv::gSocSec0.get(),
            qv::gSocSec1.get(),
            qv::gPension0.get(),
            qv::gPension1.get(),
            app().PlanIni.get());
        editors::mainWindow().CalcFuture();
    } catch (const NilObjectException&) {
        MsgBoxWrapper::newMsgBox(calc::plan::kOptionsNilTitle, calc::plan::kOptionsNilMessage);
    }
    // Stands after the catch, so the dialog closes after the message as well as after a normal
    // run.
    closeDialog();
}
