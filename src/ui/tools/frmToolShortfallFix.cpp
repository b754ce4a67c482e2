/*
 * Runs a modal solver window that works out how much extra saving would remove a plan's
 * shortfalls, shown for a few cases of assumed returns. The constructor registers handlers by
 * name, builds the widgets from a table and fills the timing list; Open() then loads the plan's
 * values into the fields, builds the result grid and runs the first calculation. After that, a
 * change of timing or a field losing focus leads to performCalc(), which hands the field values
 * and the main window's projection to the calculation base class. Results and problems come back
 * through showCase(), showRunFailure() and showProblem(). The plan is written when OK is pressed,
 * through storeInputs(), and the main window then recalculates.
 */
#include "ui/tools/frmToolShortfallFix.h"

#include "calc/engine/GlobalPlanAccess.h"
#include "calc/engine/WorksheetFigures.h"
#include "calc/helpers/BlendedReturns.h"
#include "calc/inputs/InvestmentTotalsLoad.h"
#include "data/qvGlobals.h"
#include "platform/Exceptions.h"
#include "platform/NumberFormat.h"
#include "tools/ToolsMainWindow.h"
#include "ui/common/fields/CustomGroupBox.h"
#include "ui/common/fields/perTextField.h"
#include "ui/common/grid/GridZoom.h"
#include "ui/common/grid/StyleGrid.h"
#include "ui/common/menu/MenuRouter.h"
#include "ui/common/msgbox/MsgBoxWrapper.h"
#include "ui/common/scaling/PaintedCanvas.h"
#include "ui/common/utility/ModalRunner.h"
#include "ui/common/utility/WindowPlacement.h"
#include "ui/tools/ToolWindowLook.h"

#include <QApplication>
#include <QComboBox>
#include <QImage>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QSignalBlocker>

#include <array>

using namespace ui::layout;
using DataView_StyleGrid_Bridge::StyleGrid;
using DataView_StyleGrid_Bridge::StyleGridRow;

namespace qv = qvGlobalFunctions;

