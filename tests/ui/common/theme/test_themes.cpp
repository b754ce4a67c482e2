/*
 * Checks the theme object, the shared button look, the painted CustomButton and the dialog that
 * offers a theme on first run. A theme change travels from a setter or menu action to the stored
 * setting, the background picture and the Themeable windows, and the tests look at each of those
 * ends. ThemeTest replaces the registry with a hash, while the test linked to App works with its
 * settings. The theme object is shared, so tests reset it before use and again at the end.
 */
#include "data/settings/App.h"
#include "platform/Exceptions.h"
#include "support/ScalingFakes.h"
#include "ui/common/CustomButton.h"
#include "ui/common/theme/AppTheme.h"
#include "ui/common/theme/ThemeResources.h"
#include "ui/common/theme/frmNewTheme.h"
#include "ui/common/utility/ModalRunner.h"

#include "data/AppFolders.h"
#include "support/Fakes.h"
#include "support/ModalUser.h"
#include "support/ProgramDialogKeys.h"

#include <QApplication>
#include <QDialog>
#include <QDir>
#include <QFile>
#include <QPainter>
#include <QWindow>
#include <QtTest/QTest>

#include <gtest/gtest.h>

namespace {

// Records the names it is told, in order. Existing while the theme changes is enough to be told;
// the tests neither show nor register it.
class ThemedWindow : public QWidget, public Themeable
{
public:
    void UpdateTheme(const QString& name) override { told.append(name); }
    QStringList told;
};

class ThemeTest : public ::testing::Test
{
protected:
    // The registry functions go onto the freshly reset object. They share one hash keyed by path,
    // a bar and name, and they hold this fixture, so TearDown resets the theme while the fixture
    // is still alive.
    void SetUp() override
    {
        theme::resetAppTheme();
        theme::appTheme().setRegistry(
            [this](const QString& path, const QString& name, const QString& value) {
                stored[path + QLatin1Char('|') + name] = value;
                return true;
            },
            [this](const QString& path, const QString& name) { return stored.value(path + QLatin1Char('|') + name); });
    }
    void TearDown() override { theme::resetAppTheme(); }
    // The theme lies under an empty name, so its key ends with the bar. A missing entry reads as
    // an empty string too.
    QString storedTheme() const { return stored.value(theme::kThemeKeyPath + QLatin1Char('|')); }

