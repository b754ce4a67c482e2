#pragma once

#include <QFont>
#include <QHash>
#include <QRectF>
#include <QString>

#include <memory>
#include <vector>

class QPainter;
class QTextLayout;

namespace piDogDataView {

// Texts drawn as QPainter::drawText(rect, flags, text) draws them, with the
// lines laid out and shaped once and kept for the paints that follow. A grid
// draws the same cell texts and headings at every paint (most of them again
// after a fill, as a run changes few of its figures), and shaping them was
// most of its paint.
//
// The texts are kept per painter font. Flags, fonts or texts this does not
// lay out itself (mnemonics, tab stops, justification, underlined fonts, trailing
// spaces on an unwrapped line, right-to-left texts or painting) are drawn by drawText.
class LaidOutTexts
{
public:
    LaidOutTexts();
    ~LaidOutTexts();
    LaidOutTexts(const LaidOutTexts&) = delete;
    LaidOutTexts& operator=(const LaidOutTexts&) = delete;

    // Draws as p.drawText(rect, flags, text) does, in the painter's font.
    void draw(QPainter& p, const QRectF& rect, int flags, const QString& text);
    void clear();

private:
    struct Key
    {
        QString text;
        int flags = 0;
        double width = 0; // the wrapping width; 0 for a text not wrapped
        double height = 0; // the rectangle's height, which ends the layout
        bool operator==(const Key&) const = default;
        friend size_t qHash(const Key& key, size_t seed) noexcept
        {
            return qHashMulti(seed, key.text, key.flags, key.width, key.height);
        }
    };
    struct Laid
    {
        std::unique_ptr<QTextLayout> layout;
        double width = 0; // the widest line
        double height = 0; // the lines' height, leading between them
    };
    struct FontTexts
    {
        QFont font;
        int dpi = 0;
        QHash<Key, std::shared_ptr<Laid>> texts;
    };

    static bool laysOut(const QPainter& p, int flags, const QString& text);
    static std::shared_ptr<Laid> layOut(const QFont& font, const QRectF& rect, int flags, const QString& text);
    FontTexts& textsFor(const QPainter& p);

    std::vector<FontTexts> m_fonts;
};

} // namespace piDogDataView
