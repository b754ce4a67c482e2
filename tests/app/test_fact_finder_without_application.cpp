// File > Print Fact Finder... on a desktop with no application for the
// document, over a changed plan, with the program's own error reporter and
// error report window run by the desktop's modal loop: the user is told where
// the document is, and the program goes on with the plan as it was.

#include "print_reports_fixture.h"

#include "app/AppCommands.h"
#include "app/AppErrorReporter.h"
#include "app/FactFinder.h"
#include "diagnostics/frmErrorReport.h"
#include "support/ModalUser.h"
#include "ui/common/menu/MenuRouter.h"

#include <QPushButton>

using namespace print_testing;

namespace {

class FactFinderWithoutApplicationTest : public ChangedPlanTest
{
protected:
    void SetUp() override
    {
        ChangedPlanTest::SetUp();
        platform::setErrorReporter(std::make_shared<AppErrorReporter>());
        frmErrorReport::resetHooks();
        frmErrorReport::hooks().post = [](const net::JsonValue&) {};
        frmErrorReport::hooks().requestQuit = [this](int code) { quitCodes.push_back(code); };
    }
    void TearDown() override
    {
        menu::applicationMenuRouter().clearApplication();
        frmErrorReport::resetHooks();
        platform::setErrorReporter(harness->seams.reporter);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        ChangedPlanTest::TearDown();
    }

    std::vector<int> quitCodes;
};

TEST_F(FactFinderWithoutApplicationTest, TheUserIsToldWhereTheDocumentIsAndThePlanStaysOpenAndChanged)
{
    opener.opener->succeed = false;
    testing_support::ModalUser<frmErrorReport> reportUser(
        [](frmErrorReport& window) { window.cmdContinue()->click(); });
    AppCommands commands({});
    commands._ApplicationAddMenuHandlers(menu::applicationMenuRouter());

    EXPECT_TRUE(menu::applicationMenuRouter().dispatch(
        QStringLiteral("mnuPrintFactFinder"), menu::MenuContext::of(mainWindow())));

    EXPECT_TRUE(reportUser.seen.isEmpty()) << "an error report was shown";
    const QString copy = QDir(qv::GetAppDataFolder()).filePath(QStringLiteral("Docs/") + FactFinder::CurrentName);
    EXPECT_EQ(opener.opener->files, QStringList { copy });
    ASSERT_EQ(harness->seams.presenter->shown.size(), 1u);
    EXPECT_EQ(harness->seams.presenter->shown[0].kind, "alert");
    EXPECT_EQ(harness->seams.presenter->shown[0].text,
        "The fact finder is at \"" + QDir::toNativeSeparators(copy)
            + "\", but no application could open it. Open it from there with a word processor.");
    EXPECT_TRUE(quitCodes.empty());
    EXPECT_TRUE(harness->loopExits.empty());
    EXPECT_TRUE(mainWindow()->isVisible());
    EXPECT_TRUE(changeKeptUnsaved());
}

} // namespace
