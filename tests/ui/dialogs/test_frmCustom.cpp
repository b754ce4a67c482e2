/*
 * Tests the contact details window and the splash preview it opens. The window takes its fields
 * from the application object when shown; Save and Preview write them back there and to Dodu.ini,
 * while Cancel changes neither. The preview reads the application object and not the window, so
 * Preview has to save first, and it also sets the global FromCustom to 1. linesFor() turns
 * settings into lines of text without a window, so the wording is tested on plain App values and
 * the frame's layout through Init().
 */
#include "data/qvGlobals.h"
#include "data/settings/AdviserSettings.h"
#include "ui/common/CustomButton.h"
#include "ui/common/utility/CommandWindow.h"
#include "ui/dialogs/MakerDetails.h"
#include "ui/dialogs/frmCustom.h"

#include "dialogs_fixture.h"

#include <QPushButton>
#include <QTest>
#include <QWindow>

namespace {

class CustomTest : public DialogsTest
{
protected:
    // FromCustom is a global of its own, so it is cleared before and after each test; a 1 left by
    // a preview would carry over into the next.
    CustomTest() { qvGlobalFunctions::FromCustom = 0; }
    ~CustomTest() override { qvGlobalFunctions::FromCustom = 0; }

    frmCustom& openWindow()
    {
        frmCustom& window = frmCustom::instance();
        window.show();
        return window;
    }
};

TEST_F(CustomTest, LaidOutAsDesigned)
{
    // Not shown yet, so the fields hold their design texts; opening replaces the one in txtAd with
    // the stored value.
    frmCustom& window = frmCustom::instance();
    EXPECT_EQ(window.controls().all().size(), 37u);
    EXPECT_EQ(window.windowTitle(), "Customize Contact Info");
    EXPECT_TRUE(window.mySplash()->isChecked());
    EXPECT_EQ(window.txtAd()->toPlainText(), "Enter text info here");
    EXPECT_EQ(window.label("Label19")->text(),
        "Enter your Custom Contact Information below.  This information will appear on the Printed Report, as well "
        "as the Custom Splash Screen of your software.");
    // Inside the group box the rectangles are window coordinates: 138 is 122 in the box.
    EXPECT_EQ(window.txtAgency()->geometry().topLeft(), QPoint(122, 21));
    // A click on Preview leaves the keyboard where it was, and the button has no place in the
    // order below.
    EXPECT_EQ(window.cmdPreview1()->focusPolicy(), Qt::NoFocus);
    // Copies of one image share a cache key, so different keys mean that the two buttons carry
    // different pictures.
    EXPECT_TRUE(window.cmdEnter()->Image.cacheKey() != window.cmdCancel()->Image.cacheKey());

    QStringList order;
    for (QWidget* w : window.controls().focusOrder())
        order << w->objectName();
    EXPECT_EQ(order,
        (QStringList { "mySplash",
            "txtAd",
            "txtZip",
            "txtStreet2",
            "txtStreet1",
            "txtCity",
            "txtState",
            "txtPhone1",
            "txtFax",
            "txtEmail",
            "txtWebsite",
            "txtTitle",
            "txtName",
            "txtAgency",
            "cmdCancel",
            "cmdEnter" }));
}

TEST_F(CustomTest, OpeningShowsTheBrandingValues)
{
    app().iniCompany = QStringLiteral("Acme Planning");
    app().iniTextAd = QString();
    app().iniZip = QStringLiteral("80302");
    app().regFirstName = QStringList { "Pat" };
    app().regLastName = QStringList { "Lee" };
    const struct
    {
        // In these rows the first two letters decide, whether capital or small: "dont" ticks the
        // box because it starts with "do", while "D" is too short.
        const char* splash;
        bool ticked;
    } cases[] = { { "DO", true }, { "dont", true }, { "D", false }, { "", false }, { "NO", false } };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.splash);
        app().iniSplash = QString::fromLatin1(c.splash);
        // A new window for each row, since the values are read when it is shown.
        frmCustom window;
        window.show();
        EXPECT_EQ(window.mySplash()->isChecked(), c.ticked);
        EXPECT_EQ(window.txtAgency()->text(), "Acme Planning");
        EXPECT_EQ(window.txtZip()->text(), "80302");
        EXPECT_EQ(window.txtAd()->toPlainText(), "");
        EXPECT_EQ(window.txtName()->text(), "Pat Lee");
        // The name is for reading only; it is not among the values this window saves.
        EXPECT_FALSE(window.txtName()->isEnabled());
    }
}

