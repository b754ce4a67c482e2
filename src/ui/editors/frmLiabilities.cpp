/*
 * Edits the plan's debts in a grid and keeps a summary of the enabled rows' amounts and payments
 * beside it. The constructor registers the handlers, builds the controls and then fills the grid,
 * either from qv::gLiabilities or, for a plan without liabilities, with ten starter rows. After
 * that the grid is the working copy: rows() feeds the summary whenever cells or ticks change, and
 * the plan's list stays untouched until doSave() builds new records and swaps them in. Cancel
 * merely hides the window.
 */
#include "ui/editors/frmLiabilities.h"

#include "calc/plan/PlanRecordsReplace.h"
#include "calc/plan/RecordFactories.h"
#include "data/qvGlobals.h"
#include "data/settings/HelpLinks.h"
#include "platform/Exceptions.h"
#include "platform/NumberFormat.h"

#include <QLabel>
#include <QPainter>

namespace qv = qvGlobalFunctions;
using namespace ui::layout;
using namespace piDogDataView;
using editors::Entry;

namespace {

constexpr std::int64_t NI = NoIndex;

// These keys must match the first entry of the kColumns rows, since column() and cellNumber() find
// their cells by this text.
const QString kUseIt = QStringLiteral("useit");
const QString kDescription = QStringLiteral("description");
const QString kAmount = QStringLiteral("amount");
const QString kApr = QStringLiteral("apr");
const QString kPayment = QStringLiteral("payment");

// clang-format off
constexpr ControlRow kControls[] = {
    {"cmdAddRow", NI, Kind::BevelButton, "", 593, 101, 121, 25, 5, "Add New Row", "font=System;size=13;nofocus", "Action"},
    {"Image1", NI, Kind::Canvas, "", 16, 30, 30, 30, 0, "", "transparent;nofocus", "Paint"},
    {"cmdHelp", NI, Kind::CustomButton, "", 726, 124, 173, 50, 10, "Help", "noring", "Action"},
    {"cmdCancel", NI, Kind::CustomButton, "", 726, 62, 173, 50, 9, "Cancel", "", "Action"},
    {"Label2", NI, Kind::Label, "", 56, 30, 664, 75, 3,
        "Double-Click to enter any liabilities you currently owe. Use the Enter key, Tab key, or Arrow keys to save "
        "your entries or to move from one column to the next. This information is used only for the printed \"Net "
        "Worth\" report creation. These liabilities are not \u201cpaid off\u201d or used in the retirement calculations. If you "
        "want such values paid off using investments or income, then enter them as \u201cSpecial Expenses\u201d.",
        "font=System;size=12;multi", ""},
    {"Label1", NI, Kind::Label, "", 56, 8, 449, 17, 2, "Enter the details about each of your Liabilities below.", "font=Verdana;size=12;bold;multi", ""},
    {"sGrid1", NI, Kind::StyleGrid, "", 20, 130, 694, 458, 1, "", "", "Open"},
    {"cmdEnter", NI, Kind::CustomButton, "", 726, 0, 173, 50, 8, "Add to Plan", "", "Action"},
    {"GridZoomControl1", NI, Kind::GridZoomControl, "", 642, 595, 72, 18, 6, "", "back=#008000;transparent", "ZoomChange,Open"},
    {"cmdDeleteRow", NI, Kind::BevelButton, "", 406, 101, 175, 25, 4, "Delete Selected Rows", "font=System;size=13;nofocus", "Action"},
    {"cnvTaxDeferred", NI, Kind::Canvas, "", 722, 204, 178, 80, 7, "", "opaque;dbuf;nofocus", "Paint"},
    {"txtTotalLiability", NI, Kind::Label, "cnvTaxDeferred", 832, 234, 65, 16, 3, "$123,456", "font=System;size=11;align=3", ""},
    {"Label5", NI, Kind::Label, "cnvTaxDeferred", 727, 212, 167, 17, 0, "Summary", "font=Verdana;size=12;underline;align=2", ""},
    {"Label7", NI, Kind::Label, "cnvTaxDeferred", 725, 233, 103, 16, 1, "Total Liabilities", "font=Verdana;size=11", ""},
    {"Label15", NI, Kind::Label, "cnvTaxDeferred", 725, 249, 103, 16, 2, "Total Payments", "font=Verdana;size=11", ""},
    {"txtTotalPayments", NI, Kind::Label, "cnvTaxDeferred", 832, 250, 65, 16, 4, "$1,234", "font=System;size=11;align=3", ""},
};

// The order matters as well as the keys: Event_Open() and LoadDefaultDescriptions() pass AddRow()
// six values by position. A column inserted or moved here needs the same change in both.
constexpr editors::ColumnSpec kColumns[] = {
    {"num", "", "30", CellTypes::Normal, Alignments::Center, Alignments::Center, "", "", Entry::Text, false},
    {"useit", "Enable", "45", CellTypes::CheckBox, Alignments::Center, Alignments::Center, "", "", Entry::Text, false},
    {"description", "Description of Liability", "360", CellTypes::Editable, Alignments::Left, Alignments::Center, "", "", Entry::Text, false},
    {"amount", "Current\nEstimated\nDollar\nAmount", "92", CellTypes::Editable, Alignments::Center, Alignments::Center, "\\$###,###,###0", "", Entry::Dollars, false},
    {"apr", "APR\n", "70", CellTypes::Editable, Alignments::Center, Alignments::Center, "-#.0\\%", "", Entry::Percent, false},
    {"payment", "Monthly\nPayment", "72", CellTypes::Editable, Alignments::Center, Alignments::Center, "\\$###,###,###0", "", Entry::Dollars, false},
};
// clang-format on

constexpr editors::GridLook kLook { 60, 11, 22, 0xFFFFFF, 0xFFFFAA };

// Eight texts for the ten starter rows, so rows 9 and 10 begin without a description.
const char* const kDefaultDescriptions[] = {
    "Mortgage 1", "Mortgage 2", "Auto Loan 1", "Auto Loan 2", "Credit Card 1", "Credit Card 2", "Credit Card 3", "etc."
};

const QString kTotalPattern = QStringLiteral("\\$###,###,###");

} // namespace

