#include "app/OpenDocument.h"
#include "app/ProgramEntry.h"
#include "data/storm/DBConnection.h"
#include "net/DownloadPart.h"
#include "support/ClientFileFixtures.h"
#include "support/OwnTestFolder.h"
#include "support/ScalingFakes.h"
#include "support/StartupFakes.h"
#include "support/WaitFor.h"
#include "ui/common/fields/EntryField.h"
#include "ui/common/menu/MenuRouter.h"
#include "ui/common/menu/OpenRecentMenuItem.h"
#include "ui/common/utility/ModalRunner.h"
#include "ui/common/utility/SystemFolders.h"
#include "ui/common/utility/WindowFactories.h"
#include "ui/editors/frmClientInfo.h"
#include "ui/worksheet/plan_window_fixture.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QStandardPaths>

#include <gtest/gtest.h>
#include <sqlite3.h>

// A couple's client file named on the command line, taken through the
// program's start-up and the file commands into the client window, and the
// client window worked from there as the user does.

namespace {

namespace qv = qvGlobalFunctions;
using platform::Answer;
using testing_support::StartupHarness;

QString scalar(sqlite3* db, const char* sql)
{
    return db ? Storm::queryScalar(db, QString::fromLatin1(sql)).toString() : QString();
}

QString scalarInFile(const QString& path, const char* sql)
{
    sqlite3* db = nullptr;
    QString value;
    if (sqlite3_open_v2(QFile::encodeName(path).constData(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK)
        value = scalar(db, sql);
    sqlite3_close(db);
    return value;
}

class ClientWindowAtStartTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        h.writeMasterFiles();
        QDir().mkpath(h.seams.folders->documents());
        couple = QDir(h.seams.folders->documents()).absoluteFilePath(QStringLiteral("Couple.kx8"));
        auto plan = plan_window::couple();
        plan.client.push_back({ "ClientFullName", plan_window::text("Ada and Bo Lind") });
        plan.client.push_back({ "LastName", plan_window::text("Lind") });
        testing_support::writeClientFile(couple, plan);
        testing_support::resetDataLayer();

        h.useTheProgramsWindows([&](Application::Collaborators& c) {
            c.arguments = { QStringLiteral("-NSDocumentRevisionsDebugMode"), couple };
        });
    }
    void TearDown() override { h.endTheProgramsWindows(); }

    // Start-up with the program's arguments; the client windows it opens go to `user`.
    void startWith(const std::function<void(frmClientInfo&)>& user)
    {
        serveClientWindows(user);
        OpenDocument::FileOpenEventFilter handedOver(
            h.application->handedOverFileSteps(), OpenDocument::FileOpenEventFilter::Start::AfterStartUp);
        handedOver.add(OpenDocument::filesFromArguments(h.application->collaborators().arguments));
        ProgramEntry::startUpAndOpen(*h.application, handedOver);
        window = dynamic_cast<frmWorksheet2011*>(h.application->mainWindow());
        ASSERT_NE(window, nullptr);
    }
    void serveClientWindows(const std::function<void(frmClientInfo&)>& user)
    {
        utility::setWindowRunner([this, user](QWidget& shown) {
            auto* w = dynamic_cast<frmClientInfo*>(&shown);
            ASSERT_NE(w, nullptr);
            ++clientWindows;
            shown.show();
            user(*w);
        });
    }
    // "Edit Current Open Client..." as the menu gives it.
    void editClient(const std::function<void(frmClientInfo&)>& user)
    {
        serveClientWindows(user);
        const int before = clientWindows;
        EXPECT_TRUE(window->dispatchMenuCommand(QStringLiteral("mnuCurrentClient")));
        EXPECT_EQ(clientWindows, before + 1);
    }
    bool enabledNow(const char* item)
    {
        const menu::MenuBarPtr bar = window->menuBarModel();
        menu::applicationMenuRouter().runEnablingPass(*bar, menu::MenuContext::of(window));
        return menu::itemNamed<menu::MenuItem>(bar, QString::fromLatin1(item))->Enabled();
    }
    // The main window's projection table, summed; also while start-up runs.
    double projection() const
    {
        const auto* main = dynamic_cast<const frmWorksheet2011*>(h.application->mainWindow());
        double sum = 0;
        for (std::int64_t row = 0; row <= main->sVal.lastRow(); ++row)
            for (std::int64_t column = 0; column <= main->sVal.lastColumn(); ++column)
                sum += main->sVal.value(row, column);
        return sum;
    }
    QString working(const char* sql) const { return scalar(Storm::DBConnection::Default->Database(), sql); }
    QStringList shown() const
    {
        QStringList out;
        for (const auto& s : h.seams.presenter->shown)
            out << s.title + ": " + s.text;
        return out;
    }
    QString ageShown(const char* name) const { return window->control<EntryField>(QLatin1String(name))->text(); }

    StartupHarness h;
    QString couple;
    frmWorksheet2011* window = nullptr;
    int clientWindows = 0;
};

} // namespace

