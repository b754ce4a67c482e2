#include "calc/inputs/ListValueRange.h"

#include "calc/engine/GlobalPlanAccess.h"
#include "calc/engine/OverlayPlan.h"
#include "calc/engine/WorksheetCalc.h"
#include "calc/inputs/AgeSchedules.h"
#include "calc/inputs/InvestmentTotals.h"
#include "calc/inputs/InvestmentTotalsLoad.h"
#include "data/qvGlobals.h"
#include "platform/Currency.h"
#include "platform/Seams.h"

#include <QLocale>

#include <algorithm>
#include <array>
#include <functional>
#include <span>

namespace calc::inputs {

namespace qv = qvGlobalFunctions;

namespace {

// A record column the user types a number into, by the heading of its column
// in the window.
struct TypedNumber
{
    // Made once, not at each look: every record of a list is looked up by it
    // at each load and at each projection.
    QString column;
    const char* caption;
    bool rate; // a percentage; an amount otherwise
};

const TypedNumber kInvestmentNumbers[] = {
    { QStringLiteral("BalanceStart"), "Current Estimated Dollar Value", false },
    // In dollars or in percent of pay: an amount, as the projection counts it.
    { QStringLiteral("Contrib"), "Annual Contribution", false },
    { QStringLiteral("PreReturn"), "Estimated Annual Return BEFORE Retirement", true },
    { QStringLiteral("RetReturn"), "Estimated Annual Return AFTER Retirement", true },
};
const TypedNumber kExpenseNumbers[] = {
    { QStringLiteral("Value"), "Current Annual Estimated Dollar Value", false },
    { QStringLiteral("Return1"), "Estimated Inflation Rate BEFORE Start Age", true },
    { QStringLiteral("Return2"), "Estimated Inflation Rate AFTER Start Age", true },
};
const TypedNumber kInfusionNumbers[] = {
    { QStringLiteral("Value"), "Current Annual Estimated Dollar Value", false },
    { QStringLiteral("Return1"), "Estimated Growth Rate BEFORE Start Age", true },
    { QStringLiteral("Return2"), "Estimated Growth Rate AFTER Start Age", true },
    { QStringLiteral("TaxRate"), "Tax Rate to Apply", true },
};
const TypedNumber kLiabilityNumbers[] = {
    { QStringLiteral("Amount"), "Current Estimated Dollar Amount", false },
    { QStringLiteral("APR"), "APR", true },
    { QStringLiteral("Payment"), "Monthly Payment", false },
};

// How the plan takes a list of records in place of its own list of that
// kind, in a layer over the plan: the totals or schedules the projection
// reads of it.
using TakeList = void (*)(calc::OverlayPlan& plan, std::span<const Storm::DBObjectPtr> records);

void takeInvestments(calc::OverlayPlan& plan, std::span<const Storm::DBObjectPtr> records);
void takeExpenses(calc::OverlayPlan& plan, std::span<const Storm::DBObjectPtr> records);
void takeInfusions(calc::OverlayPlan& plan, std::span<const Storm::DBObjectPtr> records);

struct ListKind
{
    const char* table;
    const char* window;
    const char* recordKind;
    TakeList take; // nullptr: the projection does not read the list
    std::span<const TypedNumber> numbers;
};

const ListKind kLists[] = {
    { "Investment", "Assets & Investments", "investment", takeInvestments, kInvestmentNumbers },
    { "Expense", "Special Expenses", "special expense", takeExpenses, kExpenseNumbers },
    { "Infusion", "Cash Infusions", "cash infusion", takeInfusions, kInfusionNumbers },
    { "Liability", "Liabilities", "liability", nullptr, kLiabilityNumbers },
};

const ListKind* kindOf(const Storm::DBObject& record)
{
    const QString table = record.TableName();
    for (const ListKind& kind : kLists) {
        // Names of other lengths differ in any letter case: only a name of
        // the same length is compared, and first as it is spelt, as the
        // records spell it.
        const QLatin1String name(kind.table);
        if (table.size() == name.size() && (table == name || table.compare(name, Qt::CaseInsensitive) == 0))
            return &kind;
    }
    return nullptr;
}

// Whether the record has the number's column and cannot hold its value. The
// column is looked for where `position` says it was found last (-1 for
// nowhere), and its position kept there: one look-up serves whether the
// record has it and its value, and the records of a list, which hold their
// columns in one order, find it by name once.
bool unheld(const Storm::DBObject& record, const TypedNumber& number, qsizetype& position)
{
    record.FindColumnAgain(number.column, position);
    return position >= 0 && !Currency::holds(record.ColumnValueAt(position).toDouble());
}

bool unheld(const Storm::DBObject& record, const TypedNumber& number)
{
    qsizetype position = -1;
    return unheld(record, number, position);
}

// The first typed number of the record that cannot be held, or none.
const TypedNumber* firstUnheld(const Storm::DBObject& record, const ListKind& kind)
{
    const auto found = std::find_if(
        kind.numbers.begin(), kind.numbers.end(), [&](const TypedNumber& n) { return unheld(record, n); });
    return found == kind.numbers.end() ? nullptr : &*found;
}

// The typed numbers of the record that cannot be held, each looked at once:
// how many, and the first.
struct Unheld
{
    int count = 0;
    const TypedNumber* first = nullptr;
};

// Where each typed number of a kind was found in the record looked at last.
constexpr std::size_t kMostNumbers = 4;
using Positions = std::array<qsizetype, kMostNumbers>;
static_assert(std::size(kInvestmentNumbers) <= kMostNumbers && std::size(kExpenseNumbers) <= kMostNumbers
    && std::size(kInfusionNumbers) <= kMostNumbers && std::size(kLiabilityNumbers) <= kMostNumbers);

Unheld unheldOf(const Storm::DBObject& record, const ListKind& kind, Positions& positions)
{
    Unheld found;
    for (std::size_t i = 0; i < kind.numbers.size(); ++i) {
        const TypedNumber& number = kind.numbers[i];
        if (!unheld(record, number, positions[i]))
            continue;
        if (found.count++ == 0)
            found.first = &number;
    }
    return found;
}

template <class Rec> std::vector<std::shared_ptr<Rec>> recordsOf(std::span<const Storm::DBObjectPtr> records)
{
    std::vector<std::shared_ptr<Rec>> list;
    for (const auto& record : records)
        if (auto typed = std::dynamic_pointer_cast<Rec>(record))
            list.push_back(std::move(typed));
    return list;
}

std::span<const double> valuesOf(const qv::AgeSchedule& schedule)
{
    return { schedule.begin(), schedule.end() };
}

// The aggregate's holdings as Add to Plan of the investments window leaves
// them: the totals' balances and contributions, the returns held to the
// accepted maximum; for a person in the already-retired mode the
// contributions and returns before retirement stay at the 0 the mode keeps.
void takeInvestments(calc::OverlayPlan& plan, std::span<const Storm::DBObjectPtr> records)
{
    const std::shared_ptr<mainRec> summed = PerformCalcs(recordsOf<Investment>(records), qv::gSpouse != nullptr);
    const mainRec& totals = *summed;
    auto* window = dynamic_cast<InvestmentTotalsWindow*>(qv::theWorksheet2011);
    const RetiredValues* retired = window ? window->retiredValues() : nullptr;
    const std::int64_t maxReturn = acceptedMaxReturn();
    constexpr std::pair<calc::Holdings, mainRec::Group mainRec::*> groups[] = {
        { calc::Holdings::TaxDeferredQ, &mainRec::TaxDeferredQ },
        { calc::Holdings::TaxDeferredNQ, &mainRec::TaxDeferredNQ },
        { calc::Holdings::Taxable, &mainRec::Taxable },
        { calc::Holdings::TaxFree, &mainRec::TaxFree },
    };
    const QString balance = QStringLiteral("BalanceStart");
    const QString contrib = QStringLiteral("Contrib");
    const QString preReturn = QStringLiteral("PreReturn");
    const QString retReturn = QStringLiteral("RetReturn");
    for (int person : { 0, 1 }) {
        const bool inRetiredMode = retired && retired->holds(person == 0 ? qv::gClient : qv::gSpouse);
        for (const auto& [holdings, group] : groups) {
            const Investment& total = *(totals.*group)[static_cast<std::size_t>(person)];
            const auto accepted
                = [&](const QString& column) { return acceptedReturn(total.GetColumn(column).toDouble(), maxReturn); };
            plan.setHoldingField(holdings, person, balance, total.GetColumn(balance));
            plan.setHoldingField(holdings, person, retReturn, accepted(retReturn));
            if (inRetiredMode)
                continue;
            plan.setHoldingField(holdings, person, contrib, total.GetColumn(contrib));
            plan.setHoldingField(holdings, person, preReturn, accepted(preReturn));
        }
    }
}

void takeExpenses(calc::OverlayPlan& plan, std::span<const Storm::DBObjectPtr> records)
{
    qv::AgeSchedule fv0;
    qv::AgeSchedule fv1;
    qv::AgeSchedule fv2;
    buildPlanExpenseSchedules(recordsOf<Expense>(records), { fv0, fv1, fv2 });
    plan.setSeries(calc::AgeSeries::expenseFV0, valuesOf(fv0));
    plan.setSeries(calc::AgeSeries::expenseFV1, valuesOf(fv1));
}

void takeInfusions(calc::OverlayPlan& plan, std::span<const Storm::DBObjectPtr> records)
{
    std::array<qv::AgeSchedule, 9> s;
    buildPlanInfusionSchedules(recordsOf<Infusion>(records), { s[0], s[1], s[2], s[3], s[4], s[5], s[6], s[7], s[8] });
    using calc::AgeSeries;
    constexpr AgeSeries series[] = { AgeSeries::infusionFV0,
        AgeSeries::infusionFV1,
        AgeSeries::infusionFV2,
        AgeSeries::infusionFV3,
        AgeSeries::infusionGrossFV0,
        AgeSeries::infusionGrossFV1,
        AgeSeries::infusionGrossFV2,
        AgeSeries::infusionGrossFV3,
        AgeSeries::infusionTaxFree };
    for (std::size_t i = 0; i < s.size(); ++i)
        plan.setSeries(series[i], valuesOf(s[i]));
}

// The typed number of the row that took the projection out of range: of those
// whose 0 brings it back in range, the one furthest beyond the size of its
// kind, as the projection names a plan value; when no single one does, the
// furthest of all the row's numbers.
const TypedNumber& numberAtFault(Storm::DBObject& record, const ListKind& kind, const std::function<bool()>& inRange)
{
    struct Furthest
    {
        const TypedNumber* number = nullptr;
        double excess = -1;
        void offer(const TypedNumber& n, double e)
        {
            if (e > excess)
                *this = { &n, e };
        }
    };
    Furthest ofAll;
    Furthest ofCuring;
    for (const TypedNumber& number : kind.numbers) {
        const QString& column = number.column;
        if (!record.HasColumn(column))
            continue;
        const Variant value = record.GetColumn(column);
        if (value.toDouble() == 0.0)
            continue;
        const double excess = calc::valueExcess(value.toDouble(), number.rate);
        ofAll.offer(number, excess);
        record.SetColumn(column, Variant(0.0));
        const bool cured = inRange();
        record.SetColumn(column, value);
        if (cured)
            ofCuring.offer(number, excess);
    }
    if (ofCuring.number)
        return *ofCuring.number;
    return ofAll.number ? *ofAll.number : kind.numbers.front();
}

} // namespace

bool holdsItsNumbers(const Storm::DBObject& record)
{
    const ListKind* kind = kindOf(record);
    return !kind || !firstUnheld(record, *kind);
}

std::optional<ListValueOutOfRange> firstListValueOutOfRange()
{
    std::optional<ListValueOutOfRange> first;
    int count = 0;
    const auto visit = [&](const auto& list) {
        std::array<Positions, std::size(kLists)> positions;
        for (Positions& ofKind : positions)
            ofKind.fill(-1);
        int row = 0;
        for (const auto& record : list) {
            ++row;
            const ListKind* kind = record ? kindOf(*record) : nullptr;
            if (!kind)
                continue;
            const Unheld unheldHere = unheldOf(*record, *kind, positions[std::size_t(kind - kLists)]);
            count += unheldHere.count;
            const TypedNumber* number = unheldHere.first;
            if (!number || first)
                continue;
            first = ListValueOutOfRange { QLatin1String(kind->window),
                QLatin1String(kind->recordKind),
                QLatin1String(number->caption),
                record->HasColumn(QStringLiteral("Description"))
                    ? record->GetColumn(QStringLiteral("Description")).toString().simplified()
                    : QString(),
                row,
                kind->take != nullptr };
        }
    };
    visit(qv::gInvestments);
    visit(qv::gExpenses);
    visit(qv::gInfusions);
    visit(qv::gLiabilities);
    if (first)
        first->others = count - 1;
    return first;
}

std::optional<ListCellOutOfRange> listCellOutOfProjection(const std::vector<Storm::DBObjectPtr>& records)
{
    const ListKind* kind = records.empty() || !records.front() ? nullptr : kindOf(*records.front());
    const auto* window = dynamic_cast<const calc::WorksheetHost*>(qv::theWorksheet2011);
    if (!kind || !kind->take || !window)
        return std::nullopt;
    const calc::GlobalPlanAccess openPlan;
    const auto inRange = [&](std::span<const Storm::DBObjectPtr> list) {
        calc::OverlayPlan plan(openPlan);
        kind->take(plan, list);
        return calc::projectsInRange(plan, *window);
    };
    // Without any of the rows the plan's other values are at fault, and the
    // projection names them.
    if (inRange(records) || !inRange({}))
        return std::nullopt;
    // The first row with which the rows above it leave the range.
    std::size_t count = 1;
    while (count < records.size() && inRange(std::span(records).first(count)))
        ++count;
    Storm::DBObject& record = *records[count - 1];
    const TypedNumber& number = numberAtFault(record, *kind, [&] { return inRange(std::span(records).first(count)); });
    return ListCellOutOfRange { static_cast<int>(count), number.column };
}

QString outOfRangeReason()
{
    // Grouped in whole units, exactly: the largest amount is no rounding case.
    QLocale grouped = QLocale::c();
    grouped.setNumberOptions(QLocale::DefaultNumberOptions);
    return QStringLiteral("the program holds no amount, rate or total larger than ")
        + grouped.toString(static_cast<qint64>(Currency::MaxMagnitude));
}

QString listValueOutOfRangeText(const ListValueOutOfRange& value)
{
    // Short enough for the program's message box, which does not grow.
    const QString record = value.description.isEmpty()
        ? QStringLiteral("the %1 in row %2").arg(value.recordKind).arg(value.row)
        : QStringLiteral("the %1 \"%2\" (row %3)").arg(value.recordKind, value.description).arg(value.row);
    const QString named = QStringLiteral("The value of \"%1\" of %2 is out of range").arg(value.caption, record);
    if (value.others == 1)
        return named
            + QStringLiteral(", and so is one more value of the plan's lists. The projection leaves such rows out "
                             "until they are corrected.");
    if (value.others > 1)
        return named
            + QStringLiteral(", and so are %1 more values of the plan's lists. The projection leaves such rows out "
                             "until they are corrected.")
                  .arg(value.others);
    if (value.projected)
        return named
            + QStringLiteral(". The projection leaves the row out until it is corrected in %1.").arg(value.window);
    return named + QStringLiteral(". Correct it in %1.").arg(value.window);
}

void tellListValuesOutOfRange()
{
    if (const auto value = firstListValueOutOfRange())
        platform::presenter().newMsgBox(QStringLiteral("Value Out of Range"), listValueOutOfRangeText(*value));
}

} // namespace calc::inputs
