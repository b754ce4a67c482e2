#pragma once

#include "calc/engine/PlanAccess.h"
#include "calc/engine/WorksheetHost.h"
#include "platform/Currency.h"
#include "platform/Variant.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <exception>
#include <span>

// The run's own copy of the plan: every record, holding and module value a
// projection run reads, read once when the run starts and held as plain
// numbers, so that the yearly passes look nothing up by name. The holdings'
// running balances are kept here too and written back to their holdings once,
// when the run ends.

namespace calc {

// A balance counts as overdrawn when its whole-dollar value (the fraction cut
// off) is below 0, that is at -1 or less; NaN never is. Compared as a number,
// since a balance need not fit a 64-bit whole number.
inline bool overdrawn(double balance)
{
    return balance <= -1.0;
}

// The record fields a run reads. Each belongs to one kind of record: the
// plan, a person, the settings, a Social Security or a pension record.
enum class RunField : std::uint8_t
{
    // Plan
    EndIllustrationAge,
    RetGoal,
    Inflation,
    TaxesBefore_Effective,
    TaxesAfter_Effective,
    // Client and spouse
    BirthYear,
    Birthmonth,
    Birthday,
    RetAge,
    JobIncome,
    RaisePercent,
    // Settings
    MatchDP, // 1 when the match is entered in dollars, else 0
    DisableEarlyDist,
    // Social Security and pensions
    StartAge,
    StopAge,
    AnnualStart,
    EnableTaxes,
    SSNPercent,
    COLA,
    COLA_Before,
    COLA_After,
    Count,
};

// The holding fields a run reads besides the running balance.
enum class HoldingInput : std::uint8_t
{
    BalanceStart,
    PreReturn,
    RetReturn,
    Contrib,
    CostBasis,
    MaxWithdrawal,
    Count,
};

// A record value as a run reads it: its number and its whole number, each
// converted as the record's value converts. A read that failed (a nil
// record, a missing column) keeps its failure and raises it again where the
// run uses the value, so that a run fails where and as a direct read would.
class PlanNumber
{
public:
    void read(const Variant& value)
    {
        m_double = value.toDouble();
        m_whole = value.toInt64();
        m_fraction = m_double / 100.0;
        m_error = nullptr;
    }
    void fail(std::exception_ptr error)
    {
        m_double = 0;
        m_whole = 0;
        m_fraction = 0;
        m_error = std::move(error);
    }

    double toDouble() const
    {
        check();
        return m_double;
    }
    // A percentage as a fraction: the number divided by 100, worked out once
    // when it is read rather than in every row.
    double fraction() const
    {
        check();
        return m_fraction;
    }
    std::int64_t toInt64() const
    {
        check();
        return m_whole;
    }
    // Holds an age within `lo` to `hi`: the whole number and the number
    // (one that is not finite becomes the whole number, itself in range), so
    // that no age read can overflow the sums and differences of a run.
    void clampAge(std::int64_t lo, std::int64_t hi)
    {
        m_whole = std::clamp(m_whole, lo, hi);
        m_double = std::isfinite(m_double) ? std::clamp(m_double, static_cast<double>(lo), static_cast<double>(hi))
                                           : static_cast<double>(m_whole);
        m_fraction = m_double / 100.0;
    }
    // Whether the read succeeded; its number, unchecked, when it did.
    bool readOk() const { return !m_error; }
    double number() const { return m_double; }
    // Raises the failure of the read, if it failed.
    void check() const
    {
        if (m_error)
            std::rethrow_exception(m_error);
    }

private:
    double m_double = 0;
    std::int64_t m_whole = 0;
    double m_fraction = 0;
    std::exception_ptr m_error;
};

// A holding's running balance ("BalanceProjected") as the record would hold
// it after the run's writes: the kind of value last written (a Double, an
// amount, the whole number 0 or another record value), so that reading it
// back converts exactly as reading the record would.
class HeldBalance
{
public:
    void read(const Variant& value);
    void fail(std::exception_ptr error);

    double toDouble() const
    {
        check();
        return m_number;
    }
    Currency toCurrency() const
    {
        check();
        switch (m_kind) {
        case Kind::Record:
            return recordAmount();
        case Kind::Double:
            return Currency::fromDouble(m_number);
        case Kind::Amount:
            return m_amount;
        case Kind::Zero:
            break;
        }
        return Currency();
    }
    std::int64_t toInt64() const;

    // A balance that is not finite cannot be held: AmountRangeException.
    void set(double value)
    {
        if (!std::isfinite(value)) [[unlikely]]
            throwNotFinite(value);
        write(Kind::Double);
        m_number = value;
    }
    void set(Currency value)
    {
        write(Kind::Amount);
        m_amount = value;
        m_number = value.toDouble();
    }
    void setZero()
    {
        write(Kind::Zero);
        m_number = 0.0;
    }
    // Takes another record value as it is, as copying a column does; a value
    // that could not be read raises its failure.
    void setValue(const Variant& value, const PlanNumber& number);