TEST_F(ClientWindowAtStartTest, ACouplesFileFromTheCommandLineEndsInTheClientWindowWhoseSaveUpdatesThePlan)
{
    double before = 0;
    startWith([&](frmClientInfo& w) {
        // The plan is open behind the window, filled and unchanged.
        EXPECT_EQ(qv::ClientFile, couple);
        before = projection();
        EXPECT_NE(before, 0);
        EXPECT_FALSE(dynamic_cast<frmWorksheet2011*>(h.application->mainWindow())->ContentsChanged());
        EXPECT_EQ(w.cmdOK()->text(), "Continue");
        EXPECT_TRUE(w.cmdOK()->isDefault());
        EXPECT_EQ(w.focusWidget(), w.txtClientName());
        EXPECT_FALSE(w.ContentsChanged());
        EXPECT_EQ(w.txtClientName()->text(), "Ada and Bo Lind");
        EXPECT_EQ(w.txtFirstName(0)->text(), "Ada");
        EXPECT_EQ(w.txtBirthYear(0)->text(), "1961");
        EXPECT_EQ(w.monthCombo(0)->currentText(), "September");
        EXPECT_EQ(w.txtFirstName(1)->text(), "Bo");
        EXPECT_EQ(w.txtBirthYear(1)->text(), "1966");
        EXPECT_EQ(w.dayCombo(1)->currentText(), "10");

        w.txtClientName()->setText("The Linds");
        w.txtBirthYear(0)->setText("1958");
        w.txtFirstName(1)->setText("Bob");
        EXPECT_TRUE(w.ContentsChanged());
        // Return presses the default button.
        pressKey(w.txtClientName(), Qt::Key_Return);
        EXPECT_FALSE(w.isVisible());
    });
    EXPECT_EQ(clientWindows, 1);
    EXPECT_EQ(shown(), QStringList());
    EXPECT_TRUE(h.seams.reporter->reports.empty());

    EXPECT_EQ(qv::gClient->GetColumn("ClientFullName").toString(), "The Linds");
    EXPECT_EQ(qv::gClient->GetColumn("BirthYear").toString(), "1958");
    EXPECT_EQ(qv::gSpouse->GetColumn("FirstName").toString(), "Bob");
    EXPECT_EQ(qv::gAge[0], 67); // born 20 September 1958, today 15 June 2026
    EXPECT_EQ(ageShown("txtAge"), "67");
    EXPECT_EQ(ageShown("txtAge1"), "60");
    EXPECT_TRUE(window->tTabStrip()->caption(0).contains("Ada"));
    EXPECT_TRUE(window->tTabStrip()->caption(1).contains("Bob"));
    EXPECT_EQ(window->windowTitle(), "Ambervale 2026 - [Client: The Linds] - Couple.kx8");
    EXPECT_NE(projection(), before);
    EXPECT_TRUE(window->ContentsChanged());

    // The records reach the file with the next save.
    EXPECT_TRUE(window->dispatchMenuCommand(QStringLiteral("FileSave")));
    EXPECT_EQ(scalarInFile(couple, "SELECT ClientFullName || '/' || BirthYear FROM Client WHERE ClientID = 0"),
        "The Linds/1958");
    EXPECT_EQ(scalarInFile(couple, "SELECT FirstName FROM Client WHERE ClientID = 1"), "Bob");
}