TEST_F(CustomTest, SaveWritesAllTwelveKeysAndCloses)
{
    // A section that belongs to another window, to show that saving leaves it in place.
    loadDodu("[Compliance]\nDisclaim0_0 = Cover text stays\n");
    frmCustom& window = openWindow();
    QPointer<frmCustom> alive(&window);
    window.txtAgency()->setText(QStringLiteral("Acme; Partners"));
    window.txtCity()->setText(QStringLiteral("Boulder"));
    // Leading blanks, line ends, a line like a section heading and one like a key: the text must
    // not break the structure of the file it goes into.
    window.txtAd()->setPlainText(QStringLiteral("  Indented\n[Dodu_Set]\nline = two"));
    // Setting the text from code works on a disabled field too, so this shows that saving passes
    // over the name.
    window.txtName()->setText(QStringLiteral("Not saved"));
    window.cmdEnter()->onAction(*window.cmdEnter());
    EXPECT_FALSE(window.isVisible());
    EXPECT_EQ(app().iniCompany, "Acme; Partners");
    EXPECT_EQ(app().iniTextAd, "  Indented\n[Dodu_Set]\nline = two");

    // Read through an object of its own, so the checks see what is on disk and not what the
    // application holds in memory.
    INI_File written(appDataFile("Dodu.ini"));
    ASSERT_TRUE(written.Load());
    QStringList keys;
    for (const auto& row : AdviserSettings::brandingKeys())
        keys << QString::fromLatin1(row.key);
    // The whole list is compared, so a key that is missing, extra or out of order fails.
    EXPECT_EQ(written.Section("Dodu_Set")->AttributeList(), keys);
    EXPECT_EQ(written.Section("Dodu_Set")->Attribute("Agency")->Value.toString(), "Acme; Partners");
    EXPECT_EQ(written.Section("Compliance")->Attribute("Disclaim0_0")->Value.toString(), "Cover text stays");
    EXPECT_FALSE(fileBytes("Dodu.ini").contains("Not saved"));
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(alive.isNull());
}

TEST_F(CustomTest, CancelSavesNothing)
{
    loadDodu("[Dodu_Set]\nAgency = Kept\n");
    // Loading the file in the fixture doesn't fill the settings, so the matching value is set by
    // hand.
    app().iniCompany = QStringLiteral("Kept");
    const QByteArray before = fileBytes("Dodu.ini");
    frmCustom& window = openWindow();
    window.txtAgency()->setText(QStringLiteral("Changed"));
    window.cmdCancel()->onAction(*window.cmdCancel());
    EXPECT_FALSE(window.isVisible());
    EXPECT_EQ(app().iniCompany, "Kept");
    EXPECT_EQ(fileBytes("Dodu.ini"), before);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    // The first window is gone by now, so this is a new one that reads the unchanged setting.
    EXPECT_EQ(openWindow().txtAgency()->text(), "Kept");
}

TEST_F(CustomTest, WithoutDoduIniTheValuesStillTakeEffect)
{
    frmCustom& window = openWindow();
    window.txtAgency()->setText(QStringLiteral("Acme"));
    window.cmdEnter_Action();
    // One alert, and saving goes on: the values still reach the application object and the window
    // closes.
    ASSERT_EQ(seams.presenter->shown.size(), 1u);
    EXPECT_EQ(seams.presenter->shown[0].kind, "alert");
    EXPECT_EQ(seams.presenter->shown[0].text, "Contact Support: You do not have a Dodu.ini file to save your changes.");
    EXPECT_EQ(app().iniCompany, "Acme");
    EXPECT_FALSE(window.isVisible());
}