    bool written() const { return m_written; }
    // The value to store in the holding.
    Variant stored() const;

private:
    enum class Kind : std::uint8_t
    {
        Record,
        Double,
        Amount,
        Zero,
    };
    void check() const
    {
        if (m_error)
            std::rethrow_exception(m_error);
    }
    // The record value as an amount; worked out when it was read where that
    // cannot fail, else converted now (and raising as the record's would).
    Currency recordAmount() const { return m_recordAmountReady ? m_recordAmount : m_record.toCurrency(); }
    void takeRecord(const Variant& value);
    [[noreturn]] static void throwNotFinite(double value);
    void write(Kind kind)
    {
        // A holding that could not be read cannot be written either.
        check();
        m_kind = kind;
        m_written = true;
    }

    Kind m_kind = Kind::Record;
    bool m_written = false;
    // The balance as a number, whatever its kind: the Double, the amount's,
    // the record value's or 0, worked out when it is written, since a run
    // reads its balances far more often than it writes them.
    double m_number = 0;
    Currency m_amount;
    Variant m_record; // the record value of kind Record, kept for writing back
    PlanNumber m_recordNumber;
    Currency m_recordAmount;
    bool m_recordAmountReady = false;
    std::exception_ptr m_error;
};

class RunPlan
{
public:
    RunPlan();

    // Whether the holdings' running balances are read. A whole run sets every
    // balance from its start balance before it reads any, so it leaves them
    // unread; a step called on its own reads them.
    enum class Balances
    {
        Read,
        Unread,
    };
    // Reads every value a run uses; the failures of single reads are kept
    // with their values. The check marks come from the window.
    void read(const PlanAccess& plan, const MenuMarks& marks, Balances balances);
    // Reads one field again (a step of the run changed the record).
    void reread(const PlanAccess& plan, PlanRecord record, RunField field);
    // Writes the balances the run changed to their holdings.
    void writeBalances(PlanAccess& plan);

    const PlanNumber& field(PlanRecord record, RunField field) const
    {
        return m_fields[static_cast<std::size_t>(record)][static_cast<std::size_t>(field)];
    }
    const PlanNumber& holding(Holdings holdings, int person, HoldingInput input) const
    {
        return m_holdings[slot(holdings, person)][static_cast<std::size_t>(input)];
    }
    // A holding's "BalanceStart" as the record holds it.
    const Variant& balanceStart(Holdings holdings, int person) const { return m_balanceStart[slot(holdings, person)]; }
    HeldBalance& balance(Holdings holdings, int person) { return m_balances[slot(holdings, person)]; }
    const HeldBalance& balance(Holdings holdings, int person) const { return m_balances[slot(holdings, person)]; }

    // A series value at an age, read from the plan's array where it has one
    // and the age lies within it; an age beyond the array's last holds
    // nothing (an older person of a couple outlives the schedules while the
    // younger one's years run on). Otherwise (and so with the failure of an
    // age below the series) from the plan.
    double series(const PlanAccess& plan, AgeSeries s, std::int64_t atAge) const
    {
        const std::span<const double>& values = m_series[static_cast<std::size_t>(s)];
        if (atAge >= 0 && static_cast<std::size_t>(atAge) < values.size()) [[likely]]
            return values[static_cast<std::size_t>(atAge)];
        if (!values.empty() && atAge > 0)
            return 0.0;
        return plan.series(s, atAge);
    }

    bool couple = false;
    bool spouseBenefits = false; // the spouse's Social Security record exists
    MenuMarks marks;
    std::int64_t currentYear = 0; // today's year, by the clock
    std::array<std::int64_t, 2> age {};
    std::array<PlanNumber, 2> match;
    // The module values a run sets and then reads.
    std::array<std::int64_t, 2> rbdYear {};
    std::array<std::int64_t, 2> noPenaltyYear {};
    std::int64_t minAge = 0;
    std::int64_t first2RetireRow = 0;
    std::int64_t first2RetireYear = 0;

private:
    static constexpr std::size_t kRecords = 8;
    static constexpr std::size_t kFields = static_cast<std::size_t>(RunField::Count);
    static constexpr std::size_t kInputs = static_cast<std::size_t>(HoldingInput::Count);
    static std::size_t slot(Holdings holdings, int person)
    {
        return static_cast<std::size_t>(holdings) * 2 + static_cast<std::size_t>(person & 1);
    }
    void readValue(const PlanAccess& plan, PlanRecord record, RunField field);
    void readHolding(const PlanAccess& plan, Holdings holdings, int person, HoldingInput input);

    std::array<std::array<PlanNumber, kFields>, kRecords> m_fields;
    std::array<std::array<PlanNumber, kInputs>, 8> m_holdings;
    std::array<Variant, 8> m_balanceStart;
    std::array<HeldBalance, 8> m_balances;
    std::array<std::span<const double>, AgeSeriesCount> m_series;
    // Where each field was found in its record last time (PlanAccess::readField).
    std::array<std::array<qsizetype, kFields>, kRecords> m_fieldPositions;
    std::array<std::array<qsizetype, kInputs>, 8> m_holdingPositions;
    std::array<qsizetype, 8> m_balancePositions;
};

} // namespace calc
