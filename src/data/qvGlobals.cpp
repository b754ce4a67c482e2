/*
 * Keeps the state of the open plan as namespace-level variables that callers read and write
 * directly. The settings record, the latest Social Security year and the source of the maximum
 * return are private here and reached through functions. resetGlobals puts both groups back to
 * their starting values, so a global added here needs a matching line there.
 */
#include "data/qvGlobals.h"

#include "platform/Seams.h"

namespace qvGlobalFunctions {

std::shared_ptr<Plan> gPlan;
std::shared_ptr<Client> gClient;
std::shared_ptr<Client> gSpouse;
std::shared_ptr<SocSec> gSocSec0;
std::shared_ptr<SocSec> gSocSec1;
std::shared_ptr<Pension> gPension0;
std::shared_ptr<Pension> gPension1;
std::vector<std::shared_ptr<Investment>> gInvestments;
std::vector<std::shared_ptr<Expense>> gExpenses;
std::vector<std::shared_ptr<Infusion>> gInfusions;
std::vector<std::shared_ptr<Liability>> gLiabilities;
std::vector<std::shared_ptr<UserNote>> gNotes;
std::shared_ptr<mainRec> QVRec;
QString ClientFile;
bool aNewFile = false;

// The bound is the highest index, not the size: 1 gives two elements, 0 and 1, and index 2 throws
// OutOfBoundsException.
FixedArray<std::int64_t, 1> gAge;
FixedArray<std::int64_t, 1> RBDYear;
FixedArray<std::int64_t, 1> NoPenaltyYear;
bool ShowSpouse = false;
double retBlendBeforeRet = 0.0;
double retBlendAfterRet = 0.0;
std::int64_t MinAge = 0;

AgeSchedule expenseFV0;
AgeSchedule expenseFV1;
AgeSchedule expenseFV2;
AgeSchedule infusionFV0;
AgeSchedule infusionFV1;
AgeSchedule infusionFV2;
AgeSchedule infusionFV3;
AgeSchedule infusionGrossFV0;
AgeSchedule infusionGrossFV1;
AgeSchedule infusionGrossFV2;
AgeSchedule infusionGrossFV3;
AgeSchedule infusionTaxFree;

YearTable NationalAverage;
YearTable AWISeries;
YearTable MaxEarnings;
YearTable Bendpts1_Hist;
YearTable Bendpts2_Hist;
YearTable earnings;
// Has the 2501 elements of a YearTable but holds integers, so it is a different type and
// resetGlobals has to fill it apart from the others.
FixedArray<std::int64_t, 2500> AgeHistory;
std::int64_t years = 0;
BenefitSeries ssn0;
BenefitSeries ssn1;
BenefitSeries ssn2;

std::int64_t first2RetireRow = 0;
std::int64_t first2RetireYear = 0;
std::int64_t second2RetireRow = 0;
std::int64_t second2RetireYear = 0;
FixedArray<double, 120> UniformLEArray;

MainWindowHandle* theWorksheet2011 = nullptr;
std::int64_t helpIndex = 0;
std::vector<bool> m_SafeChar;
std::int64_t FromCustom = 0;

namespace {

std::shared_ptr<Setting> mgSettings;
std::int64_t mssMaxYear = 0;

// The static is built on the first call, so a source can be installed even during another file's
// static initialization. Returning a reference lets callers replace the stored function by
// assignment.
std::function<std::int64_t()>& maxReturnSource()
{
    static std::function<std::int64_t()> source;
    return source;
}

} // namespace

// The caller gets its own share of the record, which stays alive even if the global is replaced or
// reset meanwhile.
std::shared_ptr<Setting> gSettings()
{
    return mgSettings;
}

void gSettings(std::shared_ptr<Setting> setting)
{
    mgSettings = std::move(setting);
}

std::int64_t ssMaxYear()
{
    // Zero means not computed yet, and a computed value is well above 100, so the clock is read on
    // the first call only. A first call in 2024 gives 2124, kept until resetGlobals zeroes it.
    if (mssMaxYear < 100)
        mssMaxYear = platform::clock().today().year() + 100;
    return mssMaxYear;
}

std::int64_t MaxReturn()
{
    const auto& source = maxReturnSource();
    // The source is asked on every call, so nothing is cached here. Calling an empty std::function
    // would throw, hence the test before it.
    return source ? source() : 12;
}

void setMaxReturnSource(std::function<std::int64_t()> source)
{
    maxReturnSource() = std::move(source);
}

void resetGlobals()
{
    // Each reset gives up only this share of a record; one held elsewhere lives on.
    gPlan.reset();
    gClient.reset();
    gSpouse.reset();
    mgSettings.reset();
    gSocSec0.reset();
    gSocSec1.reset();
    gPension0.reset();
    gPension1.reset();
    gInvestments.clear();
    gExpenses.clear();
    gInfusions.clear();
    gLiabilities.clear();
    gNotes.clear();
    QVRec.reset();
    ClientFile.clear();
    aNewFile = false;
    for (auto* a : { &gAge, &RBDYear, &NoPenaltyYear })
        a->fill(0);
    ShowSpouse = false;
    retBlendBeforeRet = retBlendAfterRet = 0.0;
    MinAge = 0;
    for (auto* s : { &expenseFV0,
             &expenseFV1,
             &expenseFV2,
             &infusionFV0,
             &infusionFV1,
             &infusionFV2,
             &infusionFV3,
             &infusionGrossFV0,
             &infusionGrossFV1,
             &infusionGrossFV2,
             &infusionGrossFV3,
             &infusionTaxFree })
        s->fill(0.0);
    for (auto* t : { &NationalAverage, &AWISeries, &MaxEarnings, &Bendpts1_Hist, &Bendpts2_Hist, &earnings })
        t->fill(0.0);
    AgeHistory.fill(0);
    years = 0;
    for (auto* s : { &ssn0, &ssn1, &ssn2 })
        s->fill(0.0);
    mssMaxYear = 0;
    first2RetireRow = first2RetireYear = second2RetireRow = second2RetireYear = 0;
    UniformLEArray.fill(0.0);
    // Only the pointer is cleared, as the window is not owned here.
    theWorksheet2011 = nullptr;
    helpIndex = 0;
    m_SafeChar.clear();
    FromCustom = 0;
    // From here MaxReturn answers 12 again until setMaxReturnSource is called.
    maxReturnSource() = nullptr;
}

} // namespace qvGlobalFunctions
