/*
 * Works out how much life insurance would cover a survivor's shortfalls, while the plan itself
 * temporarily holds that survivor scenario. Opening saves both persons, clears the deceased's
 * values, has the main window project the result and only then computes the need from the field
 * entries. Leaving a field stores its plan key and computes again. Close and "Print..." store the
 * entries and meet in finish(), which restores and projects the plan before the window goes; a
 * failed opening does its own restoring. m_opened and m_finished keep the way out from running too
 * early or twice.
 */
#include "ui/tools/frmToolLifeNeeds.h"

#include "data/qvGlobals.h"
#include "data/settings/App.h"
#include "platform/NumberFormat.h"
#include "platform/Seams.h"
#include "tools/ToolsMainWindow.h"
#include "ui/common/fields/CustomGroupBox.h"
#include "ui/common/fields/dolTextField.h"
#include "ui/common/fields/perTextField.h"
#include "ui/common/scaling/PaintedCanvas.h"
#include "ui/common/utility/ModalRunner.h"
#include "ui/tools/ToolWindowLook.h"

#include <QCloseEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QRadioButton>
#include <QTimer>

namespace qv = qvGlobalFunctions;
using namespace ui::layout;

// Outside any namespace: the resource's initialiser is a global function.
static void initToolResources()
{
    // Registers the compiled-in pictures with Qt's resource system. When they are linked from a
    // static library, paths under ":/tools" may not be found without this call.
    Q_INIT_RESOURCE(tools);
}

