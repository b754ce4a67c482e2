/*
 * Clicks the worksheet's window-opening buttons and records what would have been shown. Fakes go
 * into the factory table under the names the buttons look up. A click runs the factory, which
 * appends an Opened entry, and then the replaced window runner completes that same entry from the
 * shown widget and hides it. The factories, the runner and the app settings outlive a single test,
 * so the fixture resets them each time. The help test needs no window and collects the requested
 * addresses instead.
 */
#include "worksheet_fixture.h"

#include "data/qvGlobals.h"
#include "data/settings/App.h"
#include "data/settings/HelpLinks.h"
#include "support/CommandFakes.h"
#include "ui/common/utility/ModalRunner.h"
#include "ui/common/utility/WindowFactories.h"

#include <QGuiApplication>
#include <QPointer>
#include <QScreen>

// The display area's buttons that open the data-entry windows and the help
// page, with fake windows in the table of window factories.

namespace {

using utility::WindowFactories;

// What the fake windows saw while they were shown, in order.
struct Opened
{
    QString name;
    bool fullScreen = false;
    bool maximized = false;
    // geometry() leaves out the window frame, so this compares directly with the main window's
    // geometry().
    QRect bounds;
    bool modal = false;
    QString enteredRetAge; // the retirement-age field's committed value at construction
};

class OpenerTest : public WorksheetWindowTest
{
protected:
    void SetUp() override
    {
        WorksheetWindowTest::SetUp();
        savedState = app().iniWindowState;
        // Takes the place of the modal run and returns at once, so a click does not wait for a
        // user. It writes to the last entry, which exists because the factory appends one before
        // its widget can be shown; back() on an empty vector would be undefined.
        utility::setWindowRunner([this](QWidget& shown) {
            opened.back().fullScreen = shown.isFullScreen();
            opened.back().maximized = shown.isMaximized();
            opened.back().bounds = shown.geometry();
            opened.back().modal = shown.windowModality() == Qt::ApplicationModal && shown.isVisible();
            shown.hide(); // the user's OK or Cancel
        });
    }
    void TearDown() override
    {
        // The runner and the factories hold a pointer to this fixture, and the factories also read
        // its window, so both are dropped before the base class tears down.
        utility::setWindowRunner(nullptr);
        WindowFactories::clear();
        app().iniWindowState = savedState;
        WorksheetWindowTest::TearDown();
    }

    void registerFake(const QString& name)
    {
        WindowFactories::add(name, [this, name] {
            Opened seen;
            seen.name = name;
            seen.enteredRetAge = window->txtRetAge()->mUserEnteredValue;
            opened.push_back(seen);
            auto made = std::make_unique<QWidget>();
            made->setObjectName(name);
            // The returned unique_ptr is the sole owner. Deletion on close would destroy the
            // widget a second time.
            made->setAttribute(Qt::WA_DeleteOnClose, false);
            // A QPointer turns null when its widget is destroyed, so a test can see the deletion
            // without owning the widget.
            alive.push_back(made.get());
            return made;
        });
    }
    void registerAll()
    {
        for (const char* name : { "frmAsset2", "frmContribAssistant", "frmInfusions", "frmExpenses", "frmLiabilities" })
            registerFake(QString::fromLatin1(name));
    }

    std::vector<Opened> opened;
    std::vector<QPointer<QWidget>> alive;
    QString savedState;
};

} // namespace

TEST_F(OpenerTest, WithNothingRegisteredTheFourButtonsAreDisabledAndAClickDoesNothing)
{
    WindowFactories::clear();
    window->show();
    for (CustomButton* button :
        { window->cmdInvest(), window->cmdCash(), window->cmdExpenses(), window->cmdLiabilities() }) {
        EXPECT_FALSE(button->isEnabled()) << button->objectName().toStdString();
        pressMouse(button);
    }
    EXPECT_TRUE(window->cmdHelp()->isEnabled());
    EXPECT_TRUE(opened.empty());

    // Registering a window enables its button at once, and only its own.
    registerFake("frmExpenses");
    // Nothing is called on the window between the registration and this check, so the button has
    // to follow the factory table by itself.
    EXPECT_TRUE(window->cmdExpenses()->isEnabled());
    EXPECT_FALSE(window->cmdCash()->isEnabled());
    WindowFactories::remove("frmExpenses");
    EXPECT_FALSE(window->cmdExpenses()->isEnabled());
}

TEST_F(OpenerTest, EachButtonOpensItsOwnNewWindowOverTheMainWindowAndClosesIt)
{
    registerAll();
    window->show();
    window->setGeometry(40, 60, 900, 700);
    app().iniWindowState = QStringLiteral("MIN");
    // Expenses comes twice, so that a second click on the same button must also make a new window:
    // four clicks, four entries.
    const struct
    {
        CustomButton* button;
        const char* window;
    } cases[] = {
        { window->cmdCash(), "frmInfusions" },
        { window->cmdExpenses(), "frmExpenses" },
        { window->cmdLiabilities(), "frmLiabilities" },
        { window->cmdExpenses(), "frmExpenses" },
    };
    for (const auto& c : cases) {
        ASSERT_TRUE(c.button->isEnabled());
        pressMouse(c.button);
        ASSERT_FALSE(opened.empty());
        EXPECT_EQ(opened.back().name, QString::fromLatin1(c.window));
        EXPECT_FALSE(opened.back().fullScreen);
        EXPECT_EQ(opened.back().bounds, window->geometry()) << c.window;
        EXPECT_TRUE(opened.back().modal);
    }
    // A new window for every click, each gone once its modal run ended.
    EXPECT_EQ(opened.size(), std::size(cases));
    for (const auto& made : alive)
        EXPECT_TRUE(made.isNull());
}

