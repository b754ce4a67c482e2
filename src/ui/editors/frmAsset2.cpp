/*
 * Edits the plan's investments in a grid, one row for each, and shows their totals by tax class
 * beside it. Event_Open fills the grid from qv::gInvestments, or with sample rows when the plan
 * has none. A cell change leads through cellsChanged to PerformCalcs, which reads the rows with
 * rowValues, puts the totals in AssetRec and has loadTabs show those of the person on the chosen
 * tab. The plan stays untouched until Add to Plan, where doSave replaces its records with ones
 * made from the rows and passes the totals to the main window; Cancel just hides the window.
 */
#include "ui/editors/frmAsset2.h"

#include "calc/engine/WorksheetHost.h"
#include "calc/inputs/ContribConversion.h"
#include "calc/inputs/InvestmentTotalsLoad.h"
#include "calc/plan/PlanRecordsReplace.h"
#include "calc/plan/RecordFactories.h"
#include "data/qvGlobals.h"
#include "data/settings/HelpLinks.h"
#include "platform/AmountRangeException.h"
#include "platform/Exceptions.h"
#include "platform/NumberFormat.h"
#include "platform/Seams.h"
#include "ui/common/CustomButton.h"
#include "ui/common/layout/TextFit.h"
#include "ui/common/scaling/GridZoomLevels.h"
#include "ui/common/scaling/PaintedCanvas.h"
#include "ui/common/theme/ThemeResources.h"

#include <QLabel>
#include <QPainter>
#include <QTabBar>

namespace qv = qvGlobalFunctions;
using namespace ui::layout;
using namespace piDogDataView;