namespace {

// Index of a row whose control is not one of an array; optClientDies and Label7 use 0 and 1
// instead. Positions in the rows are measured from the window, not from the parent box:
// txtLifeNeeds at 361 lies within gbInsNeed, which runs from 321 to 450.
constexpr std::int64_t NI = NoIndex;

// clang-format off
constexpr ControlRow kControls[] = {
    {"cmdPrint", NI, Kind::PushButton, "", 468, 501, 137, 41, 0, "Print...", "", "Open,Action"},
    {"gbAssumptions", NI, Kind::CustomGroupBox, "", 20, 108, 441, 201, 1, "Assumptions", "", ""},
    {"optClientDies", 1, Kind::RadioButton, "gbAssumptions", 212, 183, 97, 17, 1, "Spouse Dies", "font=Verdana;size=11", ""},
    {"txtStopAge", NI, Kind::TextField, "gbAssumptions", 332, 212, 49, 19, 2, "100", "font=System;size=11;max=3;figure;align=3;back=#FFFFFF;fore=#000000", "LostFocus"},
    {"optClientDies", 0, Kind::RadioButton, "gbAssumptions", 84, 183, 89, 17, 0, "Client Dies", "font=Verdana;size=11", ""},
    {"Label7", 0, Kind::Label, "gbAssumptions", 383, 247, 17, 17, 5, "%", "font=Verdana;size=11;opaque;multi;hidden", ""},
    {"panReturn", NI, Kind::Label, "gbAssumptions", 36, 244, 295, 16, 6, "Annual Estimated Investment Return", "font=Verdana;size=11;multi", ""},
    {"Label1", NI, Kind::Label, "gbAssumptions", 36, 212, 297, 17, 7, "Eliminate Shortfalls through Age", "font=Verdana;size=11;multi", ""},
    {"Label3", NI, Kind::Label, "gbAssumptions", 36, 276, 295, 16, 8, "Estimated Tax on those Earnings", "font=Verdana;size=11;multi", ""},
    {"Label7", 1, Kind::Label, "gbAssumptions", 383, 279, 17, 19, 9, "%", "font=Verdana;size=11;opaque;multi;hidden", ""},
    {"Label4", NI, Kind::Label, "gbAssumptions", 36, 148, 417, 25, 10,
        "Select who dies for this calculation (death occurs today for this illustration):", "font=Verdana;size=11;multi", ""},
    {"txtAnnualReturn", NI, Kind::perTextField, "gbAssumptions", 332, 244, 49, 19, 3, "5", "font=System;size=11;max=4;back=#FFFFFF;fore=#000000", "ValidateNewValue,LostFocus"},
    {"txtTaxRate", NI, Kind::perTextField, "gbAssumptions", 332, 276, 49, 19, 4, "25", "font=System;size=11;max=2;back=#FFFFFF;fore=#000000", "ValidateNewValue,LostFocus"},
    {"gbInsNeed", NI, Kind::CustomGroupBox, "", 20, 321, 441, 129, 2, "Estimated Life Insurance Need", "", ""},
    {"txtLifeNeeds", NI, Kind::dolTextField, "gbInsNeed", 236, 361, 166, 17, 0, "0", "font=System;size=11;bold;back=#FFFFAA;fore=#000000", ""},
    {"Label5", NI, Kind::Label, "gbInsNeed", 52, 385, 382, 56, 1,
        "Note: We assume you invest any life insurance proceeds at the above specified fixed rate to pay off future "
        "expense needs.  This does not reflect market return fluctuations of an equities investment portfolio. THIS IS "
        "ONLY AN ESTIMATE.", "font=System;size=11;opaque;multi", ""},
    {"lblAnnualSavingsAmount", NI, Kind::Label, "gbInsNeed", 36, 361, 205, 16, 2, "Life Insurance Amount Needed", "font=Verdana;size=11;multi", ""},
    {"cmdOK", NI, Kind::PushButton, "", 624, 501, 137, 41, 3, "Close", "", "Open,Action"},
    {"Label2", NI, Kind::Label, "", 32, 455, 386, 97, 4,
        "IMPORTANT: The program will temporarily ZERO out the Annual Job Income, Contributions, Social Security, and "
        "Pension of the assumed decedent on the main screen  in order for this estimate to be reasonable.  Don't forget "
        "to add Special Expenses like funeral, debt payoff, college funding, etc. BEFORE making this calculation.",
        "font=System;size=11;italic;multi", ""},
    {"Image1", NI, Kind::Canvas, "", 472, 0, 300, 450, 5, "", "", ""},
    {"Label6", NI, Kind::Label, "", 32, 11, 433, 105, 6,
        "This calculation is meant to illustrate how much LIFE INSURANCE you need to eliminate the calculated "
        "shortfalls (i.e. GET THE RED OUT) as shown on the main screen of Ambervale.  The calculation below is an "
        "estimate based on your inputs and the assumptions.  This is an illustration only and is not meant to provide "
        "financial advice.  You must hit ENTER or TAB after any change to the inputs to trigger a re-calculation of "
        "the insurance amount.", "font=System;size=11;multi", ""},
};
// clang-format on

frmToolLifeNeeds::Printing& printing()
{
    // One pair of hooks for the whole program, created empty on first use, so setPrinting() can be
    // called before any window exists.
    static frmToolLifeNeeds::Printing hooks;
    return hooks;
}

// The read-outs in the order they are shown or hidden: the client's (income
// graph), the spouse's (income graph), the client's (savings graph), the spouse's.
struct Readout
{
    // Handed to the main window's setReadoutVisible(), so it has to be the name the main window
    // knows the read-out by.
    const char* name;
    // 0 is the client and 1 the spouse, the same numbering as the optClientDies index and the
    // person passed to showReadouts().
    std::int64_t person;
};
constexpr Readout kReadouts[] = {
    { "panAgeInc", 0 },
    { "panSpouseAgeInc", 1 },
    { "panAgeGr", 0 },
    { "panSpouseAgeBalance", 1 },
};

} // namespace

const QString frmToolLifeNeeds::kRatesRefused
    = QStringLiteral("The return and the tax entered would leave no return after taxes (-100% or less), so the "
                     "insurance need cannot be worked out. Please enter a larger return or a smaller tax.");
// Takes the place of an amount in txtLifeNeeds. It is not a number, so m_needShown must be
// consulted before that field is read as one.
const QString frmToolLifeNeeds::kNeedTooLarge = QStringLiteral("Too large to show");

void frmToolLifeNeeds::setPrinting(Printing hooks)
{
    printing() = std::move(hooks);
}

