#pragma once

#include "data/records/PlanRecords.h"
#include "data/records/mainRec.h"
#include "platform/Exceptions.h"

#include <QString>

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

// The program-wide state of the open plan that the main window, the editors,
// the projection and the reports share.
namespace qvGlobalFunctions {

// A zero-based array of fixed size (upper bound UB). Indexing outside it
// raises OutOfBoundsException; it is never resized.
template <typename T, std::size_t UB> class FixedArray
{
public:
    static constexpr std::int64_t UBound = static_cast<std::int64_t>(UB);

    T& operator[](std::int64_t index) { return m_items[checked(index)]; }
    const T& operator[](std::int64_t index) const { return m_items[checked(index)]; }
    void fill(const T& value) { m_items.fill(value); }
    auto begin() { return m_items.begin(); }
    auto end() { return m_items.end(); }
    auto begin() const { return m_items.begin(); }
    auto end() const { return m_items.end(); }
    // Every element, index 0 to UBound, for code that reads the whole array.
    const std::array<T, UB + 1>& items() const { return m_items; }

private:
    static std::size_t checked(std::int64_t index)
    {
        if (index < 0 || index > UBound)
            throw OutOfBoundsException(QStringLiteral("Index %1 is outside 0..%2.").arg(index).arg(UBound));
        return static_cast<std::size_t>(index);
    }
    std::array<T, UB + 1> m_items {};
};

// What the data layer knows of the main window: a handle through which the
// editor windows reach it without knowing its class. The window implements
// it; higher layers may also cast it to the other interfaces it implements.
class MainWindowHandle
{
public:
    virtual ~MainWindowHandle() = default;
    // Marks the open plan as holding unsaved changes (the window's
    // `contentsChanged` = True), so that closing or opening another file
    // offers to save it first.
    virtual void markPlanChanged() { }
    // Runs the year-by-year projection of the plan and refreshes the window.
    virtual void CalcFuture() { }
    // Applies the worksheet view in force (the saved views' menu items call it).
    virtual void UpdateSpreadsheetView(bool /*reload*/, bool /*showPage*/) { }
};

// 1. The open plan's records.
extern std::shared_ptr<Plan> gPlan;
extern std::shared_ptr<Client> gClient;
extern std::shared_ptr<Client> gSpouse; // null: a single plan
std::shared_ptr<Setting> gSettings();
void gSettings(std::shared_ptr<Setting> setting);
extern std::shared_ptr<SocSec> gSocSec0;
extern std::shared_ptr<SocSec> gSocSec1;
extern std::shared_ptr<Pension> gPension0;
extern std::shared_ptr<Pension> gPension1;
extern std::vector<std::shared_ptr<Investment>> gInvestments;
extern std::vector<std::shared_ptr<Expense>> gExpenses;
extern std::vector<std::shared_ptr<Infusion>> gInfusions;
extern std::vector<std::shared_ptr<Liability>> gLiabilities;
extern std::vector<std::shared_ptr<UserNote>> gNotes;
extern std::shared_ptr<mainRec> QVRec;
extern QString ClientFile; // empty while the defaults file is the working data
extern bool aNewFile;

// 2. Values derived per person.
extern FixedArray<std::int64_t, 1> gAge;
extern FixedArray<std::int64_t, 1> RBDYear;
extern FixedArray<std::int64_t, 1> NoPenaltyYear;
extern bool ShowSpouse;
extern double retBlendBeforeRet;
extern double retBlendAfterRet;
extern std::int64_t MinAge;

// 3. Per-age schedules (index: the client's age).
using AgeSchedule = FixedArray<double, 200>;
extern AgeSchedule expenseFV0;
extern AgeSchedule expenseFV1;
extern AgeSchedule expenseFV2;
extern AgeSchedule infusionFV0;
extern AgeSchedule infusionFV1;
extern AgeSchedule infusionFV2;
extern AgeSchedule infusionFV3;
extern AgeSchedule infusionGrossFV0;
extern AgeSchedule infusionGrossFV1;
extern AgeSchedule infusionGrossFV2;
extern AgeSchedule infusionGrossFV3;
extern AgeSchedule infusionTaxFree;

// 4. Social Security tables (index: the calendar year) and benefit series (index: the age).
using YearTable = FixedArray<double, 2500>;
using BenefitSeries = FixedArray<double, 118>;
extern YearTable NationalAverage;
extern YearTable AWISeries;
extern YearTable MaxEarnings;
extern YearTable Bendpts1_Hist;
extern YearTable Bendpts2_Hist;
extern YearTable earnings;
extern FixedArray<std::int64_t, 2500> AgeHistory;
extern std::int64_t years;
extern BenefitSeries ssn0;
extern BenefitSeries ssn1;
extern BenefitSeries ssn2;
// The current year + 100, read from the clock once per run.
std::int64_t ssMaxYear();

// 5. Results of the last projection and scratch.
extern std::int64_t first2RetireRow;
extern std::int64_t first2RetireYear;
extern std::int64_t second2RetireRow;
extern std::int64_t second2RetireYear;
extern FixedArray<double, 120> UniformLEArray;
// The highest return in whole percent the savings solver may try: the
// application's maximum-return setting, which it installs at start (12 until then).
std::int64_t MaxReturn();
void setMaxReturnSource(std::function<std::int64_t()> source);

// 6. User-interface state. The main window is held as an opaque, non-owning
// handle: the data layer knows no widgets.
extern MainWindowHandle* theWorksheet2011;
extern std::int64_t helpIndex;
extern std::vector<bool> m_SafeChar;
// 1 once the adviser details window has asked for a splash preview in this run.
extern std::int64_t FromCustom;

// Puts every global back to its value at program start.
void resetGlobals();

} // namespace qvGlobalFunctions