    testing_support::SystemInfoGuard system;
    QHash<QString, QString> stored;
};

TEST_F(ThemeTest, ClassicGradientRows)
{
    theme::appTheme().setCurrentTheme(theme::kClassic);
    const QImage& gradient = theme::appTheme().GradientBG;
    ASSERT_EQ(gradient.size(), QSize(10, 500));
    // Each channel runs in a straight line from 0xF3F3F3 towards 0x008000 over 500 steps and drops
    // its fraction. At row 250 red is 243 / 2 = 121.5, kept as 121 or 0x79, and green is (243 +
    // 128) / 2 = 185.5, kept as 185 or 0xB9.
    const std::pair<int, QRgb> rows[] = {
        { 0, 0xF3F3F3 }, { 1, 0xF2F2F2 }, { 100, 0xC2DCC2 }, { 250, 0x79B979 }, { 400, 0x309730 }, { 499, 0x008000 }
    };
    for (const auto& [y, colour] : rows) {
        EXPECT_EQ(gradient.pixel(0, y) & 0xFFFFFF, colour) << "row " << y;
        EXPECT_EQ(gradient.pixel(9, y) & 0xFFFFFF, colour) << "row " << y;
    }
}

TEST_F(ThemeTest, SwitchStoresTellsWindowsAndPreparesTheBackground)
{
    ThemedWindow themed;
    QWidget plain;
    theme::appTheme().setCurrentTheme(theme::kMetal);
    EXPECT_EQ(storedTheme(), theme::kMetal);
    EXPECT_EQ(themed.told, QStringList { theme::kMetal });
    EXPECT_EQ(theme::appTheme().GradientBG.size(), theme::picture(QStringLiteral("i2020bgmetal")).size());
    EXPECT_GT(theme::appTheme().GradientBG.width(), 10);

    theme::appTheme().setCurrentTheme(QStringLiteral("sepia")); // kept, told, background unchanged
    EXPECT_EQ(theme::appTheme().CurrentTheme(), QStringLiteral("sepia"));
    EXPECT_EQ(themed.told.last(), QStringLiteral("sepia"));
    EXPECT_GT(theme::appTheme().GradientBG.width(), 10);

    // An empty name counts as a switch too: it is stored, told to the window as the third name,
    // and brings back the classic gradient.
    theme::appTheme().setCurrentTheme(QString());
    EXPECT_EQ(theme::appTheme().GradientBG.size(), QSize(10, 500));
    EXPECT_EQ(storedTheme(), QString());
    EXPECT_EQ(themed.told.size(), 3);
}

// In the dark the metal theme gets a small transparent picture. GradientBG is a stored picture, so
// appearanceChanged is called to rebuild it once the system has turned light.
TEST_F(ThemeTest, MetalInTheDarkIsBlankUntilTheAppearanceTurnsLight)
{
    system.info->dark = true;
    EXPECT_TRUE(theme::appTheme()._ThemeMetal_Action());
    EXPECT_EQ(theme::appTheme().GradientBG.size(), QSize(10, 10));
    EXPECT_EQ(qAlpha(theme::appTheme().GradientBG.pixel(5, 5)), 0);
    system.info->dark = false;
    theme::appTheme().appearanceChanged();
    EXPECT_GT(theme::appTheme().GradientBG.width(), 10);
    EXPECT_TRUE(theme::appTheme()._ThemeClassic_Action());
    EXPECT_EQ(theme::appTheme().CurrentTheme(), theme::kClassic);
}

TEST_F(ThemeTest, ThemerIsMadeOnceAndKeepsItsLookAcrossThemes)
{
    Themer& first = theme::appTheme().UIThemer();
    theme::appTheme().setCurrentTheme(theme::kMetal);
    EXPECT_EQ(&theme::appTheme().UIThemer(), &first);
    EXPECT_EQ(first.ButtonBorderThickness, 2);
    EXPECT_TRUE(first.ButtonFont.isEmpty());
    EXPECT_EQ(first.ButtonTextSize, 18);
    EXPECT_EQ(first.ButtonBGColor->current(), 0xEEEEEEu);
    EXPECT_FALSE(first.ButtonBGImage.isNull());
}

// Starts from a transparent image, so an alpha of 0 afterwards shows that nothing was painted at
// that pixel.
QImage paintLook(const Themer& look)
{
    QImage image(200, 51, QImage::Format_ARGB32);
    image.fill(Qt::transparent);
    QPainter g(&image);
    look.PaintButtonBG(g);
    return image;
}

// Picture and border are removed first so that the fill can be seen alone. A colour's top byte is
// its transparency, 0 being opaque: 0x63 is 99 and still paints, 0x64 is 100 and is skipped. A
// missing colour object throws instead of counting as no fill.
TEST_F(ThemeTest, ButtonBackgroundFillImageAndBorder)
{
    Themer look;
    look.Constructor();
    look.ButtonBGImage = QImage();
    look.ButtonBorderThickness = 0;
    EXPECT_EQ(paintLook(look).pixel(100, 25), qRgb(0xEE, 0xEE, 0xEE));
    look.ButtonBGColor = theme::ColorGroup::single(0x63FF0000); // transparency 99: still filled
    EXPECT_NE(qAlpha(paintLook(look).pixel(100, 25)), 0);
    look.ButtonBGColor = theme::ColorGroup::single(0x64FF0000); // 100: skipped
    EXPECT_EQ(qAlpha(paintLook(look).pixel(100, 25)), 0);
    look.ButtonBorderThickness = 2;
    look.ButtonBorderCornerRadius = 0;
    EXPECT_EQ(paintLook(look).pixel(0, 25), qRgb(0xAA, 0xAA, 0xAA));
    look.ButtonBGColor.reset();
    EXPECT_THROW(paintLook(look), NilObjectException);
}

// With a height of 50 the title gets 50 / 4 = 12.5 points and starts at 10, a fifth of the height.
// The area is 158 wide and so ends at 168, the edge a right-aligned title is measured back from.
TEST_F(ThemeTest, PaintedButtonTitleSizesAndPlaces)
{
    CustomButton button;
    QImage device(10, 10, QImage::Format_ARGB32);
    device.setDotsPerMeterX(2835); // 72 dots per inch: a design point is a pixel
    device.setDotsPerMeterY(2835);
    button.Title = QStringLiteral("Go");
    button.resize(173, 50);
    CustomButton::TitleLayout t = button.layoutTitle(&device);
    EXPECT_DOUBLE_EQ(t.points, 12.5);
    EXPECT_DOUBLE_EQ(t.area.left(), 10);
    EXPECT_DOUBLE_EQ(t.area.width(), 158);
    EXPECT_DOUBLE_EQ(t.x, 10);
    button.Align = CustomButton::AlignCentre;
    EXPECT_NEAR(button.layoutTitle(&device).x, 10 + (158 - t.oneLineWidth) / 2, 1e-9);
    button.Align = CustomButton::AlignRight;
    EXPECT_NEAR(button.layoutTitle(&device).x, 168 - t.oneLineWidth, 1e-9);

    button.resize(200, 51);
    // An explicit size is relative to a height of 52 and scales with the real one: 51 * 20 / 52 is
    // about 19.6 points.
    button.TextSize = 20;
    EXPECT_NEAR(button.layoutTitle(&device).points, 51 * 20 / 52.0, 1e-9);

    // A text size of 0 returns to the size taken from the height. From 12.5 the title shrinks
    // through 11.5, 10.5 and 9.5 to 8.5, where it stops even if it still does not fit. It then
    // starts at the area's left edge despite the right alignment.
    button.resize(60, 50);
    button.TextSize = 0;
    button.Align = CustomButton::AlignRight;
    button.Title = QStringLiteral("A title far too long to fit the button on one line or even on three");
    t = button.layoutTitle(&device);
    EXPECT_DOUBLE_EQ(t.points, 8.5); // shrinks in whole points and stops below 9
    EXPECT_DOUBLE_EQ(t.x, t.area.left());
}

// The place of the release decides: x 0 and x 100 both miss while (99, 49) counts. A miss still
// clears the pressed state. The last release follows no new press and raises the action all the
// same.
TEST_F(ThemeTest, PaintedButtonPressesOnlyForAReleaseInsideReturnOrSpace)
{
    CustomButton button;
    button.resize(100, 50);
    int actions = 0;
    button.onAction = [&](CustomButton&) { ++actions; };
    EXPECT_TRUE(button.Event_MouseDown(5, 5));
    EXPECT_EQ(button.State, 2);
    button.Event_MouseUp(0, 10);
    button.Event_MouseUp(100, 10);
    EXPECT_EQ(actions, 0);
    EXPECT_EQ(button.State, 0);
    button.Event_MouseUp(99, 49);
    EXPECT_EQ(actions, 1);
    // False means the key was not consumed, not that nothing happened: return and space both raise
    // the action and still answer false. A handler that answers true takes the key and stops the
    // action.
    EXPECT_FALSE(button.Event_KeyDown(QStringLiteral("\r")));
    EXPECT_FALSE(button.Event_KeyDown(QStringLiteral(" ")));
    EXPECT_FALSE(button.Event_KeyDown(QStringLiteral("a")));
    EXPECT_EQ(actions, 3);
    button.onKeyDown = [](CustomButton&, const QString&) { return true; };
    EXPECT_TRUE(button.Event_KeyDown(QStringLiteral("\n")));
    EXPECT_EQ(actions, 3);
}

TEST_F(ThemeTest, ADisabledButtonIsGreyedAndRaisesNoAction)
{
    CustomButton button;
    button.resize(120, 46);
    button.Title = QStringLiteral("Liabilities");
    int actions = 0;
    button.onAction = [&](CustomButton&) { ++actions; };
    // Searches a painted copy for one pixel of exactly the disabled title colour. The painter is
    // ended before the pixels are read, so drawing is finished by then.
    const auto titleGrey = [&] {
        QImage image(button.size(), QImage::Format_ARGB32);
        image.fill(Qt::white);
        QPainter g(&image);
        button.Event_Paint(g, {});
        g.end();
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x)
                if (image.pixelColor(x, y) == CustomButton::DisabledTitleColour)
                    return true;
        return false;
    };
    EXPECT_FALSE(titleGrey());

