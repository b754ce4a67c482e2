/*
 * Runs the socsec loaders on heap copies of the global year tables, since the two sides use
 * different table types. A Staged object copies its global in when built and writes it back when
 * destroyed, so the globals change as the loader function here returns.
 */
#include "calc/plan/NationalTablesGlobals.h"

#include "calc/socsec/NationalTables.h"
#include "data/qvGlobals.h"

#include <memory>

namespace calc {

namespace qv = qvGlobalFunctions;

namespace {

// Both copy loops use this one bound for both tables, with the last year included.
static_assert(qv::YearTable::UBound == socsec::kLastTableYear, "the year tables must have the same bounds");

// A heap copy of a global year table, filled and copied back whole.
class Staged
{
public:
    explicit Staged(qv::YearTable& global)
        : m_global(global)
        , m_table(std::make_unique<socsec::YearTable>())
    {
        // Copying the old values in first is what lets years the loader skips go back unchanged.
        for (int year = 0; year <= socsec::kLastTableYear; ++year)
            (*m_table)[static_cast<std::size_t>(year)] = global[year];
    }
    ~Staged()
    {
        for (int year = 0; year <= socsec::kLastTableYear; ++year)
            m_global[year] = (*m_table)[static_cast<std::size_t>(year)];
    }
    Staged(const Staged&) = delete;
    Staged& operator=(const Staged&) = delete;

    socsec::YearTable& table() { return *m_table; }

private:
    qv::YearTable& m_global;
    std::unique_ptr<socsec::YearTable> m_table;
};

} // namespace

void LoadMaxEarningsIndex()
{
    Staged maxEarnings(qv::MaxEarnings);
    socsec::LoadMaxEarningsIndex(maxEarnings.table());
}

void LoadNationalAverage()
{
    Staged average(qv::NationalAverage);
    Staged changes(qv::AWISeries);
    socsec::LoadNationalAverage(average.table(), changes.table());
}

void LoadBendpts()
{
    Staged first(qv::Bendpts1_Hist);
    Staged second(qv::Bendpts2_Hist);
    socsec::LoadBendpts(first.table(), second.table());
}

} // namespace calc
