#include "platform/report/PdfTextLayer.h"

#include <QByteArrayView>
#include <QList>
#include <QString>

#include <algorithm>
#include <iterator>
#include <optional>
#include <vector>

namespace BKS_Shorts {

namespace {

// Unicode's Equivalent_Unified_Ideograph for the CJK Radicals Supplement.
// Unlike the Kangxi radicals, these forms (but two) have no compatibility
// decomposition, so normalizing does not reach the ideograph; CJK fonts draw
// most of them with the ideograph's glyph (马 鱼 门 黄 …).
struct RadicalForm
{
    char32_t radical;
    char32_t ideograph;
};

// clang-format off
constexpr RadicalForm SupplementRadicals[] = {
    { 0x2E81, 0x5382 }, { 0x2E82, 0x4E5B }, { 0x2E83, 0x4E5A }, { 0x2E84, 0x4E59 }, { 0x2E85, 0x4EBB },
    { 0x2E86, 0x5182 }, { 0x2E87, 0x20628 }, { 0x2E88, 0x5200 }, { 0x2E89, 0x5202 }, { 0x2E8A, 0x535C },
    { 0x2E8B, 0x353E }, { 0x2E8C, 0x5C0F }, { 0x2E8D, 0x5C0F }, { 0x2E8E, 0x5140 }, { 0x2E8F, 0x5C23 },
    { 0x2E90, 0x5C22 }, { 0x2E91, 0x21BC2 }, { 0x2E92, 0x5DF3 }, { 0x2E93, 0x5E7A }, { 0x2E94, 0x5F51 },
    { 0x2E95, 0x5F50 }, { 0x2E96, 0x5FC4 }, { 0x2E97, 0x5FC3 }, { 0x2E98, 0x624C }, { 0x2E99, 0x6535 },
    { 0x2E9B, 0x65E1 }, { 0x2E9C, 0x65E5 }, { 0x2E9D, 0x6708 }, { 0x2E9E, 0x6B7A }, { 0x2E9F, 0x6BCD },
    { 0x2EA0, 0x6C11 }, { 0x2EA1, 0x6C35 }, { 0x2EA2, 0x6C3A }, { 0x2EA3, 0x706C }, { 0x2EA4, 0x722B },
    { 0x2EA5, 0x722B }, { 0x2EA6, 0x4E2C }, { 0x2EA7, 0x725B }, { 0x2EA8, 0x72AD }, { 0x2EA9, 0x738B },
    { 0x2EAA, 0x24D14 }, { 0x2EAB, 0x76EE }, { 0x2EAC, 0x793A }, { 0x2EAD, 0x793B }, { 0x2EAE, 0x25AD7 },
    { 0x2EAF, 0x7CF9 }, { 0x2EB0, 0x7E9F }, { 0x2EB1, 0x7F53 }, { 0x2EB2, 0x7F52 }, { 0x2EB3, 0x34C1 },
    { 0x2EB4, 0x5197 }, { 0x2EB5, 0x2626B }, { 0x2EB6, 0x7F8A }, { 0x2EB7, 0x2634C }, { 0x2EB8, 0x2634B },
    { 0x2EB9, 0x8002 }, { 0x2EBA, 0x8080 }, { 0x2EBB, 0x807F }, { 0x2EBC, 0x8089 }, { 0x2EBD, 0x26951 },
    { 0x2EBE, 0x8279 }, { 0x2EBF, 0x8279 }, { 0x2EC0, 0x8279 }, { 0x2EC1, 0x864E }, { 0x2EC2, 0x8864 },
    { 0x2EC3, 0x8980 }, { 0x2EC4, 0x897F }, { 0x2EC5, 0x89C1 }, { 0x2EC6, 0x89D2 }, { 0x2EC7, 0x278B2 },
    { 0x2EC8, 0x8BA0 }, { 0x2EC9, 0x8D1D }, { 0x2ECA, 0x27FB7 }, { 0x2ECB, 0x8F66 }, { 0x2ECC, 0x8FB6 },
    { 0x2ECD, 0x8FB6 }, { 0x2ECE, 0x8FB6 }, { 0x2ECF, 0x9091 }, { 0x2ED0, 0x9485 }, { 0x2ED1, 0x9577 },
    { 0x2ED2, 0x9578 }, { 0x2ED3, 0x957F }, { 0x2ED4, 0x95E8 }, { 0x2ED5, 0x28E0F }, { 0x2ED6, 0x961D },
    { 0x2ED7, 0x96E8 }, { 0x2ED8, 0x9752 }, { 0x2ED9, 0x97E6 }, { 0x2EDA, 0x9875 }, { 0x2EDB, 0x98CE },
    { 0x2EDC, 0x98DE }, { 0x2EDD, 0x98DF }, { 0x2EDE, 0x2967F }, { 0x2EDF, 0x98E0 }, { 0x2EE0, 0x9963 },
    { 0x2EE1, 0x29810 }, { 0x2EE2, 0x9A6C }, { 0x2EE3, 0x9AA8 }, { 0x2EE4, 0x9B3C }, { 0x2EE5, 0x9C7C },
    { 0x2EE6, 0x9E1F }, { 0x2EE7, 0x5364 }, { 0x2EE8, 0x9EA6 }, { 0x2EE9, 0x9EC4 }, { 0x2EEA, 0x9EFE },
    { 0x2EEB, 0x6589 }, { 0x2EEC, 0x9F50 }, { 0x2EED, 0x6B6F }, { 0x2EEE, 0x9F7F }, { 0x2EEF, 0x7ADC },
    { 0x2EF0, 0x9F99 }, { 0x2EF1, 0x9F9C }, { 0x2EF2, 0x4E80 }, { 0x2EF3, 0x9F9F },
};
// clang-format on

bool within(char32_t c, char32_t first, char32_t last)
{
    return c >= first && c <= last;
}

// --- ToUnicode CMaps

bool isHexDigit(char c)
{
    return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'F') || (c >= 'a' && c <= 'f');
}

bool isPdfSpace(char c)
{
    return c == ' ' || c == '\n' || c == '\r' || c == '\t' || c == '\f' || c == '\0';
}

// A CMap destination: a hex string of UTF-16BE code units.
std::optional<QString> textFromHex(QByteArrayView hex)
{
    if (hex.isEmpty() || hex.size() % 4 != 0)
        return std::nullopt;
    QString text;
    for (qsizetype i = 0; i < hex.size(); i += 4) {
        bool ok = false;
        const uint unit = hex.sliced(i, 4).toUInt(&ok, 16);
        if (!ok)
            return std::nullopt;
        text.append(QChar(static_cast<char16_t>(unit)));
    }
    return text;
}

QByteArray hexFromText(const QString& text)
{
    QByteArray hex;
    for (const QChar unit : text)
        hex += QByteArray::number(unit.unicode(), 16).rightJustified(4, '0').toUpper();
    return hex;
}

// The destination with its character corrected; a destination of several
// characters (a ligature's) stays as it is.
QByteArray correctedDestination(const QByteArray& hex, bool& changed)
{
    const std::optional<QString> text = textFromHex(hex);
    if (!text)
        return hex;
    const QList<uint> characters = text->toUcs4();
    if (characters.size() != 1)
        return hex;
    const char32_t corrected = textLayerCharacter(characters.front());
    if (corrected == characters.front())
        return hex;
    changed = true;
    return hexFromText(QString::fromUcs4(&corrected, 1));
}

struct CMapToken
{
    enum Kind
    {
        Hex,
        Open,
        Close
    } kind;
    QByteArray hex;
};

// The tokens of a bfchar or bfrange section: hex strings and brackets only.
std::optional<std::vector<CMapToken>> sectionTokens(QByteArrayView body)
{
    std::vector<CMapToken> tokens;
    for (qsizetype at = 0; at < body.size();) {
        const char c = body[at];
        if (isPdfSpace(c)) {
            ++at;
        } else if (c == '[' || c == ']') {
            tokens.push_back({ c == '[' ? CMapToken::Open : CMapToken::Close, {} });
            ++at;
        } else if (c == '<') {
            const qsizetype end = body.indexOf('>', at);
            if (end < 0)
                return std::nullopt;
            QByteArray hex;
            for (const char h : body.sliced(at + 1, end - at - 1)) {
                if (isHexDigit(h))
                    hex += h;
                else if (!isPdfSpace(h))
                    return std::nullopt;
            }
            tokens.push_back({ CMapToken::Hex, hex });
            at = end + 1;
        } else {
            return std::nullopt;
        }
    }
    return tokens;
}

QByteArray hexString(const QByteArray& hex)
{
    return '<' + hex + '>';
}

std::optional<QByteArray> correctedChars(const std::vector<CMapToken>& tokens, bool& changed)
{
    if (tokens.size() % 2 != 0)
        return std::nullopt;
    QByteArray body = "\n";
    for (size_t i = 0; i < tokens.size(); i += 2) {
        if (tokens[i].kind != CMapToken::Hex || tokens[i + 1].kind != CMapToken::Hex)
            return std::nullopt;
        body += hexString(tokens[i].hex) + ' ' + hexString(correctedDestination(tokens[i + 1].hex, changed)) + '\n';
    }
    return body;
}

// A range `<first> <last> <destination>` maps its codes to consecutive
// characters; where one of those needs correcting, the range is written out
// as a list of destinations.
QByteArray correctedConsecutiveRange(
    const QByteArray& first, const QByteArray& last, const QByteArray& start, bool& changed)
{
    const QByteArray kept = hexString(first) + ' ' + hexString(last) + ' ' + hexString(start) + '\n';
    bool ok = true;
    // Codes of up to four bytes; counted in 64 bits, so that a range of every
    // four-byte code does not wrap.
    const qint64 from = first.toUInt(&ok, 16);
    const qint64 to = ok ? last.toUInt(&ok, 16) : 0;
    const qint64 character = ok ? start.toUInt(&ok, 16) : 0;
    // Only a single UTF-16 unit counts up plainly (the last byte carries).
    if (!ok || start.size() != 4 || to < from || (character & 0xFF) + (to - from) > 0xFF)
        return kept;
    QByteArray list;
    bool corrected = false;
    for (qint64 i = 0; i <= to - from; ++i) {
        const QByteArray hex = hexFromText(QString(QChar(static_cast<char16_t>(character + i))));
        list += (i ? " " : "") + hexString(correctedDestination(hex, corrected));
    }
    if (!corrected)
        return kept;
    changed = true;
    return hexString(first) + ' ' + hexString(last) + " [" + list + "]\n";
}

std::optional<QByteArray> correctedRanges(const std::vector<CMapToken>& tokens, bool& changed)
{
    QByteArray body = "\n";
    for (size_t i = 0; i < tokens.size();) {
        if (i + 2 >= tokens.size() || tokens[i].kind != CMapToken::Hex || tokens[i + 1].kind != CMapToken::Hex)
            return std::nullopt;
        const QByteArray& first = tokens[i].hex;
        const QByteArray& last = tokens[i + 1].hex;
        if (tokens[i + 2].kind == CMapToken::Hex) {
            body += correctedConsecutiveRange(first, last, tokens[i + 2].hex, changed);
            i += 3;
            // Each range written out as a list grows, up to 256 destinations.
            if (body.size() > MaxToUnicodeCMapBytes)
                return std::nullopt;
            continue;
        }
        if (tokens[i + 2].kind != CMapToken::Open)
            return std::nullopt;
        QByteArray list;
        for (i += 3; i < tokens.size() && tokens[i].kind == CMapToken::Hex; ++i)
            list += (list.isEmpty() ? "" : " ") + hexString(correctedDestination(tokens[i].hex, changed));
        if (i >= tokens.size() || tokens[i].kind != CMapToken::Close)
            return std::nullopt;
        ++i;
        body += hexString(first) + ' ' + hexString(last) + " [" + list + "]\n";
    }
    return body;
}

} // namespace

