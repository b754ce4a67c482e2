// Texts kept laid out between paints draw as QPainter::drawText draws them:
// the grid's cells and headings must look the same, whole where they fit and
// cut where they run past their rectangle.
#include "platform/widgets/grid/LaidOutTexts.h"

#include <QImage>
#include <QPainter>

#include <gtest/gtest.h>

using piDogDataView::LaidOutTexts;

namespace {

// The inputs of one text drawing, with flags mixing alignment and text options as
// QPainter::drawText takes them. The defaults let most cases leave out weight and zoom.
struct Case
{
    const char* name;
    QString text;
    int flags;
    // In coordinates before the zoom: at 1.5, a rectangle from x 4 with width 60 covers pixels 6
    // to 96.
    QRectF rect;
    bool bold = false;
    double zoom = 1.0;
};

// A size in pixels keeps the text independent of the image's resolution, which a point size would
// not.
QFont caseFont(const Case& c)
{
    QFont font(QStringLiteral("Liberation Sans"));
    font.setPixelSize(12);
    font.setBold(c.bold);
    return font;
}

// Large enough for every case's rectangle, the furthest reaching x 155 and y 113. The fill is
// required, because a new QImage holds uninitialised pixels and the comparisons are exact.
QImage blank()
{
    QImage image(160, 120, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::white);
    return image;
}

// Gives each drawing a fresh image and a painter with the same scale, font and pen, so a differing
// pixel can come only from the draw call passed in.
template <class Draw> QImage painted(const Case& c, Draw&& draw)
{
    QImage image = blank();
    QPainter p(&image);
    p.scale(c.zoom, c.zoom);
    p.setFont(caseFont(c));
    p.setPen(Qt::black);
    draw(p);
    return image;
}

} // namespace

