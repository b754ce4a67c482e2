/*
 * Shows the plan's cash infusions as grid rows and, on save, builds a new record from each row to
 * replace the plan's list. The overrides hook into ScheduleGridWindow: records(), rowOf() and
 * rowLoaded() bring stored infusions into rows, while rowRecords() takes the rows back out for
 * both planRecords() and doSave(). The tax type is numbered one way in the record and another way
 * in the pop-up, so it is converted once in each direction. The per-age schedules are built from
 * the plan's list and not from the grid, so the list has to be replaced before PerformCalcs() can
 * show an edit.
 */
#include "ui/editors/frmInfusions.h"

#include "calc/inputs/AgeSchedules.h"
#include "calc/plan/PlanRecordsReplace.h"
#include "calc/plan/RecordFactories.h"
#include "data/qvGlobals.h"
#include "data/settings/HelpLinks.h"
#include "platform/Exceptions.h"

#include <QPainter>

namespace qv = qvGlobalFunctions;
using namespace ui::layout;
using namespace piDogDataView;
using editors::Entry;

namespace {

constexpr std::int64_t NI = NoIndex;

// Must match the key in kColumns letter for letter, because the column is found by this text when
// a row is filled, defaulted or saved.
const QString kTaxType = QStringLiteral("taxtype");

// clang-format off
constexpr ControlRow kControls[] = {
    {"cmdAddRow", NI, Kind::BevelButton, "", 456, 152, 121, 25, 5, "Add New Row", "font=System;size=13;nofocus", "Action"},
    {"cmdDeleteRow", NI, Kind::BevelButton, "", 266, 152, 175, 25, 4, "Delete Selected Rows", "font=System;size=13;nofocus", "Action"},
    {"Image1", NI, Kind::Canvas, "", 16, 37, 30, 30, 0, "", "transparent;nofocus", "Paint"},
    {"Label2", NI, Kind::Label, "", 56, 8, 449, 17, 2, "Enter the details about each of your Cash Infusions below.", "font=Verdana;size=12;bold;multi", ""},
    {"Label3", NI, Kind::Label, "", 56, 31, 553, 106, 3,
        "Double-Click to enter data. This feature can accommodate any lumpsum value or series of payments that occur "
        "before or during your retirement years.  If before retirement, only enter it here if the entire amount is "
        "saved for retirement.  To add a lumpsum, set the Duration in Years to one indicating a 1 time infusion.  "
        "Click the Help button for detailed information about many common cash infusion scenarios.",
        "font=System;size=12;multi", ""},
    {"cmdHelp", NI, Kind::CustomButton, "", 624, 130, 173, 50, 8, "Help", "noring", "Action"},
    {"cmdCancel", NI, Kind::CustomButton, "", 623, 68, 173, 50, 7, "Cancel", "", "Action"},
    {"cmdEnter", NI, Kind::CustomButton, "", 624, 6, 173, 50, 6, "Add to Plan", "", "Action"},
    {"sGrid1", NI, Kind::StyleGrid, "", 20, 189, 778, 416, 1, "", "", "Open"},
    {"GridZoomControl1", NI, Kind::GridZoomControl, "", 718, 607, 80, 18, 9, "", "back=#008000;transparent", "ZoomChange,Open"},
};

// The order of the choices in the taxtype row is part of the data contract: taxTypeOption() and
// taxTypeCode() count them from 0, so Taxable is 0 and Tax-Deferred (Non-Qualified) is 3.
// Reordering the list without changing both functions would save rows under the wrong class.
constexpr editors::ColumnSpec kColumns[] = {
    {"num", "", "20", CellTypes::Normal, Alignments::Center, Alignments::Center, "", "", Entry::Text, false},
    {"useit", "Enable", "45", CellTypes::CheckBox, Alignments::Center, Alignments::Center, "", "", Entry::Text, false},
    {"description", "Description of Cash Infusion", "142", CellTypes::Editable, Alignments::Left, Alignments::Center, "", "", Entry::Text, false},
    {"value", "Current\nAnnual\nEstimated\nDollar\nValue", "72", CellTypes::Editable, Alignments::Center, Alignments::Center, "\\$###,###,###0", "", Entry::Dollars, false},
    {"return1", "Estimated\nGrowth\nRate\nBEFORE\nStart Age", "70", CellTypes::Editable, Alignments::Center, Alignments::Center, "-#.0\\%", "", Entry::Percent, false},
    {"startage", "Age\nto\nStart", "70", CellTypes::Editable, Alignments::Center, Alignments::Center, "0", "", Entry::StartAge, false},
    {"duration", "Duration\nin \nYears", "70", CellTypes::Editable, Alignments::Center, Alignments::Center, "0", "", Entry::Whole, false},
    {"return2", "Estimated\nGrowth \nRate\nAFTER\nStart Age", "70", CellTypes::Editable, Alignments::Center, Alignments::Center, "-#.0\\%", "", Entry::Percent, false},
    {"taxrate", "Tax\nRate\nto\nApply", "70", CellTypes::Editable, Alignments::Center, Alignments::Center, "#.0\\%", "", Entry::Percent, false},
    {"taxtype", "Add Extra Infusion to this Investment Bucket", "175", CellTypes::PopupMenu, Alignments::Left, Alignments::Center, "", "Taxable|Tax-Free|Tax-Deferred (Qualified)|Tax-Deferred (Non-Qualified)", Entry::Text, false},
};
// clang-format on

constexpr editors::GridLook kLook { 85, 11, 22, 0xFFFFFF, 0xC0FFC0 };

const char* const kDescriptions[] = { "Sale of Home",
    "Inheritance",
    "Part-time Job",
    "Life Insurance Proceeds",
    "Annuity Payments",
    "Retirement Package",
    "Severance Payments",
    "Lumpsum Severance",
    "Rental Property Income",
    "Deferred Compensation",
    "Reverse Mortgage",
    "Sale of Business",
    "etc." };

// The option that new and default rows show and save: qualified tax-deferred.
constexpr std::int64_t kQualifiedOption = 2;

const editors::ScheduleEditorSpec kSpec { "i2020infusions",
    "Adding Various Cash Infusions",
    "Cash Infusions Not Saved",
    "Select a row to delete.",
    "If you delete the rows, you cannot undo. ",
    kColumns,
    kLook,
    kDescriptions };

} // namespace

