#pragma once

#include "platform/Currency.h"
#include "platform/Variant.h"

#include <QString>

#include <array>
#include <cstdint>
#include <optional>

namespace tools {

class ToolsMainWindow;

// The life-insurance needs tool without its window: the saved values of both
// persons, the survivor scenario written into the plan and the main window
// and put back, the discounted shortfall sum over the main window's
// projection, and the tool's five plan keys.
class LifeNeedsCalc
{
public:
    explicit LifeNeedsCalc(ToolsMainWindow& main);
    virtual ~LifeNeedsCalc() = default;
    LifeNeedsCalc(const LifeNeedsCalc&) = delete;
    LifeNeedsCalc& operator=(const LifeNeedsCalc&) = delete;

    // --- Saved values, element 0 the client and 1 the spouse ---------------------------
    std::array<std::int64_t, 2> bakRetAge {};
    std::array<double, 2> bakPresInc {};
    std::array<double, 2> bakRaise {};
    std::array<double, 2> bakMatch {};
    std::array<double, 2> bakTDContrib {};
    std::array<double, 2> bakTDReturn {};
    std::array<double, 2> bakTXContrib {};
    std::array<double, 2> bakTXReturn {};
    std::array<double, 2> bakTFContrib {};
    std::array<double, 2> bakTFReturn {};
    std::array<Currency, 2> bakPension {};
    std::array<Currency, 2> bakSocSec {};

    // --- The calculation --------------------------------------------------------------
    double rateR = 0; // return / 100 × (1 − tax / 100)
    std::int64_t years = 0;
    Currency pv_shortfall;
    Currency total_lifeneeds;

    // --- The what-if values ------------------------------------------------------------
    // Saves what the survivor scenario may change: both persons' records'
    // values, and the person's aggregate values and main-window fields.
    void bakupQVRec(std::int64_t person);
    // The survivor scenario: person 1 makes the spouse the deceased, any other
    // value the client.
    void ClearLifeNeedsCalcValues(std::int64_t person);
    // Puts both persons' saved values back into the records, the aggregate
    // record and the fields (each field's stored value too); the person only
    // chooses the main window's input tab.
    void RestoreLifeNeedsCalcValues(std::int64_t person);
    // Whether both persons' values are saved (a restore has its source).
    bool backedUp() const { return m_backedUp[0] && m_backedUp[1]; }
    // Whether the survivor scenario has begun to be written.
    bool whatIfStarted() const { return m_cleared; }

    // The sum of the projection's shortfalls of the years through the stop
    // age (the client's age), each discounted to today at rateR.
    // AmountRangeException when the sum is too large for money.
    Currency GetTotalShortfalls(std::int64_t stopAge);
    // rateR from the return and tax, then the need through the stop age into
    // total_lifeneeds; false (total_lifeneeds 0) when the sum is too large for money.
    bool computeNeed(double returnPercent, double taxPercent, std::int64_t stopAge);

    static double discountRate(double returnPercent, double taxPercent);
    // Whether the return and tax leave a discount base 1 + rateR above 0.
    static bool acceptableRates(double returnPercent, double taxPercent);
    // A typed stop age: its leading number cut toward zero.
    static std::int64_t stopAgeOf(const QString& text);

    // --- The plan keys -----------------------------------------------------------------
    // The deceased the plan holds: 1 the spouse, 0 the client.
    std::int64_t storedWhoDies() const;
    // The texts the opening shows: the stop age ("100" when the plan holds
    // none above 20), the return and the tax (the plan's defaults when it
    // holds none above 0, and when the stored pair would leave no discount base).
    QString openingStopAge() const;
    struct Rates
    {
        QString returnText;
        QString taxText;
    };
    Rates openingRates() const;

    // Keeps the five keys as the tool found them.
    void rememberKeys();
    void storeStopAge(std::int64_t stopAge);
    void storeReturn(double returnPercent);
    void storeTax(double taxPercent);
    void storeAmount(Currency amount);
    void storeWhoDies(std::int64_t person);
    // Whether a key differs from what the tool found.
    bool keysChanged() const;

    static const QString kWhoDies, kStopAge, kReturn, kTax, kAmount;

protected:
    ToolsMainWindow& m_main;

private:
    void restorePerson(std::int64_t p);
    void restoreFieldStoredValues();

    // The stored values of the fields the scenario writes, by person, in the order of kFields.
    std::array<std::array<QString, 12>, 2> m_fieldValues;
    // The job income, contributions and match as the plan stores them beyond
    // the values above, by person: the person record's column, which the
    // projection reads, and the column of the person's group entry.
    struct StoredAmount
    {
        Variant record;
        Variant entry;
    };
    std::array<std::array<StoredAmount, 5>, 2> m_amounts;
    std::array<bool, 2> m_backedUp { false, false };
    bool m_cleared = false;
    std::array<Variant, 5> m_keysFound;
    bool m_keysRemembered = false;
};

} // namespace tools
