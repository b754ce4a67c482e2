#include "calc/inputs/InvestmentTotalsLoad.h"
#include "calc/inputs/OpenPlan.h"

#include "calc/inputs/InvestmentTotals.h"
#include "calc/inputs/ListValueRange.h"
#include "calc/plan/EntryMode.h"
#include "calc/plan/RecordFactories.h"
#include "data/qvGlobals.h"
#include "data/settings/App.h"
#include "platform/Exceptions.h"
#include "platform/NumberFormat.h"
#include "platform/Seams.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <utility>
#include <vector>

namespace calc::inputs {

namespace qv = qvGlobalFunctions;

namespace {

using GroupPtr = mainRec::Group mainRec::*;

const QString kBalance = QStringLiteral("BalanceStart");
const QString kContrib = QStringLiteral("Contrib");
const QString kPreReturn = QStringLiteral("PreReturn");
const QString kRetReturn = QStringLiteral("RetReturn");

// How the tab shows an amount, and a return (a percentage contribution too).
const QString kMoneyMask = QStringLiteral("\\$###,###,###0");
const QString kPercentMask = QStringLiteral("-0.0#%");

struct GroupColumn
{
    GroupPtr group;
    const QString* column;
};

// The nine totals copied into the plan (and tested at load): five balances,
// four contributions. The combined tax-deferred contribution is not one of them.
const GroupColumn kCopied[] = {
    { &mainRec::TaxDeferred, &kBalance },
    { &mainRec::TaxDeferredQ, &kBalance },
    { &mainRec::TaxDeferredNQ, &kBalance },
    { &mainRec::Taxable, &kBalance },
    { &mainRec::TaxFree, &kBalance },
    { &mainRec::TaxDeferredQ, &kContrib },
    { &mainRec::TaxDeferredNQ, &kContrib },
    { &mainRec::Taxable, &kContrib },
    { &mainRec::TaxFree, &kContrib },
};

struct RecordColumn
{
    const char* column; // of the Client record
    GroupPtr group;
    const QString* source; // of the aggregate's element
};

const RecordColumn kBalancesIntoRecord[] = {
    { "TaxDeferred_BalanceStart", &mainRec::TaxDeferred, &kBalance },
    { "TaxDeferredQ_BalanceStart", &mainRec::TaxDeferredQ, &kBalance },
    { "TaxDeferredNQ_BalanceStart", &mainRec::TaxDeferredNQ, &kBalance },
    { "Taxable_BalanceStart", &mainRec::Taxable, &kBalance },
    { "TaxFree_BalanceStart", &mainRec::TaxFree, &kBalance },
    { "TaxDeferred_Contrib", &mainRec::TaxDeferred, &kContrib },
    { "TaxDeferredNQ_Contrib", &mainRec::TaxDeferredNQ, &kContrib },
    { "TaxDeferredQ_Contrib", &mainRec::TaxDeferredQ, &kContrib },
    { "Taxable_Contrib", &mainRec::Taxable, &kContrib },
    { "TaxFree_Contrib", &mainRec::TaxFree, &kContrib },
};

const RecordColumn kReturnsIntoRecord[] = {
    { "TaxDeferredQ_Return", &mainRec::TaxDeferredQ, &kPreReturn },
    { "TaxDeferredQ_RetReturn", &mainRec::TaxDeferredQ, &kRetReturn },
    { "TaxDeferredNQ_Return", &mainRec::TaxDeferredNQ, &kPreReturn },
    { "TaxDeferredNQ_RetReturn", &mainRec::TaxDeferredNQ, &kRetReturn },
    { "Taxable_Return", &mainRec::Taxable, &kPreReturn },
    { "Taxable_RetReturn", &mainRec::Taxable, &kRetReturn },
    { "TaxFree_Return", &mainRec::TaxFree, &kPreReturn },
    { "TaxFree_RetReturn", &mainRec::TaxFree, &kRetReturn },
};

struct FieldColumn
{
    const char* field; // the client's control; the spouse's twin ends in "1"
    GroupPtr group;
    const QString* column;
};

const FieldColumn kBalanceFields[] = {
    { "txtTaxDeferredBalance", &mainRec::TaxDeferredQ, &kBalance },
    { "txtTaxDefNQBalance", &mainRec::TaxDeferredNQ, &kBalance },
    { "txtTaxBalance", &mainRec::Taxable, &kBalance },
    { "txtTaxFreeBalance", &mainRec::TaxFree, &kBalance },
};

const FieldColumn kContribFields[] = {
    { "txtTaxDeferredContrib", &mainRec::TaxDeferredQ, &kContrib },
    { "txtTaxDefNQContrib", &mainRec::TaxDeferredNQ, &kContrib },
    { "txtTaxContrib", &mainRec::Taxable, &kContrib },
    { "txtTaxFreeContrib", &mainRec::TaxFree, &kContrib },
};

// The qualified return fields show the qualified group's own returns: the
// figures their records receive and the projection grows the qualified
// balance by, as when the plan is opened or the field is typed in. The
// combined tax-deferred return would count the non-qualified holdings, which
// have fields of their own, a second time.
const FieldColumn kReturnFields[] = {
    { "txtTaxDefRet", &mainRec::TaxDeferredQ, &kPreReturn },
    { "txtTaxDefNQRet", &mainRec::TaxDeferredNQ, &kPreReturn },
    { "txtTaxRet", &mainRec::Taxable, &kPreReturn },
    { "txtTaxFreeRet", &mainRec::TaxFree, &kPreReturn },
    { "txtTaxDefRetRet", &mainRec::TaxDeferredQ, &kRetReturn },
    { "txtTaxDefNQRetRet", &mainRec::TaxDeferredNQ, &kRetReturn },
    { "txtTaxRetRet", &mainRec::Taxable, &kRetReturn },
    { "txtTaxFreeRetRet", &mainRec::TaxFree, &kRetReturn },
};

// The order of the return checks within one slot.
const GroupColumn kReturnChecks[] = {
    { &mainRec::TaxDeferred, &kPreReturn },
    { &mainRec::TaxDeferredQ, &kPreReturn },
    { &mainRec::TaxDeferredNQ, &kPreReturn },
    { &mainRec::Taxable, &kPreReturn },
    { &mainRec::TaxFree, &kPreReturn },
    { &mainRec::TaxDeferred, &kRetReturn },
    { &mainRec::TaxDeferredQ, &kRetReturn },
    { &mainRec::TaxDeferredNQ, &kRetReturn },
    { &mainRec::Taxable, &kRetReturn },
    { &mainRec::TaxFree, &kRetReturn },
};

Investment& element(const mainRec& rec, GroupPtr group, int slot)
{
    const auto& ptr = (rec.*group)[static_cast<std::size_t>(slot)];
    if (!ptr)
        throw NilObjectException(QStringLiteral("An element of the totals is missing."));
    return *ptr;
}

QString fieldName(const char* field, int slot)
{
    return QString::fromLatin1(field) + (slot == 1 ? QStringLiteral("1") : QString());
}

// The plain text of a value that the entry fields read back as the same number.
QString plainText(const Variant& value)
{
    return value.toString();
}

template <std::size_t N>
void copyIntoRecord(Client& record, const mainRec& plan, int slot, const RecordColumn (&table)[N])
{
    for (const auto& row : table)
        record.SetColumn(QString::fromLatin1(row.column), element(plan, row.group, slot).GetColumn(*row.source));
}

void showBalances(InvestmentTotalsWindow& window, const mainRec& plan, int slot)
{
    for (const auto& row : kBalanceFields) {
        const QString field = fieldName(row.field, slot);
        window.SetValue(field, plainText(element(plan, row.group, slot).GetColumn(*row.column)));
        window.setDisplayedText(
            field, NumberFormat::format(element(plan, row.group, slot).GetColumn(*row.column).toDouble(), kMoneyMask));
    }
}

// A contribution reaches its field as it stands, fraction included: the field
// shows it by its own mode, and the plan keeps a percentage of 6.75 as 6.75.
void showContributions(InvestmentTotalsWindow& window, const mainRec& plan, int slot)
{
    for (const auto& row : kContribFields)
        window.SetValue(fieldName(row.field, slot), plainText(element(plan, row.group, slot).GetColumn(*row.column)));
}

void showReturns(InvestmentTotalsWindow& window, const mainRec& plan, int slot)
{
    for (const auto& row : kReturnFields) {
        const QString field = fieldName(row.field, slot);
        window.SetValue(field, plainText(element(plan, row.group, slot).GetColumn(*row.column)));
        window.setDisplayedText(field,
            NumberFormat::format(
                element(plan, row.group, slot).GetColumn(*row.column).toDouble() / 100.0, kPercentMask));
    }
}

// The persons in the window's already-retired mode, whose kept values are
// put back for the totals to be taken in as outside the mode, then kept
// afresh: the mode keeps what the totals brought, and the working-years
// values the totals do not touch (job income, raise, match) stay as kept.
class RetiredModeAside
{
public:
    RetiredModeAside(InvestmentTotalsWindow& window, mainRec& plan)
        : m_window(window)
        , m_plan(plan)
        , m_retired(window.retiredValues())
    {
        if (!m_retired)
            return;
        try {
            for (int person : { 0, 1 }) {
                const std::shared_ptr<Client>& record = person == 0 ? qv::gClient : qv::gSpouse;
                if (record && m_retired->holds(record) && m_retired->leave(person, record, plan))
                    m_aside.push_back({ person, record });
            }
        } catch (...) {
            restore();
            throw;
        }
    }

