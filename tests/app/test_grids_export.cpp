/*
 * Runs the Excel export command against a real main window and compares the written file byte for
 * byte. The fixture builds the window over reset globals and a minimal registry file, and the test
 * fills the grid, queues a path in the fake presenter and dispatches the command through the menu
 * router. A second test, without the fixture, covers the case where no main window exists.
 */
#include "app/AppCommands.h"
#include "data/AppFolders.h"
#include "data/qvGlobals.h"
#include "data/settings/App.h"
#include "support/CommandFakes.h"
#include "support/Fakes.h"
#include "ui/common/menu/MenuRouter.h"
#include "ui/worksheet/WorksheetFonts.h"
#include "ui/worksheet/frmWorksheet2011.h"

#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

namespace {

// The main window with its standard grid filled by hand: three columns, four rows.
class GridsExportTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        worksheet::installFontSubstitutions();
        qvGlobalFunctions::resetGlobals();
        QDir().mkpath(qvGlobalFunctions::GetAppDataFolder());
        QFile registry(QDir(qvGlobalFunctions::GetAppDataFolder()).absoluteFilePath(QStringLiteral("Registry.ini")));
        // A failure here ends SetUp before the window is made; the test body is then skipped, but
        // TearDown still runs and copes with the null window.
        ASSERT_TRUE(registry.open(QIODevice::WriteOnly));
        registry.write("[Kex]\n");
        // Closing flushes the buffered text, so the file is complete on disk before the window is
        // created.
        registry.close();
        window = frmWorksheet2011::create();
    }
    void TearDown() override
    {
        window.reset();
        qvGlobalFunctions::resetGlobals();
    }

    void fillStandardGrid()
    {
        DataView_StyleGrid_Bridge::StyleGrid* grid = window->sGrid1();
        grid->setCols(3);
        grid->setRows(4);
        const QStringList headings = { "Year", "Age", "Total Savings" };
        for (int c = 0; c < 3; ++c)
            grid->Column(c)->Heading = headings.at(c);
        grid->ColumnsChanged();
        const QStringList rows[] = {
            { "Totals", "", "$9" },
            { "2026", "60", "$1,250,000" },
            { "", "61", "skipped: no first cell" },
            { "2028", "62", "$1,310,500" },
        };
        // Cells count from 1 while Column() above counts from 0: r = 1, c = 0 puts "2026" in
        // column 1, row 2.
        for (int r = 0; r < 4; ++r)
            for (int c = 0; c < 3; ++c)
                grid->setCellText(c + 1, r + 1, rows[r].at(c));
    }

    // Members are built before SetUp and destroyed after TearDown, so the fakes outlast the
    // window.
    testing_support::SeamGuard seams;
    testing_support::OpenerGuard open;
    menu::MenuRouter router;
    std::unique_ptr<frmWorksheet2011> window;
};

TEST_F(GridsExportTest, TheExportCommandWritesTheMainWindowsStandardGridAsTabSeparatedText)
{
    fillStandardGrid();
    // The simple view on screen: the export still writes the standard grid.
    window->sGrid1()->hide();
    window->sGrid2()->show();
    AppCommands::Windows windows;
    windows.standardGrid = &AppCommands::mainWindowStandardGrid;
    AppCommands commands(windows);
    commands._ApplicationAddMenuHandlers(router);
    ASSERT_TRUE(router.canHandle("mnuExportToExcel", menu::MenuContext()));

    // The path has no extension; the command adds ".xls", as the file opened below shows.
    const QString chosen = seams.folders->root() + "/Household";
    seams.presenter->setNextPath(chosen);
    EXPECT_TRUE(router.dispatch("mnuExportToExcel", menu::MenuContext()));

    QFile written(chosen + ".xls");
    ASSERT_TRUE(written.open(QIODevice::ReadOnly));
    // Of the four rows only 2026 and 2028 come out: the totals row and the row with an empty first
    // cell are missing. Each line starts with a quoted blank and ends with a tab before the line
    // break.
    EXPECT_EQ(written.readAll(),
        QByteArray("\" \"\t\"Year\"\t\"Age\"\t\"Total Savings\"\t\r\n"
                   "\" \"\t2026\t60\t$1,250,000\t\r\n"
                   "\" \"\t2028\t62\t$1,310,500\t\r\n"));
    EXPECT_EQ(open.opener->files, QStringList(chosen + ".xls"));
}

TEST(GridsExport, WithoutAMainWindowThereIsNoGridAndTheCommandAsksForNoFile)
{
    testing_support::SeamGuard seams;
    qvGlobalFunctions::resetGlobals();
    EXPECT_EQ(AppCommands::mainWindowStandardGrid(), nullptr);
    AppCommands::Windows windows;
    windows.standardGrid = &AppCommands::mainWindowStandardGrid;
    AppCommands commands(windows);
    EXPECT_THROW(commands._mnuExportToExcel_Action(), NilObjectException);
    // Nothing shown means the exception came before a path was asked for.
    EXPECT_TRUE(seams.presenter->shown.empty());
}

} // namespace