    button.setEnabled(false);
    EXPECT_TRUE(titleGrey());
    EXPECT_FALSE(button.Event_MouseDown(5, 5));
    EXPECT_EQ(button.State, 0);
    button.Event_MouseUp(50, 20);
    EXPECT_FALSE(button.Event_KeyDown(QStringLiteral("\r")));
    button.Event_MouseEnter();
    EXPECT_EQ(button.State, 0);
    EXPECT_EQ(actions, 0);

    // Disabling in the middle of a press drops the pressed look.
    button.setEnabled(true);
    button.Event_MouseDown(5, 5);
    button.setEnabled(false);
    EXPECT_EQ(button.State, 0);
    button.setEnabled(true);
    button.Event_MouseUp(50, 20);
    EXPECT_EQ(actions, 1);
}

TEST_F(ThemeTest, PaintedButtonDropsPaintFailuresAndDeclinesAFailedPress)
{
    testing_support::LogCapture log;
    CustomButton button;
    button.resize(100, 50);
    button.onPaint
        = [](CustomButton&, QPainter&, const QVector<QRect>&) { throw RuntimeException(QStringLiteral("owner")); };
    QImage image(100, 50, QImage::Format_ARGB32);
    QPainter g(&image);
    // An owner's exception must not leave the paint event, so it is caught and logged. The message
    // runs straight into the text after it, hence "owner" followed directly by "Exception".
    EXPECT_NO_THROW(button.Event_Paint(g, {}));
    ASSERT_FALSE(log.lines.isEmpty());
    EXPECT_TRUE(log.lines.last().endsWith(QLatin1String("ownerException in CustomButton.Paint")));
    button.onMouseDown = [](CustomButton&, int, int) { throw RuntimeException(QStringLiteral("x")); };
    EXPECT_FALSE(button.Event_MouseDown(1, 1));

    // The owner can force the pressed look from its paint handler.
    button.onPaint = [](CustomButton& b, QPainter&, const QVector<QRect>&) { b.State = 2; };
    button.Event_Paint(g, {});
    EXPECT_EQ(button.State, 2);
}

