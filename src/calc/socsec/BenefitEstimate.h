#pragma once

#include "calc/socsec/NationalTables.h"
#include "platform/Currency.h"

#include <array>
#include <cstdint>
#include <optional>
#include <vector>

// The built-in Social Security estimate: one person's yearly benefit worked
// out from a simulated earnings history and the national tables, laid out by
// age from the first benefit age to the plan's end age. Everything here is a
// pure function of its inputs and today's date (platform::clock()).
namespace socsec {

inline constexpr int kLastBenefitAge = 118;
// Yearly benefit by age in whole years (0 to 118).
using AgeTable = std::array<double, kLastBenefitAge + 1>;

// Constants of the estimate.
inline constexpr std::int64_t kHighestClientRetAge = 99;
inline constexpr int kFirstClearedYear = 1935;
inline constexpr int kFirstHistoryYear = 1951;
inline constexpr int kFirstEarningAge = 22;
inline constexpr int kIndexingAge = 60;
inline constexpr int kYearsAveraged = 35;
inline constexpr int kEarliestClaimingAge = 62;
inline constexpr int kLatestCreditAge = 70;
inline constexpr int kBendPointYear = 2026;
inline constexpr int kOldestBendPointYear = 1979;
// People aged 63 up to this age use the bend points of 2026 − (age − 62),
// older people those of 1979.
inline constexpr int kLastHistoricBendPointAge = 83;
inline constexpr double kBendPointGrowth = 1.03;
inline constexpr double kEarlyReductionFirstYears = 0.0833;
inline constexpr double kEarlyReductionLaterYears = 0.05;
inline constexpr double kDelayedCredit = 0.08;
inline constexpr double kCostOfLiving = 1.0255;
inline constexpr double kSpousalShare = 0.5;

// One person's inputs, as the plan records hold them.
struct BenefitPerson
{
    std::int64_t RetAge = 0; // "RetAge" of the person's Client row, as stored
    double RaisePercent = 0; // "RaisePercent", in percent
    std::int64_t StartAge = 0; // "StartAge" of the person's SocSec row
    std::int64_t Age = 0; // current age in whole years (QVRec.Age)
    Currency JobIncome; // current yearly job income (QVRec.JobIncome)
};

struct EstimateInputs
{
    int person = 0; // 0 the client, 1 the spouse
    BenefitPerson self;
    // The client's "SSNPercent": share of the estimate in percent, 0 = off.
    std::int64_t SSNPercent = 0;
    std::int64_t EndIllustrationAge = 0; // "EndIllustrationAge" of the plan
    // The plan is a couple (ShowSpouse) and the spouse has a SocSec row. Only
    // the client's call uses these, to lay out the spouse's spousal benefit.
    bool ShowSpouse = false;
    bool hasSpouseSocSec = false;
    std::int64_t spouseAge = 0; // the spouse's current age (QVRec.Age(1))
    std::int64_t spouseStartAge = 0; // the spouse's "StartAge"
    // Last calendar year of the year loops; 0 means the current year + 100.
    std::int64_t ssMaxYear = 0;
};

struct BenefitEstimate
{
    std::vector<double> earnings; // indexed by calendar year, 0 to 2500
    double average = 0; // M: yearly average of the best 35 years
    double bendPoint1 = 0; // B1, yearly
    double bendPoint2 = 0; // B2, yearly
    double primaryAmount = 0; // P, yearly
    double costOfLiving = 1; // c
    double claimingFactor = 1; // f
    double benefit = 0; // B = Round(P × c × f)
    double spouseFactor = 0; // fS, when the spousal table is laid out
    std::int64_t firstAge = 0; // first index of the person's table
    AgeTable table {}; // the person's benefit by age (ssn0 or ssn1)
    // The spouse's spousal benefit by the spouse's age (ssn2): set by every
    // client call, all zero unless the client has a spouse with a benefit row.
    std::optional<AgeTable> spousal;
    // The estimate to write into the person's "AnnualStart", when the switch
    // is on, the start age lies within the tables and the amount is not negative.
    std::optional<Currency> AnnualStart;
    // Both amount fields are to be refreshed (switch on, start age within the tables).
    bool refreshFields = false;
};

// Full retirement age, in whole years, of a birth year (0 outside 0 to 2500).
int fullRetirementAge(std::int64_t birthYear);
// The claiming factor f for a start age and a full retirement age.
double claimingFactor(std::int64_t startAge, std::int64_t fullAge);
// The cost-of-living growth c from 62 up to the start age.
double costOfLivingToStart(std::int64_t startAge);

// The estimate for one person. `spousalFloor` is the spousal table the
// client's call of the same projection produced; the spouse's call raises its
// first entry to it. Raises nothing of its own.
BenefitEstimate estimateBenefit(
    const EstimateInputs& inputs, const NationalTablesView& tables, const AgeTable* spousalFloor = nullptr);

// Runs the estimate for inputs.person and stores its tables: the client's call
// replaces ssn0 and ssn2, the spouse's call replaces ssn1 and reads ssn2 as the
// client's call of the same projection left it, so the client's call comes
// first. The caller writes AnnualStart and refreshes the fields from the result.
BenefitEstimate Calculate_Social_Security(
    const EstimateInputs& inputs, const NationalTablesView& tables, AgeTable& ssn0, AgeTable& ssn1, AgeTable& ssn2);

// The per-age tables of one projection in one place.
struct BenefitTables
{
    AgeTable ssn0 {}; // the client's benefit
    AgeTable ssn1 {}; // the spouse's benefit
    AgeTable ssn2 {}; // the spouse's benefit as a spouse

    BenefitEstimate Calculate_Social_Security(const EstimateInputs& inputs, const NationalTablesView& tables);
};

} // namespace socsec
