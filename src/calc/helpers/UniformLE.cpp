/*
 * Turns an age into a divisor by direct lookup in a constant table, with ages outside its range
 * settled before the index is formed.
 */
#include "calc/helpers/UniformLE.h"

#include <array>

namespace qvGlobalFunctions {

namespace {

// Both bounds size the table, 120 − 10 + 1 = 111 entries, and FirstAge is also the index offset.
// Move a bound only together with the rows: missing trailing rows would silently be 0.0.
constexpr int FirstAge = 10;
constexpr int LastAge = 120;

// Ages 10 to 120, one divisor a year of age.
constexpr std::array<double, LastAge - FirstAge + 1> Divisors = {
    86.2,
    85.2,
    84.2,
    83.2,
    82.2,
    81.2,
    80.2,
    79.2,
    78.2,
    77.3, // 10-19
    76.3,
    75.3,
    74.3,
    73.3,
    72.3,
    71.3,
    70.3,
    69.3,
    68.3,
    67.3, // 20-29
    66.3,
    65.3,
    64.3,
    63.3,
    62.3,
    61.4,
    60.4,
    59.4,
    58.4,
    57.4, // 30-39
    56.4,
    55.4,
    54.4,
    53.4,
    52.4,
    51.5,
    50.5,
    49.5,
    48.5,
    47.5, // 40-49
    46.5,
    45.5,
    44.6,
    43.6,
    42.6,
    41.6,
    40.7,
    39.7,
    38.7,
    37.8, // 50-59
    36.8,
    35.8,
    34.9,
    33.9,
    33.0,
    32.0,
    31.1,
    30.2,
    29.2,
    28.3, // 60-69
    29.1,
    28.2,
    27.4,
    26.5,
    25.5,
    24.6,
    23.7,
    22.9,
    22.0,
    21.1, // 70-79
    20.2,
    19.4,
    18.5,
    17.7,
    16.8,
    16.0,
    15.2,
    14.4,
    13.7,
    12.9, // 80-89
    12.2,
    11.5,
    10.8,
    10.1,
    9.5,
    8.9,
    8.4,
    7.8,
    7.3,
    6.8, // 90-99
    6.4,
    6.0,
    5.6,
    5.2,
    4.9,
    4.6,
    4.3,
    4.1,
    3.9,
    3.7, // 100-109
    3.5,
    3.4,
    3.3,
    3.1,
    3.0,
    2.9,
    2.8,
    2.7,
    2.5,
    2.3, // 110-119
    2.0, // 120
};

} // namespace

double GetUniformLE(qint64 age, qint64 /*person*/, qint64 /*year*/)
{
    // Must precede the lookup: a negative difference cast to an unsigned index would land far
    // outside the array.
    if (age < FirstAge)
        return 0.0;
    if (age > LastAge)
        age = LastAge;
    // Age 72 reads index 62, which is 27.4; age 130 was lowered to 120 and reads index 110, the
    // final 2.0.
    return Divisors[static_cast<std::size_t>(age - FirstAge)];
}

} // namespace qvGlobalFunctions
