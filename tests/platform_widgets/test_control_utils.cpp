/*
 * Checks three widget helpers against small windows, images and strings built in place: a label
 * lookup by control name, an image scaler that keeps proportions, and a text width measure. The
 * tests share no state, and the widgets belong to a window on the stack, which deletes them when
 * the test ends.
 */
#include "platform/widgets/ControlUtils.h"

#include "platform/Exceptions.h"

#include <QLabel>
#include <QLineEdit>
#include <QWidget>

#include <gtest/gtest.h>

namespace {

using namespace qvGlobalFunctions;

TEST(ControlUtils, FindLabelControl)
{
    QWidget window;
    // The line edit takes the same name and is added before the labels, so a lookup that ignored
    // the control's type would return it.
    auto* field = new QLineEdit(&window);
    field->setObjectName("txtJobIncomeLabel");
    auto* first = new QLabel(&window);
    first->setObjectName("txtJobIncomeLabel");
    auto* second = new QLabel(&window);
    second->setObjectName("txtJobIncomeLabel");
    auto* onlyField = new QLineEdit(&window);
    onlyField->setObjectName("txtAgeLabel");

    EXPECT_EQ(FindLabelControl(&window, "txtJobIncomeLabel"), first);
    // Control names match without regard to letter case.
    EXPECT_EQ(FindLabelControl(&window, "TXTjobincomelabel"), first);
    EXPECT_EQ(FindLabelControl(&window, "txtAgeLabel"), nullptr);
    EXPECT_EQ(FindLabelControl(&window, "nothing"), nullptr);
    EXPECT_THROW(FindLabelControl(nullptr, "x"), NilObjectException);
}

TEST(ControlUtils, ProportionalScaled)
{
    struct Case
    {
        int w, h, boxW, boxH, outW, outH;
    };
    // The smaller ratio rules and a fraction is dropped: 30x100 into 33x33 scales by 0.33, and 9.9
    // gives a width of 9. A source smaller than its box is enlarged.
    const Case cases[] = { { 256, 128, 64, 64, 64, 32 },
        { 32, 32, 64, 48, 48, 48 },
        { 100, 30, 50, 50, 50, 15 },
        { 30, 100, 33, 33, 9, 33 } };
    for (const Case& c : cases) {
        QImage source(c.w, c.h, QImage::Format_RGB32);
        source.fill(Qt::red);
        const QImage out = ProportionalScaled(source, c.boxW, c.boxH);
        EXPECT_EQ(out.size(), QSize(c.outW, c.outH)) << c.w << "x" << c.h;
        EXPECT_EQ(out.depth(), 32);
        EXPECT_EQ(source.size(), QSize(c.w, c.h));
    }
    EXPECT_THROW(ProportionalScaled(QImage(), 10, 10), NilObjectException);
    EXPECT_TRUE(ProportionalScaled(QImage(10, 10, QImage::Format_RGB32), 0, 10).isNull());
}

TEST(ControlUtils, MeasureStringWidth)
{
    EXPECT_DOUBLE_EQ(MeasureStringWidth("", "Arial", 10), 0.0);
    const double small = MeasureStringWidth("Retirement Income Report", "Arial", 9);
    const double large = MeasureStringWidth("Retirement Income Report", "Arial", 14);
    EXPECT_GT(small, 0.0);
    EXPECT_GT(large, small);
}

} // namespace
