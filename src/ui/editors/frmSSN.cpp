/*
 * Lets the user choose how Social Security enters the plan: built-in estimate or own amount, the
 * share of the estimate, and the yearly adjustment. Open copies the client's record into the
 * controls and remembers two things for later, the adjustment text as shown and whether the main
 * window's amount field was enabled. The check box handler uses the second to decide whether to
 * clear amounts at the press, and cmdOK_Action uses the first to tell whether the adjustment was
 * edited. OK gathers the controls into one SocialSecurityChoice, has it stored, reruns the
 * projection and closes.
 */
#include "ui/editors/frmSSN.h"

#include "calc/plan/OptionChoices.h"
#include "calc/plan/PlanWindow.h"
#include "data/qvGlobals.h"
#include "data/settings/App.h"
#include "platform/Exceptions.h"
#include "platform/Seams.h"
#include "ui/common/fields/CustomGroupBox.h"
#include "ui/common/utility/ModalRunner.h"

#include <QCheckBox>
#include <QClipboard>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPushButton>
#include <QRadioButton>

namespace qv = qvGlobalFunctions;
using namespace ui::layout;

namespace {

// Positions in the table are counted from the window's corner, also for controls inside a frame:
// Label15 starts at y 401 and its frame jcFrames4 covers y 376 to 487. Moving a frame therefore
// means moving the rows of its children too.
constexpr std::int64_t NI = NoIndex;

// clang-format off
constexpr ControlRow kControls[] = {
    {"jcFrames4", NI, Kind::CustomGroupBox, "", 15, 376, 409, 111, 0, "SSA Online", "", ""},
    {"Label15", NI, Kind::Label, "jcFrames4", 32, 401, 377, 54, 1,
        "To request a benefit statement, use the SSA benefit estimate calculators, check the latest COLA, or to learn "
        "more about social security, visit the SSA website by clicking below:", "font=System;size=12;multi", ""},
    {"hyperSSA", NI, Kind::Label, "jcFrames4", 94, 454, 252, 22, 2, "=> Click here to go to SSA website", "font=System;size=0;bold;underline;fore=#0000FF", "MouseDown"},
    {"cmdOK", NI, Kind::PushButton, "", 302, 499, 119, 36, 1, "OK", "", "Action,Open"},
    {"jcFrames2", NI, Kind::CustomGroupBox, "", 16, 209, 409, 158, 2, "COLA for Manual Estimate", "", ""},
    {"txtSocSecCOLA", NI, Kind::TextField, "jcFrames2", 283, 322, 43, 24, 0, "2.55", "font=System;size=12;max=4;figure;align=3;back=#FFFFAA;fore=#000000", ""},
    {"Label14", NI, Kind::Label, "jcFrames2", 328, 325, 20, 16, 1, "%", "font=Verdana;size=11;opaque", ""},
    {"Label10", NI, Kind::Label, "jcFrames2", 32, 224, 382, 77, 4,
        "On the main screen, enter the amount from your SSA estimate or your actual benefit if already retired. This "
        "is the estimated amount you will receive at your retirement age (or age 62 whichever is later).  On the main "
        "screen of this program, you can now control exactly at what age the Social Security benefits start.",
        "font=System;size=11;multi", ""},
    {"Label12", NI, Kind::Label, "jcFrames2", 32, 297, 369, 17, 3, "COLA: WHEN ENTERING OWN ESTIMATE ON MAIN SCREEN", "font=System;size=12;bold", ""},
    {"Label13", NI, Kind::Label, "jcFrames2", 32, 313, 243, 54, 2,
        "Enter a COLA to apply after your benefit begins in retirement (2026 COLA is 2.8%; 20 year average is 2.55%):",
        "font=System;size=11;multi", ""},
    {"jcFrames1", NI, Kind::CustomGroupBox, "", 16, 16, 409, 185, 3, "Built-in Estimate", "", ""},
    {"SSNEnableEstimateCheckBox", NI, Kind::CheckBox, "jcFrames1", 24, 40, 20, 17, 0, "", "", "MouseDown"},
    {"opt100", NI, Kind::RadioButton, "jcFrames1", 24, 70, 65, 25, 1, "100%", "font=Verdana;size=11;bold", ""},
    {"opt75", NI, Kind::RadioButton, "jcFrames1", 24, 92, 65, 25, 2, "75%", "font=Verdana;size=11;bold", ""},
    {"opt50", NI, Kind::RadioButton, "jcFrames1", 24, 114, 65, 25, 3, "50%", "font=Verdana;size=11;bold", ""},
    {"opt25", NI, Kind::RadioButton, "jcFrames1", 24, 135, 65, 25, 4, "25%", "font=Verdana;size=11;bold", ""},
    {"Label1", NI, Kind::Label, "jcFrames1", 44, 40, 361, 17, 5, "Click Checkbox to Use Built-in Social Security Estimate", "font=Verdana;size=11;bold", ""},
    {"Label11", NI, Kind::Label, "", 97, 71, 317, 126, 4,
        "The 100% option is a full Social Security estimate based on the same algorithm used by the SSA.  The main "
        "difference is that it builds an earnings history from your salary and raise values, rather than based on your "
        "actual earnings history.  If you prefer to be more conservative in your planning you may adjust the estimate "
        "down by selecting a smaller percentage of the total estimate.  Or you may choose to turn off the Social "
        "Security estimate altogether.",
        "font=System;size=11;multi", ""},
};
// clang-format on

// The share each radio button stands for, in the order OK looks at them.
struct ShareButton
{
    // Must match a radio button's name in the control table, since Open and cmdOK_Action look the
    // button up by this text.
    const char* name;
    std::int64_t share;
};
// Open and cmdOK_Action both walk this table, so a new share needs a row here as well as a radio
// button in the control table.
constexpr ShareButton kShares[] = { { "opt100", 100 }, { "opt75", 75 }, { "opt50", 50 }, { "opt25", 25 } };

// The name of a field in the plan window, not of a control in this dialog; Open asks the plan
// window whether it is enabled.
const QString kSocSecField = QStringLiteral("txtSocSec");

} // namespace

