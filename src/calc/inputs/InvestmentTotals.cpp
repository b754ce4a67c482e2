#include "calc/inputs/InvestmentTotals.h"

#include "calc/inputs/ListValueRange.h"
#include "platform/Exceptions.h"

#include <array>
#include <cmath>

namespace calc::inputs {

namespace {

const QString kBalance = QStringLiteral("BalanceStart");
const QString kContrib = QStringLiteral("Contrib");
const QString kPreReturn = QStringLiteral("PreReturn");
const QString kRetReturn = QStringLiteral("RetReturn");

constexpr int kBoth = 2;

enum class Guard
{
    NonZero,
    Positive,
};

// The account groups fed by one tax class and the return blocks it runs, in
// their order: each block is (group, field, guard).
struct ReturnBlock
{
    mainRec::Group mainRec::*group;
    bool retirement; // false: "PreReturn", true: "RetReturn"
    Guard guard;
};

struct TaxClassBranch
{
    std::int64_t taxType;
    std::vector<mainRec::Group mainRec::*> groups;
    std::vector<ReturnBlock> returns;
};

const std::vector<TaxClassBranch>& branches()
{
    static const std::vector<TaxClassBranch> table = {
        { 0,
            { &mainRec::TaxDeferredQ, &mainRec::TaxDeferred },
            { { &mainRec::TaxDeferred, false, Guard::NonZero },
                { &mainRec::TaxDeferred, true, Guard::NonZero },
                // The qualified group's pre-retirement return takes positive returns only.
                { &mainRec::TaxDeferredQ, false, Guard::Positive },
                { &mainRec::TaxDeferredQ, true, Guard::NonZero } } },
        { 1,
            { &mainRec::Taxable },
            { { &mainRec::Taxable, false, Guard::NonZero }, { &mainRec::Taxable, true, Guard::NonZero } } },
        { 2,
            { &mainRec::TaxFree },
            { { &mainRec::TaxFree, false, Guard::NonZero }, { &mainRec::TaxFree, true, Guard::NonZero } } },
        { 3,
            { &mainRec::TaxDeferredNQ, &mainRec::TaxDeferred },
            { { &mainRec::TaxDeferred, false, Guard::NonZero },
                { &mainRec::TaxDeferred, true, Guard::NonZero },
                { &mainRec::TaxDeferredNQ, false, Guard::NonZero },
                { &mainRec::TaxDeferredNQ, true, Guard::NonZero } } },
    };
    return table;
}

const TaxClassBranch* branchFor(std::int64_t taxType)
{
    for (const auto& b : branches())
        if (b.taxType == taxType)
            return &b;
    return nullptr;
}

constexpr std::array<mainRec::Group mainRec::*, 5> kAllGroups
    = { &mainRec::TaxDeferred, &mainRec::TaxDeferredQ, &mainRec::TaxDeferredNQ, &mainRec::Taxable, &mainRec::TaxFree };

int slotOf(const InvestmentRow& row, bool hasSpouse)
{
    // A joint holding counts wholly for the client.
    return hasSpouse && row.owner == 1 ? 1 : 0;
}

// The totals are summed in plain numbers and written to the records once:
// the same operations, in the same order, as on the records' fields. A field
// never written, or last written as a zero share, holds the whole number 0.
struct Field
{
    double value = 0.0;
    bool written = false;
    Variant variant() const { return written ? Variant(value) : Variant(std::int64_t { 0 }); }
    void set(double v)
    {
        value = v;
        written = true;
    }
    void setZero()
    {
        value = 0.0;
        written = false;
    }
};

struct Element
{
    Field balance, contrib, preReturn, retReturn;
};

using Elements = std::array<std::array<Element, kBoth + 1>, kAllGroups.size()>;

std::size_t groupIndex(mainRec::Group mainRec::*group)
{
    for (std::size_t g = 0; g < kAllGroups.size(); ++g)
        if (kAllGroups[g] == group)
            return g;
    throw OutOfBoundsException(QStringLiteral("An investment group the totals do not hold."));
}

// Start balances: exact sums of the enabled retirement holdings with a
// positive balance, per group and owner; slot 2 holds both owners.
void sumBalances(Elements& elements, const std::vector<InvestmentRow>& rows, bool hasSpouse)
{
    std::array<std::array<Currency, 2>, kAllGroups.size()> sums {};
    std::array<std::array<bool, 2>, kAllGroups.size()> added {};
    for (const auto& row : rows) {
        if (!countsForRetirement(row) || !(row.balance > Currency()))
            continue;
        const TaxClassBranch* branch = branchFor(row.taxType);
        if (!branch)
            continue;
        const int s = slotOf(row, hasSpouse);
        for (auto group : branch->groups) {
            const std::size_t g = groupIndex(group);
            sums[g][s] = sums[g][s] + row.balance;
            added[g][s] = true;
        }
    }
    for (std::size_t g = 0; g < kAllGroups.size(); ++g) {
        for (int s = 0; s < 2; ++s)
            if (added[g][s])
                elements[g][s].balance.set(sums[g][s].toDouble());
        if (added[g][0] || added[g][1])
            elements[g][kBoth].balance.set((sums[g][0] + sums[g][1]).toDouble());
    }
}

void addContribution(Element& element, double contrib)
{
    element.contrib.set(element.contrib.value + contrib);
}

// Adds the row's share of the return to the element: the return weighted by
// the row's balance over the element's start balance.
void addReturnShare(Element& element, Field Element::*field, double r, const InvestmentRow& row)
{
    const double old = (element.*field).value;
    const double b = element.balance.value;
    if (b == 0.0) {
        (element.*field).setZero();
        return;
    }
    (element.*field).set(r * (row.balance.toDouble() / b) + old);
}

void addRow(Elements& elements, const TaxClassBranch& branch, const InvestmentRow& row, int s)
{
    for (auto group : branch.groups) {
        const std::size_t g = groupIndex(group);
        addContribution(elements[g][s], row.contrib);
        addContribution(elements[g][kBoth], row.contrib);
    }
    for (const auto& block : branch.returns) {
        const double r = block.retirement ? row.retReturn : row.preReturn;
        const bool runs = block.guard == Guard::Positive ? r > 0.0 : (r < 0.0 || r > 0.0);
        if (!runs)
            continue;
        Field Element::*field = block.retirement ? &Element::retReturn : &Element::preReturn;
        const std::size_t g = groupIndex(block.group);
        addReturnShare(elements[g][s], field, r, row);
        addReturnShare(elements[g][kBoth], field, r, row);
    }
}

void store(mainRec& totals, const Elements& elements)
{
    for (std::size_t g = 0; g < kAllGroups.size(); ++g) {
        for (int k = 0; k <= kBoth; ++k) {
            const auto& record = (totals.*kAllGroups[g])[k];
            if (!record)
                throw NilObjectException(QStringLiteral("The totals lack an element."));
            const Element& e = elements[g][k];
            record->SetColumn(kBalance, e.balance.variant());
            record->SetColumn(kPreReturn, e.preReturn.variant());
            record->SetColumn(kRetReturn, e.retReturn.variant());
            record->SetColumn(kContrib, e.contrib.variant());
        }
    }
}

} // namespace

InvestmentRow investmentRow(const Investment& record)
{
    InvestmentRow row;
    row.useIt = record.GetColumn(QStringLiteral("UseIt")).toBool();
    row.useFor = record.GetColumn(QStringLiteral("UseFor")).toInt64();
    row.owner = record.GetColumn(QStringLiteral("Owner")).toInt64();
    const Variant taxType = record.GetColumn(QStringLiteral("TaxType"));
    // An empty tax class is no class at all, not the qualified one.
    row.taxType = taxType.isNumeric() || !taxType.toString().trimmed().isEmpty() ? taxType.toInt64() : -1;
    row.balance = record.GetColumn(kBalance).toCurrency();
    row.contrib = record.GetColumn(kContrib).toDouble();
    row.preReturn = record.GetColumn(kPreReturn).toDouble();
    row.retReturn = record.GetColumn(kRetReturn).toDouble();
    return row;
}

bool countsForRetirement(const InvestmentRow& row)
{
    return row.useIt && row.useFor != 1;
}

bool spousesInvestment(const Investment& record)
{
    return record.GetColumn(QStringLiteral("Owner")).toInt64() == 1
        || record.GetColumn(QStringLiteral("ClientID")).toInt64() == 1;
}

std::shared_ptr<mainRec> PerformCalcs(const std::vector<InvestmentRow>& rows, bool hasSpouse)
{
    auto totals = std::make_shared<mainRec>();
    PerformCalcs(*totals, rows, hasSpouse);
    return totals;
}

void PerformCalcs(mainRec& totals, const std::vector<InvestmentRow>& rows, bool hasSpouse)
{
    Elements elements {};
    sumBalances(elements, rows, hasSpouse);
    Currency netWorth;
    for (const auto& row : rows) {
        if (!row.useIt)
            continue;
        if (row.useFor == 1) {
            netWorth = netWorth + row.balance;
            continue;
        }
        if (const TaxClassBranch* branch = branchFor(row.taxType))
            addRow(elements, *branch, row, slotOf(row, hasSpouse));
    }
    store(totals, elements);
    // The net worth is whole dollars: the exact sum, its cents cut off.
    totals.NetWorth = netWorth.raw() / Currency::Scale;
}

std::shared_ptr<mainRec> PerformCalcs(const std::vector<std::shared_ptr<Investment>>& records, bool hasSpouse)
{
    std::vector<InvestmentRow> rows;
    rows.reserve(records.size());
    for (const auto& record : records) {
        if (!record)
            throw NilObjectException(QStringLiteral("An investment of the list is missing."));
        // One whose numbers cannot be held counts for nothing: the plan's
        // loading names it, and the other investments are still totalled.
        if (holdsItsNumbers(*record))
            rows.push_back(investmentRow(*record));
    }
    return PerformCalcs(rows, hasSpouse);
}

} // namespace calc::inputs
