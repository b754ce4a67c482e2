#include "calc/plan/SocialSecurityEstimate.h"

#include "calc/plan/PlanValues.h"
#include "calc/socsec/BenefitEstimate.h"
#include "data/qvGlobals.h"
#include "platform/Exceptions.h"

#include <memory>

namespace calc::plan {

namespace qv = qvGlobalFunctions;

namespace {

template <class T> T& need(const std::shared_ptr<T>& record, const char* what)
{
    if (!record)
        throw NilObjectException(QStringLiteral("The %1 is missing.").arg(QLatin1String(what)));
    return *record;
}

template <class Global, class Table> void copyInto(Table& table, const Global& global)
{
    for (std::size_t i = 0; i < table.size(); ++i)
        table[i] = global[static_cast<std::int64_t>(i)];
}

template <class Global, class Table> void copyBack(Global& global, const Table& table)
{
    for (std::size_t i = 0; i < table.size(); ++i)
        global[static_cast<std::int64_t>(i)] = table[i];
}

socsec::BenefitPerson personInputs(int person)
{
    const Client& record = need(person == 0 ? qv::gClient : qv::gSpouse, "person record");
    const SocSec& benefit = need(person == 0 ? qv::gSocSec0 : qv::gSocSec1, "Social Security record");
    const mainRec& aggregate = need(qv::QVRec, "aggregate record");
    socsec::BenefitPerson p;
    p.RetAge = record.GetColumn(QStringLiteral("RetAge")).toInt64();
    p.RaisePercent = record.GetColumn(QStringLiteral("RaisePercent")).toDouble();
    p.StartAge = benefit.GetColumn(QStringLiteral("StartAge")).toInt64();
    p.Age = aggregate.Age[static_cast<std::size_t>(person)];
    p.JobIncome = aggregate.JobIncome[static_cast<std::size_t>(person)];
    return p;
}

// Both amount fields show the persons' "AnnualStart"; each is enabled only while it is set.
void refreshAmountFields(PlanWindow& window)
{
    const SocSec& client = need(qv::gSocSec0, "client's Social Security record");
    window.setFieldEnabled(QStringLiteral("txtSocSec"), true);
    window.setFieldValue(QStringLiteral("txtSocSec"), textOf(client.GetColumn(QStringLiteral("AnnualStart"))));
    window.setFieldEnabled(QStringLiteral("txtSocSec"), false);
    if (!qv::gSpouse)
        return;
    const SocSec& spouse = need(qv::gSocSec1, "spouse's Social Security record");
    window.setFieldEnabled(QStringLiteral("txtSocSec1"), true);
    window.setFieldValue(QStringLiteral("txtSocSec1"), textOf(spouse.GetColumn(QStringLiteral("AnnualStart"))));
    window.setFieldEnabled(QStringLiteral("txtSocSec1"), false);
}

} // namespace

void Calculate_Social_Security(std::int64_t person, PlanWindow& window)
{
    const int p = person == 0 ? 0 : 1;
    socsec::EstimateInputs in;
    in.person = p;
    in.self = personInputs(p);
    in.SSNPercent
        = need(qv::gSocSec0, "client's Social Security record").GetColumn(QStringLiteral("SSNPercent")).toInt64();
    in.EndIllustrationAge = need(qv::gPlan, "plan record").GetColumn(QStringLiteral("EndIllustrationAge")).toInt64();
    in.ShowSpouse = qv::ShowSpouse;
    in.hasSpouseSocSec = qv::gSocSec1 != nullptr;
    in.spouseAge = qv::QVRec->Age[1];
    in.spouseStartAge = qv::gSocSec1 ? qv::gSocSec1->GetColumn(QStringLiteral("StartAge")).toInt64() : 0;
    in.ssMaxYear = qv::ssMaxYear();

    // The national tables and the per-age tables live in the module globals;
    // the estimate works on copies of them.
    auto national = std::make_unique<socsec::NationalTables>();
    copyInto(national->MaxEarnings, qv::MaxEarnings);
    copyInto(national->NationalAverage, qv::NationalAverage);
    copyInto(national->AWISeries, qv::AWISeries);
    copyInto(national->Bendpts1_Hist, qv::Bendpts1_Hist);
    copyInto(national->Bendpts2_Hist, qv::Bendpts2_Hist);
    socsec::BenefitTables tables;
    copyInto(tables.ssn0, qv::ssn0);
    copyInto(tables.ssn1, qv::ssn1);
    copyInto(tables.ssn2, qv::ssn2);

    const socsec::BenefitEstimate result
        = tables.Calculate_Social_Security(in, socsec::NationalTablesView::of(*national));
    copyBack(qv::ssn0, tables.ssn0);
    copyBack(qv::ssn1, tables.ssn1);
    copyBack(qv::ssn2, tables.ssn2);
    for (std::size_t year = 0; year < result.earnings.size() && year <= 2500; ++year)
        qv::earnings[static_cast<std::int64_t>(year)] = result.earnings[year];

    if (result.AnnualStart)
        need(p == 0 ? qv::gSocSec0 : qv::gSocSec1, "Social Security record")
            .SetColumn(QStringLiteral("AnnualStart"), Variant(*result.AnnualStart));
    if (result.refreshFields)
        refreshAmountFields(window);
}

} // namespace calc::plan