const QString frmSSN::kAgencySite = QStringLiteral("https://www.ssa.gov/");

// Each handler is bound under the control's name plus an event listed in the table's last column,
// so cmdOK with "Action,Open" needs both cmdOK_Action and cmdOK_Open. The settings made through
// accessors follow buildControls, which creates the controls they reach.
frmSSN::frmSSN()
    : LaidOutDialog(QStringLiteral("frmSSN"), 445, 538)
{
    registerInstance(this);
    setWindowTitle(QStringLiteral("Social Security Settings"));
    fixSize();
    bindMouseDown(QStringLiteral("hyperSSA_MouseDown"), [this](QWidget*, QMouseEvent* e) {
        // A left click with Ctrl held counts as contextual, just like a right click; the handler
        // itself sees only the resulting flag.
        const bool contextual = e->button() == Qt::RightButton
            || (e->button() == Qt::LeftButton && (e->modifiers() & Qt::ControlModifier));
        return hyperSSA_MouseDown(contextual);
    });
    bindAction(QStringLiteral("cmdOK_Action"), [this](QWidget*) { cmdOK_Action(); });
    bindOpen(QStringLiteral("cmdOK_Open"), [this](QWidget*) { cmdOK_Open(); });
    bindMouseDown(QStringLiteral("SSNEnableEstimateCheckBox_MouseDown"), [this](QWidget*, QMouseEvent* e) {
        // Only the button that toggles the box runs the handler, before the box changes.
        return e->button() == Qt::LeftButton && SSNEnableEstimateCheckBox_MouseDown();
    });
    buildControls(kControls);
    cmdOK()->setDefault(true);
    hyperSSA()->setCursor(Qt::PointingHandCursor);
    // Lets the user select and copy the explanation with the mouse.
    Label13()->setTextInteractionFlags(Qt::TextSelectableByMouse);
    // A QLabel normally lets its parent show through; this makes it fill its own rectangle behind
    // the percent sign.
    Label14()->setAutoFillBackground(true);
}

frmSSN::~frmSSN() = default;

void frmSSN::showModalFromMenu()
{
    utility::runModal(instance());
}

CustomGroupBox* frmSSN::jcFrames4() const
{
    return control<CustomGroupBox>(QStringLiteral("jcFrames4"));
}
QLabel* frmSSN::Label15() const
{
    return control<QLabel>(QStringLiteral("Label15"));
}
QLabel* frmSSN::hyperSSA() const
{
    return control<QLabel>(QStringLiteral("hyperSSA"));
}
QPushButton* frmSSN::cmdOK() const
{
    return control<QPushButton>(QStringLiteral("cmdOK"));
}
CustomGroupBox* frmSSN::jcFrames2() const
{
    return control<CustomGroupBox>(QStringLiteral("jcFrames2"));
}
QLineEdit* frmSSN::txtSocSecCOLA() const
{
    return control<QLineEdit>(QStringLiteral("txtSocSecCOLA"));
}
QLabel* frmSSN::Label14() const
{
    return control<QLabel>(QStringLiteral("Label14"));
}
QLabel* frmSSN::Label10() const
{
    return control<QLabel>(QStringLiteral("Label10"));
}
QLabel* frmSSN::Label12() const
{
    return control<QLabel>(QStringLiteral("Label12"));
}
QLabel* frmSSN::Label13() const
{
    return control<QLabel>(QStringLiteral("Label13"));
}
CustomGroupBox* frmSSN::jcFrames1() const
{
    return control<CustomGroupBox>(QStringLiteral("jcFrames1"));
}
QCheckBox* frmSSN::SSNEnableEstimateCheckBox() const
{
    return control<QCheckBox>(QStringLiteral("SSNEnableEstimateCheckBox"));
}
QRadioButton* frmSSN::opt100() const
{
    return control<QRadioButton>(QStringLiteral("opt100"));
}
QRadioButton* frmSSN::opt75() const
{
    return control<QRadioButton>(QStringLiteral("opt75"));
}
QRadioButton* frmSSN::opt50() const
{
    return control<QRadioButton>(QStringLiteral("opt50"));
}
QRadioButton* frmSSN::opt25() const
{
    return control<QRadioButton>(QStringLiteral("opt25"));
}
QLabel* frmSSN::Label1() const
{
    return control<QLabel>(QStringLiteral("Label1"));
}
QLabel* frmSSN::Label11() const
{
    return control<QLabel>(QStringLiteral("Label11"));
}