// Handlers are registered under the control's name plus the event named in the last entry of its
// kControls row, and this is done before buildWindow() creates the controls. Filling the grid
// comes last because it needs the grid and the summary labels to exist.
frmLiabilities::frmLiabilities(QWidget* parent)
    : EditorGridWindow(QStringLiteral("frmLiabilities"), 911, 613, parent)
{
    form().addBinder(QStringLiteral("Image1_Paint"), [](QWidget* w) {
        onPaint(w, [](QPainter& g) { editors::paintPicture(g, QStringLiteral("i2020Liabilities")); });
    });
    form().addBinder(QStringLiteral("cnvTaxDeferred_Paint"),
        [this](QWidget* w) { onPaint(w, [this](QPainter& g) { paintSummary(g); }); });
    // Joins name and event, so "cmdAddRow" is registered as "cmdAddRow_Action". The member pointer
    // is captured by value because the inner lambda runs long after this constructor has returned.
    auto action = [this](const char* name, void (frmLiabilities::*handler)()) {
        form().addBinder(QString::fromLatin1(name) + QStringLiteral("_Action"),
            [this, handler](QWidget* w) { onAction(w, [this, handler] { (this->*handler)(); }); });
    };
    action("cmdAddRow", &frmLiabilities::cmdAddRow_Action);
    action("cmdDeleteRow", &frmLiabilities::cmdDeleteRow_Action);
    action("cmdHelp", &frmLiabilities::cmdHelp_Action);
    action("cmdCancel", &frmLiabilities::cmdCancel_Action);
    action("cmdEnter", &frmLiabilities::cmdEnter_Action);
    buildWindow(QStringLiteral("Liabilities"), kControls);
    editors::dressCommandButtons(*this);
    // Needs the built controls: it fills the grid and writes to both total labels.
    Event_Open();
}

frmLiabilities::~frmLiabilities() = default;

QLabel* frmLiabilities::txtTotalLiability() const
{
    return control<QLabel>(QStringLiteral("txtTotalLiability"));
}

