#pragma once

#include <array>
#include <cstddef>

// The national Social Security series as the Social Security Administration
// publishes them, one value per year from `firstYear` on. The copy in
// resources/data/ssa-national-series.csv is the source of these constants; a
// test checks every year of both against each other.
namespace socsec {

template <std::size_t N> struct PublishedSeries
{
    int firstYear;
    std::array<double, N> values;

    constexpr int lastYear() const { return firstYear + static_cast<int>(N) - 1; }
};

// clang-format off
// Maximum taxable earnings (contribution and benefit base), yearly dollars.
inline constexpr PublishedSeries<75> kMaxTaxableEarnings{1951, {
    3600, 3600, 3600, 3600, 4200, 4200, 4200, 4200, 4800, 4800, 4800, 4800, 4800, 4800, 4800, 6600, 6600, 7800,
    7800, 7800, 7800, 9000, 10800, 13200, 14100, 15300, 16500, 17700, 22900, 25900, 29700, 32400, 35700, 37800,
    39600, 42000, 43800, 45000, 48000, 51300, 53400, 55500, 57600, 60600, 61200, 62700, 65400, 68400, 72600, 76200,
    80400, 84900, 87000, 87900, 90000, 94200, 97500, 102000, 106800, 106800, 106800, 110100, 113700, 117000, 118500,
    118500, 127200, 128400, 132900, 137700, 142800, 147000, 160200, 168600, 176100,
}};

// National average wage index as published, two decimals.
inline constexpr PublishedSeries<74> kAverageWageIndex{1951, {
    2799.16, 2973.32, 3139.44, 3155.64, 3301.44, 3532.36, 3641.72, 3673.80, 3855.80, 4007.12, 4086.76, 4291.40,
    4396.64, 4576.32, 4658.72, 4938.36, 5213.44, 5571.76, 5893.76, 6186.24, 6497.08, 7133.80, 7580.16, 8030.76,
    8630.92, 9226.48, 9779.44, 10556.03, 11479.46, 12513.46, 13773.10, 14531.34, 15239.24, 16135.07, 16822.51,
    17321.82, 18426.51, 19334.04, 20099.55, 21027.98, 21811.60, 22935.42, 23132.67, 23753.53, 24705.66, 25913.90,
    27426.00, 28861.44, 30469.84, 32154.82, 32921.92, 33252.09, 34064.95, 35648.55, 36952.94, 38651.41, 40405.48,
    41334.97, 40711.61, 41673.83, 42979.61, 44321.67, 44888.16, 46481.52, 48098.63, 48642.15, 50321.89, 52145.80,
    54099.99, 55628.60, 60575.07, 63795.13, 66621.80, 69846.57,
}};

// Yearly change of the average wage index, percent with two decimals.
inline constexpr PublishedSeries<73> kAverageWageIndexChange{1952, {
    6.22, 5.59, 0.52, 4.62, 6.99, 3.10, 0.88, 4.95, 3.92, 1.99, 5.01, 2.45, 4.09, 1.80, 6.00, 5.57, 6.87, 5.78,
    4.96, 5.02, 9.80, 6.26, 5.94, 7.47, 6.90, 5.99, 7.94, 8.75, 9.01, 10.07, 5.51, 4.87, 5.88, 4.26, 2.97, 6.38,
    4.93, 3.96, 4.62, 3.73, 5.15, 0.86, 2.68, 4.01, 4.89, 5.84, 5.23, 5.57, 5.53, 2.39, 1.00, 2.44, 4.65, 3.66,
    4.60, 4.54, 2.30, -1.51, 2.36, 3.13, 3.12, 1.28, 3.55, 3.48, 1.13, 3.45, 3.62, 3.75, 2.83, 8.89, 5.32, 4.43,
    4.84,
}};

// First bend point of the primary insurance amount formula, monthly dollars.
inline constexpr PublishedSeries<48> kBendPoint1{1979, {
    180, 194, 211, 230, 254, 267, 280, 297, 310, 319, 339, 356, 370, 387, 401, 422, 426, 437, 455, 477, 505, 531,
    561, 592, 606, 612, 627, 656, 680, 711, 744, 761, 749, 767, 791, 816, 826, 856, 885, 895, 926, 960, 996, 1024,
    1115, 1174, 1226, 1286,
}};

// Second bend point of the primary insurance amount formula, monthly dollars.
inline constexpr PublishedSeries<48> kBendPoint2{1979, {
    1085, 1171, 1274, 1388, 1528, 1612, 1691, 1790, 1866, 1922, 2044, 2145, 2230, 2333, 2420, 2545, 2567, 2635,
    2741, 2875, 3043, 3202, 3381, 3567, 3653, 3689, 3779, 3955, 4100, 4288, 4483, 4586, 4517, 4624, 4768, 4917,
    4980, 5157, 5336, 5397, 5583, 5785, 6002, 6172, 6721, 7078, 7391, 7749,
}};

// clang-format on

} // namespace socsec