TEST_F(ThemeTest, FirstRunChooserOnlyWithoutAStoredTheme)
{
    int shown = 0;
    // The runner replaces the modal loop, so code answers the chooser without blocking. The cast
    // is to a reference and throws if another kind of dialog arrives.
    utility::setModalRunner([&](QDialog& dialog) {
        ++shown;
        auto& chooser = dynamic_cast<frmNewTheme&>(dialog);
        EXPECT_TRUE(chooser._Quit_Action());
        chooser.CustomButton2()->Event_MouseUp(10, 10);
    });
    frmNewTheme::checkThemeAtStart();
    EXPECT_EQ(shown, 1);
    EXPECT_EQ(storedTheme(), theme::kClassic);
    frmNewTheme::checkThemeAtStart();
    EXPECT_EQ(shown, 1);

    // An empty stored value is treated like none, so the chooser comes again.
    stored[theme::kThemeKeyPath + QLatin1Char('|')] = QString();
    utility::setModalRunner([&](QDialog& dialog) {
        ++shown;
        dynamic_cast<frmNewTheme&>(dialog).CustomButton1()->Event_MouseUp(10, 10);
    });
    frmNewTheme::checkThemeAtStart();
    EXPECT_EQ(shown, 2);
    EXPECT_EQ(theme::appTheme().CurrentTheme(), theme::kMetal);
    utility::setModalRunner(nullptr);
}