// A data window takes the main window's state: full screen over a main
// window in full screen, maximized, with its frame, over a maximized one.
TEST_F(OpenerTest, TheWindowOpensFullScreenOnlyOverAMainWindowInFullScreen)
{
    registerAll();
    window->show();
    const struct
    {
        Qt::WindowState main;
        bool fullScreen;
        bool maximized;
    } cases[] = {
        { Qt::WindowFullScreen, true, false },
        { Qt::WindowMaximized, false, true },
    };
    for (const auto& c : cases) {
        if (c.main == Qt::WindowFullScreen)
            window->showFullScreen();
        else
            window->showMaximized();
        // Both cases record the same text, so the setting alone cannot tell them apart; the
        // difference has to come from the main window's real state.
        app().iniWindowState = QStringLiteral("MAX"); // as the window records either state
        pressMouse(window->cmdLiabilities());
        ASSERT_FALSE(opened.empty());
        EXPECT_EQ(opened.back().fullScreen, c.fullScreen) << c.main;
        EXPECT_EQ(opened.back().maximized, c.maximized) << c.main;
        // Leaves the full-screen state before the next case, which expects maximized only.
        window->showNormal();
    }
}

TEST_F(OpenerTest, TheContributionAssistantComesFirstWhenItIsDueWhateverTheAnswer)
{
    registerAll();
    window->Event_Open();
    ASSERT_TRUE(qvGlobalFunctions::gSettings());
    // Three conditions make the assistant due here: the flag is 0, there are no investments, and a
    // contribution of 2500 is present. The last part of the test changes the flag alone, which is
    // enough to stop it.
    qvGlobalFunctions::gSettings()->SetColumn(
        QStringLiteral("DontAskAddContribsToInvestments"), Variant(std::int64_t { 0 }));
    qvGlobalFunctions::gInvestments.clear();
    qvGlobalFunctions::QVRec->TaxFree[0]->SetColumn(QStringLiteral("Contrib"), Variant(2500.0));

    // The assistant's answer is its own business: accepted or declined, the
    // investments window follows.
    for (int answer = 0; answer < 2; ++answer) {
        opened.clear();
        // The window is not shown in this test, so the handler is called directly instead of
        // through a mouse press.
        window->cmdInvest_Action(window->cmdInvest());
        ASSERT_EQ(opened.size(), 2u);
        EXPECT_EQ(opened[0].name, "frmContribAssistant");
        EXPECT_EQ(opened[1].name, "frmAsset2");
    }

    // Not due (the plan says not to ask): the investments window alone.
    qvGlobalFunctions::gSettings()->SetColumn(
        QStringLiteral("DontAskAddContribsToInvestments"), Variant(std::int64_t { 1 }));
    opened.clear();
    window->cmdInvest_Action(window->cmdInvest());
    ASSERT_EQ(opened.size(), 1u);
    EXPECT_EQ(opened[0].name, "frmAsset2");
}

TEST_F(OpenerTest, AValueBeingTypedIsCommittedBeforeTheWindowIsMade)
{
    registerAll();
    window->Event_Open();
    window->show();
    // Qt reports a focus widget only for an active window, and a field on a hidden page cannot
    // take focus, so both are arranged before setFocus().
    QApplication::setActiveWindow(window.get());
    window->PagePanel2()->setValue(0);
    ageTextField* field = window->txtRetAge();
    field->setFocus();
    ASSERT_EQ(QApplication::focusWidget(), field);
    field->selectAll();
    typeText(field, "70");
    // Typing has changed the text but not the committed value. Without this check the test could
    // pass even if the handler committed nothing.
    ASSERT_NE(field->mUserEnteredValue, "70");
    // Called directly, so no mouse click can move the focus; the handler itself has to commit the
    // 70 before the factory reads it.
    window->cmdExpenses_Action(window->cmdExpenses());
    ASSERT_EQ(opened.size(), 1u);
    EXPECT_EQ(opened[0].enteredRetAge, "70");
    EXPECT_NE(QApplication::focusWidget(), field);
}

TEST_F(OpenerTest, HelpOpensTheStartPageThenTheTopicOfTheFieldLastClicked)
{
    testing_support::OpenerGuard guard;
    window->show();
    // The opening leaves the retirement-age field's topic; no field clicked yet:
    qvGlobalFunctions::helpIndex = 0;
    pressMouse(window->cmdHelp());
    ASSERT_EQ(guard.opener->urls.size(), 1);
    EXPECT_EQ(guard.opener->urls.back(), qvGlobalFunctions::HelpAddress(QString()));
    EXPECT_FALSE(guard.opener->urls.back().endsWith(".htm"));

    // Stands for a click in the field, which makes its topic the current one for the next press of
    // the help button.
    window->txtRetAge_myMouseDown(window->txtRetAge());
    pressMouse(window->cmdHelp());
    ASSERT_EQ(guard.opener->urls.size(), 2);
    EXPECT_EQ(guard.opener->urls.back(), qvGlobalFunctions::HelpAddress(QStringLiteral("Retirement Age")));
    // The line above compares with the same function that builds the address, so this one checks
    // the literal ending, with the space encoded as %20.
    EXPECT_TRUE(guard.opener->urls.back().endsWith("Retirement%20Age.htm")) << guard.opener->urls.back().toStdString();
}
