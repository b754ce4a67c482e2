/*
 * Checks the arithmetic behind the income and savings graphs and the pictures of their bars. The
 * first tests go from a largest figure to an axis top, and from a top to its four label texts;
 * another checks when a federal and a state rate together are refused. The last test draws each
 * sample bar twice, once with the graph code and once by plain overpainting, and compares the two
 * pictures. The tests share no state, and Picture and plainStack serve the picture test.
 */
#include "ui/worksheet/GraphDrawing.h"
#include "ui/worksheet/GraphScale.h"

#include <QPainter>

#include <gtest/gtest.h>

#include <vector>

using namespace worksheet;
using namespace worksheet::graph;

// The figure is raised by one percent, and multiplied by vScale when zoomed; the top is the first
// ladder step strictly above the result. So 200,000 x 0.5 x 1.01 = 101,000 passes 100,000 and
// stops at 150,000. Figures of 0 or less get 10,000, and those past the ladder get its last step,
// 20,000,000.
TEST(GraphScale, IncomeAxisTopFollowsItsLadder)
{
    struct Case
    {
        double largest;
        bool zoom;
        double vScale;
        std::int64_t top;
    };
    const Case cases[] = {
        { 45000, false, 1, 50000 }, // 45,450 lies below 50,000
        { 0, false, 1, 10000 }, // nothing drawn
        { -500, false, 1, 10000 }, // no goal above 0
        { 99100, false, 1, 150000 }, // 100,091: 100,000 is not above it
        { 200000, true, 0.5, 150000 }, // zoomed: 101,000
        { 39000, false, 1, 40000 }, // only the income ladder has 40,000
        { 1450000, false, 1, 1500000 }, // and 1,500,000
        { 30000000, false, 1, 20000000 }, // beyond the ladder
    };
    // A failed EXPECT lets the later rows run, and the streamed figure tells which row failed.
    for (const Case& c : cases)
        EXPECT_EQ(incomeAxisTop(c.largest, c.zoom, c.vScale), c.top) << c.largest;
}

// Same one percent and strict comparison as for income, on a different ladder: 39,000 becomes
// 39,390 and takes 50,000 here but 40,000 there. The pair 99,009 and 99,010 pins the edge between
// two steps.
TEST(GraphScale, SavingsAxisTopFollowsItsLadder)
{
    struct Case
    {
        double largest;
        bool zoom;
        double vScale;
        std::int64_t top;
    };
    const Case cases[] = {
        { 1190000, false, 1, 1600000 }, // 1,201,900: 1,200,000 is not above it
        { 99009, false, 1, 100000 }, // 99,999
        { 99010, false, 1, 150000 }, // 100,000
        { 0, false, 1, 10000 },
        { 50000000, false, 1, 40000000 }, // beyond the ladder: values above the top
        { 39000, false, 1, 50000 }, // no 40,000 on this ladder
        { 2000000, true, 0.5, 1200000 }, // zoomed: 1,010,000
    };
    for (const Case& c : cases)
        EXPECT_EQ(savingsAxisTop(c.largest, c.zoom, c.vScale), c.top) << c.largest;
}

TEST(GraphScale, SavingsCountsTheFirstDrawnRow)
{
    // The largest figure stands at index 0. A search that skipped it would find 900,000, and
    // 909,000 fits under 1,200,000 instead of needing 1,600,000. The fraction .75 is cut off.
    const std::vector<double> rows = { 1190000.75, 900000, 800000 };
    EXPECT_EQ(savingsLargest(rows), 1190000);
    EXPECT_EQ(savingsAxisTop(savingsLargest(rows), false, 1), 1600000);
    // With no positive row the result is 0, not the least negative figure, so the axis gets its
    // lowest top.
    const std::vector<double> negative = { -5, -10 };
    EXPECT_EQ(savingsLargest(negative), 0);
}

