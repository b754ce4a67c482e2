#include "ui/common/CustomButton.h"
#include "ui/common/theme/AppTheme.h"
#include "ui/common/theme/ThemeResources.h"

#include "support/Fakes.h"
#include "support/ScalingFakes.h"

#include <gtest/gtest.h>

#include <QFont>

#include <cmath>
#include <functional>

namespace {

class ButtonPictureTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        theme::resetAppTheme();
        // A plain look, so that what shows through a see-through picture is known.
        Themer& look = theme::appTheme().UIThemer();
        look.ButtonBGImage = QImage();
        look.ButtonBorderThickness = 0;
        button.resize(145, 46);
        QImage red(20, 20, QImage::Format_ARGB32);
        red.fill(QColor(255, 0, 0));
        button.Image = red;
    }
    void TearDown() override { theme::resetAppTheme(); }

    // The colour at the middle of the picture's square (0.1 H to 0.9 H).
    QColor pictureMiddle()
    {
        const QImage painted = button.grab().toImage();
        return painted.pixelColor(23, 23);
    }

    testing_support::SeamGuard seams;
    CustomButton button;
};

bool near(const QColor& a, const QColor& b)
{
    return std::abs(a.red() - b.red()) <= 2 && std::abs(a.green() - b.green()) <= 2
        && std::abs(a.blue() - b.blue()) <= 2;
}

} // namespace

TEST_F(ButtonPictureTest, PictureIsOpaqueExceptUnderThePointer)
{
    // Over the button the picture lets a quarter of the #EEEEEE background through.
    const struct
    {
        qint64 state;
        QColor expected;
    } cases[] = {
        { 0, QColor(255, 0, 0) },
        { 1, QColor(251, 60, 60) },
        { 2, QColor(255, 0, 0) },
    };
    for (const auto& c : cases) {
        button.State = c.state;
        const QColor seen = pictureMiddle();
        EXPECT_TRUE(near(seen, c.expected)) << "state " << c.state << ": " << seen.name().toStdString();
    }
}

TEST_F(ButtonPictureTest, PressedLookLetsTheWindowShowThroughTheBackgroundButNotThePicture)
{
    QWidget window;
    window.resize(145, 46);
    window.setAutoFillBackground(true);
    QPalette black = window.palette();
    black.setColor(QPalette::Window, Qt::black);
    window.setPalette(black);
    button.setParent(&window);
    button.move(0, 0);

    button.State = 0;
    const QImage normal = window.grab().toImage();
    // The owner keeps the page's button pressed from its Paint handler.
    button.onPaint = [](CustomButton& b, QPainter&, const QVector<QRect>&) { b.State = 2; };
    const QImage pressed = window.grab().toImage();
    EXPECT_EQ(pressed.pixelColor(23, 23), QColor(255, 0, 0));
    // Right of the title only the background shows: a quarter of the black through it.
    EXPECT_EQ(normal.pixelColor(140, 40), QColor(0xEE, 0xEE, 0xEE));
    EXPECT_TRUE(near(pressed.pixelColor(140, 40), QColor(179, 179, 179)))
        << pressed.pixelColor(140, 40).name().toStdString();
    button.setParent(nullptr);
}

TEST_F(ButtonPictureTest, TheTitleStartsOneHeightFromTheLeftBesideAPicture)
{
    EXPECT_EQ(button.layoutTitle(&button).area.left(), 46);
    button.Image = QImage();
    EXPECT_EQ(button.layoutTitle(&button).area.left(), 9); // 0.2 H, truncated
}

// A repaint draws the face kept from the last one while nothing on it has
// changed; each change that shows must draw it afresh, exactly as a button
// first painted with that change.
TEST(ButtonFace, AKeptFaceFollowsEveryChangeThatShows)
{
    testing_support::SeamGuard seams;
    testing_support::SystemInfoGuard system;
    theme::resetAppTheme();
    QImage green(20, 20, QImage::Format_ARGB32);
    green.fill(QColor(0, 160, 0));
    const auto setUp = [&](CustomButton& b) {
        b.resize(160, 40);
        b.Title = QStringLiteral("Add to Plan");
        b.Image = green;
    };
    const struct
    {
        const char* change;
        std::function<void(CustomButton&)> apply;
    } cases[] = {
        { "title", [](CustomButton& b) { b.Title = QStringLiteral("Cancel"); } },
        { "hover", [](CustomButton& b) { b.State = 1; } },
        { "pressed", [](CustomButton& b) { b.State = 2; } },
        { "disabled", [](CustomButton& b) { b.setEnabled(false); } },
        { "no picture", [](CustomButton& b) { b.Image = QImage(); } },
        { "picture drawn over", [](CustomButton& b) { b.Image.fill(QColor(0, 0, 200)); } },
        { "size", [](CustomButton& b) { b.resize(120, 30); } },
        { "centred", [](CustomButton& b) { b.Align = CustomButton::AlignCentre; } },
        { "text size", [](CustomButton& b) { b.TextSize = 20; } },
        { "font", [](CustomButton& b) { b.setFont(QFont(QStringLiteral("DejaVu Serif"), 15)); } },
    };
    for (const auto& c : cases) {
        CustomButton kept;
        setUp(kept);
        const QImage before = kept.grab().toImage();
        c.apply(kept);
        CustomButton fresh;
        setUp(fresh);
        c.apply(fresh);
        const QImage after = kept.grab().toImage();
        EXPECT_NE(after, before) << c.change;
        EXPECT_EQ(after, fresh.grab().toImage()) << c.change;
    }

    // The shared look: the appearance and the look's own colours.
    CustomButton kept;
    setUp(kept);
    const QImage light = kept.grab().toImage();
    system.info->dark = true;
    EXPECT_NE(kept.grab().toImage(), light) << "dark appearance";
    system.info->dark = false;
    EXPECT_EQ(kept.grab().toImage(), light) << "light again";
    theme::appTheme().UIThemer().ButtonBorderColor = theme::ColorGroup::single(0xFF0000);
    EXPECT_NE(kept.grab().toImage(), light) << "border colour";
    theme::resetAppTheme();
}