void frmSSN::Open()
{
    // Everything below reads the client's record, so a plan without one stops here with an
    // exception before any control is changed.
    if (!qv::gSocSec0)
        throw NilObjectException(QStringLiteral("The plan has no Social Security record of the client."));
    const SocSec& record = *qv::gSocSec0;
    // Serves as the fallback: a share that matches no row of kShares, such as 60, leaves the 100 %
    // button checked. A share of 75 then checks opt75, which takes the mark from opt100.
    opt100()->setChecked(true);
    const std::int64_t share = calc::plan::shownSocialSecurityShare(record);
    for (const ShareButton& button : kShares)
        if (button.share == share)
            control<QRadioButton>(QLatin1String(button.name))->setChecked(true);
    SSNEnableEstimateCheckBox()->setChecked(calc::plan::shownSocialSecurityEstimate(record));
    // The text is kept exactly as shown, because OK compares text and not numbers: retyping 2.55
    // as 2.550 would count as an edit.
    m_colaShown = calc::plan::shownSocialSecurityCola(record);
    txtSocSecCOLA()->setText(m_colaShown);
    // Taken once, before the user can change anything here, and read later by the check box
    // handler.
    txtSocSec_StateOnOpen = editors::planWindow().fieldEnabled(kSocSecField);
    // The window opens with the keys in the COLA field, whose yellow is the
    // look of the field being typed in: first in the focus order is OK, which
    // on this desktop would take the focus and make what is typed go nowhere.
    // Its text is selected, so that typing replaces it.
    txtSocSecCOLA()->setFocus(Qt::OtherFocusReason);
    // Comes after setFocus, so the selection stands whatever taking the focus does to it.
    txtSocSecCOLA()->selectAll();
}

// Runs before the box changes, so an unchecked box here means the user is about to turn the
// estimate on. Amounts are cleared only in that case, and only if the main window's amount field
// was disabled at opening. It returns false on each path, so the result does not tell whether
// anything was cleared.
bool frmSSN::SSNEnableEstimateCheckBox_MouseDown()
{
    if (SSNEnableEstimateCheckBox()->isChecked() || txtSocSec_StateOnOpen)
        return false;
    if (!qv::gSocSec0)
        throw NilObjectException(QStringLiteral("The plan has no Social Security record of the client."));
    // Acts at the press, without waiting for OK. The second record may be null and goes in as a
    // plain pointer, together with a flag for whether the plan has a spouse.
    calc::plan::clearSocialSecurityAmounts(
        *qv::gSocSec0, qv::gSocSec1.get(), qv::gSpouse != nullptr, editors::planWindow());
    return false;
}

bool frmSSN::hyperSSA_MouseDown(bool contextual)
{
    if (contextual)
        QGuiApplication::clipboard()->setText(kAgencySite);
    else
        platform::openAddress(kAgencySite);
    return true;
}

void frmSSN::cmdOK_Action()
{
    calc::plan::SocialSecurityChoice choice;
    const QString typed = txtSocSecCOLA()->text();
    // An untouched field leaves choice.cola unset, and its text is not parsed at all. Only edited
    // text goes through readSocialSecurityCola, where an unset result means that the text was
    // refused.
    if (typed != m_colaShown) {
        choice.cola = calc::plan::readSocialSecurityCola(typed);
        if (!choice.cola) {
            // The refusal comes before the plan is marked or stored, so the dialog stays open with
            // nothing written, and the selected text can be typed over at once.
            platform::presenter().ask(
                calc::plan::kColaTitle, calc::plan::kColaMessage, { platform::Answer::Ok }, platform::Answer::Ok);
            txtSocSecCOLA()->setFocus();
            txtSocSecCOLA()->selectAll();
            return;
        }
    }
    // Reached once the adjustment is accepted or unchanged; from here on nothing in this method
    // turns the user back.
    editors::mainWindow().markPlanChanged();
    for (const ShareButton& button : kShares) {
        if (control<QRadioButton>(QLatin1String(button.name))->isChecked()) {
            choice.share = button.share;
            // The first checked button in table order wins. If none were checked, choice.share
            // would keep the value it was created with.
            break;
        }
    }
    choice.estimate = SSNEnableEstimateCheckBox()->isChecked();
    // Takes the records and the settings file as plain pointers; ownership stays with the globals
    // and the application object.
    calc::plan::storeSocialSecurityChoice(choice,
        qv::gSocSec0.get(),
        qv::gSocSec1.get(),
        qv::gSpouse != nullptr,
        app().PlanIni.get(),
        editors::planWindow());
    // Has to follow the storing, or the projection would be run with the previous choices.
    editors::mainWindow().CalcFuture();
    closeDialog();
}
