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

// Kangxi radicals and compatibility ideographs decompose to the ideograph.
constexpr struct
{
    char32_t first;
    char32_t last;
} DecomposingBlocks[] = { { 0x2F00, 0x2FDF }, { 0xF900, 0xFAFF }, { 0x2F800, 0x2FA1F } };

// The ideograph a character of those blocks decomposes to; the character
// itself where it decomposes to none or several. Normalizing a character
// takes a dozen allocations and a map may name thousands: each block is
// normalized once.
char32_t decomposed(char32_t c)
{
    static const std::vector<char32_t> ideographs = [] {
        std::vector<char32_t> all;
        for (const auto& block : DecomposingBlocks) {
            for (char32_t k = block.first; k <= block.last; ++k) {
                const QList<uint> normal = QString::fromUcs4(&k, 1).normalized(QString::NormalizationForm_KC).toUcs4();
                all.push_back(normal.size() == 1 ? normal.front() : k);
            }
        }
        return all;
    }();
    size_t offset = 0;
    for (const auto& block : DecomposingBlocks) {
        if (within(c, block.first, block.last))
            return ideographs[offset + (c - block.first)];
        offset += block.last - block.first + 1;
    }
    return c;
}

// --- ToUnicode CMaps

bool isHexDigit(char c)
{
    return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'F') || (c >= 'a' && c <= 'f');
}

// A CMap destination of one character: one UTF-16BE code unit or one
// surrogate pair, in hex. A destination of several characters (a
// ligature's) or one that cannot be read gives none.
std::optional<char32_t> destinationCharacter(QByteArrayView hex)
{
    const auto unit = [&](qsizetype at) {
        bool ok = false;
        const uint value = hex.sliced(at, 4).toUInt(&ok, 16);
        return ok ? std::optional<char16_t>(char16_t(value)) : std::nullopt;
    };
    if (hex.size() == 4)
        return unit(0);
    if (hex.size() != 8)
        return std::nullopt;
    const std::optional<char16_t> high = unit(0);
    const std::optional<char16_t> low = unit(4);
    if (!high || !low || !QChar::isHighSurrogate(*high) || !QChar::isLowSurrogate(*low))
        return std::nullopt;
    return QChar::surrogateToUcs4(*high, *low);
}

// Appends `c` as a destination's hex: one code unit (a lone surrogate
// included) or a surrogate pair, upper case.
void appendUtf16Hex(QByteArray& out, char32_t c)
{
    const auto appendUnit = [&](char16_t unit) {
        static constexpr char Digits[] = "0123456789ABCDEF";
        for (int shift = 12; shift >= 0; shift -= 4)
            out += Digits[(unit >> shift) & 0xF];
    };
    if (c > 0xFFFF) {
        appendUnit(QChar::highSurrogate(c));
        appendUnit(QChar::lowSurrogate(c));
    } else {
        appendUnit(char16_t(c));
    }
}