QLabel* frmLiabilities::txtTotalPayments() const
{
    return control<QLabel>(QStringLiteral("txtTotalPayments"));
}

// Fills the grid once, at construction. Columns are set up before rows are added, and the summary
// is computed after the last row so that it covers the whole list.
void frmLiabilities::Event_Open()
{
    setupGrid(kColumns, kLook, false);
    DataView_StyleGrid_Bridge::StyleGrid& g = *sGrid1();
    // An empty list is taken as a plan with no liabilities entered yet and gets the starter rows,
    // so a plan saved with no rows shows them again at its next opening.
    if (qv::gLiabilities.empty()) {
        LoadDefaultDescriptions();
    } else {
        int number = 0;
        for (const auto& record : qv::gLiabilities) {
            if (!record)
                throw NilObjectException(QStringLiteral("A liability of the plan is missing."));
            const QString description = record->Description();
            // Values follow the order of kColumns. The tick cell gets an empty Variant because its
            // state is set separately below, on the row just added.
            g.AddRow({ Variant(QString::number(++number)),
                Variant(),
                Variant(description),
                Variant(record->Amount()),
                Variant(record->APR()),
                Variant(record->Payment()) });
            g.setCellCheck(g.LastIndex(), column(kUseIt), record->UseIt());
            // The help tag carries the same full text as the description cell.
            g.setCellHelpTag(g.LastIndex(), column(kDescription), description);
        }
    }
    g.setCellSelectionMode(true);
    g.ClearSelections();
    if (g.ListCount() > 1)
        g.setCurrentCell(1, column(kUseIt));
    fitDescriptions();
    UpdateSummary();
    UpdateTheme(theme::appTheme().CurrentTheme());
    // Comes last, so that filling the grid does not leave the window marked as edited by the user.
    setContentsChanged(false);
}

// Adds ten ticked rows with zero amounts, then writes the starter texts from row 1 down. It
// therefore expects a grid without data rows: on a filled grid the new rows would go to the end
// while the texts still went to rows 1 to 8.
void frmLiabilities::LoadDefaultDescriptions()
{
    DataView_StyleGrid_Bridge::StyleGrid& g = *sGrid1();
    for (int i = 1; i <= 10; ++i) {
        g.AddRow(
            { Variant(QString::number(i)), Variant(QString()), Variant(), Variant(0.0), Variant(0.0), Variant(0.0) });
        g.setCellCheck(g.LastIndex(), column(kUseIt), true);
    }
    const int c = column(kDescription);
    int row = 1;
    for (const char* text : kDefaultDescriptions) {
        // Only a cell with fewer than two characters is filled, so a real description is not
        // overwritten. The row advances either way, which keeps each text tied to its own row.
        if (g.Cell(row, c).size() < 2)
            g.setCell(row, c, QString::fromUtf8(text));
        ++row;
    }
}

// Returns unticked rows too, with their flag, and leaves it to liabilityTotals() to pass over
// them. The APR is left out because the totals do not use it.
std::vector<calc::plan::LiabilityRow> frmLiabilities::rows() const
{
    std::vector<calc::plan::LiabilityRow> out;
    for (int row = 1; row < sGrid1()->ListCount(); ++row)
        out.push_back(
            { sGrid1()->CellCheck(row, column(kUseIt)), cellNumber(row, kAmount), cellNumber(row, kPayment) });
    return out;
}

// Recomputes both totals from the grid instead of adjusting them, so it can be called after any
// change. A ticked row of 200,000 with a payment of 1,200 and an unticked one of 5,000 with 100
// give 200,000 and 1,200.
void frmLiabilities::UpdateSummary()
{
    const calc::plan::LiabilityTotals totals = calc::plan::liabilityTotals(rows());
    txtTotalLiability()->setText(NumberFormat::format(totals.amount, kTotalPattern));
    txtTotalPayments()->setText(NumberFormat::format(totals.payments, kTotalPattern));
}

void frmLiabilities::cellsChanged()
{
    UpdateSummary();
}