namespace {

// Marks a table row whose control is not a member of an indexed set. Positions in the table below
// are window coordinates even for rows that name a parent: sGrid1 has top 363 inside gbSavings,
// whose top is 343, so it sits 20 below the group's edge. The last text of a row lists the events
// for which handlers are looked up by name.
constexpr std::int64_t NI = NoIndex;

// clang-format off
constexpr ControlRow kControls[] = {
    {"gbAssumptions", NI, Kind::CustomGroupBox, "", 20, 90, 674, 220, 0, "Assumptions", "", ""},
    {"comboTiming", NI, Kind::PopupMenu, "gbAssumptions", 352, 180, 137, 24, 3, "", "font=System;size=11", "LostFocus,Change"},
    {"txtNumYears", NI, Kind::TextField, "gbAssumptions", 352, 270, 49, 19, 2, "10", "font=System;size=11;disabled;align=3;max=4;nofocus", "LostFocus"},
    {"txtStopAge", NI, Kind::TextField, "gbAssumptions", 352, 110, 49, 19, 0, "100", "font=System;size=11;align=3", "LostFocus"},
    {"Label11", NI, Kind::Label, "gbAssumptions", 40, 206, 167, 19, 8, "Items from Main Plan:", "font=Verdana;size=11;bold;italic;multi", ""},
    {"Label7", 3, Kind::Custom, "gbAssumptions", 402, 249, 13, 13, 9, "%", "font=Verdana;size=11;multi;hidden", ""},
    {"txtAnnualReturnAFTERLabel", NI, Kind::Label, "gbAssumptions", 40, 246, 295, 19, 10, "Base Estimate - Return DURING Retirement", "font=Verdana;size=11;multi", ""},
    {"Label9", NI, Kind::Label, "gbAssumptions", 402, 270, 30, 19, 11, "yrs.", "font=Verdana;size=11;multi", ""},
    {"Label3", NI, Kind::Label, "gbAssumptions", 40, 182, 294, 19, 12, "Timing of your Savings", "font=Verdana;size=11;multi", ""},
    {"Label2", NI, Kind::Label, "gbAssumptions", 40, 270, 294, 19, 13, "Number of Years until Retirement", "font=Verdana;size=11;multi", ""},
    {"Label7", 0, Kind::Custom, "gbAssumptions", 402, 225, 13, 13, 14, "%", "font=Verdana;size=11;multi;hidden", ""},
    {"txtAnnualReturnBEFORELabel", NI, Kind::Label, "gbAssumptions", 40, 222, 295, 19, 15, "Base Estimate - Return BEFORE Retirement", "font=Verdana;size=11;multi", ""},
    {"Label1", NI, Kind::Label, "gbAssumptions", 40, 110, 297, 19, 17, "Eliminate Shortfalls through Age", "font=Verdana;size=11;multi", ""},
    {"Label7", 1, Kind::Custom, "gbAssumptions", 402, 137, 13, 13, 18, "%", "font=Verdana;size=11;multi;hidden", ""},
    {"txtTaxRateEarningsLabel", NI, Kind::Label, "gbAssumptions", 40, 134, 295, 19, 19, "Estimated Tax on those Earnings", "font=Verdana;size=11;multi", ""},
    {"Label8", NI, Kind::Label, "gbAssumptions", 40, 158, 295, 19, 20, "Estimated Tax on Distributions", "font=Verdana;size=11;multi", ""},
    {"Label7", 2, Kind::Custom, "gbAssumptions", 402, 161, 13, 13, 21, "%", "font=Verdana;size=11;multi;hidden", ""},
    {"txtSavingsAmount", NI, Kind::TextField, "gbAssumptions", 518, 270, 166, 25, 22, "$2,234", "font=System;size=11;hidden;bold;back=#FFFFAA;align=3;nofocus", ""},
    {"txtAnnualReturnAFTER", NI, Kind::perTextField, "gbAssumptions", 352, 246, 49, 19, 0, "5", "font=System;size=11;back=#FFFFFF;disabled;align=3;max=4;nofocus", "LostFocus"},
    {"txtAnnualReturnBEFORE", NI, Kind::perTextField, "gbAssumptions", 352, 222, 49, 19, 4, "5", "font=System;size=11;back=#FFFFFF;disabled;align=3;max=4;nofocus", "LostFocus"},
    {"txtTaxRateEarnings", NI, Kind::perTextField, "gbAssumptions", 352, 134, 49, 19, 1, "25", "font=System;size=11;back=#FFFFFF;align=3;max=2", "LostFocus"},
    {"txtTaxRateDist", NI, Kind::perTextField, "gbAssumptions", 352, 158, 49, 19, 2, "25", "font=System;size=11;back=#FFFFFF;align=3;max=2", "LostFocus"},
    {"gbSavings", NI, Kind::CustomGroupBox, "", 20, 343, 673, 291, 1, "Estimated Additional Savings Needed Until Retirement", "", ""},
    {"sGrid1", NI, Kind::StyleGrid, "gbSavings", 40, 363, 633, 221, 0, "", "", "Edit,Resizing,Resized,Open"},
    {"cmdOK", NI, Kind::PushButton, "", 572, 646, 121, 41, 2, "OK", "font=System;size=0", "Open,Action"},
    {"Image1", NI, Kind::Canvas, "", 741, -131, 334, 824, 3, "", "nofocus", ""},
    {"Label6", NI, Kind::Label, "", 29, 7, 650, 79, 4,
        "This calculation is meant to illustrate how much more you need to save and invest to eliminate the "
        "calculated shortfalls (i.e. GET THE RED OUT).  The calculation below is an estimate based on the inputs and "
        "assumptions made.  This is an illustration only and is not meant to provide financial advice. You must hit "
        "ENTER or TAB after any change to the inputs to trigger a re-calculation of the additional savings amount.",
        "font=System;size=12;multi", ""},
    {"lblAnnualSavingsAmount", NI, Kind::Label, "", 29, 661, 531, 34, 6,
        "** The lump-sum values calculated above are in \"Today's Dollars\" using the average returns specified.",
        "font=Verdana;size=10;multi", ""},
    {"lblReturnsNote", NI, Kind::Label, "", 29, 646, 531, 16, 7, "* The returns have been capped.", "font=Verdana;size=11;multi", ""},
    {"Label5", NI, Kind::Label, "", 37, 594, 605, 32, 8,
        "Note: We assume you are savings this amount at the specified frequency until retirement starts.  This does "
        "not reflect return fluctuations of an actual investment portfolio.",
        "font=System;size=11;italic;multi", ""},
    {"panGoal", NI, Kind::Label, "", 36, 322, 308, 19, 9, "Estimated Total Additional Needed at Retirement Age", "font=System;size=12;opaque", ""},
    {"txtShortfall", NI, Kind::TextField, "", 348, 322, 101, 19, 10, "100000", "font=System;size=11;disabled;align=1;max=10;nofocus", ""},
};
// clang-format on

// The result grid's columns: key in `sCol`, width, heading lines, identifier.
struct ResultColumn
{
    // Looked up in sCol without regard to case, since that dictionary is a CIDictionary.
    const char* key;
    const char* width;
    // Line breaks are part of the text; the number of lines has to suit the fixed header height
    // set in buildResultGrid().
    const char* heading;
    const char* identifier;
};
// The order here fixes the column numbers, from 1 for "returns" to 7 for "savingsA". Open() and
// showCase() address cells by those numbers and not through sCol, so moving or inserting an entry
// means changing both. The widths add up to 600, which fits the grid's 633 at design size.
const ResultColumn kResultColumns[] = {
    { "returns", "95", "Assumed\nAverage\nReturns\n(Before,\nDuring\nRetirement)", "returns" },
    { "goal", "80", "How Much\nYou\nWill Need**", "goal" },
    { "income", "85", "Surplus,\nIf\nApplicable**", "inclome" },
    { "shortfall", "85", "Shortfall,\nIf\nApplicable**", "shortfall" },
    { "savingsW", "85", "Extra\nSavings\nNeeded\nWEEKLY", "savingsW" },
    { "savingsM", "85", "Extra\nSavings\nNeeded\nMONTHLY", "savingsM" },
    { "savingsA", "85", "Extra\nSavings\nNeeded\nANNUALLY", "savingsA" },
};

// The bridge's alignment code of a centred cell.
constexpr std::int64_t kCentred = 1;

// Used for the window title and for the message boxes of showProblem(), so that the two match.
const QString kTitle = QStringLiteral("Added Savings Solver");

// The canvas's picture, loaded on its first use and kept for the run.
const QImage& solverPicture()
{
    // A function-local static is initialised on the first call, so the resource is read at the
    // first paint and not at program start.
    static const QImage picture(QStringLiteral(":/solver/frmToolShortfallFix20DF7Image1.jpg"));
    return picture;
}

// The conversion to double is for display; the amounts stay Currency until they reach a cell or
// field.
QString amountText(Currency amount)
{
    return calc::dollarText(amount.toDouble());
}

} // namespace