// The 774 by 552 design size is the space the kControls positions are measured in; Image1,
// starting at 472 and 300 wide, ends at 772, just inside the right edge.
frmToolLifeNeeds::frmToolLifeNeeds()
    : LaidOutDialog(QStringLiteral("frmToolLifeNeeds"), 774, 552)
    , LifeNeedsCalc(tools::toolsMainWindow())
{
    registerInstance(this);
    setWindowTitle(QStringLiteral("Life Insurance Needs Tool"));
    makeSheet();
    // A handler's key is the control's name, an underscore and an event listed in its kControls
    // row: "ValidateNewValue,LostFocus" on txtTaxRate answers to two of these bindings. Renaming a
    // control means changing its row, its bindings and its accessor together.
    bindOpen(QStringLiteral("cmdPrint_Open"), [this](QWidget*) { cmdPrint_Open(); });
    bindAction(QStringLiteral("cmdPrint_Action"), [this](QWidget*) { cmdPrint_Action(); });
    bindLostFocus(QStringLiteral("txtStopAge_LostFocus"), [this](QWidget*) { return txtStopAge_LostFocus(); });
    bindValidate(QStringLiteral("txtAnnualReturn_ValidateNewValue"),
        [this](QWidget*, double value) { return txtAnnualReturn_ValidateNewValue(value); });
    bindLostFocus(
        QStringLiteral("txtAnnualReturn_LostFocus"), [this](QWidget*) { return txtAnnualReturn_LostFocus(); });
    bindValidate(QStringLiteral("txtTaxRate_ValidateNewValue"),
        [this](QWidget*, double value) { return txtTaxRate_ValidateNewValue(value); });
    bindLostFocus(QStringLiteral("txtTaxRate_LostFocus"), [this](QWidget*) { return txtTaxRate_LostFocus(); });
    bindOpen(QStringLiteral("cmdOK_Open"), [this](QWidget*) { cmdOK_Open(); });
    bindAction(QStringLiteral("cmdOK_Action"), [this](QWidget*) { cmdOK_Action(); });
    buildControls(kControls);

    for (CustomGroupBox* box : { gbAssumptions(), gbInsNeed() })
        box->Bold = false;
    gbAssumptions()->TextColour = QColor(0xFE, 0xFE, 0xFE);
    tools::look::showAsResult(*txtLifeNeeds());
    txtLifeNeeds()->setAlignment(Qt::AlignCenter);
    // The picture is fetched when the canvas paints, so constructing the window does not load it.
    // Drawing into rect() stretches it to whatever size the canvas has at that moment.
    Image1()->onPaint = [this](QPainter& g) { g.drawImage(Image1()->rect(), backdrop()); };
    // Decided once, at construction: setPrinting() has to run before the window is built, because
    // hooks set later do not change the button.
    cmdPrint()->setEnabled(static_cast<bool>(printing().showPrintOptions));
}

frmToolLifeNeeds::~frmToolLifeNeeds() = default;

void frmToolLifeNeeds::showModalFromMenu()
{
    utility::runModal(instance());
}

const QImage& frmToolLifeNeeds::backdrop()
{
    // The resources must be registered before the path is opened, hence both steps sit in the
    // one-time initialiser. A picture that fails to load stays a null image for the rest of the
    // run, and drawing a null image paints nothing.
    static const QImage picture = [] {
        initToolResources();
        return QImage(QStringLiteral(":/tools/frmToolLifeNeeds10F65Image1.jpg"));
    }();
    return picture;
}

