/*
 * Writes a page layout as a few "key value" lines and reads such text back, with Base64 around it
 * for storage. encode goes from layout to text to Base64; decode runs the other way and gives
 * nothing as soon as one step refuses. parseSetupString holds the checks on content, and
 * setupStringFromBase64 calls it too, so a value that decodes to anything but a readable setup is
 * refused there. No state is kept between calls.
 */
#include "platform/PageSetupCodec.h"

#include <QByteArray>
#include <QLocale>
#include <QMarginsF>
#include <QPageSize>
#include <QSizeF>
#include <QStringList>

#include <cmath>
#include <vector>

namespace PageSetupCodec {

namespace {

const QString Header = QStringLiteral("AmbervalePageSetup 1");
// Anything longer is not a setup string of ours; it is refused before parsing.
constexpr qsizetype MaxLength = 4096;
// The largest paper side accepted, in points (200 inches).
constexpr double MaxSide = 14400;

QString number(double value)
{
    // Up to ten significant digits, without padding: 841.89 is written "841.89". QString::number
    // ignores the user's locale, so readNumber finds the decimal point it expects.
    return QString::number(value, 'g', 10);
}

// A plain decimal number, C locale; nothing for anything else (nan, inf, blanks).
std::optional<double> readNumber(const QString& text)
{
    bool ok = false;
    const double value = QLocale::c().toDouble(text, &ok);
    // NaN must stop here: it compares false with everything, so the range checks in
    // parseSetupString would let it through.
    if (!ok || !std::isfinite(value))
        return std::nullopt;
    return value;
}

std::optional<std::vector<double>> readNumbers(const QStringList& words, qsizetype count)
{
    // words[0] is the key, hence the extra one: "size 595 842" is three words for a count of 2.
    // parseSetupString indexes the result without checking its length.
    if (words.size() != count + 1)
        return std::nullopt;
    std::vector<double> values;
    for (qsizetype i = 1; i < words.size(); ++i) {
        const auto value = readNumber(words[i]);
        if (!value)
            return std::nullopt;
        values.push_back(*value);
    }
    return values;
}

} // namespace

QString setupString(const QPageLayout& layout)
{
    // QPageSize knows no orientation, so landscape A4 is still written "size 595 842"; the margins
    // below belong to the turned page.
    const QSizeF size = layout.pageSize().size(QPageSize::Point);
    const QMarginsF margins = layout.margins(QPageLayout::Point);
    QStringList lines;
    lines << Header;
    lines << QStringLiteral("paper ") + layout.pageSize().key();
    lines << QStringLiteral("size %1 %2").arg(number(size.width()), number(size.height()));
    lines << QStringLiteral("orientation ")
            + (layout.orientation() == QPageLayout::Landscape ? QStringLiteral("landscape")
                                                              : QStringLiteral("portrait"));
    lines << QStringLiteral("margins %1 %2 %3 %4")
                 .arg(number(margins.left()), number(margins.top()), number(margins.right()), number(margins.bottom()));
    return lines.join(QLatin1Char('\n'));
}

// Keys may come in any order and a repeated one overrides the earlier, but an unknown key or a
// malformed value refuses the whole text.
std::optional<QPageLayout> parseSetupString(const QString& text)
{
    if (text.size() > MaxLength)
        return std::nullopt;
    const QStringList lines = text.split(QLatin1Char('\n'));
    if (lines.isEmpty() || lines.first() != Header)
        return std::nullopt;
    std::optional<std::vector<double>> size;
    std::optional<std::vector<double>> margins;
    std::optional<QPageLayout::Orientation> orientation;
    for (qsizetype i = 1; i < lines.size(); ++i) {
        const QStringList words = lines[i].split(QLatin1Char(' '), Qt::SkipEmptyParts);
        if (words.isEmpty())
            continue;
        const QString& key = words.first();
        if (key == QLatin1String("paper"))
            continue; // informational: the size decides
        if (key == QLatin1String("size"))
            size = readNumbers(words, 2);
        else if (key == QLatin1String("margins"))
            margins = readNumbers(words, 4);
        else if (key == QLatin1String("orientation") && words.size() == 2 && words[1] == QLatin1String("portrait"))
            orientation = QPageLayout::Portrait;
        else if (key == QLatin1String("orientation") && words.size() == 2 && words[1] == QLatin1String("landscape"))
            orientation = QPageLayout::Landscape;
        else
            return std::nullopt;
        // A failed readNumbers leaves the optional empty; without this check a later good line of
        // the same key would hide the damaged one.
        if ((key == QLatin1String("size") && !size) || (key == QLatin1String("margins") && !margins))
            return std::nullopt;
    }
    if (!size || !margins || !orientation)
        return std::nullopt;
    const double width = (*size)[0];
    const double height = (*size)[1];
    if (width <= 0 || height <= 0 || width > MaxSide || height > MaxSide)
        return std::nullopt;
    const QMarginsF m((*margins)[0], (*margins)[1], (*margins)[2], (*margins)[3]);
    if (m.left() < 0 || m.top() < 0 || m.right() < 0 || m.bottom() < 0)
        return std::nullopt;
    // Margins are given in the layout's own orientation.
    const bool landscape = *orientation == QPageLayout::Landscape;
    // The size is stored unturned, so landscape swaps the sides: for 595 by 842, left and right
    // margins of 400 each (800) fit across 842 in landscape but are refused in portrait.
    const double across = landscape ? height : width;
    const double down = landscape ? width : height;
    if (m.left() + m.right() >= across || m.top() + m.bottom() >= down)
        return std::nullopt;
    const QPageSize pageSize(QSizeF(width, height), QPageSize::Point, QString(), QPageSize::FuzzyMatch);
    if (!pageSize.isValid())
        return std::nullopt;
    QPageLayout layout(pageSize, *orientation, m, QPageLayout::Point);
    if (!layout.isValid())
        return std::nullopt;
    return layout;
}

QString toBase64(const QString& setupString)
{
    return QString::fromLatin1(setupString.toUtf8().toBase64());
}

std::optional<QString> setupStringFromBase64(const QString& stored)
{
    // Base64 turns 3 bytes into 4 characters, so 4096 bytes need 5464, inside this limit of 8192.
    if (stored.isEmpty() || stored.size() > MaxLength * 2)
        return std::nullopt;
    // Without the abort option Qt skips foreign characters and decodes the rest. Only whitespace
    // at the ends is forgiven, by trimmed().
    const auto decoded
        = QByteArray::fromBase64Encoding(stored.trimmed().toLatin1(), QByteArray::AbortOnBase64DecodingErrors);
    if (!decoded)
        return std::nullopt;
    const QString text = QString::fromUtf8(*decoded);
    if (!parseSetupString(text))
        return std::nullopt;
    return text;
}

QString encode(const QPageLayout& layout)
{
    return toBase64(setupString(layout));
}

std::optional<QPageLayout> decode(const QString& stored)
{
    const auto text = setupStringFromBase64(stored);
    if (!text)
        return std::nullopt;
    return parseSetupString(*text);
}

} // namespace PageSetupCodec