// A label that remembers its index in the set of "%" signs.
frmToolShortfallFix::Label7::Label7(std::int64_t index, QWidget* parent)
    : QLabel(parent)
    , m_index(index)
{
}

// The maker and the handlers are registered before buildControls() turns the table into widgets.
// Code that uses an accessor has to come after that call, because the accessors look up built
// controls.
frmToolShortfallFix::frmToolShortfallFix()
    : LaidOutDialog(QStringLiteral("frmToolShortfallFix"), DesignWidth, DesignHeight)
{
    registerInstance(this);
    setWindowTitle(kTitle);
    // A movable, resizable modal dialog with a close box and a maximise box.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint
        | Qt::WindowMaximizeButtonHint);
    // Blocks input to the application's other windows while the solver is open, so the plan cannot
    // be edited in them meanwhile.
    setWindowModality(Qt::ApplicationModal);
    installMenuBar(DialogMenuItems::installBasicMenuBar(*this), [this] { close(); });

    form().setMaker([](const ControlRow& row, QWidget* parent) -> QWidget* {
        // The keyword in "new class Label7" is required: the accessor of the same name hides the
        // nested class inside member functions. For other rows the null result says that this
        // maker has nothing to offer.
        if (row.kind == Kind::Custom && QLatin1String(row.name) == QLatin1String("Label7"))
            return new class Label7(row.index, parent);
        return nullptr;
    });
    bindLostFocus(QStringLiteral("comboTiming_LostFocus"), [this](QWidget*) { return comboTiming_LostFocus(); });
    bindChange(QStringLiteral("comboTiming_Change"), [this](QWidget*) { comboTiming_Change(); });
    bindLostFocus(QStringLiteral("txtNumYears_LostFocus"), [this](QWidget*) { return txtNumYears_LostFocus(); });
    bindLostFocus(QStringLiteral("txtStopAge_LostFocus"), [this](QWidget*) { return txtStopAge_LostFocus(); });
    bindLostFocus(QStringLiteral("txtAnnualReturnAFTER_LostFocus"),
        [this](QWidget*) { return txtAnnualReturnAFTER_LostFocus(); });
    bindLostFocus(QStringLiteral("txtAnnualReturnBEFORE_LostFocus"),
        [this](QWidget*) { return txtAnnualReturnBEFORE_LostFocus(); });
    bindLostFocus(
        QStringLiteral("txtTaxRateEarnings_LostFocus"), [this](QWidget*) { return txtTaxRateEarnings_LostFocus(); });
    bindLostFocus(QStringLiteral("txtTaxRateDist_LostFocus"), [this](QWidget*) { return txtTaxRateDist_LostFocus(); });
    // The grid reports resizing through callback members, so these two events are attached by hand
    // with a binder. runHandler() wraps the call when the event fires, not when it is bound.
    form().addBinder(QStringLiteral("sGrid1_Resizing"), [this](QWidget* w) {
        static_cast<StyleGrid*>(w)->onResizing = [this] { runHandler([this] { sGrid1_Resizing(); }); };
    });
    form().addBinder(QStringLiteral("sGrid1_Resized"), [this](QWidget* w) {
        static_cast<StyleGrid*>(w)->onResized = [this] { runHandler([this] { sGrid1_Resized(); }); };
    });
    // The grid's open pass raises its Open event when the window opens.
    bindOpen(QStringLiteral("sGrid1_Open"), [this](QWidget* w) {
        auto* grid = static_cast<StyleGrid*>(w);
        // Has to be set before the Open() call below, which raises the event; otherwise
        // sGrid1_Open() would not run and the base width for zooming would not be recorded.
        grid->onOpen = [this] { sGrid1_Open(); };
        grid->Open();
    });
    bindOpen(QStringLiteral("cmdOK_Open"), [this](QWidget*) { cmdOK_Open(); });
    bindAction(QStringLiteral("cmdOK_Action"), [this](QWidget*) { cmdOK_Action(); });
    buildControls(kControls);

    {
        // Filled once built: filling raises Change, which must not calculate before the window opens.
        const QSignalBlocker quiet(comboTiming());
        tools::look::fillList(*comboTiming(), { "Beginning of Period", "End of Period" });
    }
    // These three fields show figures the window itself supplies, so they are styled as results
    // and not as inputs.
    for (QLineEdit* result : { txtNumYears(), txtSavingsAmount(), txtShortfall() })
        tools::look::showAsResult(*result);
    for (perTextField* shown : { txtAnnualReturnAFTER(), txtAnnualReturnBEFORE() })
        shown->setFrame(false);
    // A QLabel does not normally fill its own background; this makes it paint one.
    panGoal()->setAutoFillBackground(true);

    // The Edit menu's grid commands act on the result grid while it has the focus.
    StyleGrid* grid = sGrid1();
    // The handlers are registered for the grid widget itself, and the lambdas hold the pointer by
    // value because the local variable is gone when a menu command runs.
    menu::MenuRouter::addMenuHandler(grid, QStringLiteral("EditCopy"), [grid] { return grid->Copy(); });
    menu::MenuRouter::addMenuHandler(grid, QStringLiteral("EditCut"), [grid] { return grid->Cut(); });
    menu::MenuRouter::addMenuHandler(grid, QStringLiteral("EditPaste"), [grid] { return grid->Paste(); });
    menu::MenuRouter::addMenuHandler(grid, QStringLiteral("EditSelectAll"), [grid] { return grid->SelectAll(); });
    grid->settings().CellPadding = 5;
    grid->settings().TextWrapMode = 1;
    grid->settings().PaintEmptyRows = false;
    // Announces the settings above in one go, after the last of them is written; buildResultGrid()
    // does the same with its own batch.
    grid->settingsChanged();

    // Drawing into rect() stretches the picture to the canvas's current size, without keeping its
    // proportions, so it follows the canvas when the window is scaled.
    Image1()->onPaint = [this](QPainter& g) { g.drawImage(Image1()->rect(), solverPicture()); };
}

