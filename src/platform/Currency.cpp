/*
 * Converts amounts to and from doubles and text, rounds them and calculates with them. An amount
 * is a 64-bit count of ten-thousandths, so sums and differences are exact integer work, while
 * division goes through double and is rounded again. Halves go away from zero throughout.
 * Unreadable text and non-finite numbers raise UnsupportedFormatException, results too large for
 * the count AmountRangeException.
 */
#include "platform/Currency.h"

#include "platform/AmountRangeException.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace {

// Returns true when the sum doesn't fit. A plain signed addition that overflows would be undefined
// behaviour and could not be tested afterwards.
bool addOverflows(std::int64_t a, std::int64_t b, std::int64_t* out)
{
    return __builtin_add_overflow(a, b, out);
}

} // namespace

double roundHalfAwayFromZero(double value, int places)
{
    if (!std::isfinite(value))
        return value;
    // Whole units (every Currency conversion) need no power of ten.
    static constexpr double kPowers[] = { 1.0, 10.0, 100.0, 1000.0, 10000.0 };
    // Other counts of places, negative ones included, go through pow: -2 gives a factor of 0.01
    // and rounds to hundreds.
    const double factor = places >= 0 && places < 5 ? kPowers[places] : std::pow(10.0, places);
    const double scaled = value * factor;
    // Doubles of this size have no fraction bits left. A product that overflowed to infinity also
    // ends here and returns the value untouched.
    if (std::abs(scaled) >= 4503599627370496.0) // 2^52: already a whole number
        return value;
    // A value like 2.675 is stored as 2.67499999...: a half that was meant
    // (within a few units of the last place) rounds away from zero.
    const double whole = std::trunc(scaled);
    const double frac = std::abs(scaled - whole);
    // With 1.005 and two places, scaled is 100.49999999999999. That is within the tolerance of a
    // half, so 100 becomes 101 and the result is 1.01, where std::round would give 1.
    if (std::abs(frac - 0.5) <= meantHalfTolerance(scaled))
        return (whole + std::copysign(1.0, scaled)) / factor;
    return std::round(scaled) / factor;
}

Currency Currency::fromDoubleOutOfRange(double value)
{
    // fromDouble sends NaN here too, because every comparison with NaN is false; this test
    // separates it and the infinities from amounts that are merely too large.
    if (!std::isfinite(value))
        throw UnsupportedFormatException(QStringLiteral("A value that is not a number cannot be an amount."));
    throw AmountRangeException(QStringLiteral("The amount %1 is too large.").arg(value, 0, 'g', 17));
}

Currency Currency::fromDoubleOr(double value, Currency fallback) noexcept
{
    // Tested first because converting a double outside the integer's range is undefined behaviour.
    if (!holds(value))
        return fallback;
    return fromRaw(roundedTenThousandths(value * Scale));
}

Currency Currency::fromString(const QString& text)
{
    const QString t = text.trimmed();
    const auto fail = [&] { return UnsupportedFormatException(QStringLiteral("\"%1\" is not an amount.").arg(text)); };
    if (t.isEmpty())
        throw fail();
    int i = 0;
    bool negative = false;
    if (t[0] == QLatin1Char('-') || t[0] == QLatin1Char('+')) {
        negative = t[0] == QLatin1Char('-');
        ++i;
    }
    std::int64_t whole = 0;
    int digits = 0;
    for (; i < t.size() && t[i].isDigit(); ++i, ++digits) {
        // Each step is checked, so a long row of digits fails instead of wrapping round to a wrong
        // amount.
        if (__builtin_mul_overflow(whole, 10, &whole) || addOverflows(whole, t[i].digitValue(), &whole))
            throw fail();
    }
    std::int64_t frac = 0;
    int fracDigits = 0;
    bool roundUp = false;
    if (i < t.size() && t[i] == QLatin1Char('.')) {
        ++i;
        for (; i < t.size() && t[i].isDigit(); ++i, ++digits) {
            // Four decimals are kept, the fifth decides the rounding and later ones are only read
            // past: "1.23456" gives frac 2345 with roundUp set, in the end 12346.
            if (fracDigits < 4) {
                frac = frac * 10 + t[i].digitValue();
                ++fracDigits;
            } else if (fracDigits == 4) {
                roundUp = t[i].digitValue() >= 5;
                ++fracDigits;
            }
        }
    }
    // Refuses leftovers such as a grouping comma, an exponent or a second point, and text without
    // a digit such as "-" or "."; ".5" and "5." pass.
    if (i != t.size() || digits == 0)
        throw fail();
    // Fills up to four places: "1.5" has frac 5, which becomes 5000.
    for (; fracDigits < 4; ++fracDigits)
        frac *= 10;
    std::int64_t raw = 0;
    // Rounding up may carry into the whole part: "0.99996" gives 9999 + 1, which is exactly 1. The
    // sign comes last, so negative amounts also round away from zero.
    if (__builtin_mul_overflow(whole, Scale, &raw) || addOverflows(raw, frac + (roundUp ? 1 : 0), &raw))
        throw fail();
    return fromRaw(negative ? -raw : raw);
}

