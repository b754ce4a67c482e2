#pragma once

// The real main window offscreen with a couple's client file open, for the
// print commands and the report windows they open.

#include "app/Application.h"
#include "app/OpenDocument.h"
#include "app/WorksheetFactory.h"
#include "app/menus/AppMenus.h"
#include "data/AppFolders.h"
#include "data/qvGlobals.h"
#include "data/settings/App.h"
#include "data/storm/DBConnection.h"
#include "data/storm/DBObject.h"
#include "reports/winReport.h"
#include "support/ClientFileFixtures.h"
#include "support/CommandFakes.h"
#include "support/EventLoop.h"
#include "support/PdfTools.h"
#include "support/PrintFakes.h"
#include "support/StartupFakes.h"
#include "ui/worksheet/frmWorksheet2011.h"

#include <QApplication>
#include <QCoreApplication>
#include <QDir>
#include <QtTest/QTest>

#include <sqlite3.h>

#include <gtest/gtest.h>

namespace print_testing {

namespace qv = qvGlobalFunctions;

inline Variant whole(std::int64_t v)
{
    return Variant(v);
}

// A couple: Ada (born 1961, retiring at 67) and Bo (born 1966, at 66), to 96.
inline testing_support::ClientFilePlan couplePlan()
{
    testing_support::ClientFilePlan p;
    p.plan = { { "EndIllustrationAge", whole(96) }, { "RetGoal", whole(52000) } };
    p.client = { { "FirstName", Variant(QStringLiteral("Ada")) },
        { "ClientFullName", Variant(QStringLiteral("Ada and Bo Marsh")) },
        { "BirthYear", whole(1961) },
        { "Birthmonth", whole(9) },
        { "Birthday", whole(20) },
        { "RetAge", whole(67) },
        { "JobIncome", whole(83000) } };
    p.spouse = { { "FirstName", Variant(QStringLiteral("Bo")) },
        { "BirthYear", whole(1966) },
        { "Birthmonth", whole(2) },
        { "Birthday", whole(10) },
        { "RetAge", whole(66) },
        { "JobIncome", whole(47000) } };
    return p;
}

using testing_support::processUntil;

// Estimated Raises typed in the main window, as the user does: the plan then
// waits to be saved.
inline void typeRaises(frmWorksheet2011& window, const QString& percent)
{
    window.show();
    QApplication::setActiveWindow(&window);
    window.txtRaise()->setFocus();
    window.txtRaise()->selectAll();
    QTest::keyClicks(window.txtRaise(), percent);
    window.txtRaise()->leaveField();
    ASSERT_TRUE(window.ContentsChanged());
}

class PrintReportsTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        resetData();
        harness = std::make_unique<testing_support::StartupHarness>();
        harness->writeMasterFiles();
        AppMenus::installMenuBars();
        harness->application->collaborators().createMainWindow = &WorksheetFactory::createMainWindow;
        clientFile = QDir(harness->seams.folders->documents()).absoluteFilePath(QStringLiteral("Marsh.kx8"));
        QDir().mkpath(harness->seams.folders->documents());
        testing_support::writeClientFile(clientFile, plan());
        harness->application->collaborators().arguments = { clientFile };
        ASSERT_FALSE(harness->open());
        ASSERT_NE(mainWindow(), nullptr);
        ASSERT_TRUE(harness->application->OpenDocument(clientFile));
        ASSERT_EQ(qv::ClientFile, clientFile);
        harness->seams.presenter->shown.clear();
    }
    void TearDown() override
    {
        for (QWidget* widget : QApplication::topLevelWidgets())
            if (auto* report = qobject_cast<winReport*>(widget))
                delete report;
        harness.reset();
        frmWorksheet2011::setMenuBarSource(nullptr);
        resetData();
    }
    static void resetData() { testing_support::resetDataLayer(); }
    // The client file the test opens.
    virtual testing_support::ClientFilePlan plan() const { return couplePlan(); }

    frmWorksheet2011* mainWindow() const { return dynamic_cast<frmWorksheet2011*>(harness->application->mainWindow()); }
    // The report windows open now, oldest first.
    static std::vector<winReport*> reportWindows()
    {
        std::vector<winReport*> windows;
        for (QWidget* widget : QApplication::topLevelWidgets())
            if (auto* report = qobject_cast<winReport*>(widget); report && report->isVisible())
                windows.push_back(report);
        return windows;
    }
    // Saves the report window's document as a PDF of that name in the
    // documents folder, as its "Save as PDF" does (replacing a file of that
    // name, as the user agrees), and checks the file with qpdf; gives the
    // file's path.
    QString savePdf(winReport& window, const QString& name) const
    {
        const QString path = QDir(harness->seams.folders->documents()).absoluteFilePath(name);
        harness->seams.presenter->setNextPath(path);
        if (QFileInfo::exists(path))
            harness->seams.presenter->setNextAnswer(platform::Answer::Yes);
        window.Handle_PDF();
        harness->seams.presenter->shown.clear();
        QString check;
        EXPECT_TRUE(testing_support::qpdfAccepts(path, &check)) << check.toStdString();
        return path;
    }
    // Waits until the report window shows its document (or says it has none).
    static bool waitForDocument(winReport& window)
    {
        return processUntil([&window] {
            const QString text = window.stPage()->text();
            return text != QLatin1String("x/y");
        });
    }

    std::unique_ptr<testing_support::StartupHarness> harness;
    testing_support::OpenerGuard opener;
    QString clientFile;
};

// A column of the client's row as the file on disk holds it.
inline Variant clientOnDisk(const QString& path, const char* column)
{
    sqlite3* db = nullptr;
    Variant value;
    if (sqlite3_open_v2(QFile::encodeName(path).constData(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK)
        value = Storm::queryScalar(
            db, QStringLiteral("SELECT %1 FROM Client ORDER BY ID LIMIT 1").arg(QLatin1String(column)));
    sqlite3_close(db);
    return value;
}

// The client's raises as the file on disk holds them.
inline QString raiseOnDisk(const QString& path)
{
    return clientOnDisk(path, "RaisePercent").toString();
}

// The couple's client file with the client's raises estimated at 3%, changed
// to 4% in the main window and not saved.
class ChangedPlanTest : public PrintReportsTest
{
protected:
    testing_support::ClientFilePlan plan() const override
    {
        testing_support::ClientFilePlan p = couplePlan();
        p.client.push_back({ "RaisePercent", whole(3) });
        return p;
    }
    void SetUp() override
    {
        PrintReportsTest::SetUp();
        ASSERT_EQ(raiseOnDisk(clientFile), QStringLiteral("3"));
        typeRaises(*mainWindow(), QStringLiteral("4"));
    }

    // True while the plan is open with its change, and the file as it was.
    bool changeKeptUnsaved() const
    {
        return qv::ClientFile == clientFile && mainWindow()->ContentsChanged()
            && mainWindow()->txtRaise()->text().startsWith(QLatin1Char('4')) && raiseOnDisk(clientFile) == "3";
    }
};

} // namespace print_testing