TEST(GraphScale, AxisLabelsQuarterTheTop)
{
    const auto hundred = axisLabelTexts(100000);
    EXPECT_EQ(hundred[0], "$100,000");
    EXPECT_EQ(hundred[1], "$75,000");
    EXPECT_EQ(hundred[2], "$50,000");
    EXPECT_EQ(hundred[3], "$25,000");
    const auto ten = axisLabelTexts(10000);
    EXPECT_EQ(ten[0], "$10,000");
    EXPECT_EQ(ten[1], "$7,500");
    EXPECT_EQ(ten[2], "$5,000");
    EXPECT_EQ(ten[3], "$2,500");
    // The 2.5 case tells rounding a half up from rounding it to the even number, which would give
    // $2; for 7.5 both ways give $8.
    const auto odd = axisLabelTexts(10);
    EXPECT_EQ(odd[1], "$8"); // 7.5 raised to the next whole dollar
    EXPECT_EQ(odd[3], "$3");
}

// The state rate applies to what the federal rate leaves: federal + state x (1 - federal / 100).
// The sum is refused when it is above 99, so 99 and 0 pass while 99 and 1 do not.
TEST(CombinedRate, RefusesAPeriodRateAbove99)
{
    struct Case
    {
        double federal;
        double state;
        bool refused;
    };
    const Case cases[] = {
        { 40, 60, false }, // 40 + 60 x 0.6 = 76
        { 80, 99, true }, // 80 + 99 x 0.2 = 99.8
        { 99, 0, false }, // exactly 99 is allowed
        { 99, 1, true }, // 99.01
        { 100, 50, true },
        { 0, 0, false },
    };
    for (const Case& c : cases)
        EXPECT_EQ(combinedRateExceeds(c.federal, c.state), c.refused) << c.federal << " " << c.state;
}

namespace {

// A bar the plain way: every part filled from the base to its top and
// outlined, one over the other.
void plainStack(QPainter& g,
    double left,
    double base,
    std::int64_t width,
    const std::vector<std::pair<std::int64_t, QColor>>& parts)
{
    // The order of parts matters: a later part paints over an earlier one, so an earlier one shows
    // just where it is taller.
    for (const auto& [units, colour] : parts) {
        const double top = base - static_cast<double>(units);
        fillRect(g, left, top, static_cast<double>(width), static_cast<double>(units), colour);
        outlineRect(g, left, top, static_cast<double>(width), static_cast<double>(units), Qt::black);
    }
}

// A white picture of a graph's canvas, and a painter on it at the scale.
struct Picture
{
    // Declared before the painter so that it is destroyed after it; a QPainter must not outlive
    // the image it paints on.
    QImage image;
    QPainter g;
    explicit Picture(double scale)
        : image(newGraphPicture(QSizeF(60, 330), scale))
    {
        // Both pictures of a pair start from the same white, so pixels that neither drawing
        // touches compare equal.
        image.fill(Qt::white);
        g.begin(&image);
        g.scale(scale, scale);
    }
    // Ends the painting before the image is read. Nothing can be drawn through g afterwards.
    const QImage& done()
    {
        g.end();
        return image;
    }
};

} // namespace

