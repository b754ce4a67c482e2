/*
 * Maps column names to column numbers and reads and writes the projection table through them.
 * Setting up the columns builds a dictionary and then a plain index by Col, which the cell
 * accessors consult before falling back to the dictionary, so the index must be resolved again
 * whenever the dictionary is replaced. The Social Security taxation reaches the same table through
 * the tax-cell methods. Steps that need plan values work on the run's copy, which is read on entry
 * and whose balances are written back on exit.
 */
#include "calc/engine/WorksheetCalc.h"

#include "calc/engine/RunTrace.h"
#include "calc/engine/WorksheetFigures.h"
#include "platform/Exceptions.h"
#include "platform/Seams.h"

#include <algorithm>
#include <cstring>
#include <iterator>
#include <optional>

namespace calc {

// The plan and the host are kept as plain pointers, so both must outlive the engine. m_taxation is
// handed m_taxSettings, which is declared before it and therefore already constructed.
WorksheetCalc::WorksheetCalc(PlanAccess& plan, WorksheetHost& host)
    : m_taxation(*this, m_taxSettings)
    , m_plan(&plan)
    , m_host(&host)
{
    // The array has no initializer of its own. With -1 everywhere, a look-up before the setup
    // counts as a missing column instead of using an indeterminate number.
    m_colIndex.fill(-1);
}

void WorksheetCalc::setupProjectionColumns()
{
    sCol = buildStandardColumnDictionary(m_plan->hasSpouse());
    resolveColumns();
}

void WorksheetCalc::resolveColumns()
{
    // Listed columns that the new layout lacks are set back to -1, so no number from an earlier
    // layout survives.
    for (const auto& entry : standardColumnKeys()) {
        const std::int64_t* number = sCol ? sCol->find(QString::fromLatin1(entry.key)) : nullptr;
        m_colIndex[static_cast<std::size_t>(entry.col)] = number ? *number : -1;
    }
}

std::int64_t WorksheetCalc::standardColumnCount() const
{
    return sCol ? sCol->count() : 0;
}

std::int64_t WorksheetCalc::shownYears() const
{
    if (!sCol)
        return 0;
    // Counting starts at row 1 and stops at a row with no calendar year or a client age above the
    // end age: with an end age of 95 and ages 93, 94, 95, 96 in rows 1 to 4, the result is 3.
    return calc::shownYears(
        sVal, *sCol, m_plan->field(PlanRecord::gPlan, QStringLiteral("EndIllustrationAge")).toInt64());
}

void WorksheetCalc::throwMissingColumn(Col col) const
{
    // The index holds -1 both before the setup and for a column the layout lacks; sCol tells the
    // two cases apart.
    if (!sCol)
        throw NilObjectException(QStringLiteral("The projection columns are not set up"));
    throw KeyNotFoundException(QStringLiteral("Key not found: %1").arg(QString::fromLatin1(columnKey(col))));
}

namespace {

// The standard keys in their own spelling. Callers name columns by these
// spellings, so an exact match finds the engine's resolved column without
// folding the key's case; any other spelling goes to the dictionary. The
// taxation reads several cells by key in every row, so the look-up is a small
// open-addressed table over the key's characters.
class StandardKeyIndex
{
public:
    StandardKeyIndex()
    {
        for (const auto& entry : standardColumnKeys()) {
            const std::u16string key = QString::fromLatin1(entry.key).toStdU16String();
            std::size_t i = hash(key.data(), key.size()) & kMask;
            // Linear probing: a taken slot sends the key to the next one, wrapping at the end.
            // This loop and the one in find stop only at an unused slot, so the table must stay
            // larger than the number of keys.
            while (m_slots[i].used)
                i = (i + 1) & kMask;
            m_slots[i] = { true, key, entry.col };
        }
    }