namespace {

// Index for controls that stand alone. The return labels come in pairs instead, with 0 for the
// return before retirement and 1 for the one after.
constexpr std::int64_t NI = NoIndex;
constexpr int DesignWidth = 911;
constexpr int DesignHeight = 639;

// The two patterns FormatForTaxType chooses from. The pop-up handler looks for a percent sign in a
// cell's pattern to learn how its contribution is entered, so the percent pattern must contain one
// and the dollar pattern must not.
const QString kDollarPattern = QStringLiteral("\\$##,###,##0");
const QString kPercentPattern = QStringLiteral("#0.0\\%");
const QString kAmount = QStringLiteral("\\$###,###,###0");
// The percent sign is not escaped here, unlike in kPercentPattern, so the pattern scales by 100
// and loadTabs hands it fractions: 6.5 goes in as 0.065.
const QString kReturn = QStringLiteral("-#0.00%");

// These keys must equal the first field of the rows in kColumns. Cells are addressed through
// column(key) and not by fixed numbers, because the owner column is not present in every plan.
const QString kNum = QStringLiteral("num");
const QString kUseIt = QStringLiteral("useit");
const QString kUseFor = QStringLiteral("usefor");
const QString kDescription = QStringLiteral("description");
const QString kValue = QStringLiteral("value");
const QString kContrib = QStringLiteral("contrib");
const QString kReturn0 = QStringLiteral("return0");
const QString kReturn1 = QStringLiteral("return1");
const QString kOwner = QStringLiteral("owner");
const QString kTaxType = QStringLiteral("taxtype");

// clang-format off
#define SYS11 "font=System;size=11;align=3"
#define CAP11 "font=Verdana;size=11"
// A macro and not a constant, so that a row can lengthen it by joining literals, as Label6 does
// with ";multi".
#define HEAD12 "font=Verdana;size=12;underline;align=2"
// Positions are measured from the window even for controls inside another one: cnvTaxDeferred at
// 725, 253 lies 3 to the right of and 25 below the corner of its parent cnvAggregate at 722, 228.
// The names are also used as strings by the handlers, paintBox, loadTabs and applyTheme, so a
// rename has to be made there as well.
constexpr ControlRow kControls[] = {
    {"cmdAddRow", NI, Kind::BevelButton, "", 589, 97, 121, 25, 5, "Add Row", "font=System;size=13;nofocus", "Action"},
    {"cmdDeleteRow", NI, Kind::BevelButton, "", 402, 97, 175, 25, 4, "Delete Selected Rows", "font=System;size=13;nofocus", "Action"},
    {"cnvAggregate", NI, Kind::Canvas, "", 722, 228, 183, 340, 8, "", "opaque;dbuf;nofocus", "Paint"},
    {"cnvTaxDeferred", NI, Kind::Canvas, "cnvAggregate", 725, 253, 178, 97, 1, "", "opaque;dbuf;nofocus", "Paint"},
    {"txtTaxDeferredRet", 0, Kind::Label, "cnvTaxDeferred", 840, 315, 60, 16, 7, "", SYS11, ""},
    {"txtTaxDeferredRet", 1, Kind::Label, "cnvTaxDeferred", 840, 331, 60, 16, 8, "", SYS11, ""},
    {"txtTaxDeferredBal", NI, Kind::Label, "cnvTaxDeferred", 835, 283, 65, 16, 5, "", SYS11, ""},
    {"Label8", NI, Kind::Label, "cnvTaxDeferred", 728, 330, 105, 16, 4, "Retirement Return", CAP11, ""},
    {"Label5", NI, Kind::Label, "cnvTaxDeferred", 730, 261, 167, 17, 0, "Tax-Deferred Investments", HEAD12, ""},
    {"Label7", NI, Kind::Label, "cnvTaxDeferred", 728, 282, 103, 16, 1, "Total of All Values", CAP11, ""},
    {"lbltdPreret", NI, Kind::Label, "cnvTaxDeferred", 728, 314, 100, 16, 3, "Pre-Retire Return", CAP11, ""},
    {"Label15", NI, Kind::Label, "cnvTaxDeferred", 728, 298, 103, 16, 2, "Contributions", CAP11, ""},
    {"txtTaxDeferredContribs", NI, Kind::Label, "cnvTaxDeferred", 835, 299, 65, 16, 6, "", SYS11, ""},
    {"TabPanel3", NI, Kind::TabPanel, "cnvAggregate", 724, 228, 178, 23, 0, "", "tabs=Client|Spouse|Total;font=System;size=0", "Change"},
    {"cnvTaxable", NI, Kind::Canvas, "cnvAggregate", 726, 356, 178, 97, 2, "", "opaque;dbuf;nofocus", "Paint"},
    {"txtTaxRet", 1, Kind::Label, "cnvTaxable", 841, 433, 60, 16, 8, "", SYS11, ""},
    {"txtTaxRet", 0, Kind::Label, "cnvTaxable", 841, 417, 60, 16, 7, "", SYS11, ""},
    {"txtTaxBal", NI, Kind::Label, "cnvTaxable", 833, 385, 68, 16, 5, "", SYS11, ""},
    {"Label10", NI, Kind::Label, "cnvTaxable", 729, 417, 100, 16, 2, "Pre-Retire Return", CAP11, ""},
    {"Label9", NI, Kind::Label, "cnvTaxable", 729, 385, 103, 16, 0, "Total of All Values", CAP11, ""},
    {"Label6", NI, Kind::Label, "cnvTaxable", 749, 364, 133, 17, 4, "Taxable Investments", HEAD12 ";multi", ""},
    {"Label12", NI, Kind::Label, "cnvTaxable", 729, 433, 105, 16, 3, "Retirement Return", CAP11, ""},
    {"Label16", NI, Kind::Label, "cnvTaxable", 729, 401, 103, 16, 1, "Contributions", CAP11, ""},
    {"txtTaxContribs", NI, Kind::Label, "cnvTaxable", 833, 401, 68, 16, 6, "", SYS11, ""},
    {"cnvTaxFree", NI, Kind::Canvas, "cnvAggregate", 726, 459, 178, 97, 3, "", "opaque;dbuf;nofocus", "Paint"},
    {"txtTaxFreeRet", 0, Kind::Label, "cnvTaxFree", 841, 520, 60, 16, 6, "", SYS11, ""},
    {"txtTaxFreeRet", 1, Kind::Label, "cnvTaxFree", 841, 536, 60, 16, 7, "", SYS11, ""},
    {"txtTaxFreeBal", NI, Kind::Label, "cnvTaxFree", 841, 488, 60, 16, 5, "", SYS11, ""},
    {"Label3", NI, Kind::Label, "cnvTaxFree", 748, 467, 139, 17, 4, "Tax-Free Investments", HEAD12, ""},
    {"Label4", NI, Kind::Label, "cnvTaxFree", 729, 488, 103, 16, 0, "Total of All Values", CAP11, ""},
    {"Label11", NI, Kind::Label, "cnvTaxFree", 729, 520, 100, 16, 2, "Pre-Retire Return", CAP11, ""},
    {"Label13", NI, Kind::Label, "cnvTaxFree", 729, 536, 105, 16, 3, "Retirement Return", CAP11, ""},
    {"Label17", NI, Kind::Label, "cnvTaxFree", 729, 504, 103, 16, 1, "Contributions", CAP11, ""},
    {"txtTaxFreeContribs", NI, Kind::Label, "cnvAggregate", 841, 504, 60, 16, 4, "", SYS11, ""},
    {"cnvBlendedTitle", NI, Kind::Canvas, "", 722, 188, 183, 41, 7, "", "transparent;dbuf;nofocus", "Paint"},
    {"Label14", NI, Kind::Label, "cnvBlendedTitle", 742, 192, 146, 37, 0, "Aggregate Weighted Portfolio Returns", "font=System;size=12;bold;align=2;multi", ""},
    {"Image1", NI, Kind::Canvas, "", 16, 37, 30, 30, 0, "", "transparent;dbuf;nofocus", "Paint"},
    {"cmdHelp", NI, Kind::CustomButton, "", 727, 127, 173, 52, 12, "Help", "noring", "Action"},
    {"cmdCancel", NI, Kind::CustomButton, "", 727, 68, 173, 52, 11, "Cancel", "", "Action"},
    {"Label2", NI, Kind::Label, "", 56, 30, 653, 64, 3,
        "Double-Click to enter any investments, assets, mutual funds, stocks, real estate, or any other investment that "
        "you will use to fund your retirement income needs.  Use the Enter key, Tab key, or Arrow keys to save your "
        "entries or to move from one column to the next. Items set to \"Use For Retirement\" will be included in "
        "retirement calculations. Items set to \"Assets\" will only be used for Net Worth report.",
        "font=System;size=12;multi", ""},
    {"Label1", NI, Kind::Label, "", 56, 8, 449, 17, 2, "Enter the details about each of your Investments below.", "font=Verdana;size=12;bold;multi", ""},
    {"sGrid1", NI, Kind::StyleGrid, "", 20, 134, 692, 484, 1, "", "", "Open"},
    {"cmdEnter", NI, Kind::CustomButton, "", 727, 8, 173, 52, 10, "Add to Plan", "", "Action"},
    {"GridZoomControl1", NI, Kind::GridZoomControl, "", 614, 620, 96, 18, 6, "", "back=#008000;transparent", "ZoomChange,Open"},
    {"cnvNetWorth", NI, Kind::Canvas, "", 722, 574, 183, 61, 9, "", "transparent;dbuf;nofocus", "Paint"},
    {"txtAllInvestments", NI, Kind::Label, "cnvNetWorth", 811, 597, 83, 16, 3, "", SYS11, ""},
    {"Label18", NI, Kind::Label, "cnvNetWorth", 732, 594, 74, 16, 0, "Investments", CAP11, ""},
    {"Label19", NI, Kind::Label, "cnvNetWorth", 732, 613, 67, 16, 1, "Assets Only", CAP11, ""},
    {"txtNetWorth", NI, Kind::Label, "cnvNetWorth", 811, 613, 83, 16, 4, "", SYS11, ""},
    {"Label20", NI, Kind::Label, "cnvNetWorth", 748, 574, 139, 17, 2, "Totals", HEAD12, ""},
};
#undef SYS11
#undef CAP11
#undef HEAD12

// The order of the choices in a pop-up column defines its option numbers: in "Client|Joint|Spouse"
// they are 0, 1 and 2. The code and option functions below and the tags set in Event_Open depend
// on that order. The last field is true for the owner column alone, which a plan without a spouse
// does not show; hence the hasColumn(kOwner) tests before that column is used.
constexpr editors::ColumnSpec kColumns[] = {
    {"num", "", "30", CellTypes::Normal, Alignments::Center, Alignments::Center, "", "", editors::Entry::Text, false},
    {"useit", "Enable", "48", CellTypes::CheckBox, Alignments::Center, Alignments::Center, "", "", editors::Entry::Text, false},
    {"usefor", "Use For", "90", CellTypes::PopupMenu, Alignments::Center, Alignments::Center, "", "Retirement|Assets", editors::Entry::Text, false},
    {"description", "Description of Investment", "180", CellTypes::Editable, Alignments::Left, Alignments::Center, "", "", editors::Entry::Text, false},
    {"value", "Current\nEstimated\nDollar\nValue", "90", CellTypes::Editable, Alignments::Center, Alignments::Center, "\\$###,###,###0", "", editors::Entry::Dollars, false},
    {"contrib", "Annual\nContribution", "90", CellTypes::Editable, Alignments::Center, Alignments::Center, "\\$###,###,###0", "", editors::Entry::Dollars, false},
    {"return0", "Estimated\nAnnual\nReturn\nBEFORE\nRetirement", "90", CellTypes::Editable, Alignments::Center, Alignments::Center, "-#.0\\%", "", editors::Entry::Percent, false},
    {"return1", "Estimated\nAnnual\nReturn\nAFTER\nRetirement", "90", CellTypes::Editable, Alignments::Center, Alignments::Center, "-#.0\\%", "", editors::Entry::Percent, false},
    {"owner", "Owner", "70", CellTypes::PopupMenu, Alignments::Center, Alignments::Center, "", "Client|Joint|Spouse", editors::Entry::Text, true},
    {"taxtype", "Tax Type", "175", CellTypes::PopupMenu, Alignments::Left, Alignments::Left, "", "Taxable|Tax-Free|Tax-Deferred (Qualified)|Tax-Deferred (Non-Qualified)", editors::Entry::Text, false},
};
// clang-format on

constexpr editors::GridLook kLook { 85, 11, 22, 0xFFFFFF, 0xC0FFC0 };

// LoadDefaultDescriptions walks this list with a fixed count of 8, so the two must change
// together.
const char* const kDefaultDescriptions[]
    = { "401k", "Traditional IRA", "or", "Fund 1", "Fund 2", "Fund 3", "Fund 4", "etc." };

void setTextColour(QWidget* w, QColor colour)
{
    // Works on a copy of the widget's palette, so its other colours stay as they are.
    QPalette palette = w->palette();
    palette.setColor(QPalette::WindowText, colour);
    w->setPalette(palette);
}

calc::MenuMarks mainWindowMarks()
{
    // The cast gives null both when there is no main window and when it is not a WorksheetHost;
    // default marks are returned in either case.
    if (auto* host = dynamic_cast<calc::WorksheetHost*>(qv::theWorksheet2011))
        return host->menuMarks();
    return {};
}

} // namespace