// Maps a stored code to the pop-up's position: 1 gives 0, 2 gives 1, 3 gives 3. Code 0 gives 2,
// the qualified class, and so does a code outside 0 to 3, which is why rowLoaded() has to remember
// such a code separately.
std::int64_t frmInfusions::taxTypeOption(std::int64_t code)
{
    return code == 1 ? 0 : code == 2 ? 1 : code == 3 ? 3 : 2;
}

// Undoes taxTypeOption() for the codes 0 to 3: code 1 becomes option 0 and comes back as 1. Other
// codes do not survive the round trip: 7 becomes option 2 and comes back as 0.
std::int64_t frmInfusions::taxTypeCode(std::int64_t option)
{
    return option == 0 ? 1 : option == 1 ? 2 : option == 3 ? 3 : 0;
}

frmInfusions::frmInfusions(QWidget* parent)
    : ScheduleGridWindow(QStringLiteral("frmInfusions"), kSpec, parent)
{
    // Called from this constructor and not left to the base one: while the base constructor runs,
    // virtual calls do not yet reach the overrides of this class.
    build(QStringLiteral("Cash Infusions"), kControls);
}

frmInfusions::~frmInfusions() = default;

// Copies the pointers into a vector of the base type; the records behind them are still the plan's
// own.
std::vector<Storm::DBObjectPtr> frmInfusions::records() const
{
    return std::vector<Storm::DBObjectPtr>(qv::gInfusions.begin(), qv::gInfusions.end());
}

std::vector<Variant> frmInfusions::rowOf(const Storm::DBObject& record, int number) const
{
    // The base class makes the row first, then the two tax cells are overwritten. The results of
    // column() index the vector unchecked, so both keys must stay in kColumns.
    std::vector<Variant> values = ScheduleGridWindow::rowOf(record, number);
    values[static_cast<std::size_t>(column(QStringLiteral("taxrate")))]
        = Variant(record.GetColumn(QStringLiteral("TaxRate")).toDouble());
    // The cell holds the pop-up option, not the stored code: a record with code 1 puts 0 here.
    values[static_cast<std::size_t>(column(kTaxType))]
        = Variant(taxTypeOption(record.GetColumn(QStringLiteral("TaxType")).toInt64()));
    return values;
}

