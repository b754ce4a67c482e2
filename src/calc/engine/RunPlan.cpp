/*
 * Copies plan values into arrays indexed by record, holding and field, and hands the balances a
 * run changed back to the plan. RunPlan::read fills the arrays; where reading a single field
 * throws, the exception is kept in that field's slot and comes out only when the slot's value is
 * asked for. A HeldBalance begins as the record's own value and takes a new kind with each write,
 * and that kind decides how it converts and what is stored. writeBalances belongs after read and
 * the run's writes, since it stores only balances marked as written.
 */
#include "calc/engine/RunPlan.h"

#include "calc/plan/EntryMode.h"
#include "platform/AmountRangeException.h"

#include <cmath>
#include <limits>

namespace calc {

namespace {

// A Double's whole number as a record value gives it: the fraction cut off,
// and 0 for a value that is not finite or lies outside 64 bits.
std::int64_t wholeOf(double value)
{
    if (!std::isfinite(value))
        return 0;
    const double t = std::trunc(value);
    // The largest 64-bit integer rounds up to 2^63 as a double, so the upper test needs >=: 2^63
    // itself would pass a > test and overflow the cast. The minimum, -2^63, is exact and may pass.
    if (t < static_cast<double>(std::numeric_limits<std::int64_t>::min())
        || t >= static_cast<double>(std::numeric_limits<std::int64_t>::max()))
        return 0;
    return static_cast<std::int64_t>(t);
}

const QString& fieldName(RunField field)
{
    // The entries must stand in the order of RunField, because the enum value is the index. The
    // assertion below checks only the count, so two swapped names would compile and read the wrong
    // fields.
    static const QString names[] = {
        QStringLiteral("EndIllustrationAge"),
        QStringLiteral("RetGoal"),
        QStringLiteral("Inflation"),
        QStringLiteral("TaxesBefore_Effective"),
        QStringLiteral("TaxesAfter_Effective"),
        QStringLiteral("BirthYear"),
        QStringLiteral("Birthmonth"),
        QStringLiteral("Birthday"),
        QStringLiteral("RetAge"),
        QStringLiteral("JobIncome"),
        QStringLiteral("RaisePercent"),
        QStringLiteral("MatchDP"),
        QStringLiteral("DisableEarlyDist"),
        QStringLiteral("StartAge"),
        QStringLiteral("StopAge"),
        QStringLiteral("AnnualStart"),
        QStringLiteral("EnableTaxes"),
        QStringLiteral("SSNPercent"),
        QStringLiteral("COLA"),
        QStringLiteral("COLA_Before"),
        QStringLiteral("COLA_After"),
    };
    static_assert(std::size(names) == static_cast<std::size_t>(RunField::Count));
    return names[static_cast<std::size_t>(field)];
}

const QString& inputName(HoldingInput input)
{
    static const QString names[] = {
        QStringLiteral("BalanceStart"),
        QStringLiteral("PreReturn"),
        QStringLiteral("RetReturn"),
        QStringLiteral("Contrib"),
        QStringLiteral("CostBasis"),
        QStringLiteral("MaxWithdrawal"),
    };
    static_assert(std::size(names) == static_cast<std::size_t>(HoldingInput::Count));
    return names[static_cast<std::size_t>(input)];
}

const QString kBalanceProjected = QStringLiteral("BalanceProjected");

// The stored ages a run reads are held to three digits, as the age fields
// hold them: every age that can be entered reads as it is, and one far
// beyond (a damaged or crafted file) cannot overflow a run's arithmetic.
constexpr std::int64_t kLowestAge = -999;
constexpr std::int64_t kHighestAge = 999;

// BirthYear must stay out of this list: clamping would turn 1960 into 999.
bool isAge(RunField field)
{
    return field == RunField::EndIllustrationAge || field == RunField::RetAge || field == RunField::StartAge
        || field == RunField::StopAge;
}

// A field missing from its record's list is never read: its slot stays 0 and reports no failure. A
// new RunField therefore needs an entry in the list of each record that has it.
constexpr RunField kPlanFields[] = { RunField::EndIllustrationAge,
    RunField::RetGoal,
    RunField::Inflation,
    RunField::TaxesBefore_Effective,
    RunField::TaxesAfter_Effective };
constexpr RunField kPersonFields[] = { RunField::BirthYear,
    RunField::Birthmonth,
    RunField::Birthday,
    RunField::RetAge,
    RunField::JobIncome,
    RunField::RaisePercent };
constexpr RunField kSettingFields[] = { RunField::MatchDP, RunField::DisableEarlyDist };
constexpr RunField kBenefitFields[] = { RunField::StartAge,
    RunField::StopAge,
    RunField::AnnualStart,
    RunField::EnableTaxes,
    RunField::SSNPercent,
    RunField::COLA };
constexpr RunField kPensionFields[] = { RunField::StartAge,
    RunField::StopAge,
    RunField::AnnualStart,
    RunField::EnableTaxes,
    RunField::COLA_Before,
    RunField::COLA_After };

// The inputs read for every group. CostBasis and MaxWithdrawal are added in read for one group; in
// the other groups their slots stay 0 without a failure.
constexpr HoldingInput kHoldingInputs[]
    = { HoldingInput::BalanceStart, HoldingInput::PreReturn, HoldingInput::RetReturn, HoldingInput::Contrib };

// Both read and writeBalances walk this list, so a group left out would be neither loaded nor
// stored.
constexpr Holdings kGroups[]
    = { Holdings::TaxDeferredQ, Holdings::TaxDeferredNQ, Holdings::Taxable, Holdings::TaxFree };

// The failure of every read of a nil record, made once.
const std::exception_ptr& nilRecord()
{
    static const std::exception_ptr error
        = std::make_exception_ptr(NilObjectException(QStringLiteral("The plan record is nil")));
    return error;
}

} // namespace

// --- HeldBalance ------------------------------------------------------------------

void HeldBalance::takeRecord(const Variant& value)
{
    m_record = value;
    // An amount is exact; another number converts as fromDouble does, which
    // fails only out of range. Text and the other kinds convert when asked.
    m_recordAmountReady = false;
    if (value.kind() == Variant::Kind::Currency) {
        m_recordAmount = value.toCurrency();
        m_recordAmountReady = true;
    } else if (value.isNumeric()) {
        const double number = value.toDouble();
        // A number outside this range stays unready, so recordAmount converts the record value
        // when an amount is asked for, and a failure surfaces there instead of during loading.
        if (std::isfinite(number) && std::abs(number) <= Currency::MaxMagnitude) {
            m_recordAmount = Currency::fromDouble(number);
            m_recordAmountReady = true;
        }
    }
}

void HeldBalance::throwNotFinite(double value)
{
    throw AmountRangeException(QStringLiteral("A balance cannot be %1").arg(value, 0, 'g', 17));
}

void HeldBalance::read(const Variant& value)
{
    *this = HeldBalance();
    takeRecord(value);
    m_recordNumber.read(value);
}

void HeldBalance::fail(std::exception_ptr error)
{
    *this = HeldBalance();
    // Set after the reset, which would clear it. The reset also drops the written mark, and
    // write() raises this error, so a failed balance can never be marked for storing.
    m_error = std::move(error);
}

std::int64_t HeldBalance::toInt64() const
{
    check();
    switch (m_kind) {
    case Kind::Record:
        return m_recordNumber.toInt64();
    case Kind::Double:
        return wholeOf(m_double);
    case Kind::Amount:
        // The fraction is cut toward zero, as wholeOf does for a Double: -1.50 gives -1.
        return m_amount.raw() / Currency::Scale;
    case Kind::Zero:
        break;
    }
    return 0;
}

void HeldBalance::setValue(const Variant& value, const PlanNumber& number)
{
    // Checked before write, so that a source that failed to read leaves this balance and its
    // written mark unchanged.
    number.check();
    write(Kind::Record);
    takeRecord(value);
    m_recordNumber = number;
}

Variant HeldBalance::stored() const
{
    switch (m_kind) {
    case Kind::Record:
        return m_record;
    case Kind::Double:
        return Variant(m_double);
    case Kind::Amount:
        return Variant(m_amount);
    case Kind::Zero:
        break;
    }
    // A zeroed balance is stored as a whole number, not as a Double or an amount.
    return Variant(std::int64_t { 0 });
}

// --- RunPlan ----------------------------------------------------------------------

RunPlan::RunPlan() = default;

void RunPlan::readValue(const PlanAccess& plan, PlanRecord record, RunField field)
{
    PlanNumber& number = m_fields[static_cast<std::size_t>(record)][static_cast<std::size_t>(field)];
    try {
        const Variant value = plan.field(record, fieldName(field));
        // The entry mode is reduced to 1 for dollars and 0 for anything else, so that it fits a
        // PlanNumber.
        if (field == RunField::MatchDP)
            number.read(Variant(std::int64_t { isDollarEntryMode(value.toString()) ? 1 : 0 }));
        else
            number.read(value);
        // Runs only after a successful read, inside the same try: a stored age of 5000 becomes
        // 999, while a failed one keeps its failure.
        if (isAge(field))
            number.clampAge(kLowestAge, kHighestAge);
    } catch (...) {
        number.fail(std::current_exception());
    }
}

// Replaces the slot's number and any earlier failure. Without this call after a record changes,
// the run goes on using the old copy.
void RunPlan::reread(const PlanAccess& plan, PlanRecord record, RunField field)
{
    if (plan.isNil(record))
        m_fields[static_cast<std::size_t>(record)][static_cast<std::size_t>(field)].fail(nilRecord());
    else
        readValue(plan, record, field);
}

void RunPlan::readHolding(const PlanAccess& plan, Holdings holdings, int person, HoldingInput input)
{
    PlanNumber& number = m_holdings[slot(holdings, person)][static_cast<std::size_t>(input)];
    try {
        const Variant value = plan.holdingField(holdings, person, inputName(input));
        number.read(value);
        // Reached only if the conversion succeeded. Otherwise the failure sits in the matching
        // number, which setValue checks before it takes the value.
        if (input == HoldingInput::BalanceStart)
            m_balanceStart[slot(holdings, person)] = value;
    } catch (...) {
        number.fail(std::current_exception());
    }
}

void RunPlan::read(const PlanAccess& plan, const MenuMarks& windowMarks, Balances balances)
{
    marks = windowMarks;
    couple = plan.hasSpouse();
    spouseBenefits = !plan.isNil(PlanRecord::gSocSec1);
    // Asks once per record whether it is nil and gives all its fields the one shared failure, so
    // nothing is thrown and caught for each field.
    const auto readAll = [&](PlanRecord record, const auto& fields) {
        const bool nil = plan.isNil(record);
        for (RunField f : fields) {
            if (nil)
                m_fields[static_cast<std::size_t>(record)][static_cast<std::size_t>(f)].fail(nilRecord());
            else
                readValue(plan, record, f);
        }
    };
    readAll(PlanRecord::gPlan, kPlanFields);
    readAll(PlanRecord::gClient, kPersonFields);
    readAll(PlanRecord::gSpouse, kPersonFields);
    readAll(PlanRecord::gSettings, kSettingFields);
    readAll(PlanRecord::gSocSec0, kBenefitFields);
    readAll(PlanRecord::gSocSec1, kBenefitFields);
    readAll(PlanRecord::gPension0, kPensionFields);
    readAll(PlanRecord::gPension1, kPensionFields);

    for (Holdings h : kGroups) {
        for (int p = 0; p < 2; ++p) {
            for (HoldingInput input : kHoldingInputs)
                readHolding(plan, h, p, input);
            // Only the non-qualified holdings have a cost basis and a cap.
            if (h == Holdings::TaxDeferredNQ) {
                readHolding(plan, h, p, HoldingInput::CostBasis);
                readHolding(plan, h, p, HoldingInput::MaxWithdrawal);
            }
            HeldBalance& held = m_balances[slot(h, p)];
            if (balances == Balances::Unread) {
                // Clears the value, failure and written mark of an earlier run. The balance now
                // reads as 0 without complaint, so the run must set it before relying on it.
                held = HeldBalance();
                continue;
            }
            try {
                held.read(plan.holdingField(h, p, kBalanceProjected));
            } catch (...) {
                held.fail(std::current_exception());
            }
        }
    }

    for (int p = 0; p < 2; ++p) {
        const auto i = static_cast<std::size_t>(p);
        // These calls stand outside the try: an exception from one leaves read at once, whereas a
        // failing Match is kept in its slot.
        age[i] = plan.gAge(p);
        rbdYear[i] = plan.RBDYear(p);
        noPenaltyYear[i] = plan.NoPenaltyYear(p);
        try {
            match[i].read(Variant(plan.Match(p)));
        } catch (...) {
            match[i].fail(std::current_exception());
        }
    }
    minAge = plan.MinAge();
    first2RetireRow = plan.first2RetireRow();
    first2RetireYear = plan.first2RetireYear();
}

void RunPlan::writeBalances(PlanAccess& plan) const
{
    for (Holdings h : kGroups) {
        for (int p = 0; p < 2; ++p) {
            const HeldBalance& held = m_balances[slot(h, p)];
            // Unwritten balances, failed ones among them, are skipped and their holdings keep what
            // they had. The mark is not cleared here, so a second call stores the same values
            // again.
            if (held.written())
                plan.setHoldingField(h, p, kBalanceProjected, held.stored());
        }
    }
}

} // namespace calc