// ---- the codes of the pop-up columns

std::int64_t frmAsset2::useForOption(std::int64_t code)
{
    // Codes and option numbers agree here: 0 is Retirement and 1 is Assets. rowValues relies on
    // this and stores the option as the code without converting it back.
    return code;
}

// Stored owners are 0 for the client, 1 for the spouse and 2 for joint, while the menu lists
// Client, Joint, Spouse. So 1 and 2 trade places: code 1 becomes option 2. An unknown code falls
// back to the client.
std::int64_t frmAsset2::ownerOption(std::int64_t code)
{
    return code == 1 ? 2 : code == 2 ? 1 : 0;
}

// The same exchange in the other direction, so a code from 0 to 2 comes back unchanged from a
// round trip: 2 becomes option 1, and option 1 becomes 2 again.
std::int64_t frmAsset2::ownerCode(std::int64_t option)
{
    return option == 2 ? 1 : option == 1 ? 2 : 0;
}

// Finds the menu position of a stored tax type. The menu starts with Taxable, stored as 1, and
// Tax-Free, stored as 2; the qualified deferred type is stored as 0 but comes third.
std::int64_t frmAsset2::taxTypeOption(std::int64_t code)
{
    switch (code) {
    case 1:
        return 0;
    case 2:
        return 1;
    case 0:
        return 2;
    case 3:
        return 3;
    // A code the menu does not know gets no option. loadRow then keeps the raw code beside the
    // row.
    default:
        return -1;
    }
}

// The way back from menu position to stored code. Option 2, the qualified deferred type, has no
// case of its own and is covered by the default, as is any number outside the menu.
std::int64_t frmAsset2::taxTypeCode(std::int64_t option)
{
    switch (option) {
    case 0:
        return 1;
    case 1:
        return 2;
    case 3:
        return 3;
    default:
        return 0;
    }
}

// ---- construction and opening

