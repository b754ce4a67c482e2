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

    // Columns set up and a table of `rows` rows, as a run has them.
    void prepareTable(std::int64_t lastRow = 10)
    {
        calc.setupProjectionColumns();
        calc.sVal.resize(lastRow, calc.standardColumnCount());
    }
};

} // namespace engine_test
