#pragma once

#include <QString>

#include <algorithm>
#include <cmath>
#include <compare>
#include <cstdint>
#include <limits>

// How far below or above a half a scaled value may lie and still be taken
// for a half that was meant: a decimal like 2.675 is stored as 2.67499999...,
// a few units of its last place off. Large values have few bits left for
// their fraction, so the units are capped well below a half: a whole number
// is never taken for one.
inline double meantHalfTolerance(double scaled)
{
    return std::min(8 * std::numeric_limits<double>::epsilon() * std::max(1.0, std::abs(scaled)), 1.0 / 64);
}

// A money amount: a signed 64-bit count of ten-thousandths (four decimal
// places). Conversions from double round half away from zero to four places;
// a non-finite double or one outside the range is an error, never undefined
// behaviour. Arithmetic between Currency values is exact; overflow raises.
class Currency
{
public:
    static constexpr std::int64_t Scale = 10000;

    constexpr Currency() = default;
    // Whole units, exact.
    static constexpr Currency fromWhole(std::int64_t units) { return fromRaw(units * Scale); }
    static constexpr Currency fromRaw(std::int64_t tenThousandths)
    {
        Currency c;
        c.m_raw = tenThousandths;
        return c;
    }
    // Rounds to four places, half away from zero. Raises UnsupportedFormatException
    // for NaN, infinities and values outside the range.
    static Currency fromDouble(double value)
    {
        // Written out here: the projection converts thousands of amounts a run.
        if (std::abs(value) <= MaxMagnitude)
            return fromRaw(roundedTenThousandths(value * Scale));
        return fromDoubleOutOfRange(value);
    }
    // As fromDouble, but gives `fallback` instead of raising.
    static Currency fromDoubleOr(double value, Currency fallback) noexcept;
    // Whether fromDouble takes the value: a finite number of at most MaxMagnitude.
    static bool holds(double value) noexcept { return std::isfinite(value) && std::abs(value) <= MaxMagnitude; }
    // Reads plain decimal text ("-1234.5678", "12"); raises UnsupportedFormatException otherwise.
    static Currency fromString(const QString& text);

    constexpr std::int64_t raw() const { return m_raw; }
    double toDouble() const { return static_cast<double>(m_raw) / Scale; }
    // Plain decimal text with a point, no grouping, trailing zeros dropped ("1234.5", "-0.25", "0").
    QString toString() const;
    // Rounded to whole cents, half away from zero.
    Currency roundedToCents() const;
    // Rounded to whole units, half away from zero.
    Currency roundedToWhole() const;

    Currency operator-() const;
    Currency operator+(Currency other) const;
    Currency operator-(Currency other) const;
    Currency& operator+=(Currency other) { return *this = *this + other; }
    Currency& operator-=(Currency other) { return *this = *this - other; }
    // Multiplication and division go through double and round to four places.
    Currency operator*(double factor) const { return fromDouble(toDouble() * factor); }
    Currency operator/(double divisor) const;

    constexpr auto operator<=>(const Currency&) const = default;

    // The largest magnitude whose ten-thousandths still fit in 64 bits.
    static constexpr double MaxMagnitude = 922337203685477.0;

private:
    // roundHalfAwayFromZero(scaled, 0) as a whole number, for a value of at
    // most MaxMagnitude ten-thousandths: the same rule worked in integers.
    static std::int64_t roundedTenThousandths(double scaled)
    {
        if (std::abs(scaled) >= 4503599627370496.0) // 2^52: already a whole number
            return static_cast<std::int64_t>(scaled);
        std::int64_t whole = static_cast<std::int64_t>(scaled); // cut towards zero, exact below 2^52
        const double frac = std::abs(scaled - static_cast<double>(whole));
        // A half (within the tolerance) or more goes away from zero.
        if (frac - 0.5 >= -meantHalfTolerance(scaled))
            whole += scaled < 0 ? -1 : 1;
        return whole;
    }
    [[noreturn]] static Currency fromDoubleOutOfRange(double value);

    std::int64_t m_raw = 0;
};

// Rounds a double half away from zero to `places` decimal places, numerically.
double roundHalfAwayFromZero(double value, int places = 0);