frmAsset2::frmAsset2(QWidget* parent)
    : EditorGridWindow(QStringLiteral("frmAsset2"), DesignWidth, DesignHeight, parent)
{
    // The name is copied into a QString that the handler captures by value, since the handler runs
    // long after this constructor has returned. paintBox uses it to tell the canvases apart.
    auto paint = [this](const char* name) {
        const QString n = QString::fromLatin1(name);
        form().addBinder(n + QStringLiteral("_Paint"),
            [this, n](QWidget* w) { onPaint(w, [this, n](QPainter& g) { paintBox(n, g); }); });
    };
    for (const char* n :
        { "cnvAggregate", "cnvTaxDeferred", "cnvTaxable", "cnvTaxFree", "cnvBlendedTitle", "cnvNetWorth", "Image1" })
        paint(n);
    // The member pointer is captured by value for the same reason, and onAction wraps the call for
    // each button.
    auto action = [this](const char* name, void (frmAsset2::*handler)()) {
        form().addBinder(QString::fromLatin1(name) + QStringLiteral("_Action"),
            [this, handler](QWidget* w) { onAction(w, [this, handler] { (this->*handler)(); }); });
    };
    action("cmdAddRow", &frmAsset2::cmdAddRow_Action);
    action("cmdDeleteRow", &frmAsset2::cmdDeleteRow_Action);
    action("cmdHelp", &frmAsset2::cmdHelp_Action);
    action("cmdCancel", &frmAsset2::cmdCancel_Action);
    action("cmdEnter", &frmAsset2::cmdEnter_Action);
    form().addBinder(
        QStringLiteral("TabPanel3_Change"), [this](QWidget* w) { onTabChange(w, [this] { TabPanel3_Change(); }); });
    // The binders above carry the names of the table's controls and events, so they are added
    // before the controls are built.
    buildWindow(QStringLiteral("Assets & Investments"), kControls);
    editors::dressCommandButtons(*this);
    // Runs last because it fills the grid and sets the tab texts, which needs the controls to
    // exist.
    Event_Open();
}

frmAsset2::~frmAsset2() = default;

void frmAsset2::Open()
{
    // The scaling base opened: the design bounds are recorded.
}

QTabBar* frmAsset2::TabPanel3() const
{
    return control<QTabBar>(QStringLiteral("TabPanel3"));
}

QLabel* frmAsset2::label(const QString& name, std::int64_t index) const
{
    return control<QLabel>(name, index);
}

// Prepares the grid, loads the rows, sets up the tabs and computes the totals, in that order. Each
// step uses the one before: rows need the columns, and the totals need the rows and the state of
// the tab bar.
void frmAsset2::Event_Open()
{
    // While this is set, cellsChanged does nothing. Otherwise the totals could be computed again
    // and again over a half-filled grid; the one call to PerformCalcs further down replaces all
    // that.
    m_opening = true;
    const bool couple = qv::gSpouse != nullptr;
    // Whether there is a spouse decides if the grid has an owner column.
    setupGrid(kColumns, kLook, couple);
    // The tax types' tags are the classes FormatForTaxType takes.
    if (const OptionListPtr options = sGrid1()->ColumnOptionList(column(kTaxType)))
        options->Tags = { Variant(std::int64_t { 1 }),
            Variant(std::int64_t { 2 }),
            Variant(std::int64_t { 3 }),
            Variant(std::int64_t { 0 }) };
    // Drawing is held back until the rows are loaded.
    sGrid1()->LockDrawing = true;
    if (!qv::gInvestments.empty()) {
        int number = 0;
        for (const auto& record : qv::gInvestments) {
            // An empty slot stops the opening. Skipping it would drop the investment from the
            // grid, and a later save, which replaces the whole list, would drop it from the plan.
            if (!record)
                throw NilObjectException(QStringLiteral("An investment of the plan is missing."));
            loadRow(*record, ++number);
        }
    } else {
        LoadDefaultDescriptions();
    }
    sGrid1()->LockDrawing = false;
    // The first data row's Enable cell is the one selected cell.
    sGrid1()->setCellSelectionMode(true);
    sGrid1()->ClearSelections();
    // ListCount includes the heading row 0, so a count above 1 means there is at least one data
    // row.
    if (sGrid1()->ListCount() > 1)
        sGrid1()->setCurrentCell(1, column(kUseIt));

    QTabBar* tabs = TabPanel3();
    // Hiding the tabs does more than save space: personOfTab takes a hidden tab bar to mean the
    // total. This therefore has to be settled before PerformCalcs shows any figures.
    if (!couple) {
        tabs->hide();
    } else {
        tabs->show();
        // Without a client file the tabs keep the general words Client and Spouse.
        const bool file = !qv::ClientFile.isEmpty();
        auto firstName = [](const std::shared_ptr<Client>& person) {
            if (!person)
                throw NilObjectException(QStringLiteral("The plan has no client record."));
            return person->GetColumn(QStringLiteral("FirstName")).toString().trimmed();
        };
        tabs->setTabText(0, file ? firstName(qv::gClient) : QStringLiteral("Client"));
        tabs->setTabText(1, file ? firstName(qv::gSpouse) : QStringLiteral("Spouse"));
        ui::layout::fitText(tabs);
    }
    PerformCalcs();
    fitDescriptions();
    UpdateTheme(theme::appTheme().CurrentTheme());
    m_opening = false;
    // Comes last, so that filling the grid does not count as a change by the user.
    setContentsChanged(false);
}

