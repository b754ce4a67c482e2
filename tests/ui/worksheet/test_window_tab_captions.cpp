#include "plan_window_fixture.h"

#include "ui/common/tabs/ControlArt.h"
#include "ui/common/tabs/CustomTabPanelTabs.h"

#include <QImage>

// The main window's tab strip with the names a real plan may hold: a person's
// tab shortens a long name at its end and keeps its text clear of the tab's
// number badge.

namespace {

// A first name of 300 characters, as a client file may hold.
QString longName()
{
    QString name;
    while (name.size() < 300)
        name += QStringLiteral("Bartholomew-Maximilian ");
    return name.left(300).trimmed();
}

class TabCaptionTest : public PlanWindowTest
{
protected:
    std::vector<std::pair<const char*, testing_support::ClientFilePlan>> clientFiles() const override
    {
        testing_support::ClientFilePlan plan = plan_window::couple();
        for (auto& [column, value] : plan.client)
            if (QLatin1String(column) == QLatin1String("FirstName"))
                value = Variant(longName());
        return { { "Long.kx8", plan } };
    }

    CustomTabPanelTabs* strip() const { return window->tTabStrip(); }

    QImage painted() const { return strip()->grab().toImage().convertToFormat(QImage::Format_RGB32); }
};

// The columns of the strip, from `from` to before `to`, where two paintings of it differ.
std::vector<int> changedColumns(const QImage& a, const QImage& b, int from, int to)
{
    std::vector<int> columns;
    for (int x = std::max(0, from); x < std::min({ to, a.width(), b.width() }); ++x) {
        for (int y = 0; y < std::min(a.height(), b.height()); ++y) {
            if (a.pixel(x, y) != b.pixel(x, y)) {
                columns.push_back(x);
                break;
            }
        }
    }
    return columns;
}

} // namespace

TEST_F(TabCaptionTest, ALongNameIsShortenedAtItsEndAndStaysClearOfTheBadge)
{
    open("Long.kx8");
    window->resize(1000, 700);
    strip()->resize(800, strip()->height());
    ASSERT_EQ(strip()->tabCount(), 4);
    const CustomTab* client = strip()->tab(0);
    ASSERT_NE(client, nullptr);
    ASSERT_EQ(client->caption().trimmed(), longName());
    ASSERT_FALSE(client->tabNumber.isEmpty());
    const QImage withName = painted();
    const double scale = strip()->get_scale();
    ASSERT_GT(scale, 0);
    // The tab is shortened to its share of the strip: the name cannot show whole.
    EXPECT_LT(client->width() * scale, strip()->width() / 2.0);

    // The same tab with a caption of blanks as long: whatever differs is the name's ink.
    strip()->setCaption(0, QString(client->caption().size(), QLatin1Char(' ')));
    const QImage blank = painted();
    ASSERT_EQ(strip()->tab(0)->width(), client->width());
    const int tabLeft = static_cast<int>(client->x() * scale);
    const int tabRight = static_cast<int>((client->x() + client->width()) * scale);
    const std::vector<int> ink = changedColumns(withName, blank, tabLeft, tabRight);
    ASSERT_FALSE(ink.empty()) << "the name shows no text";

    // The badge is a disc 14 units wide at the tab's left edge (its outline's width in).
    const int outline = ControlArt::picture(QStringLiteral("leftTabOutline.png")).width();
    const int badgeRight = tabLeft + static_cast<int>(std::ceil((outline + 14) * scale));
    EXPECT_GT(ink.front(), badgeRight) << "the name's first letters are drawn over the number badge";
    // The name runs on to near the tab's right end, where it is cut short.
    EXPECT_GT(ink.back(), tabLeft + (tabRight - tabLeft) * 3 / 4);
}