// This accessor and those below look the control up by name, and by index for arrays, on every
// call. The name must match a kControls row and the template type must suit the Kind given there.
QPushButton* frmToolLifeNeeds::cmdPrint() const
{
    return control<QPushButton>(QStringLiteral("cmdPrint"));
}
CustomGroupBox* frmToolLifeNeeds::gbAssumptions() const
{
    return control<CustomGroupBox>(QStringLiteral("gbAssumptions"));
}
QRadioButton* frmToolLifeNeeds::optClientDies(std::int64_t index) const
{
    return control<QRadioButton>(QStringLiteral("optClientDies"), index);
}
QLineEdit* frmToolLifeNeeds::txtStopAge() const
{
    return control<QLineEdit>(QStringLiteral("txtStopAge"));
}
QLabel* frmToolLifeNeeds::Label7(std::int64_t index) const
{
    return control<QLabel>(QStringLiteral("Label7"), index);
}
QLabel* frmToolLifeNeeds::panReturn() const
{
    return control<QLabel>(QStringLiteral("panReturn"));
}
QLabel* frmToolLifeNeeds::Label1() const
{
    return control<QLabel>(QStringLiteral("Label1"));
}
QLabel* frmToolLifeNeeds::Label3() const
{
    return control<QLabel>(QStringLiteral("Label3"));
}
QLabel* frmToolLifeNeeds::Label4() const
{
    return control<QLabel>(QStringLiteral("Label4"));
}
perTextField* frmToolLifeNeeds::txtAnnualReturn() const
{
    return control<perTextField>(QStringLiteral("txtAnnualReturn"));
}
perTextField* frmToolLifeNeeds::txtTaxRate() const
{
    return control<perTextField>(QStringLiteral("txtTaxRate"));
}
CustomGroupBox* frmToolLifeNeeds::gbInsNeed() const
{
    return control<CustomGroupBox>(QStringLiteral("gbInsNeed"));
}
dolTextField* frmToolLifeNeeds::txtLifeNeeds() const
{
    return control<dolTextField>(QStringLiteral("txtLifeNeeds"));
}
QLabel* frmToolLifeNeeds::Label5() const
{
    return control<QLabel>(QStringLiteral("Label5"));
}
QLabel* frmToolLifeNeeds::lblAnnualSavingsAmount() const
{
    return control<QLabel>(QStringLiteral("lblAnnualSavingsAmount"));
}
QPushButton* frmToolLifeNeeds::cmdOK() const
{
    return control<QPushButton>(QStringLiteral("cmdOK"));
}
QLabel* frmToolLifeNeeds::Label2() const
{
    return control<QLabel>(QStringLiteral("Label2"));
}
StretchPDS::PaintedCanvas* frmToolLifeNeeds::Image1() const
{
    return control<StretchPDS::PaintedCanvas>(QStringLiteral("Image1"));
}
QLabel* frmToolLifeNeeds::Label6() const
{
    return control<QLabel>(QStringLiteral("Label6"));
}

// --- Opening ------------------------------------------------------------------------------

void frmToolLifeNeeds::Open()
{
    tools::look::greenBoxes({ gbAssumptions(), gbInsNeed() });
    // A choice that holds until the stored one has been read; the two setChecked calls below
    // replace it.
    optClientDies(0)->setChecked(true);
    try {
        // A main-window field left now runs its handlers on what the user
        // typed, not later on the survivor scenario's values.
        m_main.leaveFields();
        // Remembered before anything is stored, because finish() asks keysChanged() whether the
        // plan must be marked as changed.
        rememberKeys();
        // Both saves come before ClearLifeNeedsCalcValues() alters the plan;
        // RestoreLifeNeedsCalcValues() would otherwise have no original values to return to.
        bakupQVRec(0);
        bakupQVRec(1);
        const std::int64_t d = storedWhoDies();
        m_main.setInputTab(d);
        optClientDies(0)->setChecked(d == 0);
        optClientDies(1)->setChecked(d == 1);
        ClearLifeNeedsCalcValues(d);
        showReadouts(d);
        txtStopAge()->setText(openingStopAge());
        // The rates and the stop age go into the fields first, since performCalc() takes its
        // inputs from the fields and not from these variables.
        const Rates rates = openingRates();
        txtAnnualReturn()->SetValue(rates.returnText);
        txtTaxRate()->SetValue(rates.taxText);
        // Projects the survivor scenario. performCalc() has to follow, because the need is built
        // from the shortfalls this projection finds.
        m_main.CalcFuture();
        performCalc();
        optClientDies(1)->setEnabled(qv::ShowSpouse);
        // Set last, so that closeEvent() does not store fields or run finish() for a window whose
        // opening never completed.
        m_opened = true;
    } catch (...) {
        // The plan goes back at once when the scenario was begun; before both
        // persons were saved there is nothing to go back to.
        m_finished = true;
        // With m_finished already set, neither the buttons nor closeEvent() will reach finish(),
        // so the restoring has to happen here, in the same order: values back, projection,
        // read-outs.
        if (whatIfStarted()) {
            RestoreLifeNeedsCalcValues(0);
            m_main.CalcFuture();
            showAllReadouts();
        }
        // Closed from the event loop: a window hidden while it is being shown
        // would leave its modal loop waiting.
        QTimer::singleShot(0, this, [this] { closeDialog(); });
        // The caller still learns of the failure. The close queued above runs later from the event
        // loop, and Qt drops it if the window has been destroyed by then.
        throw;
    }
}

