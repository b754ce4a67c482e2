#include "worksheet_fixture.h"

#include "ui/common/theme/AppTheme.h"
#include "ui/common/theme/ThemeResources.h"
#include "ui/common/utility/WindowFactories.h"

#include <QScopeGuard>

#include <cstdlib>
#include <optional>

using namespace worksheet;
using namespace worksheet::layout;

namespace {

struct ButtonPictures
{
    const char* button;
    const char* icon;
    const char* backdrop; // "" for none
};

// The command column: each button's icon, and the metal backdrop of the first four.
const ButtonPictures kButtons[] = {
    { "cmdSavings", "i2020savngsgraph", "i2020bgmetal" },
    { "cmdIncome", "i2020incomegraph", "i2020bgmetal" },
    { "cmdSpread", "i2020spreadsheet", "i2020bgmetal" },
    { "cmdInvest", "i2020investments", "i2020bgmetal" },
    { "cmdCash", "i2020infusions", "" },
    { "cmdExpenses", "i2020expenses", "" },
    { "cmdHelp", "i2020help", "" },
    { "cmdLiabilities", "i2020Liabilities", "" },
};

bool close(const QColor& a, const QColor& b, int tolerance)
{
    return std::abs(a.red() - b.red()) <= tolerance && std::abs(a.green() - b.green()) <= tolerance
        && std::abs(a.blue() - b.blue()) <= tolerance;
}

// A point of the picture inside an opaque area of one colour, wide enough to
// survive scaling the picture down into a button.
std::optional<QPoint> solidPoint(const QImage& picture, int radius)
{
    const QImage image = picture.convertToFormat(QImage::Format_ARGB32);
    for (int y = radius; y < image.height() - radius; y += 2) {
        for (int x = radius; x < image.width() - radius; x += 2) {
            const QRgb centre = image.pixel(x, y);
            if (qAlpha(centre) != 255)
                continue;
            bool uniform = true;
            for (int dy = -radius; dy <= radius && uniform; ++dy)
                for (int dx = -radius; dx <= radius && uniform; ++dx)
                    uniform = image.pixel(x + dx, y + dy) == centre;
            if (uniform)
                return QPoint(x, y);
        }
    }
    return std::nullopt;
}

// A picture whose top half is red and bottom half blue: where it lands shows
// whether it was stretched over the whole area.
QImage twoBands()
{
    QImage picture(10, 20, QImage::Format_RGB32);
    picture.fill(QColor(255, 0, 0));
    for (int y = 10; y < 20; ++y)
        for (int x = 0; x < 10; ++x)
            picture.setPixel(x, y, qRgb(0, 0, 255));
    return picture;
}

} // namespace

class WorksheetLookTest : public WorksheetWindowTest
{
protected:
    void SetUp() override
    {
        theme::resetAppTheme();
        WorksheetWindowTest::SetUp();
    }
    void TearDown() override
    {
        WorksheetWindowTest::TearDown();
        theme::resetAppTheme();
    }
    // The input area as painted, its page panel and pages included.
    QImage inputArea() { return window->cnvYellowTab1()->grab().toImage(); }
};

TEST_F(WorksheetLookTest, EveryPictureTheLayoutNamesIsInTheArtwork)
{
    int named = 0;
    for (const ControlRow& row : controlTable()) {
        const Extras extras = parseExtras(row.extras);
        for (const QString& picture : { extras.icon, extras.backdrop }) {
            if (picture.isEmpty())
                continue;
            ++named;
            EXPECT_FALSE(theme::picture(picture).isNull()) << row.name << ": " << picture.toStdString();
        }
    }
    EXPECT_GT(named, 0);
}

TEST_F(WorksheetLookTest, CommandButtonsCarryTheirIconAndBackdrop)
{
    for (const ButtonPictures& b : kButtons) {
        SCOPED_TRACE(b.button);
        auto* button = window->control<CustomButton>(QString::fromLatin1(b.button));
        const QImage icon = theme::picture(QString::fromLatin1(b.icon));
        ASSERT_FALSE(icon.isNull());
        EXPECT_EQ(button->Image, icon);
        if (*b.backdrop) {
            EXPECT_EQ(button->Backdrop, theme::picture(QString::fromLatin1(b.backdrop)));
        } else {
            EXPECT_TRUE(button->Backdrop.isNull());
        }
    }
    // No other control of the window gets a picture.
    for (const ControlRow& row : controlTable()) {
        const Extras extras = parseExtras(row.extras);
        if (row.kind != Kind::CustomButton) {
            EXPECT_TRUE(extras.icon.isEmpty() && extras.backdrop.isEmpty()) << row.name;
        }
    }
}