frmToolShortfallFix::~frmToolShortfallFix() = default;

void frmToolShortfallFix::showModalFromMenu()
{
    utility::runModal(instance());
}

// --- Accessors ----------------------------------------------------------------------------------

CustomGroupBox* frmToolShortfallFix::gbAssumptions() const
{
    // This and the accessors below find a control by its name in kControls, so a renamed table row
    // needs the same change here. The template type has to match the widget made for the row's
    // kind.
    return control<CustomGroupBox>(QStringLiteral("gbAssumptions"));
}
QComboBox* frmToolShortfallFix::comboTiming() const
{
    return control<QComboBox>(QStringLiteral("comboTiming"));
}
QLineEdit* frmToolShortfallFix::txtNumYears() const
{
    return control<QLineEdit>(QStringLiteral("txtNumYears"));
}
QLineEdit* frmToolShortfallFix::txtStopAge() const
{
    return control<QLineEdit>(QStringLiteral("txtStopAge"));
}
QLabel* frmToolShortfallFix::Label11() const
{
    return control<QLabel>(QStringLiteral("Label11"));
}
QLabel* frmToolShortfallFix::Label7(std::int64_t index) const
{
    // The name alone is not enough, as four controls share it. Index 0 stands beside the return
    // before retirement, 1 beside the tax on earnings, 2 beside the tax on distributions and 3
    // beside the return during retirement. They start at 402, just right of fields that end at 352
    // + 49 = 401.
    return control<QLabel>(QStringLiteral("Label7"), index);
}
QLabel* frmToolShortfallFix::txtAnnualReturnAFTERLabel() const
{
    return control<QLabel>(QStringLiteral("txtAnnualReturnAFTERLabel"));
}
QLabel* frmToolShortfallFix::Label9() const
{
    return control<QLabel>(QStringLiteral("Label9"));
}
QLabel* frmToolShortfallFix::Label3() const
{
    return control<QLabel>(QStringLiteral("Label3"));
}
QLabel* frmToolShortfallFix::Label2() const
{
    return control<QLabel>(QStringLiteral("Label2"));
}
QLabel* frmToolShortfallFix::txtAnnualReturnBEFORELabel() const
{
    return control<QLabel>(QStringLiteral("txtAnnualReturnBEFORELabel"));
}
QLabel* frmToolShortfallFix::Label1() const
{
    return control<QLabel>(QStringLiteral("Label1"));
}
QLabel* frmToolShortfallFix::txtTaxRateEarningsLabel() const
{
    return control<QLabel>(QStringLiteral("txtTaxRateEarningsLabel"));
}
QLabel* frmToolShortfallFix::Label8() const
{
    return control<QLabel>(QStringLiteral("Label8"));
}
QLineEdit* frmToolShortfallFix::txtSavingsAmount() const
{
    return control<QLineEdit>(QStringLiteral("txtSavingsAmount"));
}
perTextField* frmToolShortfallFix::txtAnnualReturnAFTER() const
{
    return control<perTextField>(QStringLiteral("txtAnnualReturnAFTER"));
}
perTextField* frmToolShortfallFix::txtAnnualReturnBEFORE() const
{
    return control<perTextField>(QStringLiteral("txtAnnualReturnBEFORE"));
}
perTextField* frmToolShortfallFix::txtTaxRateEarnings() const
{
    return control<perTextField>(QStringLiteral("txtTaxRateEarnings"));
}
perTextField* frmToolShortfallFix::txtTaxRateDist() const
{
    return control<perTextField>(QStringLiteral("txtTaxRateDist"));
}
CustomGroupBox* frmToolShortfallFix::gbSavings() const
{
    return control<CustomGroupBox>(QStringLiteral("gbSavings"));
}
StyleGrid* frmToolShortfallFix::sGrid1() const
{
    return control<StyleGrid>(QStringLiteral("sGrid1"));
}
QPushButton* frmToolShortfallFix::cmdOK() const
{
    return control<QPushButton>(QStringLiteral("cmdOK"));
}
StretchPDS::PaintedCanvas* frmToolShortfallFix::Image1() const
{
    return control<StretchPDS::PaintedCanvas>(QStringLiteral("Image1"));
}
QLabel* frmToolShortfallFix::Label6() const
{
    return control<QLabel>(QStringLiteral("Label6"));
}
QLabel* frmToolShortfallFix::lblAnnualSavingsAmount() const
{
    return control<QLabel>(QStringLiteral("lblAnnualSavingsAmount"));
}
QLabel* frmToolShortfallFix::lblReturnsNote() const
{
    return control<QLabel>(QStringLiteral("lblReturnsNote"));
}
QLabel* frmToolShortfallFix::Label5() const
{
    return control<QLabel>(QStringLiteral("Label5"));
}
QLabel* frmToolShortfallFix::panGoal() const
{
    return control<QLabel>(QStringLiteral("panGoal"));
}
QLineEdit* frmToolShortfallFix::txtShortfall() const
{
    return control<QLineEdit>(QStringLiteral("txtShortfall"));
}

