#include "ui/editors/frmExpenses.h"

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

const QString kTaxType = QStringLiteral("taxtype");

// clang-format off
constexpr ControlRow kExpenseControls[] = {
    {"cmdAddRow", NI, Kind::BevelButton, "", 453, 152, 121, 25, 5, "Add New Row", "font=System;size=13;nofocus", "Action"},
    {"cmdDeleteRow", NI, Kind::BevelButton, "", 266, 152, 175, 25, 4, "Delete Selected Rows", "font=System;size=13;nofocus", "Action"},
    {"Image1", NI, Kind::Canvas, "", 16, 37, 30, 30, 0, "", "transparent;nofocus", "Paint"},
    {"Label2", NI, Kind::Label, "", 56, 8, 449, 17, 2, "Enter the details about each of your Special Expenses below.", "font=Verdana;size=12;bold;multi", ""},
    {"Label3", NI, Kind::Label, "", 56, 31, 553, 109, 3,
        "Double-Click to enter data. This feature can accommodate any lumpsum expense or series of expenses that occur "
        "before or during your retirement years.  To add a one-time lumpsum expense, set the Duration in Years to one "
        "indicating a 1 time expense.  Note that Special Expenses increase your retirement income goal/income needs in "
        "the year(s) they occur.  Click the Help button for detailed information about many common expense scenarios.",
        "font=System;size=12;multi", ""},
    {"cmdHelp", NI, Kind::CustomButton, "", 625, 127, 173, 50, 8, "Help", "noring", "Action"},
    {"cmdCancel", NI, Kind::CustomButton, "", 625, 68, 173, 50, 7, "Cancel", "", "Action"},
    {"cmdEnter", NI, Kind::CustomButton, "", 626, 6, 173, 50, 6, "Add To Plan", "", "Action"},
    {"sGrid1", NI, Kind::StyleGrid, "", 20, 189, 778, 416, 1, "", "", "Open"},
    {"GridZoomControl1", NI, Kind::GridZoomControl, "", 718, 607, 80, 18, 9, "", "back=#008000;transparent", "ZoomChange,Open"},
};

constexpr editors::ColumnSpec kExpenseColumns[] = {
    {"num", "", "20", CellTypes::Normal, Alignments::Center, Alignments::Center, "", "", Entry::Text, false},
    {"useit", "Enable", "45", CellTypes::CheckBox, Alignments::Center, Alignments::Center, "", "", Entry::Text, false},
    {"description", "Description of Expense", "180", CellTypes::Editable, Alignments::Left, Alignments::Center, "", "", Entry::Text, false},
    {"value", "Current\nAnnual\nEstimated\nDollar\nValue", "72", CellTypes::Editable, Alignments::Center, Alignments::Center, "\\$###,###,###0", "", Entry::Dollars, false},
    {"return1", "Estimated\nInflation\nRate\nBEFORE\nStart Age", "70", CellTypes::Editable, Alignments::Center, Alignments::Center, "-#.0\\%", "", Entry::Percent, false},
    {"startage", "Age\nto\nStart\nExpense", "70", CellTypes::Editable, Alignments::Center, Alignments::Center, "00", "", Entry::StartAge, false},
    {"duration", "Duration\nin\nYears", "70", CellTypes::Editable, Alignments::Center, Alignments::Center, "0", "", Entry::Whole, false},
    {"return2", "Estimated\nInflation\nRate\nAFTER\nStart Age", "70", CellTypes::Editable, Alignments::Center, Alignments::Center, "-#.0\\%", "", Entry::Percent, false},
    {"taxtype", "Investments\nto\nWithdraw\nExpense\nFrom", "160", CellTypes::PopupMenu, Alignments::Center, Alignments::Center, "", "Any Available|Tax-Deferred Only", Entry::Text, false},
};
// clang-format on

constexpr editors::GridLook kExpenseLook { 85, 11, 22, 0xFFFFFF, 0xFFC0C0 };

