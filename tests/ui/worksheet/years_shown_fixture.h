#pragma once

// Households whose projection runs on past the years the worksheet shows
// (a client older than the spouse) and households whose does not, and the
// years the main window's grid shows of them, read from the grid itself: the
// figures the tests work out by hand to check what counts the years.

#include "ui/worksheet/plan_window_fixture.h"

#include "calc/engine/WorksheetFigures.h"
#include "ui/common/grid/StyleGrid.h"

#include <optional>
#include <string>
#include <vector>

namespace years_shown {

// Today is 15 June 2026: a person born on 1 January 1966 is 60, one born in
// 1971 is 55. A new plan's person otherwise: $50,000 of pay, retiring at 65.
constexpr std::int64_t EndAge = 90;

// Every return of a person's tab at 4 %, before and during retirement.
inline void returnsOfFour(testing_support::Columns& person)
{
    for (const char* column : { "TaxDeferredQ_Return",
             "TaxDeferredQ_RetReturn",
             "TaxDeferredNQ_Return",
             "TaxDeferredNQ_RetReturn",
             "Taxable_Return",
             "Taxable_RetReturn",
             "TaxFree_Return",
             "TaxFree_RetReturn" })
        person.push_back({ column, plan_window::num(4) });
}

// A household to the client's 90 with $200,000 of taxable savings, which the
// goal exhausts some years into retirement; the tools at a return of 5 %
// taxed at 25 %, the solver's distributions taxed at 20 %.
inline testing_support::ClientFilePlan household(std::int64_t clientBorn, std::optional<std::int64_t> spouseBorn)
{
    using plan_window::num;
    using plan_window::text;
    using plan_window::whole;
    testing_support::ClientFilePlan p;
    p.plan = { { "EndIllustrationAge", whole(EndAge) },
        { "LifeNeedsStopAge", whole(EndAge) },
        { "LifeNeedsReturn", num(5) },
        { "LifeNeedsTax", num(25) },
        { "SavingsSolverTaxDist", whole(20) } };
    p.client = {
        { "FirstName", text("Cy") }, { "BirthYear", whole(clientBorn) }, { "Taxable_BalanceStart", whole(200000) }
    };
    returnsOfFour(p.client);
    if (spouseBorn) {
        p.spouse = { { "FirstName", text("Sol") }, { "BirthYear", whole(*spouseBorn) } };
        returnsOfFour(p.spouse);
    }
    return p;
}

struct Household
{
    const char* file;
    const char* name;
    bool couple;
    bool clientOlder;
    std::size_t years; // the years the worksheet shows: the client from 60 or 55 to 90
};

inline const std::vector<Household>& households()
{
    static const std::vector<Household> all = {
        { "Older.kx8", "the client the older", true, true, 31 },
        { "Younger.kx8", "the client the younger", true, false, 36 },
        { "Alone.kx8", "a single plan", false, false, 31 },
    };
    return all;
}

// The client files of the households, by the names the table gives.
inline std::vector<std::pair<const char*, testing_support::ClientFilePlan>> householdFiles()
{
    return { { "Older.kx8", household(1966, 1971) },
        { "Younger.kx8", household(1971, 1966) },
        { "Alone.kx8", household(1966, std::nullopt) } };
}

// One year of the worksheet: its calendar year and the client's age as the
// grid shows them, and the projection's figures of that year.
struct ShownYear
{
    double year = 0;
    double age = 0;
    double deficit = 0;
    double totalBal2 = 0;
};

inline std::int64_t column(const frmWorksheet2011& window, const char* key)
{
    return window.sCol->value(QLatin1String(key));
}

inline double cell(const frmWorksheet2011& window, std::int64_t row, const char* key)
{
    return window.sVal.value(row, column(window, key));
}

// The years the window's standard grid shows now: its rows but the hidden
// first, the blank and the totals row, each checked against the projection
// row of the same year.
inline std::vector<ShownYear> shownYears(const frmWorksheet2011& window)
{
    const auto* grid = window.sGrid1();
    const auto gridText = [&](int row, const char* key) {
        return grid->Cell(row, static_cast<int>(column(window, key) - 1)).toStdString();
    };
    std::vector<ShownYear> years;
    const int shown = grid->ListCount() - 3;
    for (int r = 1; r <= shown; ++r) {
        EXPECT_EQ(gridText(r, "year"), calc::plainNumberText(cell(window, r, "year")).toStdString()) << r;
        EXPECT_EQ(gridText(r, "deficit"), calc::dollarText(cell(window, r, "deficit")).toStdString()) << r;
        years.push_back({ std::stod(gridText(r, "year")),
            std::stod(gridText(r, "age0")),
            cell(window, r, "deficit"),
            cell(window, r, "totalBal2") });
    }
    return years;
}

// The table of a client the older runs on past the years shown, with a
// shortfall in the first year after them: the year nothing may count. The
// table of the others ends with the years shown.
inline void expectAYearProjectedButNotShown(const frmWorksheet2011& window, bool clientOlder)
{
    const std::int64_t next = window.sGrid1()->ListCount() - 2;
    if (clientOlder) {
        ASSERT_NE(cell(window, next, "year"), 0);
        EXPECT_EQ(cell(window, next, "age0"), EndAge + 1);
        EXPECT_GT(cell(window, next, "deficit"), 0);
    } else {
        EXPECT_EQ(cell(window, next, "year"), 0);
    }
}

} // namespace years_shown