// Places the window over the main one when it goes from hidden to shown. The placement comes
// before the base call so that the window does not appear elsewhere first, and a repeated
// setVisible(true) leaves a window the user has moved where it is.
void frmToolShortfallFix::setVisible(bool visible)
{
    if (visible && !isVisible()) {
        // The cast gives null when there is no worksheet window or it is not a widget; the
        // placement is then skipped and the window still opens.
        if (auto* parent = dynamic_cast<QWidget*>(qv::theWorksheet2011))
            utility::placeOver(*this, *parent);
    }
    LaidOutDialog::setVisible(visible);
}

// --- The opening ----------------------------------------------------------------------------------

void frmToolShortfallFix::Open()
{
    // The percent fields' own open pass: their display form and companion labels.
    for (perTextField* field :
        { txtAnnualReturnAFTER(), txtAnnualReturnBEFORE(), txtTaxRateEarnings(), txtTaxRateDist() })
        field->Event_Open();

    // Read once, so that the shifted returns and the note under the grid are based on the same
    // limit.
    const std::int64_t cap = calc::inputs::acceptedMaxReturn();
    tools::look::greenBoxes({ gbAssumptions(), gbSavings() });
    calc::GlobalPlanAccess plan;
    rememberStoredInputs(plan);
    const QString stopAge = openPlanValues(plan);
    txtNumYears()->setText(QString::number(n));
    txtStopAge()->setText(stopAge);
    // Has to run before the two blended returns are read. The same pair fills the fields below and
    // is the starting point for the shifted returns.
    qv::calcBlendedReturns();
    // SetValue() takes text, so the number is converted first. The calculation later reads the
    // field's stored value and not its rounded display.
    txtAnnualReturnBEFORE()->SetValue(NumberFormat::str(qv::retBlendBeforeRet));
    txtAnnualReturnAFTER()->SetValue(NumberFormat::str(qv::retBlendAfterRet));
    openShiftedReturns(qv::retBlendBeforeRet, qv::retBlendAfterRet, cap);
    const TaxTexts taxes = openTaxRates(plan);
    txtTaxRateEarnings()->SetValue(taxes.earnings);
    txtTaxRateDist()->SetValue(taxes.distributions);

    // Comes before any row is added, because it deletes the existing rows and columns.
    buildResultGrid();
    tweakGridSize();
    lblReturnsNote()->setText(returnsNote(cap));
    StyleGrid* grid = sGrid1();
    // The rows are appended after the hidden row 0 in ascending order, and the same constants
    // later serve as grid row numbers in showCase() and in the label loop below.
    for (int row = BetterRow; row <= WorseRow; ++row) {
        auto cells = std::make_shared<StyleGridRow>(grid);
        // The texts set in this loop are placeholders. The loop at the end of Open() replaces
        // column 1, and showCase() replaces columns 2 to 7 of the row it is given.
        cells->WritableCell(1)->setText(QStringLiteral("TEST"));
        for (std::int64_t column = 2; column <= 7; ++column) {
            cells->WritableCell(column)->setAlignment(kCentred);
            cells->WritableCell(column)->setText(calc::dollarText(column == 2 ? 10000 : 12345));
        }
        grid->AppendRow(cells);
    }
    // Needs the fields filled and the rows in place, since it reads the former and writes its
    // results into the latter.
    performCalc();
    // Column 1 gets its text here and not in showCase(), which starts at column 2. The labels use
    // the fields' displayed text, so they show the rounded returns; both return fields are
    // disabled in kControls, so typing does not make the labels stale.
    for (int row = BetterRow; row <= WorseRow; ++row)
        grid->WritableCell(1, row)->setText(
            caseLabel(row, txtAnnualReturnBEFORE()->text(), txtAnnualReturnAFTER()->text()));
}