// The destination with its character corrected; a destination of several
// characters (a ligature's) stays as it is.
QByteArray correctedDestination(const QByteArray& hex, bool& changed)
{
    const std::optional<char32_t> character = destinationCharacter(hex);
    if (!character)
        return hex;
    const char32_t corrected = textLayerCharacter(*character);
    if (corrected == *character)
        return hex;
    changed = true;
    QByteArray out;
    appendUtf16Hex(out, corrected);
    return out;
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

// A map's correction as it is written: its output and what it takes of the
// file's budget, both measured as they grow, so that a small map whose
// ranges are written out as lists stops at the bound, not after it.
class CMapCorrection
{
public:
    explicit CMapCorrection(CMapBudget& budget)
        : m_budget(budget)
    {
    }

    QByteArray out;
    bool changed = false;

    // Counts `count` destinations read or written out; false once beyond the budget.
    bool take(qint64 count)
    {
        m_budget.destinations -= count;
        return within(m_budget.destinations >= 0, CMapBudget::TooManyDestinations);
    }
    // False once the output is beyond the bytes the budget has left.
    bool fits() { return within(out.size() <= m_budget.bytes, CMapBudget::TooManyBytes); }

    QByteArray destination(const QByteArray& hex) { return correctedDestination(hex, changed); }
    void appendHex(const QByteArray& hex)
    {
        out += '<';
        out += hex;
        out += '>';
    }

private:
    bool within(bool ok, const char* beyond)
    {
        if (!ok && !m_budget.beyond)
            m_budget.beyond = beyond;
        return ok;
    }

    CMapBudget& m_budget;
};

bool correctChars(const std::vector<CMapToken>& tokens, CMapCorrection& c)
{
    if (tokens.size() % 2 != 0)
        return false;
    c.out += '\n';
    for (size_t i = 0; i < tokens.size(); i += 2) {
        if (tokens[i].kind != CMapToken::Hex || tokens[i + 1].kind != CMapToken::Hex || !c.take(1))
            return false;
        c.appendHex(tokens[i].hex);
        c.out += ' ';
        c.appendHex(c.destination(tokens[i + 1].hex));
        c.out += '\n';
        if (!c.fits())
            return false;
    }
    return true;
}

// A range `<first> <last> <destination>` maps its codes to consecutive
// characters; where one of those needs correcting, the range is written out
// as a list of destinations.
bool correctConsecutiveRange(
    const QByteArray& first, const QByteArray& last, const QByteArray& start, CMapCorrection& c)
{
    c.appendHex(first);
    c.out += ' ';
    c.appendHex(last);
    c.out += ' ';
    const qsizetype listAt = c.out.size();
    const auto kept = [&] {
        c.out.truncate(listAt);
        c.appendHex(start);
        c.out += '\n';
        return c.fits();
    };
    bool ok = true;
    // Codes of up to four bytes; counted in 64 bits, so that a range of every
    // four-byte code does not wrap.
    const qint64 from = first.toUInt(&ok, 16);
    const qint64 to = ok ? last.toUInt(&ok, 16) : 0;
    const qint64 character = ok ? start.toUInt(&ok, 16) : 0;
    // Only a single UTF-16 unit counts up plainly (the last byte carries).
    if (!ok || start.size() != 4 || to < from || (character & 0xFF) + (to - from) > 0xFF)
        return kept();
    if (!c.take(to - from + 1))
        return false;
    bool corrected = false;
    c.out += '[';
    for (qint64 i = 0; i <= to - from; ++i) {
        const auto unit = char32_t(character + i);
        const char32_t destination = textLayerCharacter(unit);
        corrected = corrected || destination != unit;
        c.out += i ? " <" : "<";
        appendUtf16Hex(c.out, destination);
        c.out += '>';
    }
    c.out += "]\n";
    if (!corrected)
        return kept();
    c.changed = true;
    return c.fits();
}

bool correctRanges(const std::vector<CMapToken>& tokens, CMapCorrection& c)
{
    c.out += '\n';
    for (size_t i = 0; i < tokens.size();) {
        if (i + 2 >= tokens.size() || tokens[i].kind != CMapToken::Hex || tokens[i + 1].kind != CMapToken::Hex)
            return false;
        const QByteArray& first = tokens[i].hex;
        const QByteArray& last = tokens[i + 1].hex;
        if (tokens[i + 2].kind == CMapToken::Hex) {
            if (!correctConsecutiveRange(first, last, tokens[i + 2].hex, c))
                return false;
            i += 3;
            continue;
        }
        if (tokens[i + 2].kind != CMapToken::Open)
            return false;
        c.appendHex(first);
        c.out += ' ';
        c.appendHex(last);
        c.out += " [";
        const size_t listStart = i + 3;
        for (i = listStart; i < tokens.size() && tokens[i].kind == CMapToken::Hex; ++i) {
            if (!c.take(1))
                return false;
            if (i > listStart)
                c.out += ' ';
            c.appendHex(c.destination(tokens[i].hex));
            if (!c.fits())
                return false;
        }
        if (i >= tokens.size() || tokens[i].kind != CMapToken::Close)
            return false;
        ++i;
        c.out += "]\n";
        if (!c.fits())
            return false;
    }
    return true;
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
    return decomposed(mapped);
}

QByteArray correctedToUnicodeCMap(const QByteArray& cmap, CMapBudget& budget)
{
    struct Section
    {
        QByteArrayView begin;
        QByteArrayView end;
        bool ranges;
    };
    constexpr Section Kinds[] = { { "beginbfchar", "endbfchar", false }, { "beginbfrange", "endbfrange", true } };
    CMapCorrection c(budget);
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
        c.out += QByteArrayView(cmap).sliced(copied, bodyStart - copied);
        if (!tokens || !c.fits() || !(section->ranges ? correctRanges(*tokens, c) : correctChars(*tokens, c)))
            return cmap;
        copied = bodyEnd;
    }
    c.out += QByteArrayView(cmap).sliced(copied);
    if (!c.changed || !c.fits())
        return cmap;
    budget.bytes -= c.out.size();
    return c.out;
}

QByteArray correctedToUnicodeCMap(const QByteArray& cmap)
{
    CMapBudget budget;
    return correctedToUnicodeCMap(cmap, budget);
}

} // namespace BKS_Shorts