// Turns a stored investment into a grid row. The values are gathered by column and added in one
// go; what belongs to a single cell, such as its pattern, help text or check mark, is set
// afterwards, when the row has an index.
void frmAsset2::loadRow(const Investment& record, int number)
{
    DataView_StyleGrid_Bridge::StyleGrid& g = *sGrid1();
    const std::int64_t taxType = record.GetColumn(QStringLiteral("TaxType")).toInt64();
    // Sized by the grid's real column count, as the owner column may be absent. Cells not assigned
    // below stay empty.
    std::vector<Variant> values(static_cast<std::size_t>(g.ColumnCount()));
    values[0] = Variant(QString::number(number));
    values[static_cast<std::size_t>(column(kUseFor))]
        = Variant(useForOption(record.GetColumn(QStringLiteral("UseFor")).toInt64()));
    values[static_cast<std::size_t>(column(kDescription))] = record.GetColumn(QStringLiteral("Description"));
    values[static_cast<std::size_t>(column(kValue))]
        = Variant(record.GetColumn(QStringLiteral("BalanceStart")).toDouble());
    values[static_cast<std::size_t>(column(kContrib))]
        = Variant(record.GetColumn(QStringLiteral("Contrib")).toDouble());
    values[static_cast<std::size_t>(column(kReturn0))]
        = Variant(record.GetColumn(QStringLiteral("PreReturn")).toDouble());
    values[static_cast<std::size_t>(column(kReturn1))]
        = Variant(record.GetColumn(QStringLiteral("RetReturn")).toDouble());
    if (hasColumn(kOwner))
        values[static_cast<std::size_t>(column(kOwner))]
            = Variant(ownerOption(record.GetColumn(QStringLiteral("Owner")).toInt64()));
    const std::int64_t option = taxTypeOption(taxType);
    // With an unknown tax type the menu cell stays empty, and the code is kept for the row
    // instead. A stored 7, for example, has no option, but rowValues gives the 7 back, so saving
    // does not turn it into another type.
    if (option >= 0)
        values[static_cast<std::size_t>(column(kTaxType))] = Variant(option);
    g.AddRow(values);
    const int row = g.LastIndex();
    if (option < 0)
        keepTaxType(row, taxType);
    // Uses the stored tax type and not the option, because FormatForTaxType works with classes. An
    // unknown type gets an empty pattern.
    g.setCellFormatString(row, column(kContrib), FormatForTaxType(taxType));
    // The help text repeats the whole description.
    g.setCellHelpTag(row, column(kDescription), g.Cell(row, column(kDescription)));
    // The check state is not part of the values passed to AddRow and has to be set on its own.
    g.setCellCheck(row, column(kUseIt), record.GetColumn(QStringLiteral("UseIt")).toBool());
}

// Gives an empty plan 25 rows to type into, numbered from 1: enabled, for retirement, owned by the
// client, taxable and with zero amounts. The first eight get a sample description and the other
// seventeen stay blank.
void frmAsset2::LoadDefaultDescriptions()
{
    DataView_StyleGrid_Bridge::StyleGrid& g = *sGrid1();
    const std::int64_t taxable = 0; // the option "Taxable"
    for (int i = 1; i <= 25; ++i) {
        std::vector<Variant> values(static_cast<std::size_t>(g.ColumnCount()));
        values[0] = Variant(QString::number(i));
        values[static_cast<std::size_t>(column(kUseFor))] = Variant(std::int64_t { 0 });
        values[static_cast<std::size_t>(column(kDescription))] = Variant(QString());
        for (const QString& key : { kValue, kContrib, kReturn0, kReturn1 })
            values[static_cast<std::size_t>(column(key))] = Variant(0.0);
        if (hasColumn(kOwner))
            values[static_cast<std::size_t>(column(kOwner))] = Variant(std::int64_t { 0 });
        values[static_cast<std::size_t>(column(kTaxType))] = Variant(taxable);
        g.AddRow(values);
        g.setCellCheck(g.LastIndex(), column(kUseIt), true);
        // The menu option has to be converted first: option 0, Taxable, is class 1. Passing the 0
        // directly would select the deferred class.
        g.setCellFormatString(g.LastIndex(), column(kContrib), FormatForTaxType(taxTypeCode(taxable)));
    }
    const int c = column(kDescription);
    // Row 0 is the heading, so data row 1 takes entry 0 of the list, "401k", and row 8 takes entry
    // 7, "etc.". Descriptions of two or more characters are left alone.
    for (int row = 1; row <= 8; ++row)
        if (g.Cell(row, c).size() < 2)
            g.setCell(row, c, QString::fromLatin1(kDefaultDescriptions[row - 1]));
}

// ---- totals and summary

QString frmAsset2::FormatForTaxType(std::int64_t taxClass) const
{
    // Read again at each call, so the pattern follows the main window's present entry mode and not
    // the one in force when this window opened.
    const calc::MenuMarks marks = mainWindowMarks();
    bool dollars = false;
    // Both deferred types, 0 and 3, share one mark, so either can stand for the deferred class. A
    // class outside 0 to 3 gets an empty pattern.
    switch (taxClass) {
    case 0:
    case 3:
        dollars = marks.menContribDollar;
        break;
    case 1:
        dollars = marks.menTaxDollar;
        break;
    case 2:
        dollars = marks.menTaxFreeDollar;
        break;
    default:
        return {};
    }
    return dollars ? kDollarPattern : kPercentPattern;
}

// Reads a grid row back into stored codes and numbers. The totals, the check of a typed balance
// and the saving all go through here, so they agree on what a row means.
calc::inputs::InvestmentRow frmAsset2::rowValues(int row) const
{
    const DataView_StyleGrid_Bridge::StyleGrid& g = *sGrid1();
    calc::inputs::InvestmentRow values;
    values.useIt = g.CellCheck(row, column(kUseIt));
    values.useFor = cellOption(row, kUseFor, 0);
    // Without an owner column the row belongs to the client, code 0.
    values.owner = hasColumn(kOwner) ? ownerCode(cellOption(row, kOwner, 0)) : 0;
    const std::int64_t option = cellOption(row, kTaxType, -1);
    // A kept code takes precedence over the menu cell. If there is neither a kept code nor a
    // chosen option, the type is 0.
    values.taxType = keptTaxType(row).value_or(option < 0 ? 0 : taxTypeCode(option));
    // A balance that cannot be held (kept from an older file) counts for
    // nothing; Add to Plan names it.
    values.balance = Currency::fromDoubleOr(cellNumber(row, kValue), Currency());
    values.contrib = cellNumber(row, kContrib);
    values.preReturn = cellNumber(row, kReturn0);
    values.retReturn = cellNumber(row, kReturn1);
    return values;
}

// Returns the index into the totals: 0 for the client, 1 for the spouse, 2 for both together. No
// selected tab also gives 2.
std::int64_t frmAsset2::personOfTab() const
{
    const QTabBar* tabs = TabPanel3();
    if (tabs->isHidden())
        return 2;
    const int tab = tabs->currentIndex();
    return tab == 0 ? 0 : tab == 1 ? 1 : 2;
}