TEST(LaidOutTexts, DrawsAsDrawTextDoesAndKeepsDoingSo)
{
    constexpr int vcenter = Qt::AlignVCenter;
    // The cases vary alignment, wrapping, overflow, line breaks, script and zoom. Fractional
    // origins such as 3.5, 7.25 and the zooms 1.25 and 1.5 also test where text lands between
    // whole pixels.
    const Case cases[] = {
        { "dollars, right", QStringLiteral("$1,234,567"), Qt::AlignRight | vcenter, QRectF(4, 10, 90, 22) },
        { "year, centred", QStringLiteral("2026"), Qt::AlignHCenter | vcenter, QRectF(3.5, 7.25, 41, 22) },
        { "left, top", QStringLiteral("Tax-Free"), Qt::AlignLeft | Qt::AlignTop, QRectF(0, 0, 80, 22) },
        { "bottom", QStringLiteral("Owner"), Qt::AlignRight | Qt::AlignBottom, QRectF(10, 10, 80, 60) },
        { "too wide, cut at the edge",
            QStringLiteral("A label that runs on"),
            Qt::AlignLeft | vcenter,
            QRectF(5, 5, 50, 22) },
        { "too wide, centred", QStringLiteral("$351,000,000"), Qt::AlignHCenter | vcenter, QRectF(5, 5, 40, 22) },
        { "own lines", QStringLiteral("10\n9"), Qt::AlignHCenter | vcenter, QRectF(2, 2, 30, 60) },
        { "own lines past the bottom",
            QStringLiteral("one\ntwo\nthree\nfour"),
            Qt::AlignLeft | vcenter,
            QRectF(2, 2, 60, 30) },
        { "carriage return", QStringLiteral("a\r\nb"), Qt::AlignLeft | Qt::AlignTop, QRectF(2, 2, 60, 60) },
        { "heading, wrapped",
            QStringLiteral("Total Annual Job Income After Qualified Contribs and Payroll Taxes"),
            Qt::AlignHCenter | vcenter | Qt::TextWordWrap,
            QRectF(4, 3, 86, 110),
            true },
        { "heading, wrapped past the bottom",
            QStringLiteral("TOTAL NON-QUALIFIED Tax-Deferred Balance (start of year)"),
            Qt::AlignHCenter | Qt::AlignBottom | Qt::TextWordWrap,
            QRectF(4, 3, 70, 40),
            true },
        { "wrapped, right",
            QStringLiteral("Your Annual Job Income"),
            Qt::AlignRight | Qt::AlignTop | Qt::TextWordWrap,
            QRectF(0, 0, 50, 100) },
        { "wrapped anywhere",
            QStringLiteral("Supercalifragilistic"),
            Qt::AlignLeft | Qt::TextWrapAnywhere,
            QRectF(0, 0, 40, 100) },
        { "not clipped",
            QStringLiteral("A label that runs on"),
            Qt::AlignLeft | Qt::TextDontClip,
            QRectF(5, 5, 50, 22) },
        { "single line", QStringLiteral("one\ntwo"), Qt::AlignLeft | Qt::TextSingleLine, QRectF(5, 5, 120, 22) },
        { "trailing space", QStringLiteral("spaced  "), Qt::AlignRight | vcenter, QRectF(5, 5, 100, 22) },
        { "tab", QStringLiteral("a\tb"), Qt::AlignLeft, QRectF(5, 5, 100, 22) },
        { "other scripts", QStringLiteral("Émile 日本語 😀"), Qt::AlignLeft | vcenter, QRectF(5, 5, 150, 30) },
        { "right to left", QStringLiteral("שלום עולם"), Qt::AlignLeft | vcenter, QRectF(5, 5, 150, 30) },
        { "zoomed", QStringLiteral("$72,350"), Qt::AlignRight | vcenter, QRectF(4, 10, 60, 22), false, 1.5 },
        { "zoomed, wrapped",
            QStringLiteral("Income Tax on Job Income"),
            Qt::AlignHCenter | vcenter | Qt::TextWordWrap,
            QRectF(2, 2, 40, 60),
            true,
            1.25 },
    };
    for (const Case& c : cases) {
        // The reference is drawn on the spot rather than loaded, so it uses the same fonts and
        // rendering as the text under test.
        const QImage expected = painted(c, [&](QPainter& p) { p.drawText(c.rect, c.flags, c.text); });
        // Without this, a case that draws nothing would pass by matching one empty image with
        // another.
        ASSERT_NE(expected, blank()) << c.name << ": the case draws something";
        // New for each case, so the first paint cannot find a layout kept from an earlier one.
        LaidOutTexts texts;
        // The first paint lays the text out; the second draws what was kept.
        for (const char* paint : { "first", "second" }) {
            const QImage drawn = painted(c, [&](QPainter& p) { texts.draw(p, c.rect, c.flags, c.text); });
            EXPECT_EQ(drawn, expected) << c.name << ", " << paint << " paint";
        }
    }
}

TEST(LaidOutTexts, KeepsEachFontsTextsApartAndDrawsNothingWithoutAPen)
{
    // Shared by both fonts on purpose. The two cases differ only in weight, so a lookup that
    // ignored the font would draw one with the other's layout.
    LaidOutTexts texts;
    const Case plain { "plain", QStringLiteral("$50,000"), Qt::AlignRight | Qt::AlignVCenter, QRectF(0, 0, 90, 22) };
    Case bold = plain;
    bold.bold = true;
    // The order is plain, bold, plain, bold: in the second round each text is drawn again after
    // the other has been kept.
    for (int paint = 0; paint < 2; ++paint) {
        for (const Case& c : { plain, bold }) {
            const QImage expected = painted(c, [&](QPainter& p) { p.drawText(c.rect, c.flags, c.text); });
            EXPECT_EQ(painted(c, [&](QPainter& p) { texts.draw(p, c.rect, c.flags, c.text); }), expected)
                << (c.bold ? "bold" : "plain") << ", paint " << paint;
        }
    }
    // The same text was already drawn in black above, so this shows that a kept layout still obeys
    // the painter's current pen. The pen is cleared inside the lambda because the helper sets
    // black before calling it.
    const QImage none = painted(plain, [&](QPainter& p) {
        p.setPen(Qt::NoPen);
        texts.draw(p, plain.rect, plain.flags, plain.text);
    });
    EXPECT_EQ(none, blank());
}