    // The column of a key spelled exactly as the layout spells it.
    std::optional<Col> find(const QString& key) const
    {
        const auto length = static_cast<std::size_t>(key.size());
        const char16_t* text = reinterpret_cast<const char16_t*>(key.constData());
        for (std::size_t i = hash(text, length) & kMask; m_slots[i].used; i = (i + 1) & kMask) {
            const Slot& slot = m_slots[i];
            if (slot.key.size() == length && std::memcmp(slot.key.data(), text, length * sizeof(char16_t)) == 0)
                return slot.col;
        }
        return std::nullopt;
    }

private:
    static constexpr std::size_t kSize = 512;
    // Masking replaces a modulo only because kSize is a power of two: 600 & 511 is 88.
    static constexpr std::size_t kMask = kSize - 1;
    struct Slot
    {
        bool used = false;
        std::u16string key;
        Col col = Col::year;
    };

    // The length and four characters tell the standard keys well enough
    // apart; the probe compares the whole key.
    static std::size_t hash(const char16_t* text, std::size_t length)
    {
        // Shorter keys must not reach the formula below, where length - 2 would wrap around.
        if (length < 2)
            return length;
        // For "salary2": 7 * 31 + 115 * 7 + 50 * 13 + 97 * 3 + 121 = 2084, which the mask turns
        // into slot 36.
        return length * 31 + std::size_t { text[0] } * 7 + std::size_t { text[length - 1] } * 13
            + std::size_t { text[length / 2] } * 3 + std::size_t { text[length - 2] };
    }