// Builds the grid from nothing on each call, so that opening the window again on the same instance
// does not add a second set of columns or keep old rows.
void frmToolShortfallFix::buildResultGrid()
{
    // Created on the first call and kept for later ones, which write the same keys again.
    if (!sCol)
        sCol = std::make_shared<CIDictionary<std::int64_t>>();
    StyleGrid& grid = *sGrid1();
    grid.DeleteAllRows();
    // With no columns left, the numbering starts at 1 again, which the fixed column numbers
    // elsewhere rely on.
    grid.setColumnCount(0);
    piDogDataView::ListColumn& defaults = grid.ColumnDefaults();
    // Reset to a default-constructed column first, so that nothing from earlier use carries over.
    // The defaults are set before the AddColumn() calls below, so they are in place when the
    // columns are made.
    defaults = piDogDataView::ListColumn();
    defaults.HeadingTextBold = 1;
    defaults.HeadingTextColor = 0x000000;
    defaults.HeadingSelectedTextColor = 0x000000;
    defaults.HeadingVerticalAlignment = 1;
    defaults.HeadingAlignment = piDogDataView::Alignments::Center;
    defaults.HeadingTextWrapMode = 1;
    defaults.HeadingBGColor = 0xFFFFFF;
    defaults.Alignment = piDogDataView::Alignments::Center;
    piDogDataView::GridSettings& s = grid.settings();
    s.ListBackgroundColorA = 0xFFFFFF;
    s.ListBackgroundColorB = 0xFFC0C0;
    s.UsesAlternatingBackgroundColors = false;
    s.AllowsOverflow = true;
    s.AllowsUnderflow = false;
    s.ColumnResizingMode = 1;
    s.ColumnUserResizingMode = 1;
    s.GridLinesHorizontal = 3;
    s.GridLinesVertical = 3;
    s.GridLinesHorizontalColor = 0xC0C0C0;
    s.GridLinesVerticalColor = 0xC0C0C0;
    s.ScrollPast = false;
    s.DisableHorizontalBounce = true;
    s.DisableVerticalBounce = true;
    // The height is fixed, not fitted to the text. The "returns" heading is the tallest with six
    // lines, so a longer heading or a larger text size means revisiting the 80 below.
    s.AutomaticHeaderHeight = false;
    s.HeaderHeight = 80;
    s.HasHeading = true;
    s.TextSize = 11;
    s.DefaultRowHeight = 25;
    // Lets the columns widen and narrow with the zoom that zoomGridToWidth() sets, so that the
    // table follows the window's width and not just its text size.
    s.ZoomScalesColumnWidths = true;
    grid.settingsChanged();

    // Takes up row 0 and is hidden at once, so the visible results start at row 1. Rows count from
    // 0 here, while columns count from 1.
    grid.AddRow();
    grid.setRowHidden(0, true);
    for (const ResultColumn& column : kResultColumns) {
        grid.AddColumn(QLatin1String(column.width), QLatin1String(column.heading), QLatin1String(column.identifier));
        // The count just after adding is the new column's own number: 1 after "returns", 2 after
        // "goal", up to 7 after "savingsA".
        sCol->insert(QLatin1String(column.key), grid.ColumnCount());
    }
}

