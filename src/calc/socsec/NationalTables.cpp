#include "calc/socsec/NationalTables.h"

#include "calc/socsec/PublishedSeries.h"
#include "platform/Currency.h"

namespace socsec {

namespace {

template <std::size_t N> void store(YearTable& table, const PublishedSeries<N>& series, bool wholeDollars)
{
    for (std::size_t i = 0; i < N; ++i) {
        const double value = series.values[i];
        table[static_cast<std::size_t>(series.firstYear) + i] = wholeDollars ? roundHalfAwayFromZero(value) : value;
    }
}

// Grows the element of `fromYear` by 3 % a year into every later year up
// to the last projected year. The accumulator is never rounded; only the
// stored elements are, so the error does not compound.
void project(YearTable& table, int fromYear)
{
    double accumulator = table[static_cast<std::size_t>(fromYear)];
    for (int year = fromYear + 1; year <= kLastProjectedYear; ++year) {
        accumulator *= kProjectedGrowth;
        table[static_cast<std::size_t>(year)] = roundHalfAwayFromZero(accumulator);
    }
}

} // namespace

double atYear(const YearTable& table, std::int64_t year)
{
    if (year < 0 || year > kLastTableYear)
        return 0.0;
    return table[static_cast<std::size_t>(year)];
}

void LoadMaxEarningsIndex(YearTable& MaxEarnings)
{
    store(MaxEarnings, kMaxTaxableEarnings, true);
    project(MaxEarnings, kMaxTaxableEarnings.lastYear());
}

void LoadNationalAverage(YearTable& NationalAverage, YearTable& AWISeries)
{
    store(NationalAverage, kAverageWageIndex, true);
    project(NationalAverage, kAverageWageIndex.lastYear());

    AWISeries[static_cast<std::size_t>(kAverageWageIndex.firstYear)] = 0.0;
    store(AWISeries, kAverageWageIndexChange, false);
    // The estimate back-casts from the current year with the change of the
    // following year; the last published change stands in for the next two.
    const int last = kAverageWageIndexChange.lastYear();
    const double lastChange = AWISeries[static_cast<std::size_t>(last)];
    AWISeries[static_cast<std::size_t>(last + 1)] = lastChange;
    AWISeries[static_cast<std::size_t>(last + 2)] = lastChange;
}

void LoadBendpts(YearTable& Bendpts1_Hist, YearTable& Bendpts2_Hist)
{
    store(Bendpts1_Hist, kBendPoint1, true);
    store(Bendpts2_Hist, kBendPoint2, true);
}

void loadNationalTables(NationalTables& tables)
{
    LoadMaxEarningsIndex(tables.MaxEarnings);
    LoadNationalAverage(tables.NationalAverage, tables.AWISeries);
    LoadBendpts(tables.Bendpts1_Hist, tables.Bendpts2_Hist);
}

} // namespace socsec
