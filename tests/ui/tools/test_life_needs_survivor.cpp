#include "life_needs_fixture.h"

#include "calc/engine/StandardColumns.h"

#include <cmath>
#include <deque>

namespace qv = qvGlobalFunctions;
using plan_window::num;
using plan_window::text;
using plan_window::whole;
using testing_support::ClientFilePlan;
using testing_support::Columns;

namespace {

// A column's value as the file would get it: the last one given, else `fallback`.
double columnOf(const Columns& columns, const char* name, double fallback = 0)
{
    double value = fallback;
    for (const auto& [n, v] : columns)
        if (qstrcmp(n, name) == 0)
            value = v.toDouble();
    return value;
}

// Ann (55) and Sam (58) as a new plan holds them, both working: Ann earns
// $50,000 and puts $5,000 a year into taxable savings until 65, Sam earns
// $40,000; goal $35,000, taxes 20 %, nothing saved, no benefits. The tool
// counts through Ann's age 80 at 6 % less 20 % tax.
ClientFilePlan annAndSam()
{
    ClientFilePlan p;
    p.plan = { { "LifeNeedsStopAge", whole(80) }, { "LifeNeedsReturn", num(6) }, { "LifeNeedsTax", num(20) } };
    p.client = { { "FirstName", text("Ann") }, { "BirthYear", whole(1971) }, { "Taxable_Contrib", whole(5000) } };
    p.spouse = { { "FirstName", text("Sam") }, { "BirthYear", whole(1968) }, { "JobIncome", whole(40000) } };
    return p;
}

// The window fixture's couple (64 and 60, both working, in dollars), with the
// tool's return and tax stated: left unset, they would follow the client's
// pre-retirement return, which a client retired by hand no longer has.
ClientFilePlan theCouple()
{
    ClientFilePlan p = plan_window::couple();
    p.plan.push_back({ "LifeNeedsStopAge", whole(90) });
    p.plan.push_back({ "LifeNeedsReturn", num(5) });
    p.plan.push_back({ "LifeNeedsTax", num(25) });
    return p;
}

// The couple with their contributions and match in percent of pay.
ClientFilePlan coupleInPercent()
{
    ClientFilePlan p = theCouple();
    for (const char* mode : { "MatchDP", "ContribDP", "TaxContribDP", "TaxFreeContribDP" })
        p.settings.push_back({ mode, text("PCT") });
    for (Columns* person : { &p.client, &p.spouse }) {
        person->push_back({ "TaxDeferredQ_Contrib", num(6) });
        person->push_back({ "TaxDeferredQ_Match", num(3) });
        person->push_back({ "Taxable_Contrib", num(4) });
        person->push_back({ "TaxFree_Contrib", num(2.5) });
    }
    return p;
}

// The couple with the built-in Social Security estimate.
ClientFilePlan coupleWithEstimate()
{
    ClientFilePlan p = theCouple();
    p.socSec0.push_back({ "SSNPercent", whole(100) });
    p.socSec1.push_back({ "SSNPercent", whole(100) });
    return p;
}

// The survivor plan as its user would type it: the deceased retired at
// today's age `age`, earning, contributing and matched nothing, without a
// pension; the household keeps the larger Social Security amount (the
// spouse's when the two are equal).
ClientFilePlan survivorByHand(ClientFilePlan p, int deceased, std::int64_t age)
{
    Columns& person = deceased == 1 ? p.spouse : p.client;
    person.push_back({ "RetAge", whole(age) });
    for (const char* column :
        { "JobIncome", "TaxDeferredQ_Contrib", "TaxDeferredQ_Match", "Taxable_Contrib", "TaxFree_Contrib" })
        person.push_back({ column, whole(0) });
    (deceased == 1 ? p.pension1 : p.pension0).push_back({ "AnnualStart", whole(0) });
    const bool clientLarger = columnOf(p.socSec0, "AnnualStart") > columnOf(p.socSec1, "AnnualStart");
    (clientLarger ? p.socSec1 : p.socSec0).push_back({ "AnnualStart", whole(0) });
    return p;
}

// The living plans, with the persons' ages today (15 June 2026).
struct LivingPlan
{
    const char* name;
    ClientFilePlan plan;
    std::int64_t ages[2];
};

const std::vector<LivingPlan>& livingPlans()
{
    static const std::vector<LivingPlan> plans = {
        { "Ann and Sam", annAndSam(), { 55, 58 } },
        { "couple, in dollars", theCouple(), { 64, 60 } },
        { "couple, in percent of pay", coupleInPercent(), { 64, 60 } },
        { "couple, estimated Social Security", coupleWithEstimate(), { 64, 60 } },
    };
    return plans;
}

QString livingFile(std::size_t plan)
{
    return QStringLiteral("Living%1.kx8").arg(plan);
}
QString survivorFile(std::size_t plan, int deceased)
{
    return QStringLiteral("Survivor%1-%2.kx8").arg(plan).arg(deceased);
}

// The cells ("row 1 salary2=90000.000000") in which two projections differ,
// with both values; the first few, so that a failure stays readable.
std::string differences(const QStringList& whatIf, const QStringList& byHand)
{
    QStringList out;
    if (whatIf.size() != byHand.size())
        out << QStringLiteral("%1 cells against %2").arg(whatIf.size()).arg(byHand.size());
    for (qsizetype i = 0; i < std::min(whatIf.size(), byHand.size()) && out.size() < 12; ++i)
        if (whatIf[i] != byHand[i])
            out << whatIf[i] + QStringLiteral(" by hand ") + byHand[i].section(QLatin1Char('='), 1);
    return out.join(QLatin1Char('\n')).toStdString();
}

} // namespace

