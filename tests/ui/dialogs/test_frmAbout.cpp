/*
 * Drives the about box through its menu command and checks its single window, its texts, the
 * scrolling credits, the links and the diagnostics button. The tests reach the controls and scroll
 * positions through the content container that openBox() hands back. Those that measure scrolling
 * stop the timer and call its action themselves, so positions depend on the number of calls and
 * not on elapsed time. A test that opens the box twice closes it and delivers the deferred
 * deletion in between, since the same window is handed out while one exists.
 */
#include "net/ServiceSettings.h"
#include "ui/common/scaling/PaintedCanvas.h"
#include "ui/common/utility/WindowFactories.h"
#include "ui/dialogs/MakerDetails.h"
#include "ui/dialogs/frmAbout.h"

#include "dialogs_fixture.h"
#include "support/MenuFakes.h"

#include <QTest>

namespace {

class AboutTest : public DialogsTest
{
protected:
    frmAboutContainer& openBox()
    {
        frmAbout::showFromMenu();
        return *frmAbout::instance().frmAboutContainer1();
    }

    testing_support::KeyboardGuard keyboard;
    // The state behind the guard's keyboard: a test holds or releases Control by setting a flag
    // here. It must stay declared after the guard, because members are initialized in declaration
    // order and this one reads from it.
    std::shared_ptr<testing_support::HeldKeys> keys = keyboard.keys;
};

TEST_F(AboutTest, TwoCommandsOpenOneWindowThatDoesNotWait)
{
    frmAbout::showFromMenu();
    frmAbout* first = &frmAbout::instance();
    frmAbout::showFromMenu();
    EXPECT_EQ(&frmAbout::instance(), first);
    EXPECT_TRUE(first->isVisible());
    EXPECT_FALSE(first->isModal());
    EXPECT_EQ(first->windowTitle(), "About this Software");
    EXPECT_EQ(first->frmAboutContainer1()->geometry(), QRect(0, 0, 600, 400));
}

TEST_F(AboutTest, OpeningSetsTheTexts)
{
    frmAboutContainer& box = openBox();
    const MakerDetails::Details& maker = MakerDetails::details();
    EXPECT_EQ(box.lblVersion()->text(), QStringLiteral("Version %1 (64-bit)").arg(net::programIdentity().version));
    EXPECT_EQ(box.label("Label2")->text(), "Ambervale Pro 2026");
    EXPECT_EQ(box.labSalesEmail()->text(), maker.salesEmail);
    EXPECT_EQ(box.labQuorvexWebsite()->text(), maker.websiteHost);
    EXPECT_EQ(box.label("labOwnerAdd1")->text(), maker.company);
    EXPECT_EQ(box.label("labOwnerAdd2")->text(), maker.cityLine);
    EXPECT_TRUE(box.labSupportEmail()->font().underline());
    EXPECT_FALSE(box.cmdDiagnostics()->isVisible());
    const QString credits = frmAboutContainer::creditsText();
    for (const char* heading : { "A BIG THANK YOU.... to the following people...",
             "Genius developers, object and class contributors:",
             "Genius developers with many answers online:",
             "TOP THREE",
             "EVERYONE ELSE",
             "Mac beta testers:",
             "Great suggestions and bug reports:",
             "THANKS AGAIN TO EVERYONE WHO HELPED OUT!" })
        EXPECT_TRUE(credits.contains(QLatin1String(heading))) << heading;
    for (const char* thanked : { "Qt", "SQLite", "libcurl", "GoogleTest", "Liberation", "DejaVu" })
        EXPECT_TRUE(credits.contains(QLatin1String(thanked))) << thanked;
    // The two line ends fix only where the rule of dashes stops; a run longer than 43 would pass
    // as well.
    EXPECT_TRUE(credits.contains(QString(43, QLatin1Char('-')) + "\n\n"));
}

TEST_F(AboutTest, CreditsScrollAsTwoCopiesOnePeriodApart)
{
    frmAboutContainer& box = openBox();
    box.Timer1()->stop();
    const double bottom = box.ThxCanvas()->height();
    EXPECT_EQ(box.ThxTextTop1, bottom);
    EXPECT_EQ(box.ThxTextTop2, bottom + double(box.ThxTextHeight));
    // A period above 50 keeps the 100 ticks below, which move 50 in all, from carrying a copy to
    // its turning point.
    EXPECT_GT(box.ThxTextHeight, 50);

    for (int i = 0; i < 100; ++i)
        box.Timer1_Action();
    // Each tick lifts a copy by 0.5, so 100 ticks make 50.
    EXPECT_DOUBLE_EQ(box.ThxTextTop1, bottom - 50);

    // Once the first copy has risen a whole period above the top it returns
    // one period below the second; then the second does the same.
    const double period = double(box.ThxTextHeight);
    // One counter limits both loops together, so credits that never wrap end in a failed check and
    // not in an endless test.
    int ticks = 0;
    while (box.ThxTextTop1 < box.ThxTextTop2 && ticks++ < 100000) {
        const double before = box.ThxTextTop1;
        box.Timer1_Action();
        // The order of the copies changes in the very tick that takes the first one past the
        // limit. With a period of 800, a top of -800 goes to -800.5 and wraps.
        if (box.ThxTextTop1 > box.ThxTextTop2) {
            EXPECT_LT(before - 0.5, -period);
        }
    }
    // With that period the second copy is then at -0.5 and the first comes back at 799.5, so the
    // text goes on without a gap.
    EXPECT_DOUBLE_EQ(box.ThxTextTop1, box.ThxTextTop2 + period);
    while (box.ThxTextTop2 < box.ThxTextTop1 && ticks++ < 100000)
        box.Timer1_Action();
    EXPECT_DOUBLE_EQ(box.ThxTextTop2, box.ThxTextTop1 + period);
}

TEST_F(AboutTest, ResizingKeepsTheHigherCopyAndRestacksTheOther)
{
    frmAboutContainer& box = openBox();
    box.Timer1()->stop();
    for (int i = 0; i < 40; ++i)
        box.Timer1_Action();
    // After 40 ticks the first copy has risen 20 and has not wrapped, so it is the higher of the
    // two.
    const double higher = box.ThxTextTop1;
    const qint64 period = box.ThxTextHeight;
    frmAbout::instance().resize(1200, frmAbout::instance().height());
    QCoreApplication::processEvents();
    EXPECT_DOUBLE_EQ(box.ThxTextTop1, higher);
    EXPECT_LT(box.ThxTextHeight, period); // lines unwrap in a wider canvas
    // The distance must follow the new text height; the old one would leave a gap between the
    // copies.
    EXPECT_DOUBLE_EQ(box.ThxTextTop2, higher + double(box.ThxTextHeight));
    // The content still covers the window's content area.
    EXPECT_EQ(box.geometry(), QRect(0, 0, 1200, frmAbout::instance().stretchHeight()));
}

TEST_F(AboutTest, CreditsStartAtTheBottomOnEveryOpening)
{
    frmAboutContainer& box = openBox();
    for (int i = 0; i < 30; ++i)
        box.Timer1_Action();
    frmAbout::instance().close();
    // No event loop runs between the steps of a test, so the deletion that closing schedules is
    // delivered by hand.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_FALSE(frmAbout::isOpen());
    frmAboutContainer& again = openBox();
    EXPECT_EQ(again.ThxTextTop1, again.ThxCanvas()->height());
}

TEST_F(AboutTest, ControlHeldAtOpeningShowsDiagnostics)
{
    // Set before the box opens, because the key is looked at then and not later.
    keys->control = true;
    frmAboutContainer& box = openBox();
    EXPECT_TRUE(box.cmdDiagnostics()->isVisible());
    // The application registers the real window; a stand-in of the same name here.
    utility::WindowFactories::add("DiagnosticsWindow", [] {
        auto window = std::make_unique<QDialog>();
        window->setObjectName("DiagnosticsWindow");
        return window;
    });
    QStringList shownModally;
    // Stands in for running the dialog, so the click returns at once and leaves the dialog's name
    // behind.
    utility::setModalRunner([&](QDialog& dialog) { shownModally << dialog.objectName(); });
    QTest::mouseClick(box.cmdDiagnostics(), Qt::LeftButton);
    utility::WindowFactories::remove("DiagnosticsWindow");
    EXPECT_EQ(shownModally, QStringList { "DiagnosticsWindow" });
    EXPECT_TRUE(frmAbout::instance().isVisible());
    // Pressing Control later shows nothing on a box opened without it.
    frmAbout::instance().close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    keys->control = false;
    frmAboutContainer& plain = openBox();
    keys->control = true;
    EXPECT_FALSE(plain.cmdDiagnostics()->isVisible());
}

TEST_F(AboutTest, LinksOpenHttpsAndMail)
{
    frmAboutContainer& box = openBox();
    const MakerDetails::Details& maker = MakerDetails::details();
    // A press alone opens a link; no release is sent.
    QTest::mousePress(box.labQuorvexWebsite(), Qt::LeftButton);
    QTest::mousePress(box.labSupportEmail(), Qt::LeftButton);
    QTest::mousePress(box.labSalesEmail(), Qt::LeftButton);
    EXPECT_EQ(open.opener->urls,
        (QStringList { "https://" + maker.websiteHost, "mailto:" + maker.supportEmail, "mailto:" + maker.salesEmail }));
    box.linkMouseExit(box.labSalesEmail());
    EXPECT_FALSE(box.labSalesEmail()->font().underline());
    box.linkMouseEnter(box.labSalesEmail());
    EXPECT_TRUE(box.labSalesEmail()->font().underline());
}

TEST_F(AboutTest, OkClosesTheBox)
{
    frmAboutContainer& box = openBox();
    EXPECT_TRUE(box.cmdOK()->isDefault());
    box.cmdOK()->click();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_FALSE(frmAbout::isOpen());
}

TEST_F(AboutTest, CreditsAreDrawnBlackOnWhiteFromTheLeftMargin)
{
    frmAboutContainer& box = openBox();
    box.Timer1()->stop();
    box.ThxTextTop1 = 20;
    // One period lower, the second copy stays out of the rows scanned below.
    box.ThxTextTop2 = 20 + double(box.ThxTextHeight);
    const QImage picture = box.ThxCanvas()->grab().toImage();
    EXPECT_EQ(picture.pixelColor(5, 5), QColor(Qt::white));
    // Starting at the full width makes a picture without ink fail the upper limit.
    int leftmostInk = picture.width();
    for (int y = 0; y < 30; ++y)
        for (int x = 0; x < picture.width(); ++x)
            if (qGray(picture.pixel(x, y)) < 128)
                leftmostInk = std::min(leftmostInk, x);
    // A range and not one value, since a letter's ink may begin slightly to the right of where its
    // line starts.
    EXPECT_GE(leftmostInk, 10);
    EXPECT_LE(leftmostInk, 13);
}

} // namespace
