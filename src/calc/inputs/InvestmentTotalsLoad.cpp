#include "calc/inputs/InvestmentTotalsLoad.h"
#include "calc/inputs/OpenPlan.h"

#include "calc/inputs/ContribConversion.h"
#include "calc/inputs/InvestmentTotals.h"
#include "calc/inputs/ListValueRange.h"
#include "calc/plan/EntryMode.h"
#include "calc/plan/PlanAges.h"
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

} // namespace

void outsideRetiredMode(InvestmentTotalsWindow& window, mainRec& plan, const std::function<void()>& step)
{
    RetiredModeAside outside(window, plan);
    try {
        step();
    } catch (...) {
        outside.restore();
        throw;
    }
    outside.restore();
}

namespace {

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

const TabGroup* tabGroupOf(std::int64_t taxType)
{
    for (const TabGroup& group : kTabGroups)
        if (group.taxType == taxType)
            return &group;
    return nullptr;
}

// Whether the group's contributions are entered as a percent of the owner's pay.
bool percentOfPay(const TabGroup& group)
{
    return !calc::isDollarEntryMode(planSettings().GetColumn(QLatin1String(group.modeColumn)).toString());
}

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

// Whether the figures hold money of their own: a balance or a contribution.
bool holdMoney(const Figures& figures)
{
    return figures[0].toDouble() != 0.0 || figures[1].toDouble() != 0.0;
}

// Whether a row brings money to one of the tab's groups: it counts there and
// holds a balance or a contribution.
bool bringsMoney(const InvestmentRow& row)
{
    return countsForRetirement(row) && tabGroupOf(row.taxType) && (row.balance > Currency() || row.contrib != 0.0);
}

// The client's figures and both persons' pay as the plan holds them before
// the spouse leaves, outside the already-retired mode.
struct PlanNow
{
    std::array<Figures, std::size(kTabGroups)> figures;
    std::array<double, 2> pay {};
};

PlanNow planNow(InvestmentTotalsWindow& window, mainRec& plan)
{
    PlanNow now;
    outsideRetiredMode(window, plan, [&] {
        for (std::size_t g = 0; g < now.figures.size(); ++g)
            now.figures[g] = figuresOf(plan, kTabGroups[g].group, 0);
        for (int person : { 0, 1 })
            now.pay[static_cast<std::size_t>(person)] = contribIncome(person);
    });
    return now;
}

// A number as the file keeps it, to four places: the plan holds at once
// what it holds when opened again.
double asKept(double value)
{
    return Currency::fromDoubleOr(value, Currency()).toDouble();
}

// The part of a group's figures on the client's tab that her own investments
// do not hold, as a new investment of hers: the balance and the contribution
// beyond theirs, at the tab's returns. None when they hold it all.
std::shared_ptr<Investment> uncoveredPart(
    const TabGroup& group, const Figures& tab, const Figures& own, const QString& firstName)
{
    const Currency balance = tab[0].toCurrency() - own[0].toCurrency();
    const double contrib = tab[1].toDouble() - own[1].toDouble();
    if (!(balance > Currency()) && !(contrib > 0.0))
        return nullptr;
    auto record = AppDb::UnsavedInvestment(0);
    record->SetColumn(QStringLiteral("UseIt"), Variant(true));
    record->SetColumn(QStringLiteral("UseFor"), Variant(std::int64_t { 0 }));
    record->SetColumn(QStringLiteral("Owner"), Variant(std::int64_t { 0 }));
    record->SetColumn(QStringLiteral("TaxType"), Variant(group.taxType));
    record->SetColumn(QStringLiteral("Description"),
        Variant((firstName.isEmpty() ? QStringLiteral("Client") : firstName) + QStringLiteral("'s ")
            + QLatin1String(group.section)));
    record->SetColumn(kBalance, balance > Currency() ? Variant(balance.toDouble()) : Variant(std::int64_t { 0 }));
    record->SetColumn(kContrib, contrib > 0.0 ? Variant(asKept(contrib)) : Variant(std::int64_t { 0 }));
    record->SetColumn(kPreReturn, tab[2]);
    record->SetColumn(kRetReturn, tab[3]);
    return record;
}

QString shownPercent(double value)
{
    return NumberFormat::format(value / 100.0, kPercentMask);
}

// An investment as the question names it: its place in the list and its
// description, when it has one.
QString listedName(const Investment& record, std::size_t number)
{
    const QString description = record.GetColumn(QStringLiteral("Description")).toString().trimmed();
    return QStringLiteral("row %1%2")
        .arg(QString::number(number), description.isEmpty() ? QString() : ", \"" + description + '"');
}

// The years in which a person's contributions run in the projection: from
// this year, each year the person is still younger than the retirement age,
// within the table (up to the end of the illustration for the youngest
// person). None for a person retired already: the age is the retirement age,
// as in the already-retired mode.
struct ContribYears
{
    std::int64_t first = 0;
    std::int64_t last = -1;

