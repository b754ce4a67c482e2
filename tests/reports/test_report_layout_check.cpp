// The report layout check sees what a reader sees: an underline on the row
// below, a picture over a text, a rule through one, and the lines of one
// text run into each other.

#include "platform/report/Document.h"
#include "platform/report/Items.h"
#include "support/ReportFakes.h"
#include "support/ReportLayoutCheck.h"

#include <QFontMetricsF>
#include <QImage>

#include <gtest/gtest.h>

#include <functional>

using namespace BKS_Shorts;

namespace {

StyleSetPtr style(bool underline)
{
    StyleSetPtr set = newStyleSet();
    set->TextFont = QStringLiteral("Arial");
    set->TextSize = 9;
    set->TextUnderline = underline;
    set->LineWidth = 0.5;
    return set;
}

// The font's measures on a 72-dpi device, where a point is a unit.
QFontMetricsF metrics72(bool underline)
{
    static QImage device = [] {
        QImage image(1, 1, QImage::Format_ARGB32_Premultiplied);
        image.setDotsPerMeterX(2835);
        image.setDotsPerMeterY(2835);
        return image;
    }();
    return QFontMetricsF(QFont(qtFont({ QStringLiteral("Arial"), 9, false, false, underline }), &device), &device);
}

std::shared_ptr<TextItem> text(const QString& value, double top, bool underline = false, double left = 36)
{
    return std::make_shared<TextItem>(value, left, top, 200, 40, style(underline));
}

// "AHEM" underlined at the top, "HOME" below it where only the underline
// reaches: its capitals' tops stand a little above the underline's foot.
void underlineOnTheRowBelow(Page& page)
{
    const QFontMetricsF m = metrics72(true);
    page.Append(text(QStringLiteral("AHEM"), 100, true));
    const double underline = 100 + m.ascent() + m.underlinePos();
    const double capitals = m.tightBoundingRect(QStringLiteral("HOME")).top(); // above the base line: negative
    page.Append(text(QStringLiteral("HOME"), underline - 0.3 - m.ascent() - capitals));
}

// A text, and a logo drawn after it from `left`, 2 points above its top.
void textAndLogo(Page& page, double left)
{
    page.Append(text(QStringLiteral("Total assets"), 100));
    QImage logo(20, 20, QImage::Format_RGB32);
    logo.fill(Qt::darkGreen);
    page.Append(std::make_shared<ImageItem>(logo, left, 98, 30, 10));
}

} // namespace

TEST(ReportLayoutCheck, FindsWhatOverlapsBeyondTwoTextsGlyphs)
{
    struct Case
    {
        const char* what;
        std::function<void(Page&)> place;
        const char* fault; // a word of the fault's message; empty: none
    };
    const Case cases[] = {
        { "an underline on the row below", underlineOnTheRowBelow, "overlaps \"HOME\"" },
        { "the same two rows without underline",
            [](Page& page) {
                const QFontMetricsF m = metrics72(false);
                page.Append(text(QStringLiteral("AHEM"), 100));
                page.Append(text(QStringLiteral("HOME"), 100 + m.ascent() + m.descent()));
            },
            "" },
        { "a picture over a text", [](Page& page) { textAndLogo(page, 60); }, "picture" },
        { "a picture beside a text", [](Page& page) { textAndLogo(page, 300); }, "" },
        { "a text on the page's backdrop",
            [](Page& page) {
                QImage backdrop(60, 80, QImage::Format_RGB32);
                backdrop.fill(Qt::lightGray);
                page.Append(std::make_shared<ImageItem>(backdrop, 9, 18, 594, 756));
                page.Append(text(QStringLiteral("Total assets"), 100));
            },
            "" },
        { "a rule through a text",
            [](Page& page) {
                page.Append(text(QStringLiteral("Total assets"), 100));
                page.Append(std::make_shared<LineItem>(36, 105, 236, 105, style(false)));
            },
            "rule" },
        { "a rule under a text",
            [](Page& page) {
                page.Append(text(QStringLiteral("Total assets"), 100));
                page.Append(std::make_shared<LineItem>(
                    36, 100 + metrics72(false).height() + 1, 236, 100 + metrics72(false).height() + 1, style(false)));
            },
            "" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Page page(612, 792);
        c.place(page);
        const auto faults = testing_support::checkPageLayout(page, 0, testing_support::pageFrame(612, 792));
        const QString described = testing_support::describeFaults(faults);
        if (QLatin1String(c.fault).isEmpty())
            EXPECT_TRUE(faults.empty()) << described.toStdString();
        else
            EXPECT_TRUE(described.contains(QLatin1String(c.fault))) << described.toStdString();
    }
}

// Lines of one text set closer than its font is tall run into each other.
TEST(ReportLayoutCheck, ComparesTheLinesOfOneText)
{
    testing_support::MeasurerGuard cramped(5, 3);
    Page page(612, 792);
    page.Append(text(QStringLiteral("HHHH\nHHHH"), 100));
    const auto faults = testing_support::checkPageLayout(page, 0, testing_support::pageFrame(612, 792));
    const QString described = testing_support::describeFaults(faults);
    EXPECT_TRUE(described.contains(QLatin1String("overlaps \"HHHH\""))) << described.toStdString();
}