const char* const kExpenseDescriptions[] = { "Long Term Care Claim",
    "Long Term Care Insurance",
    "Life Insurance Premiums",
    "Annuity Purchase",
    "Buy Second Home",
    "College Funding",
    "Big Vacation or Travel",
    "Medical Expenses",
    "Buy an RV",
    "72t Payments",
    "Wedding",
    "Survivor Cash Fund",
    "Debt Cancellation",
    "Emergency Fund",
    "Mortgage Payoff Fund",
    "Child Care Fund",
    "Bequests (school, charity)",
    "Start in Life/Education Fund",
    "Funeral Expenses",
    "etc." };

const editors::ScheduleEditorSpec kSpec { "i2020expenses",
    "Special Expenses",
    "Expenses Not Saved",
    "Select a row to delete!",
    "If you delete the row, you cannot undo. ",
    kExpenseColumns,
    kExpenseLook,
    kExpenseDescriptions };

std::int64_t retirementAge()
{
    if (!qv::gClient)
        throw NilObjectException(QStringLiteral("The plan has no client record."));
    return qv::gClient->GetColumn(QStringLiteral("RetAge")).toInt64();
}

} // namespace

frmExpenses::frmExpenses(QWidget* parent)
    : ScheduleGridWindow(QStringLiteral("frmExpenses"), kSpec, parent)
{
    build(QStringLiteral("Special Expenses"), kExpenseControls);
}

frmExpenses::~frmExpenses() = default;

std::vector<Storm::DBObjectPtr> frmExpenses::records() const
{
    return std::vector<Storm::DBObjectPtr>(qv::gExpenses.begin(), qv::gExpenses.end());
}

std::vector<Variant> frmExpenses::rowOf(const Storm::DBObject& record, int number) const
{
    std::vector<Variant> values = ScheduleGridWindow::rowOf(record, number);
    const bool deferredOnly = record.GetColumn(QStringLiteral("TaxType")).toInt64() == 1;
    values[static_cast<std::size_t>(column(kTaxType))] = Variant(std::int64_t { deferredOnly ? 1 : 0 });
    return values;
}

Variant frmExpenses::defaultValue(const QString& key) const
{
    if (key == QLatin1String("startage"))
        return Variant(std::int64_t { 65 });
    if (key == QLatin1String("duration"))
        return Variant(std::int64_t { 1 });
    if (key == kTaxType)
        return Variant(std::int64_t { 0 });
    if (key == QLatin1String("description"))
        return Variant(QString());
    if (key == QLatin1String("useit"))
        return Variant(true);
    return Variant(0.0);
}

Variant frmExpenses::newRowValue(const QString& key) const
{
    if (key == QLatin1String("startage"))
        return Variant(retirementAge());
    if (key == QLatin1String("num") || key == QLatin1String("useit") || key == QLatin1String("description"))
        return Variant();
    return defaultValue(key);
}

void frmExpenses::PerformCalcs()
{
    calc::inputs::buildPlanExpenseSchedules(qv::gExpenses, calc::inputs::globalExpenseSchedules());
}

std::vector<std::shared_ptr<Expense>> frmExpenses::rowRecords() const
{
    std::vector<std::shared_ptr<Expense>> list;
    for (int row = 1; row < sGrid1()->ListCount(); ++row) {
        auto record = AppDb::UnsavedExpense();
        if (!record)
            throw NilObjectException(QStringLiteral("No expense record could be made."));
        copyRow(row, *record);
        record->SetColumn(
            QStringLiteral("TaxType"), Variant(std::int64_t { cellOption(row, kTaxType, 0) == 1 ? 1 : 0 }));
        list.push_back(std::move(record));
    }
    return list;
}

std::vector<Storm::DBObjectPtr> frmExpenses::planRecords() const
{
    const auto list = rowRecords();
    return { list.begin(), list.end() };
}

void frmExpenses::doSave()
{
    if (!qv::theWorksheet2011)
        throw NilObjectException(QStringLiteral("The main window is not open."));
    calc::plan::replacePlanRecords(qv::gExpenses, rowRecords());
    afterSave();
}