void frmLiabilities::sGrid1_CellAction(int, int)
{
    // A tick changes the totals, not the window's changed flag.
    UpdateSummary();
}

void frmLiabilities::pAddRow()
{
    setContentsChanged(true);
    DataView_StyleGrid_Bridge::StyleGrid& g = *sGrid1();
    // Closes an open cell editor before the rows shift, so that the entry ends in the row it was
    // typed in.
    endEdit();
    const int row = insertionRow();
    g.InsertRow(row + 1, QString());
    // Only a placeholder: regenRowNums() below gives the rows their real numbers once the new one
    // is in place.
    g.setCell(row, column(QStringLiteral("num")), QStringLiteral("1"));
    g.setCell(row, column(kUseIt), QStringLiteral(" "));
    g.setCellCheck(row, column(kUseIt), true);
    g.setCellAlignment(row, column(kDescription), Alignments::Left);
    g.setCell(row, column(kDescription), QString());
    g.setCellValue(row, column(kAmount), Variant(0.0));
    g.setCellValue(row, column(kApr), Variant(0.0));
    // Numbers and totals are refreshed after the cells are set, since both are worked out from the
    // finished rows.
    regenRowNums();
    UpdateSummary();
    g.setFocus();
}

void frmLiabilities::pDelRow()
{
    deleteSelectedRows(
        QStringLiteral("Select a row to delete!"), QStringLiteral("If you delete the row, you cannot undo. "));
}

void frmLiabilities::cmdHelp_Action()
{
    qv::launchHelp(QStringLiteral("Retirement Investments Portfolio"));
}

void frmLiabilities::cmdEnter_Action()
{
    // An entry still open in the cell editor has to reach its cell first, because doSave() reads
    // only cells.
    endEdit();
    // The window hides only when the save succeeded; otherwise it stays open with the rows as
    // typed.
    if (runSave(QStringLiteral("Liabilities Not Saved"), [this] { doSave(); }))
        hide();
}

// Makes the full list of records first and replaces the plan's list in one call afterwards, so a
// failure on some row leaves the plan alone. Each row is stored, ticked or not, including starter
// rows that were never edited. Unlike the infusions save, this one does not need the main window:
// without it, only the changed mark is skipped.
void frmLiabilities::doSave()
{
    std::vector<std::shared_ptr<Liability>> records;
    for (int row = 1; row < sGrid1()->ListCount(); ++row) {
        auto record = AppDb::UnsavedLiability();
        if (!record)
            throw NilObjectException(QStringLiteral("No liability record could be made."));
        record->UseIt(sGrid1()->CellCheck(row, column(kUseIt)));
        record->Description(sGrid1()->Cell(row, column(kDescription)));
        record->Amount(cellNumber(row, kAmount));
        record->APR(cellNumber(row, kApr));
        record->Payment(cellNumber(row, kPayment));
        records.push_back(std::move(record));
    }
    calc::plan::replacePlanRecords(qv::gLiabilities, std::move(records));
    // Stored: the plan now holds unsaved work, so closing it offers to save.
    if (qv::theWorksheet2011)
        qv::theWorksheet2011->markPlanChanged();
}

void frmLiabilities::paintSummary(QPainter& g)
{
    const QString look = editors::themeLook(theme::appTheme().CurrentTheme());
    // One pixel smaller than the canvas each way, because an outline drawn at the full width and
    // height would put its right and bottom edges outside. A canvas 178 wide gives a frame from 0
    // to 177.
    const QRectF frame(0, 0, g.device()->width() - 1, g.device()->height() - 1);
    // Classic gets a green fill and a black frame and Metal a grey frame without a fill; other
    // looks keep the painter's own pen.
    if (look == theme::kClassic) {
        g.fillRect(QRectF(0, 0, g.device()->width(), g.device()->height()), QColor(0, 128, 0));
        g.setPen(Qt::black);
    } else if (look == theme::kMetal) {
        g.setPen(QColor(192, 192, 192));
    }
    // Without this the rectangle could be filled and cover the background painted above.
    g.setBrush(Qt::NoBrush);
    g.drawRect(frame);
}