    bool any() const { return last >= first; }
};

ContribYears contribYears(std::int64_t age, std::int64_t retAge, std::int64_t youngest, std::int64_t clientAge)
{
    // Ages are held to three digits, as the projection reads them.
    const auto held = [](std::int64_t value) { return std::clamp<std::int64_t>(value, -999, 999); };
    // The end as the projection runs it: one before the client's age runs to 100.
    const std::int64_t endAge = calc::plan::repairedEnd(
        qv::gPlan ? held(qv::gPlan->GetColumn(QStringLiteral("EndIllustrationAge")).toInt64()) : 0, held(clientAge));
    const std::int64_t tableRows = std::min(endAge - held(youngest) + 1, endAge);
    const std::int64_t rows = std::min(held(retAge) - held(age), tableRows);
    ContribYears years;
    years.first = platform::clock().today().year();
    years.last = years.first + std::max<std::int64_t>(rows, 0) - 1;
    return years;
}

// What one investment's contribution saves in the plan of a person ("client"
// or "spouse"), as the question names it: the dollars of a year and the
// years, a percentage contribution as the percent of the person's pay with
// the first year's dollars, or nothing and why.
struct ContribStream
{
    bool nothing = true;
    QString text;
};

ContribStream contribStream(double contrib, bool percent, double pay, const ContribYears& years, const QString& person)
{
    if (!years.any())
        return { true, QStringLiteral("nothing (the %1 is retired)").arg(person) };
    if (percent && !(pay > 0.0))
        return { true, QStringLiteral("nothing (the %1 has no pay)").arg(person) };
    const QString dollars = NumberFormat::format(percent ? convertContrib(contrib, pay, true) : contrib, kMoneyMask);
    if (dollars == NumberFormat::format(0.0, kMoneyMask))
        return { true, QStringLiteral("nothing") };
    const bool oneYear = years.last == years.first;
    const QString first = QString::number(years.first);
    const QString span = oneYear ? QStringLiteral("in ") + first
                                 : QStringLiteral("from %1 to %2").arg(first, QString::number(years.last));
    if (!percent)
        return { false, dollars + (oneYear ? QStringLiteral(" ") : QStringLiteral(" a year ")) + span };
    return { false,
        shownPercent(contrib) + QStringLiteral(" of the %1's pay (").arg(person) + dollars
            + (oneYear ? QStringLiteral(") ") : QStringLiteral(" in ") + first + QStringLiteral(") ")) + span };
}

// Names each of the client's figures of a group that the plan holds otherwise
// once the spouse's investments are hers: a balance or a contribution in
// whole dollars, as the tab shows amounts (a percentage contribution as the
// dollars of the person's pay), other than hers and the spouse's
// investments' together; a return of hers, to hundredths, where she holds
// money.
void nameChanges(QStringList& changes,
    const TabGroup& group,
    const Figures& tab,
    const Figures& spouses,
    const Figures& after,
    const std::array<double, 2>& pay)
{
    static const char* const captions[]
        = { "Current Balance", "Annual Contribution", "Pre-Retire Return", "Retirement Return" };
    const bool percent = percentOfPay(group);
    const auto dollars = [&](std::size_t i, const Variant& value, std::size_t person) {
        return i == 1 && percent ? convertContrib(value.toDouble(), pay[person], true) : value.toDouble();
    };
    for (std::size_t i = 0; i < 2; ++i) {
        const double hers = dollars(i, tab[i], 0);
        const double theirs = dollars(i, spouses[i], 1);
        const QString before = NumberFormat::format(hers + theirs, kMoneyMask);
        const QString now = NumberFormat::format(dollars(i, after[i], 0), kMoneyMask);
        if (before == now)
            continue;
        const QString spouse = NumberFormat::format(theirs, kMoneyMask);
        QString named = QStringLiteral("\"%1\" (%2): ").arg(QLatin1String(captions[i]), QLatin1String(group.section))
            + NumberFormat::format(hers, kMoneyMask);
        if (spouse != NumberFormat::format(0.0, kMoneyMask))
            named += QStringLiteral(" and the spouse's ") + spouse + QStringLiteral(" become ");
        else
            named += QStringLiteral(" becomes ");
        changes << named + now;
    }
    // Where she holds no money, her returns grow nothing.
    if (!holdMoney(tab))
        return;
    const std::int64_t maxReturn = acceptedMaxReturn();
    for (std::size_t i = 2; i < tab.size(); ++i) {
        // The plan keeps returns to hundredths.
        const double before = acceptedReturn(tab[i].toDouble(), maxReturn).toDouble();
        const double now = acceptedReturn(after[i].toDouble(), maxReturn).toDouble();
        if (std::llround(before * 100.0) != std::llround(now * 100.0))
            changes << QStringLiteral("\"%1\" (%2): %3 becomes %4")
                           .arg(QLatin1String(captions[i]),
                               QLatin1String(group.section),
                               shownPercent(before),
                               shownPercent(now));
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
    outsideRetiredMode(window, plan, [&] { takeTotals(totals, window, plan); });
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

std::optional<SpouseInvestmentsJoin> planSpouseInvestmentsJoin(
    InvestmentTotalsWindow& window, const ClientAfterSave& client)
{
    struct Listed
    {
        std::shared_ptr<Investment> record;
        InvestmentRow row;
        std::size_t number; // in the list, from 1
    };
    std::vector<Listed> listed;
    bool spouseBringsMoney = false;
    for (std::size_t i = 0; i < qv::gInvestments.size(); ++i) {
        const auto& record = qv::gInvestments[i];
        if (!record)
            throw NilObjectException(QStringLiteral("An investment of the list is missing."));
        // One whose numbers cannot be held counts for nothing, as in the totals.
        if (!holdsItsNumbers(*record))
            continue;
        listed.push_back({ record, investmentRow(*record), i + 1 });
        spouseBringsMoney = spouseBringsMoney || (listed.back().row.owner == 1 && bringsMoney(listed.back().row));
    }
    if (!spouseBringsMoney)
        return std::nullopt;

    mainRec& plan = planAggregate();
    const PlanNow now = planNow(window, plan);
    SpouseInvestmentsJoin join;
    // The spouse's investments contribute while the spouse works, and once
    // they are the client's, while she works: the years of each, the
    // already-retired mode of each (no years) included.
    const std::int64_t spouseAge = qv::gAge[1];
    const std::int64_t spouseRetAge = qv::gSpouse ? qv::gSpouse->GetColumn(QStringLiteral("RetAge")).toInt64() : 0;
    const ContribYears spouseYears
        = contribYears(spouseAge, spouseRetAge, std::min(qv::gAge[0], spouseAge), qv::gAge[0]);
    const ContribYears clientYears = contribYears(client.age, client.retAge, client.age, client.age);
    // The list as it will be: the spouse's investments the client's, their
    // contributions as a percent of the client's pay where contributions are
    // a percent of pay, and her new investments at its end.
    std::vector<InvestmentRow> rows;
    std::vector<InvestmentRow> own;
    std::vector<InvestmentRow> spouses;
    for (const Listed& item : listed) {
        InvestmentRow row = item.row;
        if (row.owner != 1) {
            own.push_back(row);
            rows.push_back(row);
            continue;
        }
        row.owner = 0;
        spouses.push_back(row);
        const TabGroup* group = tabGroupOf(row.taxType);
        const bool percent = group && percentOfPay(*group);
        if (percent && row.contrib > 0.0) {
            // The same dollars as a share of her pay, in one step: the
            // percent of his pay times his pay over hers. Without pay (0 or
            // below, as the conversions take it) there are no dollars to keep.
            const bool paid = now.pay[0] > 0.0 && now.pay[1] > 0.0;
            const double contrib = paid ? asKept(row.contrib * now.pay[1] / now.pay[0]) : 0.0;
            join.contribs.push_back({ item.record, contrib });
            join.convertedContribs << listedName(*item.record, item.number)
                    + QStringLiteral(": %1 becomes %2").arg(shownPercent(row.contrib), shownPercent(contrib));
            row.contrib = contrib;
        }
        if (group && countsForRetirement(row) && item.row.contrib != 0.0) {
            const ContribStream his
                = contribStream(item.row.contrib, percent, now.pay[1], spouseYears, QStringLiteral("spouse"));
            const ContribStream hers
                = contribStream(row.contrib, percent, now.pay[0], clientYears, QStringLiteral("client"));
            if (!(his.nothing && hers.nothing) && his.text != hers.text)
                join.contribYears << listedName(*item.record, item.number) + QStringLiteral(": ") + his.text
                        + QStringLiteral(" becomes ") + hers.text;
        }
        rows.push_back(row);
    }
    const auto ownTotals = PerformCalcs(own, false);
    for (std::size_t g = 0; g < std::size(kTabGroups); ++g) {
        const TabGroup& group = kTabGroups[g];
        if (auto part
            = uncoveredPart(group, now.figures[g], figuresOf(*ownTotals, group.group, 0), client.firstName.trimmed())) {
            rows.push_back(investmentRow(*part));
            join.clientRows.push_back(std::move(part));
        }
    }

    join.totals = PerformCalcs(rows, false);
    const auto spouseTotals = PerformCalcs(spouses, false);
    for (std::size_t g = 0; g < std::size(kTabGroups); ++g) {
        const TabGroup& group = kTabGroups[g];
        nameChanges(join.changes,
            group,
            now.figures[g],
            figuresOf(*spouseTotals, group.group, 0),
            figuresOf(*join.totals, group.group, 0),
            now.pay);
    }
    return join;
}

void takeSpouseInvestmentsJoin(const SpouseInvestmentsJoin& join, InvestmentTotalsWindow& window)
{
    for (const auto& [record, contrib] : join.contribs)
        record->SetColumn(kContrib, Variant(contrib));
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
