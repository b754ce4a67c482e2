#pragma once

#include <QFont>
#include <QString>

#include <memory>
#include <vector>

namespace BKS_Shorts {

// The font a text is measured or drawn in: a design family name ("Arial"),
// a size in points and the three switches.
struct FontSpec
{
    QString family = QStringLiteral("Arial");
    double size = 13;
    bool bold = false;
    bool italic = false;
    bool underline = false;
    bool operator==(const FontSpec&) const = default;
};

// One line of a laid-out text, relative to the text's top left corner.
struct LaidLine
{
    qsizetype start = 0; // first character in the text
    qsizetype length = 0; // characters on the line, line breaks excluded
    double top = 0;
    double height = 0;
    double ascent = 0; // from the top to the base line
    double width = 0; // the width its characters take (trailing blanks excluded)
    bool endsParagraph = false; // a line break or the end of the text follows
};

struct LaidText
{
    std::vector<LaidLine> lines; // at least one: an empty text is one empty line
    double height = 0;
};

// Lays out text at 72 dots per inch (one point is one unit), so the same text
// breaks into the same lines on every output. Implementations are safe to use
// from several threads at once.
class Measurer
{
public:
    virtual ~Measurer() = default;
    // The text broken at its line breaks (CR LF, CR, LF) and, when `wrap`, at
    // the last word that fits `width` (a word longer than the width is broken
    // inside). Lines are stacked without gaps.
    virtual LaidText layout(const QString& text, const FontSpec& font, double width, bool wrap) const = 0;
    // The width of the text on one line.
    virtual double textWidth(const QString& text, const FontSpec& font) const = 0;
};

// The text on one line, its line breaks read as blanks, shortened at its end
// to the grapheme clusters that fit `width` followed by an ellipsis when it
// is wider (only the ellipsis, or nothing, when not even that fits).
QString oneLineText(const QString& text, const FontSpec& font, double width, const Measurer& measurer);

// The measurer in use: Qt's text layout on the installed fonts without
// hinting, unless a test installed another.
std::shared_ptr<const Measurer> measurer();
// Installs a measurer; nullptr puts the default back.
void setMeasurer(std::shared_ptr<const Measurer> measurer);

// The Qt font for a font spec at 72 dots per inch: the design family mapped to
// the installed metric-compatible font, the size in points, no hinting.
QFont qtFont(const FontSpec& font);

} // namespace BKS_Shorts
