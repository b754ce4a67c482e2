/*
 * Works out the tax saved by a pre-tax paycheck contribution. fillFromPlan loads income,
 * contribution and tax brackets from the plan's records into shared members and returns their
 * texts. takeIncome and contributionForPercentage then change those members, and recalcPaycheck
 * derives its results from whatever they hold, so the fill has to come first for the plan's
 * figures to count.
 */
#include "tools/PaycheckTaxSavingsCalc.h"

#include "data/qvGlobals.h"
#include "data/records/mainRec.h"
#include "platform/Exceptions.h"
#include "platform/NumberFormat.h"
#include "tools/PayPeriods.h"

namespace qv = qvGlobalFunctions;

namespace tools {

namespace {

const QString kMoney = QStringLiteral("\\$#,##0.00");

template <class T> T& need(const std::shared_ptr<T>& record, const char* what)
{
    if (!record)
        throw NilObjectException(QStringLiteral("The plan has no %1.").arg(QLatin1String(what)));
    return *record;
}

} // namespace

PaycheckTaxSavingsCalc::Opening PaycheckTaxSavingsCalc::fillFromPlan()
{
    // These three are checked before any member changes; the aggregate record is needed, and
    // checked, only for a contribution kept as a percentage.
    Client& client = need(qv::gClient, "client record");
    const Setting& settings = need(qv::gSettings(), "setting record");
    const Plan& plan = need(qv::gPlan, "plan record");
    Opening texts;

    const Variant income = client["JobIncome"];
    tmpIncome = income.toCurrency();
    texts.income = income.toString();

    const Variant contribution = client["TaxDeferredQ_Contrib"];
    // Only the first two letters decide, in either case; any other text, an empty one included,
    // means a percentage.
    const bool dollars
        = settings["ContribDP"].toString().left(2).compare(QLatin1String("DO"), Qt::CaseInsensitive) == 0;
    if (dollars) {
        // Guards the division: 3000 of 60000 gives 5, while an income of 0 or below shows 6 and
        // keeps the dollar contribution.
        if (tmpIncome > Currency()) {
            tmpAnnualContribPercentage = contribution.toDouble() / income.toDouble() * 100.0;
            texts.percentage = NumberFormat::str(tmpAnnualContribPercentage);
        } else {
            texts.percentage = QStringLiteral("6");
            tmpAnnualContribPercentage = 6;
        }
        tmpAnnualContrib = contribution.toDouble();
        texts.contribution = contribution.toString();
    } else {
        tmpAnnualContribPercentage = contribution.toDouble();
        texts.percentage = contribution.toString();
        // The dollar amount comes from the aggregate record's percentage of its job income.
        const mainRec& aggregate = need(qv::QVRec, "aggregate record");
        const Investment& qualified = need(aggregate.TaxDeferredQ[0], "qualified tax-deferred investments");
        tmpAnnualContrib = qualified["Contrib"].toDouble() / 100.0 * aggregate.JobIncome[0].toDouble();
        texts.contribution = NumberFormat::str(tmpAnnualContrib);
    }

    const Variant federal = plan["TaxesBefore_Federal"];
    tmpFedTaxes = federal.toDouble();
    texts.federal = federal.toString();
    const Variant state = plan["TaxesBefore_StateLocal"];
    tmpStateTaxes = state.toDouble();
    texts.state = state.toString();
    return texts;
}

PaycheckTaxSavingsCalc::Results PaycheckTaxSavingsCalc::recalcPaycheck(const QString& frequency)
{
    const auto periods = static_cast<double>(periodsPerYear(frequency));
    tmpPerPaycheckContrib = tmpAnnualContrib / periods;
    // The plain sum of the brackets, not the plan's effective rate.
    const double rate = tmpFedTaxes / 100.0 + tmpStateTaxes / 100.0;
    // With 6000 a year, 24 periods and brackets of 25 and 5, the rate is 0.3: 250 per paycheck,
    // 1800 saved a year, 75 per paycheck.
    return { NumberFormat::format(tmpPerPaycheckContrib, kMoney),
        NumberFormat::format(rate * tmpAnnualContrib, kMoney),
        NumberFormat::format(tmpPerPaycheckContrib * rate, kMoney) };
}

// Returns text only; tmpAnnualContribPercentage keeps its earlier value.
std::optional<QString> PaycheckTaxSavingsCalc::contributionPercentage() const
{
    const double income = tmpIncome.toDouble();
    if (income == 0.0)
        return std::nullopt;
    return NumberFormat::str(tmpAnnualContrib / income * 100.0);
}

QString PaycheckTaxSavingsCalc::contributionForPercentage(double percentage)
{
    tmpAnnualContribPercentage = percentage;
    tmpAnnualContrib = tmpIncome.toDouble() * tmpAnnualContribPercentage / 100.0;
    return NumberFormat::str(tmpAnnualContrib);
}

// The contribution members don't follow the new income; contributionForPercentage must run again
// to rescale the dollars.
void PaycheckTaxSavingsCalc::takeIncome(double income)
{
    tmpIncome = Currency::fromDoubleOr(income, tmpIncome);
}

} // namespace tools
