#pragma once

#include <QByteArray>
#include <QString>

// The text layer of the PDFs Qt's engine writes: what a viewer copies and
// searches. Each embedded font carries a ToUnicode CMap that gives every glyph
// one character, and the engine picks the first code point, counting upward,
// whose cmap entry reaches the glyph. A CJK font shares its glyphs between an
// ideograph and the radical forms that look the same (山 and the Kangxi radical
// U+2F2D, 黄 and the radical supplement's U+2EE9), and the radicals come first:
// a client named 山田花子 read back as ⼭⽥花⼦ and a search for the name found
// nothing. These functions give such glyphs the characters they stand for.
namespace BKS_Shorts {

// PDF's white-space characters.
inline bool isPdfSpace(char c)
{
    return c == ' ' || c == '\n' || c == '\r' || c == '\t' || c == '\f' || c == '\0';
}

// The character the text layer gives a glyph that the engine mapped to
// `mapped`: the unified ideograph for a Kangxi radical, a CJK radical
// supplement form or a CJK compatibility ideograph; a blank for a tab (the
// space glyph, reached first by the tab); anything else as it is.
char32_t textLayerCharacter(char32_t mapped);

// The largest file whose text layer is corrected. Qt writes about five
// objects a page (a report of 1,000 pages holds some 5,000) in one flat page
// tree; a file beyond these bounds is no report of the program's, and
// reading it would keep qpdf busy for seconds and hundreds of megabytes.
constexpr qint64 MaxPdfPages = 10000;
constexpr qint64 MaxPdfObjects = 100000;
constexpr int MaxPageTreeDepth = 32;

// The most a font's character map may take, read or corrected, and all the
// maps of a file together: a map of every 16-bit code takes under 2 MB.
constexpr qsizetype MaxToUnicodeCMapBytes = 8 << 20;
// The most destinations the maps of a file may hold, read or written out
// from ranges: a map of every 16-bit code holds 65,536.
constexpr qint64 MaxToUnicodeDestinations = 4 << 16;

// What correcting the character maps of one file may still take. Each map
// takes the destinations it reads or writes out, and the bytes of its
// output once corrected; `beyond` says which bound a map would have passed.
struct CMapBudget
{
    static constexpr const char* TooManyBytes = "the corrected character maps are beyond their bound";
    static constexpr const char* TooManyDestinations = "the character maps hold more mappings than their bound";

    qsizetype bytes = MaxToUnicodeCMapBytes;
    qint64 destinations = MaxToUnicodeDestinations;
    const char* beyond = nullptr;
};

// A ToUnicode CMap with its destinations passed through textLayerCharacter;
// the CMap as it is when its mappings cannot be read or its correction
// would pass the budget, measured as the correction grows.
QByteArray correctedToUnicodeCMap(const QByteArray& cmap, CMapBudget& budget);
QByteArray correctedToUnicodeCMap(const QByteArray& cmap);

// The PDF with every font's ToUnicode CMap corrected, written anew by qpdf;
// every other stream is copied as it is, so the pages look as before. A file
// with nothing to correct comes back exactly as it is, and so does a file
// not as Qt writes one: damaged, with cross-reference or object streams,
// updated after it was written, encrypted, beyond the bounds above, or with
// a CMap stored otherwise than plain or Flate-compressed or beyond a few
// megabytes; `problem`, when given, then says why. Whether a file is within
// the bounds is told from its cross-reference table and its page tree before
// qpdf does any work that grows with the file.
//
// qpdf and the libraries it brings take megabytes that most starts of the
// program never use, so the correction is a module of its own (see
// PdfTextLayerModule.h), loaded from the program's folder by the first call.
// Without the module every file comes back as it is, `problem` naming the
// module and why it could not be loaded.
QByteArray correctedPdfTextLayer(const QByteArray& pdf, QString* problem = nullptr);

// The file the text layer's module is loaded from, for tests: `path` in place
// of the module beside the program; an empty path puts the default back.
void setPdfTextLayerModule(const QString& path);

} // namespace BKS_Shorts