// Recomputes the totals from the rows as they stand and shows them. Nothing in the plan is
// changed.
void frmAsset2::PerformCalcs()
{
    std::vector<calc::inputs::InvestmentRow> rows;
    rows.reserve(static_cast<std::size_t>(dataRowCount()));
    // Starts below the heading, so entry i of the vector belongs to grid row i + 1; takesNumber
    // depends on the same shift.
    for (int row = 1; row < sGrid1()->ListCount(); ++row)
        rows.push_back(rowValues(row));
    // Made on first use and then reused. TabPanel3_Change takes a missing record to mean that
    // nothing has been computed yet.
    if (!AssetRec)
        AssetRec = std::make_shared<mainRec>();
    calc::inputs::PerformCalcs(*AssetRec, rows, qv::gSpouse != nullptr);
    loadTabs(personOfTab());
}

// Shows the figures of one person from the totals already in AssetRec, without computing them
// again, so changing tabs is just a matter of display.
void frmAsset2::loadTabs(std::int64_t person)
{
    if (!AssetRec)
        throw NilObjectException(QStringLiteral("The window has no totals."));
    // The number is used directly as an index into each group below, so it is checked first.
    if (person < 0 || person > 2)
        throw OutOfBoundsException(QStringLiteral("No person %1.").arg(person));
    const auto p = static_cast<std::size_t>(person);
    // Reads a column of the chosen person's element in a group, and throws where the element is
    // missing rather than showing a zero.
    auto value = [&](const mainRec::Group& group, const char* columnName) {
        if (!group[p])
            throw NilObjectException(QStringLiteral("The totals lack an element."));
        return group[p]->GetColumn(QString::fromLatin1(columnName)).toDouble();
    };
    const double deferred = value(AssetRec->TaxDeferred, "BalanceStart");
    const double taxable = value(AssetRec->Taxable, "BalanceStart");
    const double taxFree = value(AssetRec->TaxFree, "BalanceStart");
    label(QStringLiteral("txtTaxDeferredBal"))->setText(NumberFormat::format(deferred, kAmount));
    label(QStringLiteral("txtTaxBal"))->setText(NumberFormat::format(taxable, kAmount));
    label(QStringLiteral("txtTaxFreeBal"))->setText(NumberFormat::format(taxFree, kAmount));
    label(QStringLiteral("txtTaxDeferredContribs"))
        ->setText(NumberFormat::format(value(AssetRec->TaxDeferred, "Contrib"), FormatForTaxType(3)));
    label(QStringLiteral("txtTaxContribs"))
        ->setText(NumberFormat::format(value(AssetRec->Taxable, "Contrib"), FormatForTaxType(1)));
    label(QStringLiteral("txtTaxFreeContribs"))
        ->setText(NumberFormat::format(value(AssetRec->TaxFree, "Contrib"), FormatForTaxType(2)));
    const std::pair<const char*, const mainRec::Group*> groups[] = { { "txtTaxDeferredRet", &AssetRec->TaxDeferred },
        { "txtTaxRet", &AssetRec->Taxable },
        { "txtTaxFreeRet", &AssetRec->TaxFree } };
    // The totals hold returns as percent numbers, so they are divided to suit the bare percent
    // sign in kReturn: 6.5 becomes 0.065 and is shown as 6.50%.
    for (const auto& [name, group] : groups)
        label(QString::fromLatin1(name), 0)->setText(NumberFormat::format(value(*group, "PreReturn") / 100.0, kReturn));
    for (const auto& [name, group] : groups)
        label(QString::fromLatin1(name), 1)->setText(NumberFormat::format(value(*group, "RetReturn") / 100.0, kReturn));
    // NetWorth is a single figure and reads the same on every tab, while the investments total
    // below it adds the three balances of the person shown.
    label(QStringLiteral("txtNetWorth"))
        ->setText(NumberFormat::format(static_cast<double>(AssetRec->NetWorth), kAmount));
    label(QStringLiteral("txtAllInvestments"))->setText(NumberFormat::format(deferred + taxable + taxFree, kAmount));
}

// Decides whether a typed number may enter a cell. The base's own check comes first; a balance
// must also leave the totals within range.
bool frmAsset2::takesNumber(int row, int col, double number) const
{
    if (!EditorGridWindow::takesNumber(row, col, number))
        return false;
    if (col != column(kValue))
        return true;
    // The balances are added up exactly: one that takes a total beyond what
    // an amount holds is refused too.
    std::vector<calc::inputs::InvestmentRow> rows;
    // The grid still holds the old number at this point, so the rows are read as they are and the
    // typed one is put in afterwards.
    for (int r = 1; r < sGrid1()->ListCount(); ++r)
        rows.push_back(rowValues(r));
    // Grid row 1 is entry 0 of the vector.
    if (row >= 1 && row <= static_cast<int>(rows.size()))
        rows[static_cast<std::size_t>(row - 1)].balance = Currency::fromDouble(number);
    // A trial run in the form that takes no record: the result is ignored, AssetRec keeps its
    // totals, and just the exception matters.
    try {
        calc::inputs::PerformCalcs(rows, qv::gSpouse != nullptr);
    } catch (const AmountRangeException&) {
        return false;
    }
    return true;
}

void frmAsset2::cellsChanged()
{
    if (!m_opening)
        PerformCalcs();
}

void frmAsset2::TabPanel3_Change()
{
    // The tab can change while the window is still being built, before there are totals to show.
    // The first PerformCalcs brings the figures up to date.
    if (AssetRec)
        loadTabs(personOfTab());
}

// ---- editing

