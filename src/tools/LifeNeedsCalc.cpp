/*
 * Estimates the money a survivor would need by discounting the projection's yearly deficits to
 * today, and lends the plan to a what-if scenario meanwhile. The scenario is written straight into
 * the shared plan records and the main window's fields, so bakupQVRec must run for both persons
 * before ClearLifeNeedsCalcValues, and RestoreLifeNeedsCalcValues must follow to put the plan
 * back. computeNeed sets the discount rate and then sums the rows that the main window's
 * projection shows at that moment. The tool's own entries are kept apart from the scenario, as
 * five plan keys that are compared with a remembered copy to detect changes.
 */
#include "tools/LifeNeedsCalc.h"

#include "calc/inputs/FieldEntries.h"
#include "data/qvGlobals.h"
#include "data/records/mainRec.h"
#include "platform/AmountRangeException.h"
#include "platform/Exceptions.h"
#include "platform/NumberFormat.h"
#include "tools/ToolsMainWindow.h"

#include <cmath>

namespace qv = qvGlobalFunctions;

namespace tools {

// The names the values are stored under in the plan. A renamed key would no longer find a value
// that was stored under its old name.
const QString LifeNeedsCalc::kWhoDies = QStringLiteral("LifeNeedsWhoDies");
const QString LifeNeedsCalc::kStopAge = QStringLiteral("LifeNeedsStopAge");
const QString LifeNeedsCalc::kReturn = QStringLiteral("LifeNeedsReturn");
const QString LifeNeedsCalc::kTax = QStringLiteral("LifeNeedsTax");
const QString LifeNeedsCalc::kAmount = QStringLiteral("LifeNeedsAmount");

namespace {

// The main-window fields the scenario writes, the client's names; the
// spouse's twin ends in "1".
enum Field
{
    RetAge,
    JobIncome,
    TaxDeferredContrib,
    Match,
    TaxContrib,
    TaxFreeContrib,
    Pension,
    SocSec,
    Raise,
    TaxDefRet,
    TaxRet,
    TaxFreeRet,
    // Sizes kFields and bounds the loops over the fields. m_fieldValues in the header has a
    // literal 12 for the same count, so a new field needs that array enlarged too.
    FieldCount
};

// Indexed by Field, so the order here must be the enum's order; swapping two names would send one
// field's values into another.
constexpr const char* kFields[FieldCount] = { "txtRetAge",
    "txtJobIncome",
    "txtTaxDeferredContrib",
    "txtMatch",
    "txtTaxContrib",
    "txtTaxFreeContrib",
    "txtPension",
    "txtSocSec",
    "txtRaise",
    "txtTaxDefRet",
    "txtTaxRet",
    "txtTaxFreeRet" };

// JobIncome gives "txtJobIncome" for person 0 and "txtJobIncome1" for person 1; a value other than
// 1 means the client.
QString field(Field f, std::int64_t person)
{
    const QString name = QLatin1String(kFields[f]);
    return person == 1 ? name + QLatin1Char('1') : name;
}

// The amounts the deceased no longer earns, puts aside or is matched. Each is
// zeroed where typing 0 into its field would store it, the person record
// included: the projection's first year reads the job income there.
constexpr Field kAmounts[] = { JobIncome, TaxDeferredContrib, Match, TaxContrib, TaxFreeContrib };

const calc::inputs::FieldEntry& entryOf(Field f, std::int64_t person)
{
    return calc::inputs::fieldEntry(field(f, person));
}

const QString kIncomeMask = QStringLiteral("\\$###,##0");

QString bare(double value)
{
    return NumberFormat::str(value);
}

// Turns a missing record into an exception that names it, instead of a null dereference. The
// reference returned is to the shared record itself, so writing through it changes the plan.
template <class T> T& need(const std::shared_ptr<T>& record, const char* what)
{
    if (!record)
        throw NilObjectException(QStringLiteral("The plan has no %1.").arg(QLatin1String(what)));
    return *record;
}

Client& person(std::int64_t p)
{
    return p == 1 ? need(qv::gSpouse, "spouse record") : need(qv::gClient, "client record");
}

::Pension& pensionOf(std::int64_t p)
{
    return need(p == 1 ? qv::gPension1 : qv::gPension0, "pension record");
}

::SocSec& socSecOf(std::int64_t p)
{
    return need(p == 1 ? qv::gSocSec1 : qv::gSocSec0, "Social Security record");
}

mainRec& aggregate()
{
    return need(qv::QVRec, "aggregate record");
}

// Indexes the group with p as given, unlike person(), which takes any value but 1 as the client;
// callers must pass 0 or 1.
Investment& group(mainRec::Group& g, std::int64_t p)
{
    return need(g[static_cast<std::size_t>(p)], "investment group");
}

// A plan key as a whole number: a number with its fraction dropped, a text by the number at its start.
std::int64_t wholeNumber(const Variant& value)
{
    const double number = std::trunc(value.toDouble());
    // Converting a double outside the range of std::int64_t is undefined, so NaN, infinities and
    // sizes above 1e15 become 0 before the cast. A typed 9e99 therefore reads as 0.
    if (!std::isfinite(number) || std::abs(number) > 1e15)
        return 0;
    return static_cast<std::int64_t>(number);
}

Plan& plan()
{
    return need(qv::gPlan, "plan record");
}

// Two numbers are equal by value even when their kinds differ, so a key rewritten with the same
// number in another numeric type does not count as a change. Otherwise both the kind and the text
// must match.
bool sameValue(const Variant& a, const Variant& b)
{
    if (a.isNumeric() && b.isNumeric())
        return a.toDouble() == b.toDouble();
    return a.kind() == b.kind() && a.toString() == b.toString();
}

} // namespace

// Keeps a reference to the main window, which must therefore outlive this object.
LifeNeedsCalc::LifeNeedsCalc(ToolsMainWindow& main)
    : m_main(main)
{
}

// --- What-if values -------------------------------------------------------------------

void LifeNeedsCalc::bakupQVRec(std::int64_t p)
{
    // Retirement age, pension, Social Security and raise are saved for both persons on each call,
    // but job income, contributions, match, returns and field values just for person i. A full
    // restore thus needs one call per person, made before the scenario is written, or the zeroed
    // values would be saved as the originals.
    const std::int64_t i = p == 1 ? 1 : 0;
    const bool couple = qv::gSpouse != nullptr;
    if (couple)
        bakRetAge[1] = person(1)["RetAge"].toInt64();
    bakRetAge[0] = person(0)["RetAge"].toInt64();
    mainRec& rec = aggregate();
    bakPresInc[i] = rec.JobIncome[i].toDouble();
    bakTDContrib[i] = group(rec.TaxDeferred, i)["Contrib"].toDouble();
    bakMatch[i] = rec.Match[i];
    bakTXContrib[i] = group(rec.Taxable, i)["Contrib"].toDouble();
    bakTFContrib[i] = group(rec.TaxFree, i)["Contrib"].toDouble();
    if (couple) {
        bakPension[1] = pensionOf(1)["AnnualStart"].toCurrency();
        bakSocSec[1] = socSecOf(1)["AnnualStart"].toCurrency();
        bakRaise[1] = person(1)["RaisePercent"].toDouble();
    }
    bakPension[0] = pensionOf(0)["AnnualStart"].toCurrency();
    bakSocSec[0] = socSecOf(0)["AnnualStart"].toCurrency();
    bakRaise[0] = person(0)["RaisePercent"].toDouble();
    bakTDReturn[i] = group(rec.TaxDeferred, i)["PreReturn"].toDouble();
    bakTXReturn[i] = group(rec.Taxable, i)["PreReturn"].toDouble();
    bakTFReturn[i] = group(rec.TaxFree, i)["PreReturn"].toDouble();
    // What the fields would save, so that putting the plan back leaves the
    // next save writing what it would have written before.
    if (i == 0 || couple) {
        // Slot a belongs to kAmounts[a], and restorePerson relies on the same order. The columns
        // are kept as Variants rather than doubles, so they go back without a conversion.
        for (std::size_t a = 0; a < std::size(kAmounts); ++a) {
            const calc::inputs::FieldEntry& entry = entryOf(kAmounts[a], i);
            m_amounts[i][a].record = person(i).GetColumn(QLatin1String(entry.recordColumn));
            if (entry.aggregate == calc::inputs::AggregateTarget::Account)
                m_amounts[i][a].entry = group(rec.*entry.group, i).GetColumn(QLatin1String(entry.accountColumn));
        }
        for (int f = 0; f < FieldCount; ++f)
            m_fieldValues[i][f] = m_main.fieldUserEnteredValue(field(static_cast<Field>(f), i));
    }
    // Set for person 1 even without a spouse, so that backedUp(), which asks for both flags, can
    // become true for a single client as well.
    m_backedUp[i] = true;
}

void LifeNeedsCalc::ClearLifeNeedsCalcValues(std::int64_t p)
{
    const std::int64_t d = p == 1 ? 1 : 0;
    // Set before the first write: if a later step throws, whatIfStarted() still reports that the
    // plan may hold scenario values.
    m_cleared = true;
    // The deceased's retirement age becomes the present age, so no working years lie ahead of it.
    const std::int64_t age = qv::gAge[d];
    m_main.SetValue(field(RetAge, d), bare(static_cast<double>(age)));
    person(d)["RetAge"] = Variant(age);

    const QString noPercent = NumberFormat::format(0, QStringLiteral("0%"));
    // setDisplayedText changes what the field shows, while storeFieldEntry below stores the zero.
    for (const Field f : kAmounts) {
        m_main.setDisplayedText(field(f, d), f == JobIncome ? NumberFormat::format(0, kIncomeMask) : noPercent);
        // The tax-deferred group mirrors the qualified one.
        if (f == TaxDeferredContrib)
            group(aggregate().TaxDeferred, d)["Contrib"] = Variant(0.0);
        calc::inputs::storeFieldEntry(entryOf(f, d), 0.0);
    }

    m_main.SetValue(field(Pension, d), QStringLiteral("0"));
    pensionOf(d)["AnnualStart"] = Variant(Currency());

    // The household keeps only the larger benefit, whoever died; the
    // client's goes when the two are equal.
    std::int64_t zeroed = 0;
    // With 24,000 for the client and 18,000 for the spouse, the spouse's is zeroed; with 18,000
    // each, the test fails and the client's goes. Without a spouse the client's own benefit is
    // zeroed. The index is deliberately independent of d, so the amount removed may stand under
    // the survivor's name.
    if (qv::gSpouse && socSecOf(0)["AnnualStart"].toCurrency() > socSecOf(1)["AnnualStart"].toCurrency())
        zeroed = 1;
    m_main.SetValue(field(SocSec, zeroed), QStringLiteral("0"));
    socSecOf(zeroed)["AnnualStart"] = Variant(Currency());
}

void LifeNeedsCalc::RestoreLifeNeedsCalcValues(std::int64_t p)
{
    const bool couple = qv::gSpouse != nullptr;
    // Switches the tab just when it shows the other person; any tab other than 0 counts as the
    // spouse's here.
    const std::int64_t tab = m_main.inputTab();
    if (tab == 0 && p == 1)
        m_main.setInputTab(1);
    else if (tab != 0 && p == 0)
        m_main.setInputTab(0);

    // The texts shown from here on are interim: for a person who was backed up,
    // restoreFieldStoredValues replaces them at the end.
    m_main.setDisplayedText(field(RetAge, 0), bare(static_cast<double>(bakRetAge[0])));
    if (couple) {
        m_main.setDisplayedText(field(RetAge, 1), bare(static_cast<double>(bakRetAge[1])));
        person(1)["RetAge"] = Variant(bakRetAge[1]);
    }
    person(0)["RetAge"] = Variant(bakRetAge[0]);

    restorePerson(0);
    if (couple)
        restorePerson(1);

    // Both persons are put back whoever died, because the scenario may have zeroed the benefit of
    // either.
    for (const std::int64_t i : { std::int64_t(1), std::int64_t(0) }) {
        if (i == 1 && !couple)
            continue;
        socSecOf(i)["AnnualStart"] = Variant(bakSocSec[i]);
        m_main.SetValue(field(SocSec, i), bakSocSec[i].toString());
    }
    for (const std::int64_t i : { std::int64_t(1), std::int64_t(0) }) {
        if (i == 1 && !couple)
            continue;
        pensionOf(i)["AnnualStart"] = Variant(bakPension[i]);
        m_main.SetValue(field(Pension, i), bakPension[i].toString());
    }

    const QString raiseMask = QStringLiteral("0.#%");
    // The raise is held in percent, and a % mask multiplies by 100, so it is divided first: 3.5
    // becomes 0.035 and shows as "3.5%".
    m_main.setDisplayedText(field(Raise, 0), NumberFormat::format(bakRaise[0] / 100.0, raiseMask));
    if (couple) {
        m_main.setDisplayedText(field(Raise, 1), NumberFormat::format(bakRaise[1] / 100.0, raiseMask));
        person(1)["RaisePercent"] = Variant(bakRaise[1]);
    }
    person(0)["RaisePercent"] = Variant(bakRaise[0]);

    mainRec& rec = aggregate();
    for (const std::int64_t i : { std::int64_t(0), std::int64_t(1) }) {
        if (i == 1 && !couple)
            continue;
        m_main.setDisplayedText(field(TaxDefRet, i), bare(bakTDReturn[i]));
        group(rec.TaxDeferred, i)["PreReturn"] = Variant(bakTDReturn[i]);
        m_main.setDisplayedText(field(TaxRet, i), bare(bakTXReturn[i]));
        group(rec.Taxable, i)["PreReturn"] = Variant(bakTXReturn[i]);
        m_main.setDisplayedText(field(TaxFreeRet, i), bare(bakTFReturn[i]));
        group(rec.TaxFree, i)["PreReturn"] = Variant(bakTFReturn[i]);
    }
    // Must come after the displayed texts above, which would otherwise overwrite the fields' own
    // forms. m_cleared is reset last, so a restore that throws midway still counts as a started
    // scenario.
    restoreFieldStoredValues();
    m_cleared = false;
}

void LifeNeedsCalc::restorePerson(std::int64_t i)
{
    mainRec& rec = aggregate();
    m_main.setDisplayedText(field(JobIncome, i), NumberFormat::format(bakPresInc[i], kIncomeMask));
    rec.JobIncome[i] = Currency::fromDouble(bakPresInc[i]);
    m_main.setDisplayedText(field(TaxDeferredContrib, i), bare(bakTDContrib[i]));
    group(rec.TaxDeferred, i)["Contrib"] = Variant(bakTDContrib[i]);
    m_main.setDisplayedText(field(Match, i), bare(bakMatch[i]));
    rec.Match[i] = bakMatch[i];
    m_main.setDisplayedText(field(TaxContrib, i), bare(bakTXContrib[i]));
    group(rec.Taxable, i)["Contrib"] = Variant(bakTXContrib[i]);
    m_main.setDisplayedText(field(TaxFreeContrib, i), bare(bakTFContrib[i]));
    group(rec.TaxFree, i)["Contrib"] = Variant(bakTFContrib[i]);
    // Without a backup, m_amounts holds just default Variants, and writing those would replace the
    // person's record columns with them.
    if (!m_backedUp[static_cast<std::size_t>(i)])
        return;
    // The record and group entries take back exactly what they held.
    for (std::size_t a = 0; a < std::size(kAmounts); ++a) {
        const calc::inputs::FieldEntry& entry = entryOf(kAmounts[a], i);
        const StoredAmount& kept = m_amounts[static_cast<std::size_t>(i)][a];
        // Comes after the assignments above on purpose: where both write the same column, the
        // exact kept value has the last word over the one that went through a double.
        person(i).SetColumn(QLatin1String(entry.recordColumn), kept.record);
        if (entry.aggregate == calc::inputs::AggregateTarget::Account)
            group(rec.*entry.group, i).SetColumn(QLatin1String(entry.accountColumn), kept.entry);
    }
}

void LifeNeedsCalc::restoreFieldStoredValues()
{
    // Each field takes back what it held before the scenario, through its
    // own SetValue: it saves that value (the retirement age is no longer
    // today's age, and nothing is rounded to a display's precision) and shows
    // it in its own form, as it did before, not as the bare texts above.
    for (std::int64_t i = 0; i < 2; ++i) {
        // A person who was not backed up has no kept field values to give back, and a spouse's
        // fields are left alone when there is no spouse record.
        if (!m_backedUp[i] || (i == 1 && !qv::gSpouse))
            continue;
        for (int f = 0; f < FieldCount; ++f)
            m_main.SetValue(field(static_cast<Field>(f), i), m_fieldValues[i][f]);
    }
}

// --- The need ----------------------------------------------------------------------------

double LifeNeedsCalc::discountRate(double returnPercent, double taxPercent)
{
    // The return after tax, as a fraction: 6 % taxed at 25 % gives 0.06 × 0.75 = 0.045.
    return returnPercent / 100.0 * (1.0 - taxPercent / 100.0);
}

bool LifeNeedsCalc::acceptableRates(double returnPercent, double taxPercent)
{
    // GetTotalShortfalls divides by powers of this base. A return of -100 % with no tax makes it
    // 0, a division by zero, and a negative base would flip the sign of the odd years.
    const double base = 1.0 + discountRate(returnPercent, taxPercent);
    return std::isfinite(base) && base > 0.0;
}

std::int64_t LifeNeedsCalc::stopAgeOf(const QString& text)
{
    return wholeNumber(Variant(text));
}

Currency LifeNeedsCalc::GetTotalShortfalls(std::int64_t stopAge)
{
    // Restarts the sum, so repeated calls do not add up. rateR must already be set, which
    // computeNeed does just before calling.
    pv_shortfall = Currency();
    const auto today = static_cast<double>(qv::gAge[0]);
    // The years the worksheet shows, read again before every row.
    for (std::int64_t i = 1; i <= m_main.shownYears(); ++i) {
        const double age = projectionCell(m_main, i, QStringLiteral("age0"));
        // Skips the row instead of ending the loop, so the result does not depend on the rows
        // being in age order. The stop age itself is still counted.
        if (age > static_cast<double>(stopAge))
            continue;
        // Whole years from the client's present age: at 50 today, the row for 53 gives 3, and at a
        // rate of 0.045 a deficit of 10,000 adds 10,000 / 1.045³, about 8,762.97. The member keeps
        // the last counted row's value afterwards.
        years = static_cast<std::int64_t>(std::trunc(age - today));
        const double deficit = projectionCell(m_main, i, QStringLiteral("deficit"));
        const double sum = pv_shortfall.toDouble() + deficit / std::pow(1.0 + rateR, static_cast<double>(years));
        // The running sum becomes Currency after each row, so an amount too large for money is
        // noticed at the row that causes it.
        pv_shortfall = Currency::fromDouble(sum);
    }
    return pv_shortfall;
}

bool LifeNeedsCalc::computeNeed(double returnPercent, double taxPercent, std::int64_t stopAge)
{
    rateR = discountRate(returnPercent, taxPercent);
    // Cleared first, so that refused rates also leave 0 rather than the previous result.
    total_lifeneeds = Currency();
    if (!acceptableRates(returnPercent, taxPercent))
        return false;
    try {
        total_lifeneeds = GetTotalShortfalls(stopAge);
    } catch (const AmountRangeException&) {
        // pv_shortfall is not reset here and may still hold a partial sum; on a false result
        // total_lifeneeds is the one to read.
        total_lifeneeds = Currency();
        return false;
    }
    return true;
}

// --- Plan keys --------------------------------------------------------------------------

std::int64_t LifeNeedsCalc::storedWhoDies() const
{
    // Any whole number other than 0 counts as the spouse, and a key without a usable number as the
    // client.
    return wholeNumber(plan()[kWhoDies]) == 0 ? 0 : 1;
}

QString LifeNeedsCalc::openingStopAge() const
{
    const Variant stored = plan()[kStopAge];
    // The truncated number serves the test alone; the stored value is shown as it stands.
    return wholeNumber(stored) > 20 ? stored.toString() : QStringLiteral("100");
}

LifeNeedsCalc::Rates LifeNeedsCalc::openingRates() const
{
    const Plan& p = plan();
    // The defaults are the client's return on taxable savings before retirement and the plan's
    // TaxesAfter_Effective rate.
    const QString defaultReturn = bare(group(aggregate().Taxable, 0)["PreReturn"].toDouble());
    const QString defaultTax = bare(p["TaxesAfter_Effective"].toDouble());
    const Variant storedReturn = p[kReturn];
    const Variant storedTax = p[kTax];
    // Return and tax fall back separately here, so a stored return can be paired with the default
    // tax. The check below therefore tests the pair as chosen, and replaces both texts if it
    // fails.
    Rates rates { wholeNumber(storedReturn) > 0 ? storedReturn.toString() : defaultReturn,
        wholeNumber(storedTax) > 0 ? storedTax.toString() : defaultTax };
    // A stored pair that leaves no discount base (an older file's entries) gives way to the defaults.
    if (!acceptableRates(NumberFormat::val(rates.returnText), NumberFormat::val(rates.taxText)))
        rates = { defaultReturn, defaultTax };
    return rates;
}

void LifeNeedsCalc::rememberKeys()
{
    const Plan& p = plan();
    // The order must match the list in keysChanged, since the values are compared by position; a
    // sixth key also needs a larger m_keysFound.
    const QString* keys[] = { &kWhoDies, &kStopAge, &kReturn, &kTax, &kAmount };
    for (std::size_t k = 0; k < m_keysFound.size(); ++k)
        m_keysFound[k] = p[*keys[k]];
    m_keysRemembered = true;
}

bool LifeNeedsCalc::keysChanged() const
{
    // Before rememberKeys there is nothing to compare with, so no change is reported.
    if (!m_keysRemembered)
        return false;
    const Plan& p = plan();
    const QString* keys[] = { &kWhoDies, &kStopAge, &kReturn, &kTax, &kAmount };
    // Compares with the values first found, not with the last ones stored, so a key changed and
    // then set back counts as unchanged.
    for (std::size_t k = 0; k < m_keysFound.size(); ++k)
        if (!sameValue(m_keysFound[k], p[*keys[k]]))
            return true;
    return false;
}

void LifeNeedsCalc::storeStopAge(std::int64_t stopAge)
{
    // Like the other store methods, this writes to the plan at once and leaves m_keysFound alone,
    // which is what lets keysChanged see the difference.
    plan()[kStopAge] = Variant(stopAge);
}

void LifeNeedsCalc::storeReturn(double returnPercent)
{
    plan()[kReturn] = Variant(returnPercent);
}

void LifeNeedsCalc::storeTax(double taxPercent)
{
    plan()[kTax] = Variant(taxPercent);
}

void LifeNeedsCalc::storeAmount(Currency amount)
{
    plan()[kAmount] = Variant(amount);
}

void LifeNeedsCalc::storeWhoDies(std::int64_t p)
{
    // Reduced to 1 or 0, the two values storedWhoDies gives back.
    plan()[kWhoDies] = Variant(std::int64_t(p == 1 ? 1 : 0));
}

} // namespace tools