TEST_F(CustomTest, PreviewSavesFirstAndShowsTheSavedValues)
{
    loadDodu("[Dodu_Set]\n");
    frmCustom& window = openWindow();
    window.txtAgency()->setText(QStringLiteral("Acme"));
    // The typed agency is only in the field at this point; the label checked below can show it
    // only because the command saves before it opens the preview.
    window.cmdPreview1_Action();
    EXPECT_EQ(qvGlobalFunctions::FromCustom, 1);
    EXPECT_TRUE(fileBytes("Dodu.ini").contains("Agency = Acme\n"));
    frmSplashPreview& preview = frmSplashPreview::instance();
    EXPECT_TRUE(preview.isVisible());
    EXPECT_TRUE(window.isVisible());
    EXPECT_EQ(preview.label("lblCompany")->text(), "Acme");
    EXPECT_TRUE(preview.cmdClosePreview()->isVisible());
    // Return ends the preview, which stays for the next one.
    QTest::keyClick(&preview, Qt::Key_Return);
    EXPECT_FALSE(preview.isVisible());
    // The preview is hidden and not destroyed, unlike the details window, which is deleted after
    // closing.
    EXPECT_EQ(&frmSplashPreview::instance(), &preview);
    // Cancel afterwards takes nothing back.
    window.cmdCancel_Action();
    EXPECT_EQ(app().iniCompany, "Acme");
}

TEST_F(CustomTest, ClosePreviewEndsThePreviewOverTheModalWindow)
{
    loadDodu("[Dodu_Set]\n");
    frmCustom& window = openWindow();
    // The rest has a meaning only if the details window really blocks other windows.
    ASSERT_EQ(window.windowModality(), Qt::ApplicationModal);
    // Its Preview button's command: the preview stands on the details window.
    utility::trackCommandWindows();
    {
        // Names the details window as the one whose command is running, for the length of these
        // braces, so that the preview takes it as the window to stand on.
        const utility::CommandWindowScope button(&window);
        window.cmdPreview1_Action();
    }
    frmSplashPreview& preview = frmSplashPreview::instance();
    ASSERT_TRUE(preview.isVisible());
    // It stands above the details window, which stands on the window it came
    // from; neither is kept above other programs' windows.
    EXPECT_EQ(preview.windowHandle()->transientParent(), window.windowHandle());
    EXPECT_FALSE(window.windowFlags() & Qt::WindowStaysOnTopHint);
    EXPECT_FALSE(preview.windowFlags() & Qt::WindowStaysOnTopHint);
    // A click as the window system delivers it: a window that a modal window
    // blocks gets none.
    QPushButton* close = preview.cmdClosePreview();
    QWindow* handle = preview.windowHandle();
    ASSERT_NE(handle, nullptr);
    // The click goes to the window and not to the button, so its place is worked out in two steps:
    // the button's centre on the screen, then that point within the window.
    QTest::mouseClick(handle, Qt::LeftButton, {}, handle->mapFromGlobal(close->mapToGlobal(close->rect().center())));
    EXPECT_FALSE(preview.isVisible());
    EXPECT_TRUE(window.isVisible());
    // A second preview ends the same way.
    window.cmdPreview1_Action();
    ASSERT_TRUE(preview.isVisible());
    // The window handle and the button can be used again because the first preview was only
    // hidden.
    QTest::mouseClick(handle, Qt::LeftButton, {}, handle->mapFromGlobal(close->mapToGlobal(close->rect().center())));
    EXPECT_FALSE(preview.isVisible());
    window.cmdCancel_Action();
}