bool frmAsset2::sGrid1_CellPopupMenuAction(const OptionListPtr& options, int row, int col)
{
    EditorGridWindow::sGrid1_CellPopupMenuAction(options, row, col);
    // The numbers in sCol are one higher than the column passed in, hence the + 1. Choices in
    // other pop-up columns need nothing beyond the base's work.
    if (col + 1 != sCol[kTaxType] || !options)
        return false;
    // Owner option 2 is Spouse. A joint investment is converted with the client's pay, as is one
    // in a plan without an owner column.
    const bool spouse = hasColumn(kOwner) && cellOption(row, kOwner, 0) == 2;
    if (!qv::QVRec)
        throw NilObjectException(QStringLiteral("The plan has no aggregate record."));
    // The pay of a person in the main window's already-retired mode is the
    // pay the person had before it, as for the Settings menu's switches.
    double income = 0.0;
    // A function and not a plain value, because the pay has to be read while outsideRetiredMode
    // has that mode lifted. Without such a main window it is called directly.
    const auto payOf = [&] { income = calc::inputs::contribIncome(spouse ? 1 : 0); };
    if (auto* window = dynamic_cast<calc::inputs::InvestmentTotalsWindow*>(qv::theWorksheet2011))
        calc::inputs::outsideRetiredMode(*window, *qv::QVRec, payOf);
    else
        payOf();
    DataView_StyleGrid_Bridge::StyleGrid& g = *sGrid1();
    const int c = column(kContrib);
    const QString before = g.CellFormatString(row, c);
    const QString after = FormatForTaxType(options->selectedTag().toInt64());
    // The amount is converted just when the way of entry differs. Going from one deferred type to
    // the other gives the same pattern, so the contribution stays as typed.
    if (before != after) {
        // One conversion with the entry-mode switch: no income, no contribution.
        const double amount = cellNumber(row, kContrib);
        // The old pattern tells the direction: a percent sign in it means that the cell holds a
        // percentage which now has to become dollars. It was read before the cell's pattern is
        // replaced below.
        const bool toDollars = before.contains(QLatin1Char('%'));
        g.setCellValue(row, c, Variant(calc::inputs::convertContrib(amount, income, toDollars)));
    }
    g.setCellFormatString(row, c, after);
    return false;
}

// ---- row commands

void frmAsset2::pAddRow()
{
    setContentsChanged(true);
    DataView_StyleGrid_Bridge::StyleGrid& g = *sGrid1();
    // Closes an open cell editor before rows shift, so that its text goes to the row it was typed
    // in.
    endEdit();
    g.LockDrawing = true;
    const int at = insertionRow();
    // InsertRow counts one higher than the cell calls do, so the row inserted at + 1 is the one
    // addressed as at from here on.
    g.InsertRow(at + 1, QString());
    const int row = at;
    // A placeholder; regenRowNums renumbers the rows once the new one is in place.
    g.setCell(row, column(kNum), QStringLiteral("1"));
    g.setCell(row, column(kUseIt), QStringLiteral(" "));
    g.setCellCheck(row, column(kUseIt), true);
    g.setCellAlignment(row, column(kDescription), Alignments::Default);
    g.setCell(row, column(kDescription), QString());
    for (const QString& key : { kValue, kReturn0, kReturn1 })
        g.setCellValue(row, column(key), Variant(0.0));
    if (hasColumn(kOwner))
        g.setCellValue(row, column(kOwner), Variant(std::int64_t { 0 }));
    g.setCellValue(row, column(kTaxType), Variant(std::int64_t { 0 }));
    // The new row has menu option 0, Taxable, which is class 1 for the pattern.
    g.setCellFormatString(row, column(kContrib), FormatForTaxType(1));
    regenRowNums();
    // Brings the totals into line with the new, enabled row.
    PerformCalcs();
    g.setFocus();
    g.LockDrawing = false;
}

void frmAsset2::pDelRow()
{
    deleteSelectedRows(
        QStringLiteral("Select a row to delete!"), QStringLiteral("If you delete the row, you cannot undo. "));
}

// ---- commands

void frmAsset2::cmdAddRow_Action()
{
    pAddRow();
}

void frmAsset2::cmdDeleteRow_Action()
{
    pDelRow();
}

void frmAsset2::cmdHelp_Action()
{
    qv::launchHelp(QStringLiteral("Retirement Investments Portfolio"));
}

void frmAsset2::cmdCancel_Action()
{
    hide();
}

void frmAsset2::cmdEnter_Action()
{
    // Commits the cell still being edited; otherwise its last entry would be missing from what is
    // saved.
    endEdit();
    // The window is hidden only after a successful save. After a failure it stays open with the
    // entries, so the user can correct them.
    if (runSave(QStringLiteral("Investments Not Saved"), [this] { doSave(); }))
        hide();
}

// Builds a new unsaved record for each data row, in grid order. The plan's present records are
// neither read nor altered.
std::vector<std::shared_ptr<Investment>> frmAsset2::rowRecords() const
{
    std::vector<std::shared_ptr<Investment>> records;
    const bool couple = qv::gSpouse != nullptr;
    for (int row = 1; row < sGrid1()->ListCount(); ++row) {
        const calc::inputs::InvestmentRow values = rowValues(row);
        auto record = AppDb::UnsavedInvestment(0);
        if (!record)
            throw NilObjectException(QStringLiteral("No investment record could be made."));
        record->SetColumn(QStringLiteral("UseIt"), Variant(values.useIt));
        record->SetColumn(QStringLiteral("UseFor"), Variant(values.useFor));
        record->SetColumn(QStringLiteral("Description"), cellEntry(row, kDescription));
        // Takes the number from the cell and not values.balance, because rowValues turns a balance
        // that cannot be held into zero. Saving that zero would lose the figure silently.
        record->SetColumn(QStringLiteral("BalanceStart"), Variant(cellNumber(row, kValue)));
        record->SetColumn(QStringLiteral("Contrib"), Variant(values.contrib));
        record->SetColumn(QStringLiteral("PreReturn"), Variant(values.preReturn));
        record->SetColumn(QStringLiteral("RetReturn"), Variant(values.retReturn));
        // Owner and ClientID are set only in a plan with a spouse. ClientID is 1 for the spouse's
        // own investments and 0 for the rest, so a joint one, owner code 2, gets 0.
        if (couple) {
            record->SetColumn(QStringLiteral("Owner"), Variant(values.owner));
            record->SetColumn(QStringLiteral("ClientID"), Variant(std::int64_t { values.owner == 1 ? 1 : 0 }));
        }
        record->SetColumn(QStringLiteral("TaxType"), Variant(values.taxType));
        records.push_back(std::move(record));
    }
    return records;
}

