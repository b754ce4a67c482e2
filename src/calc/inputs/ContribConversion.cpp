/*
 * Converts investment contributions between percent and dollars, and carries contributions typed
 * into the plan's aggregate over to the investment list. For a conversion, convertedContrib
 * selects the rows, ownerIncome supplies the pay and convertContrib does the arithmetic;
 * investmentContribsNeedPay makes the same selection without writing. For the assistant,
 * checkShouldShowContribAssistant decides whether to offer it, and addTypedContributions does the
 * work through AddContribRow. Everything acts on the open plan's shared records.
 */
#include "calc/inputs/ContribConversion.h"
#include "calc/inputs/OpenPlan.h"

#include "calc/plan/RecordFactories.h"
#include "data/qvGlobals.h"
#include "platform/Exceptions.h"

namespace calc::inputs {

namespace qv = qvGlobalFunctions;

namespace {

const QString kContrib = QStringLiteral("contrib");

// Turns a null list element or record into an exception carrying the given text, which ends the
// caller's loop at that point.
template <typename Rec> Rec& deref(const std::shared_ptr<Rec>& record, const char* what)
{
    if (!record)
        throw NilObjectException(QString::fromLatin1(what));
    return *record;
}

// The job income an investment's contribution converts with: the spouse's
// for the spouse's own rows in a plan with a spouse, else the client's.
double ownerIncome(const Investment& record)
{
    // Without a spouse record even rows with owner 1 use the client's income.
    const bool spouses = qv::gSpouse && record.GetColumn(QStringLiteral("owner")).toInt64() == 1;
    return contribIncome(spouses ? 1 : 0);
}

// The contribution of a row of the class that a conversion changes; 0 for the others.
double convertedContrib(const Investment& record, std::int64_t taxType)
{
    // The test is on the number itself: a contribution of 0.5 is converted too.
    const double c = record.GetColumn(kContrib).toDouble();
    // Written as a negated comparison so that a NaN is turned away along with zero and negative
    // amounts.
    if (!(c > 0.0) || record.GetColumn(QStringLiteral("taxType")).toInt64() != taxType)
        return 0.0;
    return c;
}

} // namespace

// Nothing here records which unit a row is in, so call it once per switch: a second call in the
// same direction would scale the amounts again. A missing row throws with the rows before it
// already converted.
void ConvertInvestmentContribs(std::int64_t taxType, bool inDollars)
{
    for (const auto& ptr : qv::gInvestments) {
        Investment& record = deref(ptr, "An investment of the list is missing.");
        const double c = convertedContrib(record, taxType);
        // Zero can mean "not selected" because a selected contribution is above 0.
        if (c == 0.0)
            continue;
        const double income = ownerIncome(record);
        // A negative income is no income: it would turn a contribution negative.
        if (!(income > 0.0)) {
            record.SetColumn(kContrib, Variant(std::int64_t { 0 }));
            continue;
        }
        record.SetColumn(kContrib, Variant(convertContrib(c, income, inDollars)));
    }
}

// At an income of 80,000, 10 percent becomes 8,000 dollars, and 8,000 dollars becomes 10 percent.
// The income test also keeps the division from a zero divisor.
double convertContrib(double contrib, double income, bool toDollars)
{
    if (!(income > 0.0))
        return 0.0;
    return toDollars ? contrib / 100.0 * income : contrib / income * 100.0;
}

// Both directions use the same rounded income, so switching there and back returns the amount, up
// to floating-point error. An income of 0.40 rounds to 0 and counts as none. Any person but 1
// reads the client's.
double contribIncome(int person)
{
    return planAggregate().JobIncome[person == 1 ? 1 : 0].roundedToWhole().toDouble();
}

// The amount replaces the row's contribution and is not added to it. The name is read before the
// search, so a missing person record throws even when an existing row could take the amount.
void AddContribRow(std::int64_t taxType, const QString& kind, std::int64_t person, double amount)
{
    const auto& who = person == 0 ? qv::gClient : qv::gSpouse;
    const QString firstName
        = deref(who, "The plan has no record of that person.").GetColumn(QStringLiteral("FirstName")).toString();
    for (const auto& ptr : qv::gInvestments) {
        Investment& record = deref(ptr, "An investment of the list is missing.");
        // Owner and ClientID must both equal the person; a row where they differ is passed over.
        if (record.GetColumn(QStringLiteral("UseIt")).toBool()
            && record.GetColumn(QStringLiteral("Owner")).toInt64() == person
            && record.GetColumn(QStringLiteral("ClientID")).toInt64() == person
            && record.GetColumn(QStringLiteral("TaxType")).toInt64() == taxType) {
            record.SetColumn(kContrib, Variant(amount));
            // Stops at the first match, since writing to further rows would count the amount more
            // than once.
            return;
        }
    }
    auto record = AppDb::NewInvestment(0);
    if (!record)
        throw NilObjectException(QStringLiteral("No investment record could be made."));
    record->SetColumn(QStringLiteral("UseIt"), Variant(true));
    record->SetColumn(QStringLiteral("Description"),
        Variant(firstName + QStringLiteral("'s ") + kind + QStringLiteral(" contribution")));
    record->SetColumn(kContrib, Variant(amount));
    record->SetColumn(QStringLiteral("Owner"), Variant(person));
    record->SetColumn(QStringLiteral("ClientID"), Variant(person));
    record->SetColumn(QStringLiteral("TaxType"), Variant(taxType));
    // Inserted once every column is set, so a failure above leaves the list unchanged.
    qv::gInvestments.insert(qv::gInvestments.begin(), record);
}

// Each new row goes to the front, so rows created here end up in reverse: a new taxable row stands
// ahead of the qualified one made before it.
void addTypedContributions()
{
    const mainRec& plan = planAggregate();
    struct Kind
    {
        const mainRec::Group* group;
        const char* text;
        std::int64_t taxType;
    };
    // The number is the tax class that AddContribRow matches on and does not follow the order of
    // the list; the text only goes into a new row's description.
    const Kind kinds[] = { { &plan.TaxDeferredQ, "Tax Deferred Qualified", 0 },
        { &plan.TaxDeferredNQ, "Tax Deferred Non-Qualified", 3 },
        { &plan.Taxable, "Taxable", 1 },
        { &plan.TaxFree, "Tax-Free", 2 } };
    const std::int64_t persons = qv::gSpouse ? 2 : 1;
    for (std::int64_t person = 0; person < persons; ++person) {
        for (const Kind& kind : kinds) {
            const Investment& entry = deref(
                (*kind.group)[static_cast<std::size_t>(person)], "An element of the plan's aggregate is missing.");
            // Any amount above 0 counts, fractions included.
            const double amount = entry.GetColumn(QStringLiteral("Contrib")).toDouble();
            if (amount > 0.0)
                AddContribRow(kind.taxType, QString::fromLatin1(kind.text), person, amount);
        }
    }
}

// Keep the selection and the income test in step with ConvertInvestmentContribs, or the answer no
// longer foretells what it does.
bool investmentContribsNeedPay(std::int64_t taxType)
{
    for (const auto& ptr : qv::gInvestments) {
        const Investment& record = deref(ptr, "An investment of the list is missing.");
        if (convertedContrib(record, taxType) != 0.0 && !(ownerIncome(record) > 0.0))
            return true;
    }
    return false;
}

bool checkShouldShowContribAssistant()
{
    if (planSettings().DontAskAddContribsToInvestments().toBool())
        return false;
    // One contribution above 0 on any investment, whatever its class, owner or enabled state,
    // settles the answer as no.
    for (const auto& ptr : qv::gInvestments)
        if (deref(ptr, "An investment of the list is missing.").GetColumn(kContrib).toDouble() > 0.0)
            return false;
    const mainRec& plan = planAggregate();
    // Reads both persons' elements without looking at gSpouse, so an empty one raises even in a
    // plan for one person.
    for (std::size_t person = 0; person <= 1; ++person) {
        for (const auto* group : { &plan.TaxDeferredQ, &plan.TaxDeferredNQ, &plan.Taxable, &plan.TaxFree }) {
            const Investment& entry = deref((*group)[person], "An element of the plan's aggregate is missing.");
            if (entry.GetColumn(QStringLiteral("Contrib")).toDouble() > 0.0)
                return true;
        }
    }
    return false;
}

} // namespace calc::inputs