TEST_F(CustomTest, PreviewLines)
{
    const MakerDetails::Details& maker = MakerDetails::details();
    struct Case
    {
        // One row: set fills an otherwise empty App, and check looks at the line it should change.
        const char* name;
        std::function<void(App&)> set;
        std::function<void(const frmSplashPreview::Lines&)> check;
    };
    // Several rows stand on either side of a length limit. A second street line counts from two
    // characters on, so "B" is dropped and "B2" is added after a comma; a fax number counts from
    // four, so "123" is dropped. Empty parts keep their separators, which is why an empty city
    // line is a comma and two blanks.
    const Case cases[] = {
        { "street 2 of one character",
            [](App& a) {
                a.iniStreet1 = "1 Main St";
                a.iniStreet2 = "B";
            },
            [](const auto& l) { EXPECT_EQ(l.street, "1 Main St"); } },
        { "street 2 of two characters",
            [](App& a) {
                a.iniStreet1 = "1 Main St";
                a.iniStreet2 = "B2";
            },
            [](const auto& l) { EXPECT_EQ(l.street, "1 Main St, B2"); } },
        { "fax of three characters",
            [](App& a) {
                a.iniPhone = "555";
                a.iniFax = "123";
            },
            [](const auto& l) { EXPECT_EQ(l.phone, "555"); } },
        { "fax of four characters",
            [](App& a) {
                a.iniPhone = "555";
                a.iniFax = "1234";
            },
            [](const auto& l) { EXPECT_EQ(l.phone, "555   Fax: 1234"); } },
        { "empty city, state and zip", [](App&) {}, [](const auto& l) { EXPECT_EQ(l.city, ",  "); } },
        { "empty names", [](App&) {}, [](const auto& l) { EXPECT_EQ(l.name, " "); } },
        { "names",
            [](App& a) {
                a.regFirstName = QStringList { "Pat" };
                a.regLastName = QStringList { "Lee" };
            },
            [](const auto& l) { EXPECT_EQ(l.name, "Pat Lee"); } },
        { "empty advertising",
            [](App&) {},
            [&](const auto& l) { EXPECT_EQ(l.advertising, maker.defaultAdvertising); } },
        { "advertising",
            [](App& a) { a.iniTextAd = "Call us"; },
            [](const auto& l) { EXPECT_EQ(l.advertising, "Call us"); } },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A local App, so no row sees the values of another. The agency is filled in because
        // without it the other lines are not used.
        App a;
        a.iniCompany = QStringLiteral("Acme");
        c.set(a);
        const frmSplashPreview::Lines lines = frmSplashPreview::linesFor(a);
        EXPECT_TRUE(lines.branded);
        EXPECT_EQ(lines.company, "Acme");
        c.check(lines);
    }
    // An empty agency shows the maker's details, whatever else is filled.
    App unbranded;
    unbranded.iniTitle = QStringLiteral("Adviser");
    unbranded.iniTextAd = QStringLiteral("Call us");
    const frmSplashPreview::Lines lines = frmSplashPreview::linesFor(unbranded);
    EXPECT_FALSE(lines.branded);
    EXPECT_EQ(lines.company, "");
    // The title was filled in above and is still left out, because the agency alone decides.
    EXPECT_EQ(lines.title, "");
    EXPECT_EQ(lines.name, maker.company);
    EXPECT_EQ(lines.email, maker.supportEmail);
    EXPECT_EQ(lines.advertising, maker.defaultAdvertising);
}

TEST_F(CustomTest, EveryPreviewIsLaidOutFromItsDefaults)
{
    frmSplashPreview& preview = frmSplashPreview::instance();
    app().iniCompany = QStringLiteral("Acme");
    app().iniCity = QStringLiteral("Boulder");
    preview.Init();
    const QRect branded = preview.rectContact()->geometry();
    // Enlarged to take in the agency line: its top stands above that line's label (at 120).
    EXPECT_EQ(branded, frmSplashPreview::DefaultContactFrame.adjusted(0, -28, 0, 19));
    preview.Init();
    // The frame has to be worked out from the default each time. Enlarging the current one would
    // add another 47 at every preview.
    EXPECT_EQ(preview.rectContact()->geometry(), branded);

    // A later unbranded preview shows none of the earlier one's lines.
    app().iniCompany.clear();
    // The same window is used again, so each line has to be set anew, the empty ones too;
    // otherwise the old agency would stay in its label.
    preview.Init();
    EXPECT_EQ(preview.rectContact()->geometry(), frmSplashPreview::DefaultContactFrame);
    EXPECT_EQ(preview.label("lblCompany")->text(), "");
    EXPECT_EQ(preview.label("lblCity")->text(), MakerDetails::details().cityLine);
    EXPECT_EQ(preview.label("labEmail2")->text(), "Email: ");
    // Without the adviser details window's request the close button stays hidden.
    EXPECT_FALSE(preview.cmdClosePreview()->isVisible());
}

} // namespace
