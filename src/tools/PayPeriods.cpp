/*
 * Looks a trimmed frequency text up in a small fixed table, giving the number that divides a
 * yearly amount into one per period.
 */
#include "tools/PayPeriods.h"

namespace tools {

namespace {

struct Frequency
{
    const char* name;
    std::int64_t periods;
};

constexpr Frequency kFrequencies[] = {
    { "Weekly", 52 },
    { "Bi-Weekly", 26 },
    { "Semi-Monthly", 24 },
    { "Monthly", 12 },
};

} // namespace

QString frequencyName(const QString& frequency)
{
    return frequency.trimmed();
}

std::int64_t periodsPerYear(const QString& frequency)
{
    const QString name = frequencyName(frequency);
    for (const Frequency& f : kFrequencies)
        if (name.compare(QLatin1String(f.name), Qt::CaseInsensitive) == 0)
            return f.periods;
    // No path returns 0, so callers can divide by the result.
    return 1;
}

} // namespace tools