// The bars leave out what a later part covers: the picture must be the one
// painted part over part, whatever the order of the parts' heights.
TEST(GraphBars, PicturesMatchPartOverPart)
{
    const QColor goal(0xFF, 0, 0), principal(0xC0, 0xC0, 0xC0), growth(0, 0xFF, 0), other(0xFF, 0xFF, 0xFF),
        pensions(0xFF, 0xFF, 0), socialSecurity(0, 0, 0xFF), total(0xD7, 0xFF, 0xD7), taxable(0, 0xC0, 0),
        deferred(0, 0x80, 0);
    const IncomeYear years[] = {
        { 60000, 20000, 10000, 5000, 15000, 10000, 0 }, // goal met by all parts
        { 60000, 20000, 10000, 5000, 0, 20000, 5000 }, // a shortfall, principal over the stack
        { 30000, 40000, 0, 0, 0, 0, 0 }, // Social Security above the goal
        { 50000, 0, 0, 0, 0, 0, 50000 }, // nothing but shortfall
        { 40000, 300, 0, 0, 0, 0, 0 }, // a part one unit high
        { -1000, 5000, -200, 0, 0, 0, 0 }, // negative figures draw nothing
    };
    // The half positions fall differently at each scale: a left edge of 10.5 lies inside a pixel
    // at scale 1 and on pixel edge 21 at scale 2. The height 300.5 does the same for the base.
    for (const double scale : { 1.0, 2.0 }) {
        for (const double h : { 300.0, 300.5 }) {
            for (const IncomeYear& y : years) {
                IncomeBarPlace place;
                place.left = 10.5;
                place.width = 30;
                place.slotWidth = 28;
                place.height = h;
                place.top = 100000;
                Picture drawn(scale);
                drawIncomeBar(drawn.g, place, y);

                Picture plain(scale);
                const auto units = [&](double v) { return wholeUnits(h * v / place.top); };
                const std::int64_t goalUnits = units(y.goal);
                const double met = y.growth + y.socialSecurity + y.pensions + y.other;
                // The stack of growth and the other incomes is capped at the goal. In the second
                // year 35,000 of 60,000 is met, so at height 300 the stack is 105 units against a
                // goal of 180.
                const std::int64_t stack = met >= y.goal ? goalUnits : units(met);
                // The cap is painted first and shows 4 units above the goal part. For a goal of
                // 180 units at height 300 it runs from 116 to 292, and the goal part then covers
                // it from 120 down.
                const double capTop = h - static_cast<double>(goalUnits) - 4;
                fillRect(plain.g, place.left, capTop, 28, static_cast<double>(goalUnits - 4), QColor(0, 0xFF, 0xFF));
                outlineRect(plain.g, place.left, capTop, 30, static_cast<double>(goalUnits - 4), Qt::black);
                std::vector<std::pair<std::int64_t, QColor>> parts { { goalUnits, goal } };
                // Principal reaches up to the goal when there is growth and no shortfall;
                // otherwise it sits on the stack by its own height. In the second year that is 105
                // + 60 = 165 units, which leaves 15 units of the goal colour for the shortfall.
                if (y.principal > 0)
                    parts.emplace_back(
                        y.growth == 0 || y.shortfall > 0 ? stack + units(y.principal) : goalUnits, principal);
                parts.emplace_back(stack, growth);
                // Heights from here on are running sums measured from the base, not separate
                // slices, so each part shows above the next one. Social Security is not capped: in
                // the third year it is 120 units over a goal of 90 and hides it.
                parts.emplace_back(units(y.socialSecurity + y.pensions + y.other), other);
                parts.emplace_back(units(y.socialSecurity + y.pensions), pensions);
                parts.emplace_back(units(y.socialSecurity), socialSecurity);
                plainStack(plain.g, place.left, h, 30, parts);
                EXPECT_EQ(drawn.done(), plain.done())
                    << "income, scale " << scale << ", height " << h << ", goal " << y.goal;
            }

            // In the second sample the two accounts add up to 70,000 against a total of 20,000, so
            // the total part is covered completely.
            const SavingsYear savings[] = { { 90000, 30000, 20000 }, { 20000, 30000, 40000 }, { 50000, 0, 0 } };
            for (const SavingsYear& y : savings) {
                Picture drawn(scale);
                drawSavingsBar(drawn.g, 5.5, 40, h, 100000, y);
                Picture plain(scale);
                const auto units = [&](double v) { return wholeUnits(h * v / 100000); };
                // The savings bar stands on the height turned into whole units, while the income
                // bar above uses h as it is; the two can differ at 300.5.
                plainStack(plain.g,
                    5.5,
                    static_cast<double>(wholeUnits(h)),
                    40,
                    { { units(y.total), total },
                        { units(y.taxDeferred + y.taxable), taxable },
                        { units(y.taxDeferred), deferred } });
                EXPECT_EQ(drawn.done(), plain.done()) << "savings, scale " << scale << ", height " << h;
            }
        }
    }
}