QString Currency::toString() const
{
    const bool negative = m_raw < 0;
    // Work on the unsigned magnitude so the minimum value does not overflow.
    const std::uint64_t magnitude
        = negative ? 0 - static_cast<std::uint64_t>(m_raw) : static_cast<std::uint64_t>(m_raw);
    QString text = QString::number(magnitude / Scale);
    std::uint64_t frac = magnitude % Scale;
    if (frac != 0) {
        // The leading zeros matter: a frac of 500 is "0500", cut to "05", so the amount reads
        // ".05" and not ".5".
        QString f = QStringLiteral("%1").arg(frac, 4, 10, QLatin1Char('0'));
        while (f.endsWith(QLatin1Char('0')))
            f.chop(1);
        text += QLatin1Char('.') + f;
    }
    // Put on at the end because a whole part of 0 can't carry the sign, as in "-0.25".
    return negative ? QLatin1Char('-') + text : text;
}

Currency Currency::roundedToCents() const
{
    const std::int64_t step = 100;
    // The remainder takes the sign of the amount, so base is cut towards zero. For -0.125, raw
    // -1250, rem is -50 and base -1200, which then moves to -1300, or -0.13.
    std::int64_t rem = m_raw % step;
    std::int64_t base = m_raw - rem;
    if (rem >= 50)
        base += step;
    else if (rem <= -50)
        base -= step;
    return fromRaw(base);
}

Currency Currency::roundedToWhole() const
{
    // Same method with a step of one unit: 2.5 is raw 25000, rem 5000, and becomes 30000.
    std::int64_t rem = m_raw % Scale;
    std::int64_t base = m_raw - rem;
    if (rem >= Scale / 2)
        base += Scale;
    else if (rem <= -Scale / 2)
        base -= Scale;
    return fromRaw(base);
}

Currency Currency::operator-() const
{
    // The lowest 64-bit value has no positive counterpart, so negating it would overflow.
    if (m_raw == std::numeric_limits<std::int64_t>::min())
        throw AmountRangeException(QStringLiteral("The amount is too large."));
    return fromRaw(-m_raw);
}

Currency Currency::operator+(Currency other) const
{
    std::int64_t out = 0;
    if (addOverflows(m_raw, other.m_raw, &out))
        throw AmountRangeException(QStringLiteral("The amount is too large."));
    return fromRaw(out);
}

Currency Currency::operator-(Currency other) const
{
    std::int64_t out = 0;
    if (__builtin_sub_overflow(m_raw, other.m_raw, &out))
        throw AmountRangeException(QStringLiteral("The amount is too large."));
    return fromRaw(out);
}

Currency Currency::operator/(double divisor) const
{
    // Tested first; otherwise the infinity or NaN from the division would be reported by
    // fromDouble as something that is not a number.
    if (divisor == 0.0)
        throw InvalidArgumentException(QStringLiteral("An amount cannot be divided by zero."));
    return fromDouble(toDouble() / divisor);
}