// --- The calculation ------------------------------------------------------------------------------

tools::ShortfallInputs frmToolShortfallFix::inputs() const
{
    // The percent fields' stored values, not their one-decimal display.
    return { comboTiming()->currentText(),
        txtStopAge()->text(),
        txtAnnualReturnBEFORE()->mUserEnteredValue,
        txtAnnualReturnAFTER()->mUserEnteredValue,
        txtTaxRateEarnings()->mUserEnteredValue,
        txtTaxRateDist()->mUserEnteredValue };
}

// Gathers the fields, the plan and the main window's projection, and passes them to the
// calculation of the base class. The result tells the caller whether the user was shown a message
// on the way.
FieldOutcome frmToolShortfallFix::performCalc()
{
    // Cleared before each run; showRunFailure() and showProblem() set it, and a value left from an
    // earlier run would report a notice that was not shown.
    m_toldWhy = false;
    const tools::ToolsMainWindow& main = tools::toolsMainWindow();
    // The main window also answers the check marks and field texts a projection run reads.
    const auto* window = dynamic_cast<const calc::WorksheetHost*>(&main);
    // The cast is null if the main window does not also implement WorksheetHost. Without it there
    // is nothing to project with, so the run stops before any figure is changed.
    if (!window)
        throw NilObjectException(QStringLiteral("The main window does not project the plan."));
    const calc::GlobalPlanAccess plan;
    const tools::ShortfallSources sources { plan,
        { main.projectionTable(), main.projectionColumns(), main.shownYears() },
        *window,
        calc::inputs::acceptedMaxReturn() };
    // The class name is needed: this method hides the base method of the same name, so an
    // unqualified call with two arguments would not compile.
    ShortfallFixCalc::performCalc(inputs(), sources);
    // The cells have been written one by one by now, so a single redraw shows them together.
    sGrid1()->Redraw();
    return m_toldWhy ? FieldOutcome::TakenWithNotice : FieldOutcome::Taken;
}

// Writes one case into its grid row. A case that could not be computed gets blank cells, so that
// figures from an earlier run do not remain beside new inputs.
void frmToolShortfallFix::showCase(int row, const tools::ShortfallCase& result)
{
    StyleGrid& grid = *sGrid1();
    // The order has to match columns 2 to 7 of kResultColumns.
    const std::array<Currency, 6> amounts
        = { result.goal, result.surplus, result.shortfall, result.weekly, result.monthly, result.annual };
    // Index 0 goes to column 2 (the goal) and index 5 to column 7 (the annual savings); column 1
    // keeps its case label.
    for (std::size_t i = 0; i < amounts.size(); ++i)
        grid.WritableCell(static_cast<std::int64_t>(i) + 2, row)
            ->setText(result.computed ? amountText(amounts[i]) : QString());
    // The two single fields show the base case alone. Note that txtShortfall takes atRetirement, a
    // different figure from the shortfall in the grid row.
    if (row == BaseRow) {
        txtShortfall()->setText(result.computed ? amountText(result.atRetirement) : QString());
        txtSavingsAmount()->setText(result.computed ? amountText(result.annual) : QString());
    }
}