TEST_F(WorksheetLookTest, EachCommandButtonPaintsItsIconInTheSquareAtItsLeft)
{
    // The data-entry buttons are enabled (not greyed) once their windows are registered.
    for (const char* name : { "frmAsset2", "frmInfusions", "frmExpenses", "frmLiabilities" })
        utility::WindowFactories::add(QString::fromLatin1(name), [] { return std::make_unique<QWidget>(); });
    const auto unregister = qScopeGuard([] { utility::WindowFactories::clear(); });
    for (const ButtonPictures& b : kButtons) {
        SCOPED_TRACE(b.button);
        auto* button = window->control<CustomButton>(QString::fromLatin1(b.button));
        const QImage icon = button->Image.convertToFormat(QImage::Format_ARGB32);
        const std::optional<QPoint> at = solidPoint(icon, 6);
        ASSERT_TRUE(at.has_value());
        // The icon fills the square at 0.1 H with sides 0.8 H.
        const double h = button->height();
        const double scale = 0.8 * h / icon.width();
        const QPoint target(int(0.1 * h + (at->x() + 0.5) * scale), int(0.1 * h + (at->y() + 0.5) * scale));
        const QImage painted = button->grab().toImage();
        const QColor expected = icon.pixelColor(*at);
        EXPECT_TRUE(close(painted.pixelColor(target), expected, 16))
            << painted.pixelColor(target).name().toStdString() << " against " << expected.name().toStdString();
    }
}

TEST_F(WorksheetLookTest, InputAreaBackgroundFollowsTheTheme)
{
    // Between the input area's edge and its page panel only the area itself shows.
    const QPoint margin(3, 4);
    const QPoint lowMargin(3, window->cnvYellowTab1()->height() - 4);

    theme::appTheme().setCurrentTheme(theme::kClassic);
    ASSERT_EQ(window->currentTheme(), theme::kClassic);
    QImage area = inputArea();
    EXPECT_EQ(area.pixelColor(margin), QColor(0xFF, 0xFF, 0x88));
    EXPECT_EQ(area.pixelColor(0, 0), QColor(0xE8, 0xE8, 0xE8));
    EXPECT_EQ(area.pixelColor(area.width() - 1, 40), QColor(0xE8, 0xE8, 0xE8));

    // No theme chosen yet paints as classic.
    window->UpdateTheme(QString());
    EXPECT_EQ(inputArea().pixelColor(margin), QColor(0xFF, 0xFF, 0x88));

    // Metal: the theme's background picture, stretched over the whole area.
    theme::appTheme().setCurrentTheme(theme::kMetal);
    ASSERT_EQ(window->currentTheme(), theme::kMetal);
    ASSERT_FALSE(theme::appTheme().GradientBG.isNull());
    theme::appTheme().GradientBG = twoBands();
    area = inputArea();
    EXPECT_EQ(area.pixelColor(margin), QColor(255, 0, 0));
    EXPECT_EQ(area.pixelColor(lowMargin), QColor(0, 0, 255));
    EXPECT_EQ(area.pixelColor(area.width() - 2, 4), QColor(255, 0, 0));
    EXPECT_NE(area.pixelColor(0, 0), QColor(0xE8, 0xE8, 0xE8)); // no frame
}

TEST_F(WorksheetLookTest, MetalInputAreaShowsTheMetalPicture)
{
    theme::appTheme().setCurrentTheme(theme::kMetal);
    const QImage metal = theme::picture(QStringLiteral("i2020bgmetal"));
    ASSERT_EQ(theme::appTheme().GradientBG, metal);
    const QImage area = inputArea();
    // Neither the classic yellow nor an unpainted area: the metal's own colours.
    const QColor sample = area.pixelColor(3, 4);
    EXPECT_NE(sample, QColor(0xFF, 0xFF, 0x88));
    const QColor source
        = metal.pixelColor(int(3.5 * metal.width() / area.width()), int(4.5 * metal.height() / area.height()));
    EXPECT_TRUE(close(sample, source, 48)) << sample.name().toStdString() << " against " << source.name().toStdString();
}

TEST_F(WorksheetLookTest, AnUnknownThemePaintsNoInputAreaBackground)
{
    theme::appTheme().setCurrentTheme(theme::kClassic);
    const QColor classic = inputArea().pixelColor(3, 4);
    window->UpdateTheme(QStringLiteral("sepia"));
    const QColor other = inputArea().pixelColor(3, 4);
    EXPECT_EQ(classic, QColor(0xFF, 0xFF, 0x88));
    EXPECT_NE(other, QColor(0xFF, 0xFF, 0x88));
    EXPECT_NE(other, QColor(0xE8, 0xE8, 0xE8));
}

TEST_F(WorksheetLookTest, TheWindowTakesTheThemeChosenBeforeItOpened)
{
    // Start-up applies the stored theme before the main window exists: the
    // switch cannot reach it, so the window takes the theme when it opens.
    window.reset();
    theme::appTheme().setCurrentTheme(theme::kMetal);
    theme::appTheme().GradientBG = twoBands();
    window = frmWorksheet2011::create();
    ASSERT_TRUE(window->currentTheme().isEmpty());
    window->Event_Open();
    EXPECT_EQ(window->currentTheme(), theme::kMetal);
    EXPECT_EQ(inputArea().pixelColor(3, 4), QColor(255, 0, 0));
}