// The chooser in its real modal run: Escape leaves it as its close box does,
// with no theme chosen or stored, so it comes again at the next start.
TEST_F(ThemeTest, EscapeLeavesTheFirstRunChooserAsItsCloseBoxDoes)
{
    testing_support::ProgramDialogKeys keys;
    for (const bool escape : { true, false }) {
        SCOPED_TRACE(escape ? "Escape" : "close box");
        bool closed = false;
        testing_support::ModalUser<frmNewTheme> user([&](frmNewTheme& chooser) {
            if (escape)
                QTest::keyClick(chooser.focusWidget() ? chooser.focusWidget() : &chooser, Qt::Key_Escape);
            else
                chooser.windowHandle()->close();
            // Lets a close still waiting in the event queue take effect before visibility is read.
            QApplication::processEvents();
            closed = !chooser.isVisible();
            if (!closed)
                chooser.hide(); // the run ends all the same
        });
        // The second round depends on the first: had Escape stored a theme, the chooser would not
        // appear again.
        frmNewTheme::checkThemeAtStart();
        EXPECT_EQ(user.seen, QStringList { QStringLiteral("frmNewTheme") });
        EXPECT_TRUE(closed);
        EXPECT_TRUE(theme::appTheme().CurrentTheme().isEmpty());
        EXPECT_TRUE(storedTheme().isEmpty());
    }
}

} // namespace

namespace {

TEST(ThemeLinkedToApp, AppCurrentThemeRunsTheSwitchAndStoresUnderTHEME)
{
    testing_support::SeamGuard seams;
    testing_support::SystemInfoGuard system;
    resetApp();
    theme::resetAppTheme();
    QFile registry(QDir(qvGlobalFunctions::GetAppDataFolder()).absoluteFilePath(QStringLiteral("Registry.ini")));
    ASSERT_TRUE(registry.open(QIODevice::WriteOnly));
    registry.write("[Kex]\n");
    registry.close();
    // Linking joins the two objects in both directions: a write through App reaches the theme and
    // its windows, and a theme action reaches App and the text of its settings.
    theme::appTheme().linkToApp();
    ThemedWindow themed;

    app().setCurrentTheme(theme::kMetal); // App.CurrentTheme written anywhere in the program
    EXPECT_EQ(themed.told, QStringList { theme::kMetal });
    EXPECT_GT(theme::appTheme().GradientBG.width(), 10);
    EXPECT_EQ(theme::appTheme().storedTheme(), theme::kMetal);

    EXPECT_TRUE(theme::appTheme()._ThemeClassic_Action());
    EXPECT_EQ(app().CurrentTheme(), theme::kClassic);
    EXPECT_EQ(theme::appTheme().CurrentTheme(), theme::kClassic);
    EXPECT_TRUE(QString::fromUtf8(app().RegistryIni->toText()).contains(QStringLiteral("THEME = classic")));
    EXPECT_EQ(themed.told.size(), 2);
    theme::resetAppTheme();
    resetApp();
}

} // namespace

namespace {

TEST(FirstRunChooserLook, MetalBackgroundButtonsAndTexts)
{
    testing_support::SystemInfoGuard system;
    theme::resetAppTheme();
    frmNewTheme chooser;
    EXPECT_EQ(chooser.windowTitle(), QStringLiteral("Ambervale - New Theme!"));
    EXPECT_EQ(chooser.size(), QSize(600, 400));
    EXPECT_EQ(chooser.CustomButton1()->geometry(), QRect(65, 261, 200, 51));
    EXPECT_EQ(chooser.CustomButton2()->Title, QStringLiteral("Keep Classic"));
    const QImage shot = chooser.grab().toImage();
    const QString folder = QDir::current().absoluteFilePath(QStringLiteral("screenshots"));
    // Saving an image does not create folders, so the path is made first.
    QDir().mkpath(folder);
    EXPECT_TRUE(shot.save(folder + QStringLiteral("/first-run-theme-choice.png")));
    // The metal picture fills the window: light grey, not the default window colour.
    const QColor corner = shot.pixelColor(3, 3);
    EXPECT_GT(corner.red(), 180);
    EXPECT_NEAR(corner.red(), corner.green(), 8);
    theme::resetAppTheme();
}

} // namespace
