#include "worksheet_fixture.h"

#include "data/AppFolders.h"
#include "data/qvGlobals.h"

#include <QFileInfo>

// Opening the main window starts the program's plan: the defaults file is
// made in the application-data folder on a first start and its plan is shown.
using WorksheetPlanLoadTest = WorksheetWindowTest;

TEST_F(WorksheetPlanLoadTest, FirstOpenCreatesTheDefaultsFileAndShowsItsPlan)
{
    const QString defaults = qvGlobalFunctions::GetDefaultsFileSave();
    ASSERT_TRUE(defaults.startsWith(seams.folders->root())) << defaults.toStdString();
    ASSERT_FALSE(QFileInfo::exists(defaults));

    try {
        window->Event_Open();
    } catch (const EndException&) {
        ADD_FAILURE() << "The opening ended the program.";
    }
    for (const auto& shown : seams.presenter->shown)
        ADD_FAILURE() << shown.text.toStdString();
    for (const auto& report : seams.reporter->reports)
        ADD_FAILURE() << report.message.toStdString();
    EXPECT_TRUE(seams.reporter->reports.empty());
    EXPECT_TRUE(seams.reporter->quitRequests.empty());
    EXPECT_TRUE(QFileInfo::exists(defaults));
    EXPECT_EQ(QFileInfo(defaults).fileName(), QStringLiteral("defaults.kx8"));
    ASSERT_TRUE(qvGlobalFunctions::gPlan);
    ASSERT_TRUE(qvGlobalFunctions::gClient);
    EXPECT_EQ(window->txtRetAge()->mUserEnteredValue, QStringLiteral("65"));
    EXPECT_EQ(window->txtRetAge()->text(), QStringLiteral("65"));
    EXPECT_EQ(window->txtAge()->mUserEnteredValue.toLongLong(), qvGlobalFunctions::gAge[0]);
    // The save once at the start leaves nothing unsaved.
    EXPECT_FALSE(window->ContentsChanged());
}

TEST_F(WorksheetPlanLoadTest, ShowingTheWindowLoadsThePlanOnlyOnce)
{
    window->show();
    ASSERT_TRUE(seams.reporter->reports.empty());
    window->txtRetAge()->SetValue(QStringLiteral("70"));
    window->hide();
    window->show();
    window->Event_Open();
    EXPECT_EQ(window->txtRetAge()->mUserEnteredValue, QStringLiteral("70"));
    // A plan without notes gets an empty one, shown as the first row.
    EXPECT_EQ(window->dvNotesList()->ListCount(), static_cast<int>(window->notesListTags().size()));
    EXPECT_GE(window->dvNotesList()->ListCount(), 1);
}
