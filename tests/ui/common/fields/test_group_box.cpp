/*
 * Checks a group box's header in two ways: one test recomputes the caption and bar rectangles from
 * the box's own font measurements, the others grab the painted widget and read its pixels. The
 * settings are written straight to the box's fields, and the geometry or the picture is asked for
 * only after that.
 */
#include "ui/common/fields/CustomGroupBox.h"

#include <QFontMetricsF>
#include <QImage>

#include <gtest/gtest.h>

#include <cmath>

namespace {

// One row of settings. It holds no expected numbers, since those depend on the font and are worked
// out in the loop.
struct BoxCase
{
    const char* name;
    qint64 style;
    bool fullWidth;
    qint64 align;
    const char* caption;
};

} // namespace

// The header bar and caption place for the settings the windows use and for
// the alignment and width rules, checked against the box's own measurements.
TEST(CustomGroupBox, HeaderGeometryFollowsStyleWidthAndAlignment)
{
    const BoxCase cases[] = {
        { "raised full width (the windows' setting)", 1, true, 0, "Assumptions" },
        { "flat full width", 0, true, 0, "Assumptions" },
        { "flat caption-wide", 0, false, 0, "Assumptions" },
        { "raised caption-wide, centred", 1, false, 1, "Assumptions" },
        { "right-aligned", 0, false, 2, "Assumptions" },
        { "odd alignment is left", 0, false, 7, "Assumptions" },
        { "long caption, raised", 1, false, 0, "Estimated Additional Savings Needed Until Retirement" },
        { "long caption centred starts at 3", 0, false, 1, "Estimated Additional Savings Needed Until Retirement" },
        { "long caption right-aligned starts at 3",
            0,
            false,
            2,
            "Estimated Additional Savings Needed Until Retirement" },
    };
    for (const BoxCase& c : cases) {
        CustomGroupBox box;
        box.resize(200, 120);
        box.Style = c.style;
        box.HeaderFullWidth = c.fullWidth;
        box.TextAlign = c.align;
        box.Caption = QLatin1String(c.caption);
        const CustomGroupBox::Geometry geo = box.headerGeometry();
        const int w = 200;
        // Taken from the box, so the caption's width and the ascent are inputs to the check and
        // not themselves checked.
        const int cw = geo.captionWidth;
        // With a caption 80 wide, centred gives 60, right-aligned 200 - 80 - 6 = 114, and any
        // other alignment, 7 included, gives 6.
        int x = c.align == 1 ? static_cast<int>(std::trunc((w - cw) / 2.0)) : (c.align == 2 ? w - cw - 6 : 6);
        // A caption wider than the box would make the centred or right-aligned start negative; it
        // stops at 3.
        x = std::max(x, 3);
        EXPECT_EQ(geo.captionLeft, x) << c.name;
        const bool threeD = c.style != 0;
        QRect expected;
        // A caption-wide bar has 6 pixels either side: 80 wide and centred, it runs from 54 for
        // 92. Once the caption plus 12 reaches the box's width, the bar takes the full-width size
        // but still shifts with the caption's start.
        if (c.fullWidth)
            expected = threeD ? QRect(1, 1, w - 2, geo.ascent + 3) : QRect(0, 0, w, geo.ascent + 3);
        else if (cw + 12 >= w)
            expected = threeD ? QRect(x - 5, 1, w - 2, geo.ascent + 3) : QRect(x - 6, 0, w, geo.ascent + 3);
        else
            expected = QRect(x - 6, threeD ? 1 : 0, cw + 12, geo.ascent + 3);
        EXPECT_EQ(geo.header, expected) << c.name;
    }
}

TEST(CustomGroupBox, PaintsTheGreenHeaderBarOfTheWindows)
{
    CustomGroupBox box;
    box.resize(220, 100);
    box.Style = 1;
    box.HasHeader = true;
    box.HeaderFullWidth = true;
    box.BoxColour = QColor(0x00, 0x66, 0x00);
    box.HeaderColour = QColor(0x00, 0x66, 0x00);
    box.TextColour = Qt::white;
    box.Bold = true;
    box.Caption = QStringLiteral("PRIMARY CLIENT");
    const QImage picture = box.grab().toImage();
    const CustomGroupBox::Geometry geo = box.headerGeometry();
    // Inside the bar, right of the caption: the header green.
    EXPECT_EQ(QColor(picture.pixel(200, geo.header.center().y())).rgb(), QColor(0x00, 0x66, 0x00).rgb());
    // The caption is drawn in white on the bar.
    bool white = false;
    // The header green has a grey value of 51, so only caption pixels can pass 200; one is enough.
    for (int x = geo.captionLeft; x < geo.captionLeft + geo.captionWidth && !white; ++x)
        for (int y = 2; y < geo.ascent + 2 && !white; ++y)
            white = qGray(picture.pixel(x, y)) > 200;
    EXPECT_TRUE(white);
}

TEST(CustomGroupBox, EmptyCaptionDrawsTheFrameAlone)
{
    CustomGroupBox box;
    box.resize(120, 80);
    // Red appears nowhere else in the settings, so a red pixel in row 3 would mean a bar was
    // painted.
    box.HeaderColour = QColor(0xFF, 0x00, 0x00);
    box.Caption.clear();
    box.Style = 0;
    const QImage picture = box.grab().toImage();
    for (int x = 10; x < 110; x += 10)
        EXPECT_NE(QColor(picture.pixel(x, 3)).rgb(), QColor(0xFF, 0, 0).rgb());
    // The flat frame's top edge still lies at half the ascent.
    const int top = box.headerGeometry().ascent / 2;
    EXPECT_LT(qGray(picture.pixel(60, top)), 100);
}