// Sets all four read-outs each time, so nothing is left over from an earlier choice. With deceased
// = 1, panSpouseAgeInc and panSpouseAgeBalance are hidden while panAgeInc and panAgeGr are shown.
void frmToolLifeNeeds::showReadouts(std::int64_t deceased)
{
    for (const Readout& r : kReadouts)
        m_main.setReadoutVisible(QLatin1String(r.name), r.person != deceased);
}

void frmToolLifeNeeds::showAllReadouts()
{
    for (const Readout& r : kReadouts)
        m_main.setReadoutVisible(QLatin1String(r.name), true);
}

// --- The need ------------------------------------------------------------------------------

void frmToolLifeNeeds::performCalc()
{
    // The stored entries, not their display ("6.3%" for 6.25).
    const double r = NumberFormat::val(txtAnnualReturn()->mUserEnteredValue);
    const double t = NumberFormat::val(txtTaxRate()->mUserEnteredValue);
    const std::int64_t stop = stopAgeOf(txtStopAge()->text());
    // computeNeed() leaves the sum in total_lifeneeds and answers whether it can be shown. The
    // answer is kept because storeFieldKeys() later reads the field back and must not take the
    // message for an amount.
    m_needShown = computeNeed(r, t, stop);
    if (m_needShown)
        txtLifeNeeds()->SetValue(total_lifeneeds.toString());
    else
        txtLifeNeeds()->setText(kNeedTooLarge);
}

// Like the two handlers below, stores its key and then computes the need again without another
// CalcFuture(): stop age, return and tax are only arguments of computeNeed(), and the projected
// scenario stays as it is.
FieldOutcome frmToolLifeNeeds::txtStopAge_LostFocus()
{
    storeStopAge(stopAgeOf(txtStopAge()->text()));
    performCalc();
    return FieldOutcome::Taken;
}

FieldOutcome frmToolLifeNeeds::txtAnnualReturn_LostFocus()
{
    storeReturn(NumberFormat::val(txtAnnualReturn()->mUserEnteredValue));
    performCalc();
    return FieldOutcome::Taken;
}

FieldOutcome frmToolLifeNeeds::txtTaxRate_LostFocus()
{
    storeTax(NumberFormat::val(txtTaxRate()->mUserEnteredValue));
    performCalc();
    return FieldOutcome::Taken;
}

// Whether a return is acceptable depends on the tax too, so the candidate is tested together with
// the tax entry already held.
RateAnswer frmToolLifeNeeds::txtAnnualReturn_ValidateNewValue(double value)
{
    if (acceptableRates(value, NumberFormat::val(txtTaxRate()->mUserEnteredValue)))
        return RateAnswer::Accept;
    txtAnnualReturn()->handBack(kRatesRefused);
    return RateAnswer::HandBack;
}

// The counterpart for the tax. acceptableRates() expects the return first, so here the candidate
// is the second argument.
RateAnswer frmToolLifeNeeds::txtTaxRate_ValidateNewValue(double value)
{
    if (acceptableRates(NumberFormat::val(txtAnnualReturn()->mUserEnteredValue), value))
        return RateAnswer::Accept;
    txtTaxRate()->handBack(kRatesRefused);
    return RateAnswer::HandBack;
}