TEST_F(ClientWindowAtStartTest, ClearingTheSpousesYearAsksAndEachAnswerDoesWhatItSays)
{
    startWith([](frmClientInfo& w) { w.cmdCancel_Action(); });
    ASSERT_NE(qv::gSpouse, nullptr);
    const double asCouple = projection();

    // No: the window stays, the spouse's year has the focus, nothing is removed.
    editClient([this](frmClientInfo& w) {
        w.txtBirthYear(1)->clear();
        h.seams.presenter->setNextAnswer(Answer::No);
        w.cmdOK_Action();
        EXPECT_TRUE(w.isVisible());
        EXPECT_EQ(w.focusWidget(), w.txtBirthYear(1));
        w.cmdCancel_Action();
    });
    QString question = frmClientInfo::kRemoveSpouseTitle + ": " + frmClientInfo::kRemoveSpouseText;
    question.insert(question.lastIndexOf(QLatin1String("Remove the spouse?")), plan_window::coupleRemovalTold());
    EXPECT_EQ(shown().join("\n").toStdString(), question.toStdString());
    h.seams.presenter->shown.clear();
    ASSERT_NE(qv::gSpouse, nullptr);
    EXPECT_EQ(working("SELECT count(*) FROM Client"), "2");
    EXPECT_DOUBLE_EQ(projection(), asCouple);

    // Yes: the spouse's rows go at once, and the projection is the one the
    // saved file gives when it is opened again.
    editClient([this](frmClientInfo& w) {
        w.txtBirthYear(1)->clear();
        h.seams.presenter->setNextAnswer(Answer::Yes);
        w.cmdOK_Action();
        EXPECT_FALSE(w.isVisible());
    });
    h.seams.presenter->shown.clear();
    EXPECT_EQ(qv::gSpouse, nullptr);
    for (const char* table : { "Client", "SocSec", "Pension" })
        EXPECT_EQ(
            working(QStringLiteral("SELECT count(*) FROM %1 WHERE ClientID = 1").arg(table).toUtf8().constData()), "0")
            << table;
    EXPECT_FALSE(qv::ShowSpouse);
    const double single = projection();
    EXPECT_NE(single, asCouple);

    EXPECT_TRUE(window->dispatchMenuCommand(QStringLiteral("FileSave")));
    EXPECT_TRUE(window->dispatchMenuCommand(QStringLiteral("FileClose")));
    EXPECT_TRUE(qv::ClientFile.isEmpty());
    serveClientWindows([](frmClientInfo& w) {
        EXPECT_EQ(w.txtBirthYear(1)->text(), "");
        EXPECT_EQ(w.txtFirstName(1)->text(), "");
        w.cmdCancel_Action();
    });
    EXPECT_TRUE(h.application->OpenDocument(couple));
    EXPECT_EQ(qv::gSpouse, nullptr);
    EXPECT_DOUBLE_EQ(projection(), single);
    EXPECT_EQ(clientWindows, 4);
    EXPECT_EQ(shown(), QStringList());
}

