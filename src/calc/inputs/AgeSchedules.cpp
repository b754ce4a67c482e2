#include "calc/inputs/AgeSchedules.h"

#include "calc/inputs/ListValueRange.h"

#include "platform/Exceptions.h"

#include <cmath>

namespace calc::inputs {

namespace qv = qvGlobalFunctions;

namespace {

constexpr double kLatestStartAge = 117.0;
constexpr std::int64_t kLastAge = qv::AgeSchedule::UBound; // 200

// One record's stream of yearly amounts, after its start age was normalised.
struct Stream
{
    double amount = 0.0;
    double growthToStart = 0.0;
    double start = 0.0;
    double years = 0.0;
    double growthAfterStart = 0.0;
};

bool ageInSchedule(double age)
{
    return age >= 0.0 && age <= static_cast<double>(kLastAge);
}

// Reads the columns both kinds of record share and normalises a "StartAge"
// in the past to the current age in the record (the record keeps it even when
// it adds nothing).
Stream readStream(Storm::DBObject& record, std::int64_t currentAge, const RetirementAge& retirementAge)
{
    Stream s;
    s.amount = record.GetColumn(QStringLiteral("Value")).toDouble();
    s.growthToStart = record.GetColumn(QStringLiteral("Return1")).toDouble() / 100.0;
    s.start = record.GetColumn(QStringLiteral("StartAge")).toDouble();
    // A start age above 117 stands for the retirement age, whatever it is at
    // the time: the record keeps it, so that it follows a later change.
    const bool atRetirement = s.start > kLatestStartAge;
    if (atRetirement) {
        if (!retirementAge)
            throw NilObjectException(QStringLiteral("There is no client record."));
        s.start = retirementAge().toDouble();
    }
    if (s.start < static_cast<double>(currentAge)) {
        s.start = static_cast<double>(currentAge);
        if (!atRetirement)
            record.SetColumn(QStringLiteral("StartAge"), Variant(currentAge));
    }
    s.years = record.GetColumn(QStringLiteral("Duration")).toDouble();
    // The last payment falls at age 198 at the latest.
    if (s.start + s.years > static_cast<double>(kLastAge))
        s.years = 199.0 - s.start;
    s.growthAfterStart = record.GetColumn(QStringLiteral("Return2")).toDouble() / 100.0;
    return s;
}

// Calls add(age, amount) for each yearly amount of the stream, grown as the
// amounts of that year are. Nothing is added for a stream whose start or
// current age lies outside the schedules: no payment of it could be placed,
// and its growth would not be bounded.
template <typename Add> void forEachPayment(const Stream& s, std::int64_t currentAge, Add add)
{
    if (!(s.amount > 0.0) || !ageInSchedule(s.start) || !ageInSchedule(static_cast<double>(currentAge)))
        return;
    double amount = s.amount;
    const auto growthYears = static_cast<std::int64_t>(std::trunc(s.start)) - currentAge;
    for (std::int64_t a = 0; a < growthYears; ++a)
        amount *= 1.0 + s.growthToStart;
    add(static_cast<std::int64_t>(std::trunc(s.start)), amount);
    for (double n = 1.0; n <= s.years - 1.0; n += 1.0) {
        amount *= 1.0 + s.growthAfterStart;
        const double age = std::trunc(s.start + n);
        if (!ageInSchedule(age))
            break;
        add(static_cast<std::int64_t>(age), amount);
    }
}

// An enabled record adds to the schedules, unless a number of it cannot be
// held: the plan's loading names it, and the rest of the plan is projected.
bool isEnabled(const Storm::DBObject& record)
{
    return record.GetColumn(QStringLiteral("UseIt")).toBool() && holdsItsNumbers(record);
}

template <typename Rec> Rec& deref(const std::shared_ptr<Rec>& record)
{
    if (!record)
        throw NilObjectException(QStringLiteral("A record of the list is missing."));
    return *record;
}

// Runs a build and marks any failure but the end of the program with the
// name of the operation that was interrupted.
template <typename Build> void runNamed(const QString& name, Build build)
{
    try {
        build();
    } catch (const EndException&) {
        throw;
    } catch (RuntimeException& e) {
        e.setMessage(e.message() + QStringLiteral(" :") + name);
        throw;
    } catch (const std::exception& e) {
        throw RuntimeException(QString::fromUtf8(e.what()) + QStringLiteral(" :") + name);
    }
}

RetirementAge clientRetirementAge()
{
    return [] {
        if (!qv::gClient)
            throw NilObjectException(QStringLiteral("There is no client record."));
        return qv::gClient->GetColumn(QStringLiteral("RetAge"));
    };
}

} // namespace

void buildExpenseSchedules(const std::vector<std::shared_ptr<Expense>>& records,
    std::int64_t currentAge,
    const RetirementAge& retirementAge,
    const ExpenseSchedules& out)
{
    // Every element is cleared, element 0 included, so that a rebuild never
    // adds to what an earlier build left.
    for (AgeSchedule* s : { &out.expenseFV0, &out.expenseFV1, &out.expenseFV2 })
        s->fill(0.0);
    for (const auto& ptr : records) {
        Expense& record = deref(ptr);
        if (!isEnabled(record))
            continue;
        const Stream stream = readStream(record, currentAge, retirementAge);
        const double kind = record.GetColumn(QStringLiteral("TaxType")).toDouble();
        AgeSchedule& target = kind == 1.0 ? out.expenseFV0 : out.expenseFV1;
        forEachPayment(stream, currentAge, [&](std::int64_t age, double amount) { target[age] += amount; });
    }
}

void buildInfusionSchedules(const std::vector<std::shared_ptr<Infusion>>& records,
    std::int64_t currentAge,
    const RetirementAge& retirementAge,
    const InfusionSchedules& out)
{
    AgeSchedule* const afterTax[] = { &out.infusionFV0, &out.infusionFV1, &out.infusionFV2, &out.infusionFV3 };
    AgeSchedule* const beforeTax[]
        = { &out.infusionGrossFV0, &out.infusionGrossFV1, &out.infusionGrossFV2, &out.infusionGrossFV3 };
    for (int b = 0; b < 4; ++b) {
        afterTax[b]->fill(0.0);
        beforeTax[b]->fill(0.0);
    }
    out.infusionTaxFree.fill(0.0);

    for (const auto& ptr : records) {
        Infusion& record = deref(ptr);
        if (!isEnabled(record))
            continue;
        const Stream stream = readStream(record, currentAge, retirementAge);
        const double net = 1.0 - record.GetColumn(QStringLiteral("TaxRate")).toDouble() / 100.0;
        const double kind = record.GetColumn(QStringLiteral("TaxType")).toDouble();
        const int bucket = kind == 0.0 ? 0 : kind == 1.0 ? 1 : kind == 3.0 ? 3 : 2;
        forEachPayment(stream, currentAge, [&](std::int64_t age, double amount) {
            (*afterTax[bucket])[age] += amount * net;
            (*beforeTax[bucket])[age] += amount;
            if (net == 1.0)
                out.infusionTaxFree[age] += amount;
        });
    }
}

void buildPlanExpenseSchedules(const std::vector<std::shared_ptr<Expense>>& records, const ExpenseSchedules& out)
{
    buildExpenseSchedules(records, qv::gAge[0], clientRetirementAge(), out);
}

void buildPlanInfusionSchedules(const std::vector<std::shared_ptr<Infusion>>& records, const InfusionSchedules& out)
{
    buildInfusionSchedules(records, qv::gAge[0], clientRetirementAge(), out);
}

ExpenseSchedules globalExpenseSchedules()
{
    return { qv::expenseFV0, qv::expenseFV1, qv::expenseFV2 };
}

InfusionSchedules globalInfusionSchedules()
{
    return { qv::infusionFV0,
        qv::infusionFV1,
        qv::infusionFV2,
        qv::infusionFV3,
        qv::infusionGrossFV0,
        qv::infusionGrossFV1,
        qv::infusionGrossFV2,
        qv::infusionGrossFV3,
        qv::infusionTaxFree };
}

void LoadExpenses()
{
    runNamed(QStringLiteral("frmWorksheet2011.LoadExpenses"),
        [] { buildPlanExpenseSchedules(qv::gExpenses, globalExpenseSchedules()); });
}

void LoadInfusions()
{
    runNamed(QStringLiteral("frmWorksheet2011.LoadInfusions"),
        [] { buildPlanInfusionSchedules(qv::gInfusions, globalInfusionSchedules()); });
}

} // namespace calc::inputs
