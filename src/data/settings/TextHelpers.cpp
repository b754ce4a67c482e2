/*
 * Converts between displayed text and numbers, month names and time stamps, and counts substrings.
 * The functions keep no state; unusable input mostly yields a default, but a month above 12
 * throws.
 */
#include "data/settings/TextHelpers.h"

#include "platform/Exceptions.h"
#include "platform/NumberFormat.h"
#include "platform/Seams.h"

#include <array>
#include <cmath>

namespace qvGlobalFunctions {

namespace {

const std::array<const char*, 12> MonthNames = { "January",
    "February",
    "March",
    "April",
    "May",
    "June",
    "July",
    "August",
    "September",
    "October",
    "November",
    "December" };

} // namespace

double Deformat(const QString& text, QChar decimalSeparator)
{
    QString cleaned;
    cleaned.reserve(text.size());
    for (const QChar c : text) {
        // The separator is tested first: with ",", "1.234,5" loses its point and becomes "1234.5".
        // isDigit() also accepts digits of other scripts, hence the ASCII limit.
        if (c == decimalSeparator)
            cleaned.append(QLatin1Char('.'));
        else if (c == QLatin1Char('-') || (c.isDigit() && c.unicode() < 128))
            cleaned.append(c);
    }
    return NumberFormat::val(cleaned);
}

double DeformatPercent(const QString& text, QChar decimalSeparator)
{
    return Deformat(text, decimalSeparator);
}

QString X3_Str(double value)
{
    // The bound lies just below the qint64 maximum, keeping the cast below defined; NaN and
    // infinities skip it too.
    const bool inRange = std::isfinite(value) && std::abs(value) < 9.2e18;
    if (inRange && static_cast<double>(static_cast<qint64>(value)) == value)
        return NumberFormat::format(value, QStringLiteral("-0"));
    return NumberFormat::format(value, QStringLiteral("-0.#######"));
}

QString GetMonthNum(const QString& monthName)
{
    for (std::size_t i = 0; i < MonthNames.size(); ++i) {
        if (monthName == QLatin1String(MonthNames[i]))
            return QString::number(i + 1);
    }
    return QStringLiteral("1");
}

QString GetMonthStr(qint64 month)
{
    if (month <= 0)
        return QString::fromLatin1(MonthNames[0]);
    if (month > 12)
        throw OutOfBoundsException(QStringLiteral("Month %1 is out of range.").arg(month));
    return QString::fromLatin1(MonthNames[static_cast<std::size_t>(month - 1)]);
}

QString CurrentTimeString()
{
    return platform::clock().now().toString(QStringLiteral("yyyy-MM-dd_HH_mm_ss"));
}

qint64 QVInstrCount(const QString& text, const QString& needle)
{
    if (needle.isEmpty())
        return 0;
    // Splitting gives one piece more than there are matches: "a,b,c" has three pieces and two
    // commas.
    return text.split(needle).size() - 1;
}

} // namespace qvGlobalFunctions