// The tool's survivor plan against the same plan typed in by hand.
class LifeNeedsSurvivorTest : public LifeNeedsTest
{
protected:
    // Each living plan, each survivor plan typed by hand, Ann's plan ending
    // this year and one ending five years on.
    std::vector<std::pair<const char*, ClientFilePlan>> clientFiles() const override
    {
        const auto name = [&](const QString& n) { return m_names.emplace_back(n.toLatin1()).constData(); };
        auto made = LifeNeedsTest::clientFiles();
        for (std::size_t i = 0; i < livingPlans().size(); ++i) {
            const LivingPlan& living = livingPlans()[i];
            made.emplace_back(name(livingFile(i)), living.plan);
            for (const int deceased : { 0, 1 })
                made.emplace_back(
                    name(survivorFile(i, deceased)), survivorByHand(living.plan, deceased, living.ages[deceased]));
        }
        // Ann's plan ending this year, at her age.
        ClientFilePlan thisYearOnly = annAndSam();
        thisYearOnly.plan.push_back({ "EndIllustrationAge", whole(55) });
        made.emplace_back("AnnThisYear.kx8", thisYearOnly);
        // A short illustration with Sam at work this year: to the year
        // after his 58, both retiring at 59.
        ClientFilePlan shortest = annAndSam();
        shortest.plan.push_back({ "EndIllustrationAge", whole(60) });
        shortest.client.push_back({ "RetAge", whole(59) });
        shortest.spouse.push_back({ "RetAge", whole(59) });
        made.emplace_back("AnnShortest.kx8", shortest);
        return made;
    }
    void openFile(const QString& name) { open(name.toLatin1().constData()); }
    mutable std::deque<QByteArray> m_names;

    // Every row of the main window's projection, one line per cell by its key.
    QStringList projectedRows() const
    {
        QStringList rows;
        const calc::ColumnDictionary& columns = window->projectionColumns();
        for (std::int64_t row = 1; row <= window->sVal.lastRow(); ++row)
            for (const calc::StandardColumnKey& k : calc::standardColumnKeys())
                if (const std::int64_t* column = columns.find(QLatin1String(k.key)))
                    rows << QStringLiteral("row %1 %2=%3")
                                .arg(row)
                                .arg(QLatin1String(k.key))
                                .arg(window->sVal.value(row, *column), 0, 'f', 6);
        return rows;
    }
    double cell(std::int64_t row, const char* key) const
    {
        return window->sVal.value(row, window->projectionColumns().value(QLatin1String(key)));
    }

    struct WhatIf
    {
        QStringList rows;
        Currency need;
        QString shown;
    };
    // Opens the tool on the plan open now, with `deceased` stored as the one who dies.
    WhatIf runTool(int deceased)
    {
        (*qv::gPlan)[tools::LifeNeedsCalc::kWhoDies] = Variant(std::int64_t(deceased));
        WhatIf result;
        use([&](frmToolLifeNeeds& w) {
            result.rows = projectedRows();
            result.need = w.total_lifeneeds;
            result.shown = w.txtLifeNeeds()->text();
            w.cmdOK()->click();
        });
        expectNothingShown();
        return result;
    }
};

TEST_F(LifeNeedsSurvivorTest, TheWhatIfProjectsAndNeedsWhatTheSurvivorPlanTypedByHandDoes)
{
    for (std::size_t i = 0; i < livingPlans().size(); ++i) {
        for (const int deceased : { 0, 1 }) {
            SCOPED_TRACE(QStringLiteral("%1, %2 dies")
                             .arg(QLatin1String(livingPlans()[i].name), deceased == 0 ? "the client" : "the spouse")
                             .toStdString());
            openFile(livingFile(i));
            ASSERT_EQ(qv::gAge[deceased], livingPlans()[i].ages[deceased]);
            const WhatIf whatIf = runTool(deceased);

            openFile(survivorFile(i, deceased));
            EXPECT_EQ(differences(whatIf.rows, projectedRows()), "");
            // The deceased's income never counts, in the first year either.
            EXPECT_EQ(cell(1, deceased == 0 ? "salary0" : "salary1"), 0.0);
            const WhatIf byHand = runTool(deceased);
            EXPECT_EQ(whatIf.need, byHand.need);
            EXPECT_EQ(whatIf.shown, byHand.shown);
            EXPECT_EQ(differences(whatIf.rows, byHand.rows), "");
        }
    }
}