void frmInfusions::rowLoaded(const Storm::DBObject& record, int row)
{
    // A code outside the four classes shows as the qualified class but is
    // saved as it was stored (the schedules book it as tax-free).
    const std::int64_t code = record.GetColumn(QStringLiteral("TaxType")).toInt64();
    // With a stored code of 7 the cell shows option 2, while 7 is kept for the row and
    // rowRecords() prefers it to the cell.
    if (code < 0 || code > 3)
        keepTaxType(row, code);
}

// Values are typed by column: whole numbers for age, duration and tax option, text for the
// description and tick cells. Keys without a branch, such as value, return1 and taxrate, end at
// 0.0.
Variant frmInfusions::defaultValue(const QString& key) const
{
    if (key == QLatin1String("startage"))
        return Variant(std::int64_t { 65 });
    if (key == QLatin1String("duration"))
        return Variant(std::int64_t { 1 });
    // New and default rows show the class they are saved with.
    if (key == kTaxType)
        return Variant(kQualifiedOption);
    if (key == QLatin1String("description") || key == QLatin1String("useit"))
        return Variant(QString());
    return Variant(0.0);
}

// Differs from defaultValue() in two ways: the start age is the client's own retirement age
// instead of 65, and the number, tick and description cells get an empty Variant. The other
// columns share the defaults, so a new row also lasts 1 year and shows the qualified class.
Variant frmInfusions::newRowValue(const QString& key) const
{
    if (key == QLatin1String("startage")) {
        // Only the start age needs the client, so the check sits in this branch and the other
        // columns can be filled without one.
        if (!qv::gClient)
            throw NilObjectException(QStringLiteral("The plan has no client record."));
        return Variant(qv::gClient->GetColumn(QStringLiteral("RetAge")).toInt64());
    }
    if (key == QLatin1String("num") || key == QLatin1String("useit") || key == QLatin1String("description"))
        return Variant();
    return defaultValue(key);
}

void frmInfusions::PerformCalcs()
{
    // Reads qv::gInfusions, so edits still in the grid have no effect until doSave() has replaced
    // that list.
    calc::inputs::buildPlanInfusionSchedules(qv::gInfusions, calc::inputs::globalInfusionSchedules());
}

// Builds the full list before returning it, so a row that fails throws while the plan's list is
// still untouched. Cells are only read here, which lets planRecords() call it without saving.
std::vector<std::shared_ptr<Infusion>> frmInfusions::rowRecords() const
{
    std::vector<std::shared_ptr<Infusion>> list;
    // Data rows start at 1; row 0 is not one of them.
    for (int row = 1; row < sGrid1()->ListCount(); ++row) {
        auto record = AppDb::UnsavedInfusion();
        if (!record)
            throw NilObjectException(QStringLiteral("No infusion record could be made."));
        copyRow(row, *record);
        // The tax columns are set after copyRow(), so the values given here are the ones that
        // stand.
        record->SetColumn(QStringLiteral("TaxRate"), cellEntry(row, QStringLiteral("taxrate")));
        // A code kept by rowLoaded() wins over the cell. Without one the option is converted:
        // option 2 is stored as code 0, option 0 as code 1.
        record->SetColumn(QStringLiteral("TaxType"),
            Variant(keptTaxType(row).value_or(taxTypeCode(cellOption(row, kTaxType, kQualifiedOption)))));
        list.push_back(std::move(record));
    }
    return list;
}

std::vector<Storm::DBObjectPtr> frmInfusions::planRecords() const
{
    // Each call makes records anew, so what it returns can be compared with the plan's list by
    // value but not by pointer.
    const auto list = rowRecords();
    return { list.begin(), list.end() };
}

void frmInfusions::doSave()
{
    // Tested before anything is replaced, so a missing main window leaves the plan's infusions as
    // they were.
    if (!qv::theWorksheet2011)
        throw NilObjectException(QStringLiteral("The main window is not open."));
    // The rows are turned into records before the replacement starts. afterSave() follows only if
    // neither step throws, so it works on the new list.
    calc::plan::replacePlanRecords(qv::gInfusions, rowRecords());
    afterSave();
}
