// A grid's scroll bar keeps its drawing between paints: it must show what a
// plain scroll bar shows, and follow every change of range, place and state.
#include "platform/widgets/grid/GridScrollBar.h"

#include <QImage>
#include <QScrollBar>

#include <gtest/gtest.h>

using piDogDataView::GridScrollBar;

namespace {

QImage drawn(QScrollBar& bar)
{
    QImage image(bar.size(), QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::white);
    bar.render(&image);
    return image;
}

} // namespace

TEST(GridScrollBar, DrawsAsAPlainBarThroughEveryChange)
{
    for (const Qt::Orientation orientation : { Qt::Vertical, Qt::Horizontal }) {
        QScrollBar plain(orientation);
        GridScrollBar kept(orientation);
        const auto both = [&](auto&& change) {
            change(plain);
            change(kept);
        };
        both([&](QScrollBar& b) {
            b.resize(orientation == Qt::Vertical ? QSize(15, 300) : QSize(400, 15));
            b.setRange(0, 500);
            b.setPageStep(200);
        });
        const auto check = [&](const char* what) {
            // Twice: the second draws what the first kept.
            for (int paint = 0; paint < 2; ++paint)
                EXPECT_EQ(drawn(kept), drawn(plain)) << what << ", paint " << paint << ", orientation " << orientation;
        };
        check("at the start");
        both([](QScrollBar& b) { b.setValue(250); });
        check("moved");
        both([](QScrollBar& b) { b.setRange(0, 2000); });
        check("a longer range");
        both([](QScrollBar& b) { b.setEnabled(false); });
        check("disabled");
        both([](QScrollBar& b) {
            b.setEnabled(true);
            b.resize(b.size()
                + QSize(b.orientation() == Qt::Horizontal ? 100 : 0, b.orientation() == Qt::Vertical ? 80 : 0));
        });
        check("resized");
    }
}
