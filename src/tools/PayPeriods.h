#pragma once

#include <QString>

#include <cstdint>

namespace tools {

// Periods per year of a saving or pay frequency as a combo box shows it: the
// text trimmed of white space at both ends (the paycheck list's "Weekly"
// carries a tab) and compared without regard to letter case. "Weekly" 52,
// "Bi-Weekly" 26, "Semi-Monthly" 24, "Monthly" 12; any other text, "Annually"
// and an empty text included, 1.
std::int64_t periodsPerYear(const QString& frequency);

// The frequency text as the results name it: trimmed of white space at both ends.
QString frequencyName(const QString& frequency);

} // namespace tools