// The client and notes items can act only while a client file is open.
TEST_F(ClientWindowAtStartTest, TheClientAndNotesItemsFollowTheOpenFile)
{
    h.application->collaborators().arguments.clear();
    startWith([](frmClientInfo& w) { w.cmdCancel_Action(); });
    EXPECT_EQ(clientWindows, 0);
    EXPECT_FALSE(enabledNow("mnuCurrentClient"));
    EXPECT_FALSE(enabledNow("mnuClientNotes"));

    EXPECT_TRUE(h.application->OpenDocument(couple));
    EXPECT_EQ(clientWindows, 1);
    EXPECT_TRUE(enabledNow("mnuCurrentClient"));
    EXPECT_TRUE(enabledNow("mnuClientNotes"));

    EXPECT_TRUE(window->dispatchMenuCommand(QStringLiteral("FileClose")));
    EXPECT_FALSE(enabledNow("mnuCurrentClient"));
    EXPECT_FALSE(enabledNow("mnuClientNotes"));

    h.seams.presenter->setNextPath(QDir(h.seams.folders->documents()).absoluteFilePath(QStringLiteral("New")));
    EXPECT_TRUE(window->dispatchMenuCommand(QStringLiteral("FileNew")));
    EXPECT_EQ(clientWindows, 2);
    EXPECT_TRUE(enabledNow("mnuCurrentClient"));
    EXPECT_TRUE(enabledNow("mnuClientNotes"));
}

// What a run killed while downloading an update left in the folders an
// update may go to is gone soon after the next start, while the client
// window opens; a part still being received and the user's own files stay.
// The folders are this test program's own, never the home of whoever runs it.
TEST_F(ClientWindowAtStartTest, PartsAKilledDownloadLeftGoAtTheNextStart)
{
    const QString downloads = SystemFolders::DownloadsFolder().value_or(QString());
    const QString desktop = QStandardPaths::writableLocation(QStandardPaths::DesktopLocation);
    for (const QString& folder : { downloads, desktop }) {
        ASSERT_TRUE(folder.startsWith(testing_support::OwnTestFolder::path() + '/')) << folder.toStdString();
        ASSERT_TRUE(QDir().mkpath(folder));
    }
    QStringList leftovers;
    for (const QString& folder : { downloads, desktop }) {
        leftovers << QDir(folder).filePath(".Ambervale.dmg.ambervale.part");
        StartupHarness::write(leftovers.back(), "half an installer");
    }
    StartupHarness::write(QDir(downloads).filePath("Ambervale.dmg"), "the user's");
    QString reason;
    const auto receiving = net::DownloadPart::create(downloads, QStringLiteral("Other.dmg"), &reason);
    ASSERT_TRUE(receiving) << reason.toStdString();

    startWith([](frmClientInfo& w) { w.cmdCancel_Action(); });
    EXPECT_EQ(clientWindows, 1);
    // Read beside the event loop; the bound only ends a hang.
    EXPECT_TRUE(testing_support::waitFor(
        [&] {
            return std::none_of(leftovers.begin(), leftovers.end(), [](const QString& f) { return QFile::exists(f); });
        },
        20000));
    EXPECT_EQ(QDir(downloads).entryList(QDir::Files | QDir::Hidden, QDir::Name),
        (QStringList { ".Other.dmg.ambervale.part", "Ambervale.dmg" }));
}

namespace {

// Start-up leaves the focus in the retirement-age field; the file opened next
// must neither take the field's old age nor be projected while it loads. The
// start logs nothing outside the trace categories, which are off by default.
TEST_F(ClientWindowAtStartTest, AnOpenedPlanKeepsItsOwnAgesAndAValueOutOfRangeIsToldOnce)
{
    testing_support::LogCapture log;
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(QFile::encodeName(couple).constData(), &db), SQLITE_OK);
    Storm::execDirect(db, QStringLiteral("UPDATE Client SET RetAge = 66 WHERE ClientID = 0"));
    Storm::execDirect(db, QStringLiteral("UPDATE Plan SET Inflation = 1e300"));
    sqlite3_close(db);

    startWith([](frmClientInfo& w) { w.cmdCancel_Action(); });
    EXPECT_EQ(qv::gClient->GetColumn("RetAge").toInt64(), 66);
    EXPECT_EQ(ageShown("txtRetAge"), "66");
    EXPECT_EQ(shown().filter(QStringLiteral("Value Out of Range: ")).size(), 1) << shown().join("\n").toStdString();
    EXPECT_TRUE(h.seams.reporter->reports.empty());
    EXPECT_EQ(log.lines, QStringList());
}

} // namespace