void frmToolShortfallFix::showRunFailure(const calc::RunResult& result)
{
    // Makes performCalc() return TakenWithNotice for this run.
    m_toldWhy = true;
    // The namespace is needed: without it the name would find this member and the method would
    // call itself without end.
    calc::showRunFailure(result);
}

void frmToolShortfallFix::showProblem(tools::ShortfallProblem problem)
{
    m_toldWhy = true;
    // A distribution tax rate that is too high gets its own message because the user can correct
    // it directly; other problems share the general one.
    if (problem == tools::ShortfallProblem::DistributionTaxTooHigh)
        MsgBoxWrapper::newMsgBox(kTitle, QStringLiteral("The tax rate on distributions must be below 100%."));
    else
        MsgBoxWrapper::newMsgBox(kTitle, QStringLiteral("The extra savings cannot be worked out for these inputs."));
}

// --- Handlers ---------------------------------------------------------------------------------------

void frmToolShortfallFix::comboTiming_Change()
{
    // A Change handler has no outcome to return, so the one from performCalc() is dropped;
    // messages have already been shown by then.
    performCalc();
}

FieldOutcome frmToolShortfallFix::txtNumYears_LostFocus()
{
    // As in the handlers below, the outcome goes back to the focus handling, so that it knows
    // whether a message has been shown.
    return performCalc();
}

FieldOutcome frmToolShortfallFix::txtStopAge_LostFocus()
{
    // The age is not parsed here; inputs() passes it on as text.
    return performCalc();
}

FieldOutcome frmToolShortfallFix::txtAnnualReturnAFTER_LostFocus()
{
    return performCalc();
}

FieldOutcome frmToolShortfallFix::txtAnnualReturnBEFORE_LostFocus()
{
    return performCalc();
}

FieldOutcome frmToolShortfallFix::txtTaxRateEarnings_LostFocus()
{
    // Updates the numeric member before the run, so that it agrees with the text inputs() passes
    // for the same field. It uses the stored value, as the display is rounded.
    taxEarnings = NumberFormat::val(txtTaxRateEarnings()->mUserEnteredValue);
    return performCalc();
}

FieldOutcome frmToolShortfallFix::txtTaxRateDist_LostFocus()
{
    // Kept in step with the field before the run, as for the tax on earnings.
    taxDist = NumberFormat::val(txtTaxRateDist()->mUserEnteredValue);
    return performCalc();
}

void frmToolShortfallFix::sGrid1_Open()
{
    // Records the width of the window, not of the grid; zoomGridToWidth() compares it with the
    // window's width again, so the two have to stay the same kind of measure.
    sgrid1BaseWidth = width();
}

void frmToolShortfallFix::sGrid1_Resizing()
{
    // Fires while the size is still changing, so the grid follows the drag; sGrid1_Resized()
    // applies the same zoom at the final size.
    zoomGridToWidth();
}

void frmToolShortfallFix::sGrid1_Resized()
{
    zoomGridToWidth();
}

// Works out the zoom from the recorded base zoom and base width, not from the current zoom, so
// repeated resize events do not build up rounding errors. It depends on sGrid1_Open() having
// recorded the width.
void frmToolShortfallFix::zoomGridToWidth()
{
    // The scroll position, in unzoomed units, stays where it is.
    gridzoom::zoomAbout(*sGrid1(), QPointF(0, 0), gridzoom::widthZoom(sgrid1BaseZoom, width(), sgrid1BaseWidth));
}

void frmToolShortfallFix::cmdOK_Action()
{
    // Checked before anything is stored, so that without a plan the window stays open and nothing
    // is written.
    if (!qv::gPlan)
        throw NilObjectException(QStringLiteral("There is no plan to keep the solver's inputs in."));
    // Not const, unlike the access in performCalc(), because storeInputs() writes through it.
    calc::GlobalPlanAccess plan;
    // The result tells whether storing altered the plan; pressing OK with unchanged inputs
    // therefore does not mark it as changed.
    const bool changed = storeInputs(plan, inputs());
    tools::ToolsMainWindow& main = tools::toolsMainWindow();
    if (changed)
        main.markPlanChanged();
    // Runs whether or not the inputs changed, and after storing, so that the main window's
    // projection works from the stored values.
    main.CalcFuture();
    // Comes last, so an exception in the steps above leaves the window open with its inputs.
    closeDialog();
}
