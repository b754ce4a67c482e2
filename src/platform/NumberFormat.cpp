/*
 * Turns numbers into text by a mask and reads displayed numbers back. For format(), parseMask
 * splits the mask into tokens in output order and gathers the digit placeholders into one block;
 * the value is then scaled, rounded to that block's decimals and written token by token, with
 * numberText producing the digits. An empty mask goes to str() instead, which picks a plain form
 * by the size of the value. parseDisplayed works without a mask, dropping the decoration and
 * accepting a minus or parentheses.
 */
#include "platform/NumberFormat.h"

#include "platform/Currency.h"
#include "platform/Variant.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <vector>

namespace NumberFormat {

namespace {

// A double holds about 17 significant digits: decimals beyond that many are
// never meaningful, and a power of ten that large overflows.
constexpr int kMaxDecimals = std::numeric_limits<double>::max_digits10;
// What a spreadsheet shows where a number cannot be written.
const QString kUnwritable = QStringLiteral("####");

enum class TokenKind
{
    Literal,
    Sign,
    Percent,
    Number,
};

struct Token
{
    TokenKind kind;
    // Set only for Literal tokens; the other kinds carry a null character.
    QChar literal;
};

// The one run of digit placeholders in a mask.
struct NumberBlock
{
    int integerZeros = 0; // "0" placeholders before the point: digits always shown
    bool grouping = false;
    QString decimals; // the placeholders after the point, "0" and "#"
};

struct Mask
{
    std::vector<Token> tokens;
    NumberBlock number;
    bool hasNumber = false;
    bool hasSign = false;
    bool percent = false;
};

// The comma counts here, so it can continue a run, but parseMask does not let it begin one: a
// comma before the first "#", "0" or "." is a literal.
bool isPlaceholder(QChar c)
{
    return c == QLatin1Char('#') || c == QLatin1Char('0') || c == QLatin1Char(',') || c == QLatin1Char('.');
}

// Reads the run of placeholders starting at i; returns the index after it.
qsizetype readNumberBlock(const QString& mask, qsizetype i, NumberBlock& block)
{
    bool afterPoint = false;
    for (; i < mask.size() && isPlaceholder(mask[i]); ++i) {
        const QChar c = mask[i];
        if (c == QLatin1Char('.')) {
            // A second point ends the block and is left to parseMask, which writes it as a
            // literal: "0.0.0" gives the block "0.0" followed by the text ".0".
            if (afterPoint)
                break;
            afterPoint = true;
        } else if (afterPoint) {
            if (c != QLatin1Char(','))
                block.decimals.append(c);
        } else if (c == QLatin1Char(',')) {
            block.grouping = true;
        } else if (c == QLatin1Char('0')) {
            ++block.integerZeros;
        }
    }
    return i;
}

Mask parseMask(const QString& mask)
{
    Mask m;
    for (qsizetype i = 0; i < mask.size();) {
        const QChar c = mask[i];
        // A backslash makes the next character literal, so "\%" shows a percent sign without
        // scaling the value. A backslash at the very end has nothing to escape and is shown
        // itself.
        if (c == QLatin1Char('\\') && i + 1 < mask.size()) {
            m.tokens.push_back({ TokenKind::Literal, mask[i + 1] });
            i += 2;
        } else if (!m.hasNumber && (c == QLatin1Char('#') || c == QLatin1Char('0') || c == QLatin1Char('.'))) {
            // Set before the block is read, so that placeholders after this run fall through to
            // the literals and the value is written once.
            m.hasNumber = true;
            m.tokens.push_back({ TokenKind::Number, QChar() });
            i = readNumberBlock(mask, i, m.number);
        } else if (c == QLatin1Char('%')) {
            m.percent = true;
            m.tokens.push_back({ TokenKind::Percent, QChar() });
            ++i;
        } else if (c == QLatin1Char('-')) {
            m.hasSign = true;
            m.tokens.push_back({ TokenKind::Sign, QChar() });
            ++i;
        } else {
            m.tokens.push_back({ TokenKind::Literal, c });
            ++i;
        }
    }
    return m;
}

QString grouped(const QString& digits)
{
    QString out;
    out.reserve(digits.size() + digits.size() / 3);
    const qsizetype n = digits.size();
    for (qsizetype i = 0; i < n; ++i) {
        // A comma goes wherever the digits still to come are a multiple of three: "1234567" gets
        // one before index 1 and index 4, giving "1,234,567".
        if (i > 0 && (n - i) % 3 == 0)
            out.append(QLatin1Char(','));
        out.append(digits[i]);
    }
    return out;
}

// The digits of a non-negative number already rounded to the block's decimals.
int decimalPlaces(const NumberBlock& block)
{
    return static_cast<int>(std::min<qsizetype>(block.decimals.size(), kMaxDecimals));
}

// Expects a magnitude without sign, since format() places the minus itself.
QString numberText(double magnitude, const NumberBlock& block)
{
    const int places = decimalPlaces(block);
    const QString fixed = QString::number(magnitude, 'f', places);
    const qsizetype point = fixed.indexOf(QLatin1Char('.'));
    QString integer = point < 0 ? fixed : fixed.left(point);
    QString fraction = point < 0 ? QString() : fixed.mid(point + 1);

    // Decimals up to the last "0" placeholder are kept; zeros beyond it are trimmed. With "0.0##",
    // 2.5 is first "2.500", one decimal is required, and the result is "2.5".
    const qsizetype required = block.decimals.lastIndexOf(QLatin1Char('0')) + 1;
    while (fraction.size() > required && fraction.endsWith(QLatin1Char('0')))
        fraction.chop(1);

    // A lone zero is dropped so that the mask decides whether it shows: 0.5 is ".50" with "#.00"
    // but "0.50" with "0.00".
    if (integer == QLatin1String("0"))
        integer.clear();
    while (integer.size() < block.integerZeros)
        integer.prepend(QLatin1Char('0'));
    // Keeps zero from vanishing under a mask such as "#.##", which requires no digit at all.
    if (integer.isEmpty() && fraction.isEmpty())
        integer = QStringLiteral("0");
    // Grouping follows the padding, so padded zeros are grouped too: 7 with "0,000" becomes
    // "0,007".
    if (block.grouping)
        integer = grouped(integer);
    return fraction.isEmpty() ? integer : integer + QLatin1Char('.') + fraction;
}

} // namespace

QString format(double value, const QString& mask)
{
    // These come before the mask is looked at; str() relies on that when it passes such values
    // here.
    if (std::isnan(value))
        return QStringLiteral("NaN");
    if (std::isinf(value))
        return value < 0 ? QStringLiteral("-INF") : QStringLiteral("INF");
    if (mask.isEmpty())
        return str(value);

    const Mask m = parseMask(mask);
    const double scaled = m.percent ? value * 100.0 : value;
    // Scaling comes before rounding, so 0.256 with "0%" becomes 25.6 and then 26.
    const double rounded = roundHalfAwayFromZero(scaled, decimalPlaces(m.number));
    // A finite number whose percent is too large for a double.
    if (!std::isfinite(rounded))
        return kUnwritable;
    // Taken from the rounded value, so that -0.4 with the mask "0" shows "0" and not "-0".
    const bool negative = rounded < 0.0;

    QString out;
    for (const Token& t : m.tokens) {
        switch (t.kind) {
        case TokenKind::Literal:
            out.append(t.literal);
            break;
        case TokenKind::Sign:
            if (negative)
                out.append(QLatin1Char('-'));
            break;
        case TokenKind::Percent:
            out.append(QLatin1Char('%'));
            break;
        case TokenKind::Number:
            out.append(numberText(std::abs(rounded), m.number));
            break;
        }
    }
    // Without a "-" in the mask the minus leads the whole text: -5 gives "-$5.00" with "$0.00",
    // but "$-5.00" with "$-0.00".
    if (negative && !m.hasSign)
        out.prepend(QLatin1Char('-'));
    return out;
}

double val(const QString& text)
{
    return Variant::leadingNumber(text);
}

// Currency signs, commas, percent signs and spaces are skipped wherever they stand, and a percent
// is not scaled: "25%" gives 25, "(1,234.50)" gives -1234.5. On failure the result is 0.0 and
// `ok`, which may be null, is set to false.
double parseDisplayed(const QString& text, bool* ok)
{
    QString digits;
    bool negative = false;
    bool open = false;
    bool close = false;
    bool valid = true;
    for (const QChar c : text) {
        if (c == QLatin1Char('$') || c == QLatin1Char(',') || c == QLatin1Char('%') || c.isSpace())
            continue;
        // After the closing parenthesis only skipped characters may follow.
        if (close) {
            valid = false;
        } else if (c == QLatin1Char('-') && digits.isEmpty() && !negative) {
            negative = true;
        } else if (c == QLatin1Char('(') && digits.isEmpty() && !open && !negative) {
            open = true;
        } else if (c == QLatin1Char(')') && open) {
            close = true;
        } else if ((c.isDigit() && c.unicode() < 128) || c == QLatin1Char('.')) {
            // QChar::isDigit also accepts digits of other scripts, hence the limit to ASCII in the
            // condition.
            digits.append(c);
        } else {
            valid = false;
        }
    }
    bool converted = false;
    double number = 0.0;
    const bool hasDigit = std::any_of(digits.begin(), digits.end(), [](QChar c) { return c.isDigit(); });
    if (valid && open == close && hasDigit)
        number = digits.toDouble(&converted);
    if (ok)
        *ok = converted;
    if (!converted)
        return 0.0;
    // A minus inside parentheses negates once, so "(-5)" is -5.
    return (negative || open) ? -number : number;
}

QString str(double value)
{
    if (std::isnan(value) || std::isinf(value))
        return format(value, QStringLiteral("0"));
    // Whole numbers below 1e15 fit a qint64 and are written in full; the rest get seven
    // significant digits, so 1234.5678 becomes "1234.568" and 1e15 becomes "1e+15".
    if (value == std::trunc(value) && std::abs(value) < 1e15)
        return QString::number(static_cast<qint64>(value));
    return QString::number(value, 'g', 7);
}

} // namespace NumberFormat
