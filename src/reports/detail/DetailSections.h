#pragma once

#include <functional>
#include <vector>

class rptDetailReport;
struct ReportSnapshot;

// The detailed report's sections in the order they print.
enum class DetailSectionKind
{
    Cover,
    ClientNotes,
    Assumptions,
    LifeNeeds,
    Investments,
    CashInfusions,
    SpecialExpenses,
    Liabilities,
    NetWorth,
    IncomeGraph,
    SavingsGraph,
    Spreadsheet,
    MinimumDistributions,
    MinimumDistributionsSecondPage,
    Disclaimers,
};

// One row of the report's section table: when the section is printed and the
// builder that appends its pages to the report's document. A row without a
// builder adds nothing.
struct DetailSection
{
    DetailSectionKind kind;
    std::function<bool(const ReportSnapshot&)> included;
    std::function<void(rptDetailReport&)> build;
};

// The sections of the detailed report, in print order.
const std::vector<DetailSection>& detailSections();