    // Back into the mode: the record and the aggregate at 0, the covered
    // fields "0", as entering the mode leaves them.
    void restore()
    {
        for (const auto& [person, record] : m_aside) {
            m_retired->enter(person, record, m_plan);
            for (const auto& item : retiredItems())
                m_window.SetValue(personControl(item.field, person), QStringLiteral("0"));
        }
        m_aside.clear();
    }

private:
    InvestmentTotalsWindow& m_window;
    mainRec& m_plan;
    RetiredValues* m_retired;
    std::vector<std::pair<int, std::shared_ptr<Client>>> m_aside;
};

void takeTotals(const mainRec& totals, InvestmentTotalsWindow& window, mainRec& plan)
{
    for (int slot = 0; slot <= 2; ++slot)
        for (const auto& c : kCopied)
            element(plan, c.group, slot).SetColumn(*c.column, element(totals, c.group, slot).GetColumn(*c.column));

    if (!qv::gClient)
        throw NilObjectException(QStringLiteral("There is no client record."));
    copyIntoRecord(*qv::gClient, plan, 0, kBalancesIntoRecord);
    showBalances(window, plan, 0);
    if (qv::gSpouse) {
        showBalances(window, plan, 1);
        copyIntoRecord(*qv::gSpouse, plan, 1, kBalancesIntoRecord);
    }

    applyReturnLimits(totals, plan);

    for (int slot = 0; slot <= 1; ++slot) {
        if (slot == 1 && !qv::gSpouse)
            break;
        Client& record = slot == 0 ? *qv::gClient : *qv::gSpouse;
        showContributions(window, plan, slot);
        showReturns(window, plan, slot);
        copyIntoRecord(record, plan, slot, kReturnsIntoRecord);
    }
}

// The four groups a person's tab holds, with their tax class, the tab's
// section and the settings column of their contributions' entry mode.
struct TabGroup
{
    GroupPtr group;
    std::int64_t taxType;
    const char* section;
    const char* modeColumn;
};

const TabGroup kTabGroups[] = {
    { &mainRec::TaxDeferredQ, 0, "Tax-Deferred Investments, Qualified", "ContribDP" },
    { &mainRec::TaxDeferredNQ, 3, "Tax-Deferred Investments, Non-Qualified", "ContribDP" },
    { &mainRec::Taxable, 1, "Taxable Investments", "TaxContribDP" },
    { &mainRec::TaxFree, 2, "Tax-Free Investments", "TaxFreeContribDP" },
};

const QString* const kFigureColumns[] = { &kBalance, &kContrib, &kPreReturn, &kRetReturn };

// One person's figures of a group, as the plan's aggregate holds them.
using Figures = std::array<Variant, 4>; // balance, contribution, pre-retirement and retirement return

Figures figuresOf(const mainRec& plan, GroupPtr group, int slot)
{
    Figures figures;
    for (std::size_t i = 0; i < figures.size(); ++i)
        figures[i] = element(plan, group, slot).GetColumn(*kFigureColumns[i]);
    return figures;
}

void setFigures(const mainRec& totals, GroupPtr group, int slot, const Figures& figures)
{
    for (std::size_t i = 0; i < figures.size(); ++i)
        element(totals, group, slot).SetColumn(*kFigureColumns[i], figures[i]);
}

// Whether the figures hold money of their own: a balance or a contribution.
bool holdMoney(const Figures& figures)
{
    return figures[0].toDouble() != 0.0 || figures[1].toDouble() != 0.0;
}

// Whether a row brings money to a group: it counts there and holds a
// balance or a contribution.
bool bringsMoney(const InvestmentRow& row, std::int64_t taxType)
{
    return countsForRetirement(row) && row.taxType == taxType && (row.balance > Currency() || row.contrib != 0.0);
}

bool anyBringsMoney(const std::vector<InvestmentRow>& rows, std::int64_t taxType)
{
    for (const auto& row : rows)
        if (bringsMoney(row, taxType))
            return true;
    return false;
}

// The client's figures outside the already-retired mode: the mode is left
// for the reading and entered again.
std::array<Figures, std::size(kTabGroups)> clientFigures(
    InvestmentTotalsWindow& window, mainRec& plan, Figures& combinedTaxDeferred)
{
    std::array<Figures, std::size(kTabGroups)> figures;
    RetiredModeAside outside(window, plan);
    try {
        for (std::size_t g = 0; g < figures.size(); ++g)
            figures[g] = figuresOf(plan, kTabGroups[g].group, 0);
        combinedTaxDeferred = figuresOf(plan, &mainRec::TaxDeferred, 0);
    } catch (...) {
        outside.restore();
        throw;
    }
    outside.restore();
    return figures;
}

std::shared_ptr<Investment> clientRow(const TabGroup& group, const Figures& figures)
{
    const QString firstName
        = qv::gClient ? qv::gClient->GetColumn(QStringLiteral("FirstName")).toString().trimmed() : QString();
    auto record = AppDb::UnsavedInvestment(0);
    record->SetColumn(QStringLiteral("UseIt"), Variant(true));
    record->SetColumn(QStringLiteral("UseFor"), Variant(std::int64_t { 0 }));
    record->SetColumn(QStringLiteral("Owner"), Variant(std::int64_t { 0 }));
    record->SetColumn(QStringLiteral("TaxType"), Variant(group.taxType));
    record->SetColumn(QStringLiteral("Description"),
        Variant((firstName.isEmpty() ? QStringLiteral("Client") : firstName) + QStringLiteral("'s ")
            + QLatin1String(group.section)));
    for (std::size_t i = 0; i < figures.size(); ++i)
        record->SetColumn(*kFigureColumns[i], figures[i]);
    return record;
}

// A figure as the tab shows it: amounts in dollars, returns and percentage
// contributions in percent.
QString shownFigure(double value, bool percent)
{
    return percent ? NumberFormat::format(value / 100.0, kPercentMask) : NumberFormat::format(value, kMoneyMask);
}

// Names each figure of a joined group that is not the client's own with the
// spouse's balance and contribution added.
void nameChanges(
    QStringList& changes, const TabGroup& group, const Figures& before, const Figures& spouses, const Figures& after)
{
    static const char* const captions[]
        = { "Current Balance", "Annual Contribution", "Pre-Retire Return", "Retirement Return" };
    const std::int64_t maxReturn = acceptedMaxReturn();
    const bool percentContrib
        = !calc::isDollarEntryMode(planSettings().GetColumn(QLatin1String(group.modeColumn)).toString());
    for (std::size_t i = 0; i < before.size(); ++i) {
        const bool isReturn = i >= 2;
        // A group where she has nothing at all becomes the spouse's
        // investments, which the question names already.
        if (isReturn && before[i].toDouble() == 0.0 && !holdMoney(before))
            continue;
        // The plan keeps returns to hundredths, amounts to cents.
        const double expected = isReturn ? acceptedReturn(before[i].toDouble(), maxReturn).toDouble()
                                         : before[i].toDouble() + spouses[i].toDouble();
        const double now = isReturn ? acceptedReturn(after[i].toDouble(), maxReturn).toDouble() : after[i].toDouble();
        if (std::llround(expected * 100.0) == std::llround(now * 100.0))
            continue;
        const bool percent = isReturn || (i == 1 && percentContrib);
        changes << QStringLiteral("\"%1\" (%2): %3 becomes %4")
                       .arg(QLatin1String(captions[i]),
                           QLatin1String(group.section),
                           shownFigure(before[i].toDouble(), percent),
                           shownFigure(now, percent));
    }
}

} // namespace

QString returnLimitMessage(std::int64_t maxReturn)
{
    return QStringLiteral("This program will only accept investment returns between 0% and ")
        + QString::number(maxReturn) + QStringLiteral("%.");
}

std::int64_t acceptedMaxReturn()
{
    const std::int64_t configured = app().iniMaxReturn;
    return configured != 0 ? configured : 12;
}

Variant acceptedReturn(double value, std::int64_t maxReturn, bool* limited)
{
    const Variant rounded(std::round(value * 100.0) / 100.0);
    // The check takes the whole part of the rounded return, its fraction cut
    // off: 12.99 passes a maximum of 12, 13 does not.
    const bool above = maxReturn < rounded.toInt64();
    if (limited)
        *limited = above;
    return above ? Variant(maxReturn) : rounded;
}

void applyReturnLimits(const mainRec& totals, mainRec& plan)
{
    const std::int64_t maxReturn = acceptedMaxReturn();
    for (int slot = 0; slot <= 2; ++slot) {
        const QString message = returnLimitMessage(maxReturn);
        for (const auto& check : kReturnChecks) {
            const double v = element(totals, check.group, slot).GetColumn(*check.column).toDouble();
            bool limited = false;
            element(plan, check.group, slot).SetColumn(*check.column, acceptedReturn(v, maxReturn, &limited));
            if (limited)
                platform::presenter().newMsgBox(QStringLiteral("Acceptable Investment Returns"), message);
        }
    }
}

void LoadInvestmentTotals(const mainRec& totals, InvestmentTotalsWindow& window)
{
    mainRec& plan = planAggregate();
    RetiredModeAside retired(window, plan);
    try {
        takeTotals(totals, window, plan);
    } catch (...) {
        // A person shown in the mode never keeps working-years values in the plan.
        retired.restore();
        throw;
    }
    retired.restore();
    window.CalcFuture();
}

bool AssetRecHasValues(const mainRec& totals)
{
    for (int slot = 0; slot <= 2; ++slot) {
        if (!qv::gSpouse && slot > 0)
            return false;
        for (const auto& c : kCopied)
            if (element(totals, c.group, slot).GetColumn(*c.column).toInt64() > 0)
                return true;
    }
    return false;
}

void performAssetCalcs(InvestmentTotalsWindow& window)
{
    if (app().CalcAssetsOnOpen)
        takeInvestmentTotals(window);
}

std::optional<SpouseInvestmentsJoin> planSpouseInvestmentsJoin(InvestmentTotalsWindow& window)
{
    // The list as it will be: the spouse's investments the client's, the
    // client's new investments at its end.
    std::vector<InvestmentRow> rows;
    std::vector<InvestmentRow> spouses;
    std::vector<InvestmentRow> own;
    bool spouseHasAny = false;
    for (const auto& record : qv::gInvestments) {
        if (!record)
            throw NilObjectException(QStringLiteral("An investment of the list is missing."));
        const bool spouse = spousesInvestment(*record);
        spouseHasAny = spouseHasAny || spouse;
        if (!holdsItsNumbers(*record))
            continue;
        InvestmentRow row = investmentRow(*record);
        if (spouse)
            row.owner = 0;
        rows.push_back(row);
        (spouse ? spouses : own).push_back(row);
    }
    if (!spouseHasAny)
        return std::nullopt;

    mainRec& plan = planAggregate();
    Figures combinedTaxDeferred;
    const auto before = clientFigures(window, plan, combinedTaxDeferred);
    SpouseInvestmentsJoin join;
    std::array<bool, std::size(kTabGroups)> joined {};
    for (std::size_t g = 0; g < joined.size(); ++g) {
        const TabGroup& group = kTabGroups[g];
        joined[g] = anyBringsMoney(spouses, group.taxType);
        // Rows of hers that hold nothing (the list's blank rows) do not stand
        // for her figures; returns without money of hers are no row.
        if (!joined[g] || anyBringsMoney(own, group.taxType) || !holdMoney(before[g]))
            continue;
        join.clientRows.push_back(clientRow(group, before[g]));
        rows.push_back(investmentRow(*join.clientRows.back()));
        join.convertedSections << QLatin1String(group.section);
    }
    if (std::find(joined.begin(), joined.end(), true) == joined.end())
        return join;

    join.totals = PerformCalcs(rows, false);
    const auto spouseTotals = PerformCalcs(spouses, false);
    for (std::size_t g = 0; g < joined.size(); ++g) {
        const TabGroup& group = kTabGroups[g];
        if (joined[g]) {
            nameChanges(join.changes,
                group,
                before[g],
                figuresOf(*spouseTotals, group.group, 0),
                figuresOf(*join.totals, group.group, 0));
            continue;
        }
        for (int slot : { 0, 2 })
            setFigures(*join.totals, group.group, slot, before[g]);
    }
    // The combined tax-deferred group follows its two parts.
    if (!joined[0] && !joined[1])
        for (int slot : { 0, 2 })
            setFigures(*join.totals, &mainRec::TaxDeferred, slot, combinedTaxDeferred);
    return join;
}

void takeSpouseInvestmentsJoin(const SpouseInvestmentsJoin& join, InvestmentTotalsWindow& window)
{
    if (!join.totals)
        return;
    qv::gInvestments.insert(qv::gInvestments.end(), join.clientRows.begin(), join.clientRows.end());
    LoadInvestmentTotals(*join.totals, window);
}

void takeInvestmentTotals(InvestmentTotalsWindow& window)
{
    const auto totals = PerformCalcs(qv::gInvestments, qv::gSpouse != nullptr);
    if (AssetRecHasValues(*totals))
        LoadInvestmentTotals(*totals, window);
}

} // namespace calc::inputs
