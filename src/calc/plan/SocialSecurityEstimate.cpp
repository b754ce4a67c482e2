/*
 * Connects the benefit estimate in socsec to the open plan. It gathers one person's inputs from
 * the global records, runs the estimate on copies of the per-age tables, copies the results back
 * to the globals and, if the estimate asks for it, updates the record and the window. The tables
 * persist between calls, which is how the spouse's call sees the spousal table left by the
 * client's call.
 */
#include "calc/plan/SocialSecurityEstimate.h"

#include "calc/plan/PlanValues.h"
#include "calc/socsec/BenefitEstimate.h"
#include "data/qvGlobals.h"
#include "platform/Exceptions.h"

#include <algorithm>
#include <memory>

namespace calc::plan {

namespace qv = qvGlobalFunctions;

namespace {

// Turns a null global into an exception that names the record. The reference it returns is valid
// only while something still holds that record.
template <class T> T& need(const std::shared_ptr<T>& record, const char* what)
{
    if (!record)
        throw NilObjectException(QStringLiteral("The %1 is missing.").arg(QLatin1String(what)));
    return *record;
}

template <class Global, class Table> void copyInto(Table& table, const Global& global)
{
    table = global.items();
}

template <class Global, class Table> void copyBack(Global& global, const Table& table)
{
    std::copy(table.begin(), table.end(), global.begin());
}

socsec::BenefitPerson personInputs(int person)
{
    // Age and job income come from the aggregate record, while retirement age and raise come from
    // the person's own row, so both have to be up to date.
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
    // Without a spouse record the second field is left untouched; with one, a missing Social
    // Security record raises.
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
    // Any value other than 0 counts as the spouse, which keeps the index into the two-person
    // arrays at 0 or 1.
    const int p = person == 0 ? 0 : 1;
    socsec::EstimateInputs in;
    in.person = p;
    in.self = personInputs(p);
    // The client's share applies to both persons, so the client's record is needed in the spouse's
    // call too.
    in.SSNPercent
        = need(qv::gSocSec0, "client's Social Security record").GetColumn(QStringLiteral("SSNPercent")).toInt64();
    in.EndIllustrationAge = need(qv::gPlan, "plan record").GetColumn(QStringLiteral("EndIllustrationAge")).toInt64();
    in.ShowSpouse = qv::ShowSpouse;
    in.hasSpouseSocSec = qv::gSocSec1 != nullptr;
    // No null check is needed here, because personInputs has already raised if the aggregate
    // record is missing.
    in.spouseAge = qv::QVRec->Age[1];
    in.spouseStartAge = qv::gSocSec1 ? qv::gSocSec1->GetColumn(QStringLiteral("StartAge")).toInt64() : 0;
    in.ssMaxYear = qv::ssMaxYear();

    // The national tables and the per-age tables live in the module globals:
    // the estimate reads the national ones where they are and works on copies
    // of the per-age ones.
    const socsec::NationalTablesView national { qv::MaxEarnings.items(),
        qv::NationalAverage.items(),
        qv::AWISeries.items(),
        qv::Bendpts1_Hist.items(),
        qv::Bendpts2_Hist.items() };
    socsec::BenefitTables tables;
    // All three tables are loaded although a call replaces only some of them; the rest go back
    // unchanged, and the spouse's call reads ssn2.
    copyInto(tables.ssn0, qv::ssn0);
    copyInto(tables.ssn1, qv::ssn1);
    copyInto(tables.ssn2, qv::ssn2);

    const socsec::BenefitEstimate result = tables.Calculate_Social_Security(in, national);
    copyBack(qv::ssn0, tables.ssn0);
    copyBack(qv::ssn1, tables.ssn1);
    copyBack(qv::ssn2, tables.ssn2);
    // The smaller size bounds the copy, so neither array is overrun if their lengths differ.
    std::copy_n(
        result.earnings.begin(), std::min(result.earnings.size(), qv::earnings.items().size()), qv::earnings.begin());

    // The amount has to be stored before the refresh, because refreshAmountFields reads it back
    // from the records.
    if (result.AnnualStart)
        need(p == 0 ? qv::gSocSec0 : qv::gSocSec1, "Social Security record")
            .SetColumn(QStringLiteral("AnnualStart"), Variant(*result.AnnualStart));
    if (result.refreshFields)
        refreshAmountFields(window);
}

} // namespace calc::plan
