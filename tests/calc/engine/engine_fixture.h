#pragma once

#include "plan_fixture.h"
#include "support/Fakes.h"

#include <gtest/gtest.h>

namespace engine_test {

// An engine on a plan in memory with a recording window stand-in; no window
// is created anywhere.
class EngineTest : public ::testing::Test
{
protected:
    testing_support::SeamGuard seams;
    MemoryPlan plan;
    RecordingHost host;
    calc::WorksheetCalc calc {plan, host};

    Fields& planRec() { return plan.rec(calc::PlanRecord::gPlan); }
    Fields& client() { return plan.rec(calc::PlanRecord::gClient); }
    Fields& spouse() { return plan.rec(calc::PlanRecord::gSpouse); }
    Fields& settings() { return plan.rec(calc::PlanRecord::gSettings); }
    Fields& nq(int p) { return plan.hold(calc::Holdings::TaxDeferredNQ, p); }
    Fields& q(int p) { return plan.hold(calc::Holdings::TaxDeferredQ, p); }
    Fields& taxable(int p) { return plan.hold(calc::Holdings::Taxable, p); }

    // A plan with nothing in it but what a test sets: no inflation, no
    // raises, no cost-of-living rises, benefits untaxed, amounts entered in
    // dollars.
    void plainPlan()
    {
        for (calc::PlanRecord r : { calc::PlanRecord::gSocSec0, calc::PlanRecord::gSocSec1 }) {
            plan.rec(r)["EnableTaxes"] = Variant(std::int64_t { 0 });
            plan.rec(r)["COLA"] = Variant(0.0);
        }
        for (calc::PlanRecord r : { calc::PlanRecord::gPension0, calc::PlanRecord::gPension1 }) {
            plan.rec(r)["COLA_Before"] = Variant(0.0);
            plan.rec(r)["COLA_After"] = Variant(0.0);
        }
        planRec()["Inflation"] = Variant(0.0);
        client()["RaisePercent"] = Variant(0.0);
        spouse()["RaisePercent"] = Variant(0.0);
        host.marks.menMatchDollar = true;
        host.marks.menContribDollar = true;
        host.marks.menTaxDollar = true;
        host.marks.menTaxFreeDollar = true;
    }
    // A plan without the spouse's records.
    void single()
    {
        plan.removeSpouse();
        plan.records[calc::PlanRecord::gSocSec1].reset();
        plan.records[calc::PlanRecord::gPension1].reset();
    }

    // Columns set up and a table of `rows` rows, as a run has them.
    void prepareTable(std::int64_t lastRow = 10)
    {
        calc.setupProjectionColumns();
        calc.sVal.resize(lastRow, calc.standardColumnCount());
    }
};

} // namespace engine_test