std::vector<Storm::DBObjectPtr> frmAsset2::planRecords() const
{
    // Both iterators must come from the same vector, so the result of rowRecords is held in a
    // variable instead of being called twice.
    const auto records = rowRecords();
    return { records.begin(), records.end() };
}

// Tells which grid column holds a record's column where the two names differ, BalanceStart being
// shown under "value" for instance. Case is ignored, and other names are left to the base.
int frmAsset2::columnOfRecord(const QString& recordColumn) const
{
    for (const auto& [name, key] : { std::pair { "BalanceStart", &kValue },
             std::pair { "Contrib", &kContrib },
             std::pair { "PreReturn", &kReturn0 },
             std::pair { "RetReturn", &kReturn1 } })
        if (recordColumn.compare(QLatin1String(name), Qt::CaseInsensitive) == 0)
            return column(*key);
    return EditorGridWindow::columnOfRecord(recordColumn);
}

void frmAsset2::doSave()
{
    // The whole list is replaced, not merged, so a row deleted in the grid disappears from the
    // plan here.
    calc::plan::replacePlanRecords(qv::gInvestments, rowRecords());
    // Stored: the plan holds unsaved changes from here on.
    if (qv::theWorksheet2011)
        qv::theWorksheet2011->markPlanChanged();
    // Refreshes AssetRec from the rows just stored, since LoadInvestmentTotals passes that record
    // on to the main window.
    PerformCalcs();
    auto* window = dynamic_cast<calc::inputs::InvestmentTotalsWindow*>(qv::theWorksheet2011);
    if (!window)
        throw NilObjectException(QStringLiteral("The main window is not open."));
    calc::inputs::LoadInvestmentTotals(*AssetRec, *window);
}

// ---- painting and theme

void frmAsset2::paintBox(const QString& name, QPainter& g)
{
    const QRectF all(0, 0, g.device()->width(), g.device()->height());
    // One less in width and height, so that the right and bottom lines fall inside the canvas: at
    // a width of 183 the frame ends at 182.
    const QRectF frame = all.adjusted(0, 0, -1, -1);
    if (name == QLatin1String("Image1")) {
        editors::paintPicture(g, QStringLiteral("i2020investments"));
        return;
    }
    const QString l = editors::themeLook(theme::appTheme().CurrentTheme());
    const QImage& background = theme::appTheme().GradientBG;
    auto outline = [&](QColor colour) {
        g.setPen(colour);
        g.setBrush(Qt::NoBrush);
        g.drawRect(frame);
    };
    // The two large panels, which are painted differently from the smaller boxes and the title.
    const bool box = name == QLatin1String("cnvAggregate") || name == QLatin1String("cnvNetWorth");
    if (l == theme::kClassic) {
        // Dark green is the starting colour and remains for the tax-deferred box and the title.
        // applyTheme gives the labels of these two white text in this look, so the colours must be
        // changed together.
        QColor fill(0x00, 0x80, 0x00);
        if (box)
            fill = QColor(0xFF, 0xFF, 0x88);
        else if (name == QLatin1String("cnvTaxable"))
            fill = QColor(0x00, 0xAA, 0x00);
        else if (name == QLatin1String("cnvTaxFree"))
            fill = QColor(0xD7, 0xFF, 0xD7);
        g.fillRect(all, fill);
        if (name != QLatin1String("cnvBlendedTitle"))
            outline(Qt::black);
    } else if (l == theme::kMetal) {
        // The picture is stretched over the canvas, and is left out if the theme has none.
        if ((box || name == QLatin1String("cnvBlendedTitle")) && !background.isNull())
            g.drawImage(all, background, background.rect());
        outline(QColor(0xC0, 0xC0, 0xC0));
    } else if (name != QLatin1String("cnvBlendedTitle")) {
        // Other looks get a bare frame in the painter's current pen, and the title gets nothing.
        g.setBrush(Qt::NoBrush);
        g.drawRect(frame);
    }
}

void frmAsset2::applyTheme(const QString& name)
{
    // The zoom control is the base's; here the title band and the labels of
    // the tax-deferred box and of the title.
    const QString l = editors::themeLook(name);
    // White is for the dark green that paintBox uses in the classic look; in the other looks the
    // text is black.
    const QColor text = l == theme::kClassic ? QColor(Qt::white) : QColor(Qt::black);
    auto* title = control(QStringLiteral("cnvBlendedTitle"));
    // An empty look leaves the title's background attribute as it was.
    if (!l.isEmpty())
        title->setAttribute(Qt::WA_TranslucentBackground, l == theme::kMetal);
    for (const auto& [labelName, index] : { std::pair { "txtTaxDeferredRet", std::int64_t { 0 } },
             std::pair { "txtTaxDeferredRet", std::int64_t { 1 } },
             std::pair { "txtTaxDeferredBal", NI },
             std::pair { "Label8", NI },
             std::pair { "Label5", NI },
             std::pair { "Label7", NI },
             std::pair { "lbltdPreret", NI },
             std::pair { "Label14", NI },
             std::pair { "Label15", NI },
             std::pair { "txtTaxDeferredContribs", NI } })
        setTextColour(label(QString::fromLatin1(labelName), index), text);
    // paintBox chooses its colours from the current theme each time it runs, so a repaint is
    // enough to bring in the new look.
    for (const char* n : { "cnvAggregate", "cnvTaxDeferred", "cnvTaxFree", "cnvTaxable" })
        control(QString::fromLatin1(n))->update();
}
