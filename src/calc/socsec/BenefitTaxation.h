#pragma once

#include "platform/Currency.h"

#include <QString>

#include <cstdint>
#include <optional>

// Taxation of Social Security benefits, year by year: the taxable tier by the
// federal benefits worksheet (provisional income, base amount, second
// threshold, at most 85 % of the benefit taxable), the tax at the plan's
// effective retirement rate, and the senior deduction of the years 2025 to
// 2028 with its linear phase-out. The functions on SocSecRow are pure; the
// SocSecTaxation class applies them to the cells of a projection table.
namespace socsec {

// The cells of one projection row that the taxation reads (dollars per year).
struct SocSecRow
{
    double socsec2 = 0; // the household's benefit
    double rmd0 = 0, rmd1 = 0; // minimum distributions of the client and of the spouse
    double infusionsGross4 = 0, infusionsTaxFree = 0; // cash infusions before tax, and their tax-free part
    double salary2 = 0; // job income of the household
    double pension2 = 0; // pension income of the household
    double incGrowth = 0, incPrinc = 0; // income from the growth and from the principal of savings
    double rigoal = 0, expenses2 = 0; // retirement-income goal and special expenses of the year
    double age0 = 0, age1 = 0; // ages of the client and of the spouse
};

// What the provisional income needs beside the row.
struct TaxHousehold
{
    bool ShowSpouse = false; // a couple's thresholds
    bool hasSpouse = false; // a spouse record exists: "rmd1" counts in the provisional income
    Currency cashInfusionIncome; // the year's income taken from cash infusions
    Currency taxFreeRothWithdrawals; // the year's tax-free withdrawals
};

struct Thresholds
{
    double base; // base amount
    double second; // second threshold, above the base
    double deductionPerPerson; // senior deduction per person aged 65 or more
    double phaseOutFrom;
    double phaseOutTo;
};

const Thresholds& thresholdsFor(bool couple);

inline constexpr double kHalfTier = 0.5;
inline constexpr double kTopTier = 0.85;
inline constexpr std::int64_t kFirstDeductionYear = 2025;
inline constexpr std::int64_t kLastDeductionYear = 2028;
inline constexpr double kDeductionAge = 65;

// The provisional income: the largest of the income need net of what other
// sources cover, and the two floors of pension, infusions, distributions and
// half the benefit.
double provisionalIncome(
    const SocSecRow& row, const TaxHousehold& household, double benefit, double need, double unmet);

// 0, 0.5 or 0.85.
double taxablePercentage(
    const SocSecRow& row, const TaxHousehold& household, double benefit, double need, double unmet);

struct AfterTax
{
    double result = 0; // the benefit after tax
    std::optional<double> Line19; // the taxable amount, when written
    std::optional<double> Line19b; // the taxable amount less the deduction, when written
};

// `effectiveRate` is the plan's "TaxesAfter_Effective", in percent.
AfterTax afterTaxes(const SocSecRow& row,
    const TaxHousehold& household,
    double benefit,
    double need,
    double unmet,
    double deduction,
    double effectiveRate);

double sumRMDs(const SocSecRow& row, bool couple);
double phaseOutIncome(const SocSecRow& row, double distributions);
// The senior deduction of the row's year, phased out linearly over the band.
double seniorDeduction(const SocSecRow& row, std::int64_t year, bool couple);

// The cells of a projection row that the taxation reads and writes, named
// as the table's keys.
enum class TaxCell : std::uint8_t
{
    rmd0,
    rmd1,
    infusionsGross4,
    infusionsTaxFree,
    salary2,
    pension2,
    age0,
    age1,
    incGrowth,
    incPrinc,
    socsec2,
    socsec3,
    socsecTaxPercent,
    socsecTax,
    expenses2,
    rigoal,
    Line19,
    Line19b,
    Count,
};

// The table key of a cell ("rmd0", "Line19b", ...).
const QString& taxCellKey(TaxCell cell);

// The projection table as the taxation sees it.
class ProjectionCells
{
public:
    virtual ~ProjectionCells() = default;
    // The cell; raises the table's exception when the key or the row is missing.
    virtual double cell(std::int64_t row, const QString& key) const = 0;
    // The cell, or 0 when it cannot be read.
    virtual double GetOrZero(std::int64_t row, const QString& key) const = 0;
    virtual void setCell(std::int64_t row, const QString& key, double value) = 0;

    // The same for the taxation's own cells. A table that knows them by
    // column gives them without looking their keys up; by default they go
    // through the keys.
    virtual double taxCell(std::int64_t row, TaxCell c) const { return cell(row, taxCellKey(c)); }
    virtual double taxCellOrZero(std::int64_t row, TaxCell c) const { return GetOrZero(row, taxCellKey(c)); }
    virtual void setTaxCell(std::int64_t row, TaxCell c, double value) { setCell(row, taxCellKey(c), value); }
};

// The plan settings the taxation reads at each call.
struct TaxSettings
{
    TaxHousehold household;
    std::int64_t EnableTaxes = 0; // the client's SocSec "EnableTaxes" (1: benefits are taxed)
    double TaxesAfter_Effective = 0; // the plan's effective retirement tax rate, in percent
};

// The projection's Social Security tax steps on a projection table. The two
// tiers are the projection's own state and live here under their names.
class SocSecTaxation
{
public:
    SocSecTaxation(ProjectionCells& cells, const TaxSettings& settings)
        : m_cells(cells)
        , m_settings(settings)
    {
    }

    double GetSocSecTaxablePercentage(std::int64_t row, double benefit, double need, double unmet) const;
    // Writes "Line19" and, when the benefit is taxable, "Line19b" of the row.
    double GetSocSecAfterTaxes(std::int64_t row, double benefit, double need, double unmet, double deduction);
    // Fills "socsecTaxPercent", "socsecTax" and "socsec3" of a working-year row.
    void Calc_SocSec_Taxes_Snip(std::int64_t row);
    double Calc_SocSec_Deduction(std::int64_t row, std::int64_t year, bool couple) const;
    double SumRMDs(std::int64_t row, bool couple) const;
    double PhaseOutIncome(std::int64_t row, double distributions) const;

    double taxableSSPercent = 0;
    double priorTaxableSSPercent = 0;

private:
    // The cells the provisional income reads; a missing one raises.
    SocSecRow provisionalRow(std::int64_t row) const;
    // The cells the deduction reads; a missing one counts as 0.
    SocSecRow deductionRow(std::int64_t row, bool couple) const;

    ProjectionCells& m_cells;
    const TaxSettings& m_settings;
};

} // namespace socsec