    std::array<Slot, kSize> m_slots {};
};

std::optional<Col> standardKey(const QString& key)
{
    // Built on the first call and shared by all engines. It stores Col values, not column numbers,
    // so it stays valid when a layout changes.
    static const StandardKeyIndex index;
    return index.find(key);
}

} // namespace

std::int64_t WorksheetCalc::columnOfKey(const QString& key) const
{
    if (!sCol)
        throw NilObjectException(QStringLiteral("The projection columns are not set up"));
    if (const std::optional<Col> col = standardKey(key)) {
        const std::int64_t column = columnOf(*col);
        if (column >= 0)
            return column;
    }
    return sCol->value(key);
}

double WorksheetCalc::cell(std::int64_t row, const QString& key) const
{
    return sVal.value(row, columnOfKey(key));
}

void WorksheetCalc::setCell(std::int64_t row, const QString& key, double value)
{
    sVal.set(row, columnOfKey(key), value);
}

double WorksheetCalc::GetOrZero(std::int64_t row, const QString& key) const noexcept
{
    // Every failure reads as 0: the Social Security routines read rows and
    // columns that a layout or a short table may lack.
    try {
        if (!sCol)
            return 0.0;
        const std::optional<Col> col = standardKey(key);
        if (col && columnOf(*col) >= 0)
            return GetOrZero(row, *col);
        const std::int64_t* column = sCol->find(key);
        if (!column || !sVal.contains(row, *column))
            return 0.0;
        return sVal.value(row, *column);
    } catch (...) {
        // The method is noexcept, so an exception leaving it would end the program.
        return 0.0;
    }
}

double WorksheetCalc::GetOrZero(std::int64_t row, Col col) const noexcept
{
    const std::int64_t column = columnOf(col);
    if (column < 0 || !sVal.contains(row, column))
        return 0.0;
    return sVal.value(row, column);
}

namespace {

// The entries must follow the order of socsec::TaxCell, whose value is the index here. The
// assertion below checks only the count, so two swapped entries would still compile.
constexpr Col kTaxColumns[] = {
    Col::rmd0,
    Col::rmd1,
    Col::infusionsGross4,
    Col::infusionsTaxFree,
    Col::salary2,
    Col::pension2,
    Col::age0,
    Col::age1,
    Col::incGrowth,
    Col::incPrinc,
    Col::socsec2,
    Col::socsec3,
    Col::socsecTaxPercent,
    Col::socsecTax,
    Col::expenses2,
    Col::rigoal,
    Col::Line19,
    Col::Line19b,
};
static_assert(std::size(kTaxColumns) == static_cast<std::size_t>(socsec::TaxCell::Count));

Col columnOfTaxCell(socsec::TaxCell c)
{
    return kTaxColumns[static_cast<std::size_t>(c)];
}

} // namespace

double WorksheetCalc::taxCell(std::int64_t row, socsec::TaxCell c) const
{
    // Testing sCol first keeps numbers left in the index from being used once the dictionary is
    // nil; the key path then raises the error.
    const std::int64_t column = sCol ? columnOf(columnOfTaxCell(c)) : -1;
    return column >= 0 ? sVal.value(row, column) : cell(row, socsec::taxCellKey(c));
}

double WorksheetCalc::taxCellOrZero(std::int64_t row, socsec::TaxCell c) const
{
    const std::int64_t column = sCol ? columnOf(columnOfTaxCell(c)) : -1;
    return column >= 0 ? GetOrZero(row, columnOfTaxCell(c)) : GetOrZero(row, socsec::taxCellKey(c));
}

void WorksheetCalc::setTaxCell(std::int64_t row, socsec::TaxCell c, double value)
{
    const std::int64_t column = sCol ? columnOf(columnOfTaxCell(c)) : -1;
    if (column >= 0)
        sVal.set(row, column, value);
    else
        setCell(row, socsec::taxCellKey(c), value);
}

void WorksheetCalc::Calculate_Social_Security(std::int64_t person)
{
    // Calling an empty std::function would throw.
    if (m_socialSecurity)
        m_socialSecurity(person);
}

void WorksheetCalc::CalcFuture_End()
{
    qCDebug(lcProjectionTrace) << "##CalcFuture_End enter";
    if (!m_host->showsRunResults())
        return;
    m_host->LoadGrid();
    m_host->setGridLockDrawing(false);
    m_host->LoadIncomeGraph();
    m_host->invalidateGraph(WorksheetGraph::iGraph);
    m_host->UpdateiGraphFields();
    m_host->LoadSavingsGraph();
    m_host->invalidateGraph(WorksheetGraph::sGraph);
    m_host->UpdateSGraphFields();
}

// --- Household job income -------------------------------------------------------

void WorksheetCalc::CalcSalary2(std::int64_t row)
{
    onRunPlan([&] { salary2(row); });
}

void WorksheetCalc::salary2(std::int64_t row)
{
    const double clientRetAge = in(PlanRecord::gClient, RunField::RetAge).toDouble();
    // Assigns rather than adds, so repeating the step does not double the pay. Pay stops in the
    // row where the age equals RetAge: at 64 with RetAge 65 a salary of 80,000 counts, at 65 the
    // cell becomes 0.
    setCell(row, Col::salary2, cell(row, Col::age0) < clientRetAge ? cell(row, Col::salary0) : 0.0);
    if (!m_run.couple)
        return;
    const double spouseRetAge = in(PlanRecord::gSpouse, RunField::RetAge).toDouble();
    // Adds to the client's share just stored, so the order matters: 80,000 and a spouse's 50,000
    // give 130,000.
    if (cell(row, Col::age1) < spouseRetAge)
        setCell(row, Col::salary2, cell(row, Col::salary1) + cell(row, Col::salary2));
}

// --- The run's copy of the plan -------------------------------------------------

void WorksheetCalc::enterRunPlan(RunPlan::Balances balances)
{
    m_run.read(*m_plan, m_host->menuMarks(), balances);
    m_run.currentYear = platform::clock().today().year();
    // Set last, so a failed read does not leave the copy marked as live.
    m_planLive = true;
}

void WorksheetCalc::leaveRunPlan()
{
    // Cleared before the write-back, so a later step reads the plan afresh even if writing throws.
    m_planLive = false;
    m_run.writeBalances(*m_plan);
}

} // namespace calc