TEST_F(LifeNeedsSurvivorTest, AnnsNeedCountsOnlySamsPayFromThisYearOn)
{
    openFile(livingFile(0));
    ASSERT_EQ(qv::gAge[0], 55);
    ASSERT_EQ(qv::gAge[1], 58);
    (*qv::gPlan)[tools::LifeNeedsCalc::kWhoDies] = Variant(std::int64_t(0));
    use([&](frmToolLifeNeeds& w) {
        // This year: Sam's $40,000 less 20 % tax, 6.2 % and 1.45 % payroll
        // taxes leaves $28,940 of the $35,000 goal.
        EXPECT_EQ(cell(1, "salary2"), 40000.0);
        EXPECT_EQ(cell(1, "salaryTax"), 8000.0);
        EXPECT_DOUBLE_EQ(cell(1, "salary3"), 28940.0);
        EXPECT_DOUBLE_EQ(cell(1, "deficit"), 6060.0);
        // Nothing is saved and nothing else comes in: each year through
        // Ann's 80 falls short by the goal, grown 3 % a year, less the
        // $28,940 while Sam works (his seven years to 65), discounted at
        // 4.8 %: the sum over k = 0 to 25 of
        // (35,000 × 1.03^k − 28,940 × [k < 7]) / 1.048^k = 562,235.83.
        EXPECT_EQ(w.txtLifeNeeds()->text(), QStringLiteral("$562,236"));
        w.cmdOK()->click();
    });

    // With the illustration ending this year, at Ann's age, the need is this
    // year's shortfall.
    open("AnnThisYear.kx8");
    ASSERT_EQ(qv::gPlan->GetColumn(QStringLiteral("EndIllustrationAge")).toInt64(), 55);
    for (const int deceased : { 0, 1 }) {
        SCOPED_TRACE(deceased == 0 ? "Ann dies, this year" : "Sam dies, this year");
        (*qv::gPlan)[tools::LifeNeedsCalc::kWhoDies] = Variant(std::int64_t(deceased));
        use([&](frmToolLifeNeeds& w) {
            EXPECT_EQ(cell(1, "salary2"), deceased == 0 ? 40000.0 : 50000.0);
            if (deceased == 0) {
                EXPECT_DOUBLE_EQ(cell(1, "deficit"), 6060.0);
            }
            EXPECT_EQ(w.total_lifeneeds, Currency::fromDouble(cell(1, "deficit")));
            w.cmdOK()->click();
        });
    }

    // With a short illustration (Ann's 55 to 60), the need is
    // the shortfall of those years, discounted at 4.8 %: this year's less
    // the survivor's pay, then, Sam retired at 59, for Ann dying, the whole
    // goal: the sum over k = 0 to 5 of (35,000 × 1.03^k − 28,940 × [k = 0]) / 1.048^k.
    open("AnnShortest.kx8");
    ASSERT_TRUE(seams.presenter->shown.empty()) << seams.presenter->shown.front().text.toStdString();
    ASSERT_EQ(cell(6, "age0"), 60.0);
    for (const int deceased : { 0, 1 }) {
        SCOPED_TRACE(deceased == 0 ? "Ann dies" : "Sam dies");
        (*qv::gPlan)[tools::LifeNeedsCalc::kWhoDies] = Variant(std::int64_t(deceased));
        use([&](frmToolLifeNeeds& w) {
            EXPECT_EQ(cell(1, "salary2"), deceased == 0 ? 40000.0 : 50000.0);
            double shortfalls = 0;
            for (std::int64_t row = 1; row <= 6; ++row)
                shortfalls += cell(row, "deficit") / std::pow(1.048, static_cast<double>(row - 1));
            EXPECT_NEAR(w.total_lifeneeds.toDouble(), shortfalls, 0.01 * 6);
            if (deceased == 0) {
                EXPECT_DOUBLE_EQ(cell(1, "deficit"), 6060.0);
                double need = 0;
                for (int k = 0; k <= 5; ++k)
                    need += (35000.0 * std::pow(1.03, k) - (k == 0 ? 28940.0 : 0.0)) / std::pow(1.048, k);
                EXPECT_NEAR(w.total_lifeneeds.toDouble(), need, 0.01 * 6);
            }
            w.cmdOK()->click();
        });
    }
}
