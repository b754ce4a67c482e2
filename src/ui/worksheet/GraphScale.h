#pragma once

#include <QString>

#include <array>
#include <cstdint>
#include <span>

// The amount axes of the income and savings graphs and the pixel columns of
// their years: pure arithmetic, kept apart from the drawing.
namespace worksheet::graph {

// The axis top of the income graph for the largest goal-plus-expenses m of the
// drawn rows: m is raised by 1 %, multiplied by the zoom's vertical scale while
// the zoom is on, and the first amount of the income ladder above it is the top.
std::int64_t incomeAxisTop(double largestGoal, bool zoomActive, double vScale);

// The axis top of the savings graph for the largest start-of-year total d:
// cut to whole dollars, raised by 1 % and cut again (and by the zoom's
// vertical scale while it is on), then the savings ladder.
std::int64_t savingsAxisTop(double largestTotal, bool zoomActive, double vScale);

// The largest value, cut to a whole number, of the rows given (the savings
// graph gives the years it scales by); 0 when none is above 0.
double savingsLargest(std::span<const double> drawnRows);

// The texts of axis label elements 4, 3, 2 and 1 for the top A: A, and the
// smallest whole amounts not below 3A/4, A/2 and A/4, as "$###,###,###0".
std::array<QString, 4> axisLabelTexts(std::int64_t top);

} // namespace worksheet::graph

namespace worksheet {

// Whether a period's combined tax rate exceeds 99: federal + state x (1 -
// federal / 100). The rate fields refuse an entry for which it does.
bool combinedRateExceeds(double federal, double stateLocal);

} // namespace worksheet