char32_t textLayerCharacter(char32_t mapped)
{
    if (mapped == U'\t')
        return U' ';
    if (within(mapped, 0x2E80, 0x2EFF)) {
        const auto* end = std::end(SupplementRadicals);
        const auto* found
            = std::lower_bound(std::begin(SupplementRadicals), end, mapped, [](const RadicalForm& form, char32_t c) {
                  return form.radical < c;
              });
        return found != end && found->radical == mapped ? found->ideograph : mapped;
    }
    // Kangxi radicals and compatibility ideographs decompose to the ideograph.
    if (within(mapped, 0x2F00, 0x2FDF) || within(mapped, 0xF900, 0xFAFF) || within(mapped, 0x2F800, 0x2FA1F)) {
        const QList<uint> normal = QString::fromUcs4(&mapped, 1).normalized(QString::NormalizationForm_KC).toUcs4();
        if (normal.size() == 1)
            return normal.front();
    }
    return mapped;
}

QByteArray correctedToUnicodeCMap(const QByteArray& cmap)
{
    struct Section
    {
        QByteArrayView begin;
        QByteArrayView end;
        bool ranges;
    };
    constexpr Section Kinds[] = { { "beginbfchar", "endbfchar", false }, { "beginbfrange", "endbfrange", true } };
    QByteArray out;
    bool changed = false;
    qsizetype copied = 0;
    // Where each kind of section next begins, at or after `copied`, or -1 when
    // no more follow. A kind is looked for again only once the copy has passed
    // its last find, so the map is read once however many sections it holds:
    // looking for both kinds from each section on read the rest of the map
    // again for every section.
    qsizetype next[std::size(Kinds)];
    for (size_t k = 0; k < std::size(Kinds); ++k)
        next[k] = cmap.indexOf(Kinds[k].begin);
    for (;;) {
        const Section* section = nullptr;
        qsizetype start = -1;
        for (size_t k = 0; k < std::size(Kinds); ++k) {
            if (next[k] >= 0 && next[k] < copied)
                next[k] = cmap.indexOf(Kinds[k].begin, copied);
            if (next[k] >= 0 && (start < 0 || next[k] < start)) {
                start = next[k];
                section = &Kinds[k];
            }
        }
        if (!section)
            break;
        const qsizetype bodyStart = start + section->begin.size();
        const qsizetype bodyEnd = cmap.indexOf(section->end, bodyStart);
        if (bodyEnd < 0)
            return cmap;
        const auto tokens = sectionTokens(QByteArrayView(cmap).sliced(bodyStart, bodyEnd - bodyStart));
        const std::optional<QByteArray> body = !tokens ? std::nullopt
            : section->ranges                          ? correctedRanges(*tokens, changed)
                                                       : correctedChars(*tokens, changed);
        if (!body)
            return cmap;
        out += QByteArrayView(cmap).sliced(copied, bodyStart - copied);
        out += *body;
        copied = bodyEnd;
    }
    out += QByteArrayView(cmap).sliced(copied);
    if (!changed || out.size() > MaxToUnicodeCMapBytes)
        return cmap;
    return out;
}

} // namespace BKS_Shorts
