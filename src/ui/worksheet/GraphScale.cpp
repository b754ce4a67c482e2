/*
 * Turns the largest amount of a graph into a round axis top, and that top into four label texts.
 * Both axis functions add headroom and zoom first, then share one ladder search; nothing is kept
 * between calls. The tax rate test at the end stands apart from them.
 */
#include "ui/worksheet/GraphScale.h"

#include "platform/NumberFormat.h"

#include <algorithm>
#include <cmath>

namespace worksheet::graph {

namespace {

constexpr std::int64_t kIncomeLadder[] = { 10000,
    20000,
    25000,
    40000,
    50000,
    60000,
    80000,
    100000,
    150000,
    200000,
    250000,
    300000,
    400000,
    500000,
    750000,
    1000000,
    1500000,
    2000000,
    3000000,
    4000000,
    5000000,
    10000000 };
constexpr std::int64_t kIncomeBeyond = 20000000;

constexpr std::int64_t kSavingsLadder[] = { 10000,
    20000,
    25000,
    50000,
    100000,
    150000,
    200000,
    250000,
    300000,
    400000,
    500000,
    750000,
    1000000,
    1200000,
    1600000,
    2000000,
    4000000,
    5000000,
    10000000,
    20000000 };
constexpr std::int64_t kSavingsBeyond = 40000000;

// The comparison is strict, so an amount equal to a rung takes the next one: 10000 on the income
// ladder gives 20000. The ladder must ascend, as the first match wins.
template <class Value, std::size_t N>
std::int64_t firstAbove(Value m, const std::int64_t (&ladder)[N], std::int64_t beyond)
{
    for (const std::int64_t amount : ladder) {
        if (m < static_cast<Value>(amount))
            return amount;
    }
    return beyond;
}

std::int64_t ceilingOf(std::int64_t numerator, std::int64_t denominator)
{
    // Rounds up for a numerator of 0 or more: 10 over 4 gives 13 / 4 = 3.
    return (numerator + denominator - 1) / denominator;
}

} // namespace

std::int64_t incomeAxisTop(double largestGoal, bool zoomActive, double vScale)
{
    // With 0.0 as its first argument std::max gives 0 for a NaN goal, which leads to the lowest
    // rung.
    double m = std::max(0.0, largestGoal) * 1.01;
    if (zoomActive)
        m *= vScale;
    return firstAbove(m, kIncomeLadder, kIncomeBeyond);
}

std::int64_t savingsAxisTop(double largestTotal, bool zoomActive, double vScale)
{
    auto d = static_cast<std::int64_t>(std::trunc(std::max(0.0, largestTotal)));
    // 9901 becomes 10000.01, is cut to 10000 and, without zoom, gets the 20000 rung.
    d = static_cast<std::int64_t>(std::trunc(static_cast<double>(d) * 1.01));
    if (zoomActive)
        d = static_cast<std::int64_t>(std::trunc(static_cast<double>(d) * vScale));
    return firstAbove(d, kSavingsLadder, kSavingsBeyond);
}

double savingsLargest(std::span<const double> drawnRows)
{
    double d = 0;
    for (const double value : drawnRows) {
        // A NaN or negative row fails this test and is skipped.
        if (value > d)
            d = std::trunc(value);
    }
    return d;
}

std::array<QString, 4> axisLabelTexts(std::int64_t top)
{
    const QString mask = QStringLiteral("\\$###,###,###0");
    auto text = [&](std::int64_t amount) { return NumberFormat::format(static_cast<double>(amount), mask); };
    return { text(top), text(ceilingOf(top * 3, 4)), text(ceilingOf(top, 2)), text(ceilingOf(top, 4)) };
}

} // namespace worksheet::graph

namespace worksheet {

bool combinedRateExceeds(double federal, double stateLocal)
{
    // The state rate counts only on what the federal rate leaves: 40 and 10 give 40 + 10 x 0.6 =
    // 46. Exactly 99 does not exceed.
    return federal + stateLocal * (1.0 - federal / 100.0) > 99.0;
}

} // namespace worksheet
