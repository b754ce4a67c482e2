/*
 * Carries the household's money through each year before the first retirement, in two forms kept
 * side by side: running balances by person and holding group, and the yearly cells of the table.
 * Each row starts from the closing cells of the row before, so rows must be worked in ascending
 * order. Within a row the steps depend on each other: withdrawals shrink the balances that growth
 * is worked on, and contributions come after growth, so they earn nothing in the year they are
 * made.
 */
#include "calc/engine/WorksheetCalc.h"

#include "calc/engine/OpeningColumns.h"

#include <algorithm>
#include <cmath>

// The working years: the rows before the household's first retirement. Each
// row opens with the previous row's closing balances, pays the year's special
// expenses, grows each person's money at the pre-retirement returns, adds the
// year's contributions and closes with the year-end balances.

namespace calc {

void WorksheetCalc::workingYears(std::int64_t lastRow)
{
    const std::int64_t firstRetireRow = m_run.first2RetireRow;
    const std::int64_t firstRetireYear = m_run.first2RetireYear;
    // A first retirement beyond the last row leaves every row of the table a
    // working year; the rows' year tests use the year that retirement falls in.
    m_workingUntilYear = static_cast<double>(firstRetireYear);
    // With 2030 in row 1 and the first retirement in row 41 of a 40-row table, the limit is 2030 +
    // 40 = 2070, so the last row, 2069, still counts as working.
    if (firstRetireYear == 0 && firstRetireRow > lastRow)
        m_workingUntilYear = cell(1, Col::year) + static_cast<double>(firstRetireRow - 1);

    // A first retirement in row 1 leaves the loop without a row.
    const std::int64_t lastWorkingRow = std::min(firstRetireRow - 1, lastRow);
    for (std::int64_t row = 1; row <= lastWorkingRow; ++row) {
        workingRowOpening(row);
        workingRowWithdrawals(row);
        for (int p = 0; p < (m_run.couple ? 2 : 1); ++p) {
            workingRowGrowth(row, p);
            workingRowContributionAmounts(row, p);
        }
        // Runs once for both people, after the loop has worked out the amounts of each.
        workingRowContributions(row);
        workingRowClose(row);
    }
}

void WorksheetCalc::workingRowOpening(std::int64_t row)
{
    // Row 1 has no row before it, so its opening cells must be filled before this method runs.
    if (row > 1) {
        for (const auto& c : kOpeningColumns)
            setCell(row, c.opening, cell(row - 1, c.closing));
        for (const auto& c : kOpeningColumns)
            setCell(row, c.startOfYear, cell(row - 1, c.closing));
    }
    const auto bp = [&](Holdings h, int p) { return held(h, p).toDouble(); };
    setCell(row, Col::tdBalA, bp(Holdings::TaxDeferredQ, 0) + bp(Holdings::TaxDeferredNQ, 0));
    // Only the qualified part is floored at zero. With -5 qualified and 100 non-qualified, tdBalA
    // is 95 while its parts show 0 and 100.
    setCell(row, Col::tdBalA_Q, std::max(bp(Holdings::TaxDeferredQ, 0), 0.0));
    setCell(row, Col::tdBalA_NQ, bp(Holdings::TaxDeferredNQ, 0));
    if (m_run.couple) {
        setCell(row, Col::tdBalB, bp(Holdings::TaxDeferredQ, 1) + bp(Holdings::TaxDeferredNQ, 1));
        setCell(row, Col::tdBalB_Q, std::max(bp(Holdings::TaxDeferredQ, 1), 0.0));
        setCell(row, Col::tdBalB_NQ, bp(Holdings::TaxDeferredNQ, 1));
    }
    // Row 1's distributions were taken with the first row.
    if (row > 1) {
        // Both cells must be saved before rmds changes them, since the differences taken
        // afterwards are the only measure of what the spouse's distribution moved.
        const double spouseTd = cell(row, Col::tdBal1);
        const double spouseTax = cell(row, Col::taxBal1);
        rmds(row, clientBirthDate, spouseBirthDate);
        if (m_run.couple) {
            // CalcRMDs books the spouse's distribution in the later-stage
            // columns; the household's opening balances carry it here, so the
            // year's taxable balance keeps the spouse's net distribution.
            const double moved = spouseTd - cell(row, Col::tdBal1);
            // If tdBal1 fell by 20,000 and taxBal1 rose by 15,000, both cells go back to their
            // saved values, tdBal0 drops by 20,000 and taxBal0 gains 15,000. The 5,000 between
            // them leaves the household.
            const double net = cell(row, Col::taxBal1) - spouseTax;
            setCell(row, Col::tdBal1, spouseTd);
            setCell(row, Col::taxBal1, spouseTax);
            setCell(row, Col::tdBal0, std::max(cell(row, Col::tdBal0) - moved, 0.0));
            setCell(row, Col::taxBal0, cell(row, Col::taxBal0) + net);
        }
    }
    // Summed only now, so that the total includes the distributions.
    setCell(row, Col::totalBal0, (cell(row, Col::tdBal0) + cell(row, Col::taxBal0)) + cell(row, Col::tfBal0));
}

void WorksheetCalc::workingRowWithdrawals(std::int64_t row)
{
    // Cleared before the year test, because workingRowContributionAmounts adds to what is in here;
    // without this, last year's amounts would be contributed again.
    contribTaxDeferredNQ = {};
    if (!(cell(row, Col::year) < m_workingUntilYear))
        return;
    const auto bp = [&](Holdings h, int p) { return held(h, p).toDouble(); };
    const auto setBp = [&](Holdings h, int p, double v) { held(h, p).set(v); };
    // Infusions are credited to the client's balances, for a couple too.
    const auto addTo = [&](Holdings h, Col c) { setBp(h, 0, bp(h, 0) + cell(row, c)); };
    addTo(Holdings::TaxDeferredQ, Col::infusions0);
    addTo(Holdings::Taxable, Col::infusions1);
    addTo(Holdings::TaxFree, Col::infusions2);
    addTo(Holdings::TaxDeferredNQ, Col::infusions3);

    const double ta = in(PlanRecord::gPlan, RunField::TaxesAfter_Effective).toDouble();
    tmpExpense0 = Currency::fromDouble(cell(row, Col::expenses0));
    if (tmpExpense0 > Currency())
        withdrawTaxDeferred(tmpExpense0.toDouble(), row, ta);

    // Taken from the running balances after the withdrawal for expenses0. The second person's
    // balances are added without asking for a couple, so they must be zero for a single person.
    setCell(row,
        Col::tdBal1,
        ((bp(Holdings::TaxDeferredQ, 0) + bp(Holdings::TaxDeferredQ, 1)) + bp(Holdings::TaxDeferredNQ, 0))
            + bp(Holdings::TaxDeferredNQ, 1));
    setCell(row, Col::tdBalQ1, bp(Holdings::TaxDeferredQ, 0) + bp(Holdings::TaxDeferredQ, 1));
    setCell(row, Col::tdBalNQ1, bp(Holdings::TaxDeferredNQ, 0) + bp(Holdings::TaxDeferredNQ, 1));

    // Expenses any money may pay: the client's taxable money first, then the
    // spouse's, then tax-free money, then tax-deferred money.
    setBp(Holdings::Taxable, 0, bp(Holdings::Taxable, 0) - cell(row, Col::expenses1));
    // The tax-free balance for the cases where taxable money covers the expense;
    // workingRowWithdrawals lowers it only when some is used.
    const double tfOpening = cell(row, Col::infusions2) + cell(row, Col::tfBal0);
    // Each overdrawn balance passes its shortfall on and is set to zero. With client taxable money
    // of 1,000, spouse taxable 2,000, client tax-free 5,000 and an expense of 4,000, the client is
    // short 3,000 and the spouse then 1,000. Both taxable balances end at zero and tax-free money
    // drops to 4,000.
    if (!overdrawn(bp(Holdings::Taxable, 0))) {
        setCell(row, Col::taxBal1, (cell(row, Col::infusions1) + cell(row, Col::taxBal0)) - cell(row, Col::expenses1));
        setCell(row, Col::tfBal1, tfOpening);
    } else {
        setBp(Holdings::Taxable, 1, bp(Holdings::Taxable, 1) - std::fabs(bp(Holdings::Taxable, 0)));
        // Zeroed only after the shortfall has been read from it; the other way round the expense
        // would vanish. The same order holds at each stage below.
        setBp(Holdings::Taxable, 0, 0.0);
        if (!overdrawn(bp(Holdings::Taxable, 1))) {
            setCell(row, Col::taxBal1, bp(Holdings::Taxable, 0) + bp(Holdings::Taxable, 1));
            setCell(row, Col::tfBal1, tfOpening);
        } else {
            Currency rest = Currency::fromDouble(std::fabs(bp(Holdings::Taxable, 1)));
            setBp(Holdings::Taxable, 1, 0.0);
            setCell(row, Col::taxBal1, 0.0);
            setBp(Holdings::TaxFree, 0, (Currency::fromDouble(bp(Holdings::TaxFree, 0)) - rest).toDouble());
            if (!overdrawn(bp(Holdings::TaxFree, 0))) {
                setCell(row, Col::tfBal1, tfOpening - rest.toDouble());
            } else {
                setBp(Holdings::TaxFree, 1, bp(Holdings::TaxFree, 1) - std::fabs(bp(Holdings::TaxFree, 0)));
                setBp(Holdings::TaxFree, 0, 0.0);
                if (!overdrawn(bp(Holdings::TaxFree, 1))) {
                    setCell(row, Col::tfBal1, bp(Holdings::TaxFree, 0) + bp(Holdings::TaxFree, 1));
                } else {
                    // From here on rest is what even the tax-free money could not pay, and
                    // tax-deferred money is the last source.
                    rest = Currency::fromDouble(std::fabs(bp(Holdings::TaxFree, 1)));
                    setBp(Holdings::TaxFree, 1, 0.0);
                    setCell(row, Col::tfBal1, 0.0);
                    const double tb = in(PlanRecord::gPlan, RunField::TaxesBefore_Effective).toDouble();
                    withdrawTaxDeferred(rest.toDouble(), row, tb);
                }
            }
        }
    }
    // Summed again from its two parts, since the last branch may have made another tax-deferred
    // withdrawal after the first sum.
    setCell(row, Col::tdBal1, cell(row, Col::tdBalQ1) + cell(row, Col::tdBalNQ1));
    setCell(row, Col::totalBal1, (cell(row, Col::tdBal1) + cell(row, Col::taxBal1)) + cell(row, Col::tfBal1));
}

// One year's growth of a person's four groups, booked on the running balances
// (to 1/10000 of a dollar) and in the household's growth columns.
void WorksheetCalc::workingRowGrowth(std::int64_t row, int person)
{
    if (!(cell(row, Col::year) < m_workingUntilYear))
        return;
    const auto i = static_cast<std::size_t>(person);
    const auto grow = [&](Holdings h, double rate, Col growthCol) {
        HeldBalance& balance = held(h, person);
        // The rate is a fraction, not a percentage: 0.05 on 1,234.5678 gives 61.72839, booked as
        // 61.7284. The same rounded figure goes to the balance and to the column, so the two do
        // not drift apart.
        const Currency g = Currency::fromDouble(rate * balance.toDouble());
        balance.set(balance.toCurrency() + g);
        // Adds to the cell so that the second person's growth joins the first's; the growth cells
        // must therefore be zero when the row begins.
        setCell(row, growthCol, cell(row, growthCol) + g.toDouble());
    };
    grow(Holdings::TaxDeferredQ, rateTaxDeferredQ[i], Col::tdQGrowth);
    grow(Holdings::TaxDeferredNQ, rateTaxDeferredNQ[i], Col::tdNQGrowth);
    setCell(row, Col::tdGrowth, cell(row, Col::tdQGrowth) + cell(row, Col::tdNQGrowth));
    // Read before the taxable group grows, because taxBal2_Tax is worked on the balance without
    // this year's growth.
    const double taxable = held(Holdings::Taxable, person).toDouble();
    setCell(row, Col::taxBal2_Tax, rateTaxableTax[i] * taxable + cell(row, Col::taxBal2_Tax));
    grow(Holdings::Taxable, rateTaxable[i], Col::taxGrowth);
    grow(Holdings::TaxFree, rateTaxFree[i], Col::tfGrowth);
}

// The person's contribution amounts of the year, in dollars.
void WorksheetCalc::workingRowContributionAmounts(std::int64_t row, int person)
{
    const auto i = static_cast<std::size_t>(person);
    const double s = cell(row, person == 0 ? Col::salary0 : Col::salary1);
    const MenuMarks& marks = m_run.marks;
    const auto contrib = [&](Holdings h, bool dollars) {
        const double c = input(h, person, HoldingInput::Contrib);
        // A contribution is either a dollar amount or a percentage of salary: 6 with a salary of
        // 80,000 gives 4,800.
        return dollars ? c : (c * s) / 100.0;
    };
    // The match is worked out from the salary, and the person's own contribution is then added on
    // top, so tdQContrib holds both.
    tdQContrib[i] = matchOf(person, s);
    tdQContrib[i] = contrib(Holdings::TaxDeferredQ, marks.menContribDollar) + tdQContrib[i];
    // Adds to the existing amount, which workingRowWithdrawals cleared at the start of the row.
    contribTaxDeferredNQ[i] = contrib(Holdings::TaxDeferredNQ, marks.menContribDollar) + contribTaxDeferredNQ[i];
    contribTaxable[i] = contrib(Holdings::Taxable, marks.menTaxDollar);
    contribTaxFree[i] = contrib(Holdings::TaxFree, marks.menTaxFreeDollar);
}

void WorksheetCalc::workingRowContributions(std::int64_t row)
{
    // Cleared before the test, so a row without contributions shows zero here. The other
    // contribution cells are added to and must be zero when the row begins.
    setCell(row, Col::tdNQContrib, 0.0);
    const double clientRetAge = in(PlanRecord::gClient, RunField::RetAge).toDouble();
    // One test decides for both people: the year must be before the household's limit and the
    // client below the client's own retirement age. If it fails, neither person's contributions
    // are booked.
    if (!(cell(row, Col::year) < m_workingUntilYear && clientRetAge > cell(row, Col::age0)))
        return;
    const auto add = [&](Holdings h, int p, double amount) {
        HeldBalance& balance = held(h, p);
        balance.set(amount + balance.toDouble());
    };
    for (int p = 0; p < (m_run.couple ? 2 : 1); ++p) {
        const auto i = static_cast<std::size_t>(p);
        add(Holdings::TaxDeferredQ, p, tdQContrib[i]);
        add(Holdings::TaxDeferredNQ, p, contribTaxDeferredNQ[i]);
        setCell(row, Col::tdQContrib, tdQContrib[i] + cell(row, Col::tdQContrib));
        setCell(row, Col::tdNQContrib, contribTaxDeferredNQ[i] + cell(row, Col::tdNQContrib));
        add(Holdings::Taxable, p, contribTaxable[i]);
        setCell(row, Col::taxContrib, contribTaxable[i] + cell(row, Col::taxContrib));
        add(Holdings::TaxFree, p, contribTaxFree[i]);
        setCell(row, Col::tfContrib, contribTaxFree[i] + cell(row, Col::tfContrib));
    }
    setCell(row, Col::tdContrib, cell(row, Col::tdNQContrib) + cell(row, Col::tdQContrib));
}

void WorksheetCalc::workingRowClose(std::int64_t row)
{
    const bool working = cell(row, Col::year) < m_workingUntilYear;
    const auto both = [&](Holdings h) { return held(h, 0).toDouble() + held(h, 1).toDouble(); };
    if (working) {
        // Replaces the figures left by the withdrawals with year-end ones, which include growth
        // and contributions.
        setCell(row, Col::tdBalQ1, both(Holdings::TaxDeferredQ));
        setCell(row, Col::tdBalNQ1, both(Holdings::TaxDeferredNQ));
    }
    setCell(
        row, Col::totalContrib, cell(row, Col::tfContrib) + (cell(row, Col::taxContrib) + cell(row, Col::tdContrib)));
    setCell(row, Col::totalGrowth, cell(row, Col::tfGrowth) + (cell(row, Col::taxGrowth) + cell(row, Col::tdGrowth)));
    setCell(row, Col::incGen, cell(row, Col::totalGrowth));
    if (working) {
        setCell(row, Col::tdBalQ2, both(Holdings::TaxDeferredQ));
        setCell(row, Col::tdBalNQ2, both(Holdings::TaxDeferredNQ));
        setCell(row, Col::tdBal2, cell(row, Col::tdBalNQ2) + cell(row, Col::tdBalQ2));
        // Built from the cells and not from the running balances: 10,000 after withdrawals, 2,000
        // contributed and 500 of growth close at 12,500. Anything booked on a taxable or tax-free
        // balance must therefore reach its column too, or the next row opens without it.
        setCell(row, Col::taxBal2, cell(row, Col::taxGrowth) + (cell(row, Col::taxContrib) + cell(row, Col::taxBal1)));
        setCell(row, Col::tfBal2, cell(row, Col::tfGrowth) + (cell(row, Col::tfContrib) + cell(row, Col::tfBal1)));
        setCell(row, Col::totalBal2, cell(row, Col::tfBal2) + (cell(row, Col::taxBal2) + cell(row, Col::tdBal2)));
    }
    // Comes last so that it finds the row's cells filled in, and runs even when the year test
    // fails.
    m_taxation.Calc_SocSec_Taxes_Snip(row);
}

} // namespace calc