// --- Ways out -------------------------------------------------------------------------------

void frmToolLifeNeeds::storeFieldKeys()
{
    // Entries are read from the fields, so this runs before finish() closes the window. The amount
    // is rounded on its way into the key: an entry of 250000.6 is stored as 250001.
    storeStopAge(stopAgeOf(txtStopAge()->text()));
    storeReturn(NumberFormat::val(txtAnnualReturn()->mUserEnteredValue));
    storeTax(NumberFormat::val(txtTaxRate()->mUserEnteredValue));
    // The need as shown, in whole dollars; a need too large to show leaves the key.
    if (m_needShown)
        storeAmount(Currency::fromDouble(NumberFormat::val(txtLifeNeeds()->mUserEnteredValue)).roundedToWhole());
}

// Expects m_finished to be set by the caller. The values go back before CalcFuture(), or the main
// window would keep showing the survivor projection. An earlier failure is held until the end, so
// failing to store a key cannot leave the plan in the scenario.
void frmToolLifeNeeds::finish(std::int64_t person, bool closing, const std::exception_ptr& earlier)
{
    app().prtLifeNeeds = 0;
    RestoreLifeNeedsCalcValues(person);
    // Only Close moves the main window to the person's input tab; after printing, the tab and the
    // focus are left alone.
    if (closing) {
        m_main.setInputTab(person);
        m_main.focusInputTabs();
    }
    m_main.CalcFuture();
    showAllReadouts();
    // The keys reach the file with the next save; closing the plan offers it.
    if (keysChanged())
        m_main.markPlanChanged();
    // This raises closeEvent(), which sees m_finished and does not start cmdOK_Action() a second
    // time.
    close();
    if (earlier)
        std::rethrow_exception(earlier);
}

void frmToolLifeNeeds::cmdOK_Action()
{
    // finish() must run once only: a second run would restore and project the plan again.
    if (m_finished)
        return;
    m_finished = true;
    hide();
    const std::int64_t d = optClientDies(0)->isChecked() ? 0 : 1;
    // A failure while storing is caught and carried along, because finish() has to put the plan
    // back whether or not the keys were written.
    std::exception_ptr failure;
    try {
        storeFieldKeys();
        storeWhoDies(d);
    } catch (...) {
        failure = std::current_exception();
    }
    finish(d, true, failure);
}

void frmToolLifeNeeds::cmdPrint_Action()
{
    if (m_finished)
        return;
    m_finished = true;
    hide();
    std::exception_ptr failure;
    try {
        storeFieldKeys();
        // The report copies the survivor scenario, the flag and the keys when it starts.
        app().prtLifeNeeds = 1;
        // The graph pictures must be taken now, while the main window still shows the survivor
        // scenario; finish() replaces it with the restored plan.
        if (printing().updateGraphCopies)
            printing().updateGraphCopies();
        // Tested again although the button is disabled without this hook, since the button's state
        // dates from construction and the hooks can be replaced later.
        if (printing().showPrintOptions)
            printing().showPrintOptions();
    } catch (...) {
        failure = std::current_exception();
    }
    // The options window is modal, so control returns here once it has closed, and only then are
    // the flag and the scenario taken away.
    finish(0, false, failure);
}

void frmToolLifeNeeds::cmdPrint_Open()
{
    tools::look::buttonHeight(*cmdPrint());
}

void frmToolLifeNeeds::cmdOK_Open()
{
    tools::look::buttonHeight(*cmdOK());
}

// A window that failed to open, or whose way out has already begun, goes straight to the base
// class and stores nothing.
void frmToolLifeNeeds::closeEvent(QCloseEvent* event)
{
    // The close box and Escape leave as Close does; this close then goes on
    // (Close's own close does nothing while this one runs).
    if (m_opened && !m_finished)
        runHandler([this] { cmdOK_Action(); });
    LaidOutDialog::closeEvent(event);
}
