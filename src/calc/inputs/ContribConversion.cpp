#include "calc/inputs/ContribConversion.h"
#include "calc/inputs/OpenPlan.h"

#include "data/qvGlobals.h"
#include "platform/Exceptions.h"

namespace calc::inputs {

namespace qv = qvGlobalFunctions;

namespace {

const QString kContrib = QStringLiteral("contrib");

template <typename Rec> Rec& deref(const std::shared_ptr<Rec>& record, const char* what)
{
    if (!record)
        throw NilObjectException(QString::fromLatin1(what));
    return *record;
}

// A person's job income in whole dollars (rounded to the nearest dollar).
double wholeDollars(const Currency& income)
{
    return income.roundedToWhole().toDouble();
}

// The job income an investment's contribution converts with: the spouse's
// for the spouse's own rows in a plan with a spouse, else the client's.
double ownerIncome(const Investment& record)
{
    const bool spouses = qv::gSpouse && record.GetColumn(QStringLiteral("owner")).toInt64() == 1;
    return wholeDollars(planAggregate().JobIncome[spouses ? 1 : 0]);
}

// The contribution of a row of the class that a conversion changes; 0 for the others.
double convertedContrib(const Investment& record, std::int64_t taxType)
{
    // The test is on the number itself: a contribution of 0.5 is converted too.
    const double c = record.GetColumn(kContrib).toDouble();
    if (!(c > 0.0) || record.GetColumn(QStringLiteral("taxType")).toInt64() != taxType)
        return 0.0;
    return c;
}

} // namespace

void ConvertInvestmentContribs(std::int64_t taxType, bool inDollars)
{
    for (const auto& ptr : qv::gInvestments) {
        Investment& record = deref(ptr, "An investment of the list is missing.");
        const double c = convertedContrib(record, taxType);
        if (c == 0.0)
            continue;
        const double income = ownerIncome(record);
        // A negative income is no income: it would turn a contribution negative.
        if (!(income > 0.0)) {
            record.SetColumn(kContrib, Variant(std::int64_t { 0 }));
            continue;
        }
        record.SetColumn(kContrib, Variant(inDollars ? c / 100.0 * income : c / income * 100.0));
    }
}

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
    for (const auto& ptr : qv::gInvestments)
        if (deref(ptr, "An investment of the list is missing.").GetColumn(kContrib).toDouble() > 0.0)
            return false;
    const mainRec& plan = planAggregate();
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
