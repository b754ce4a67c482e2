// Every window the program opens, under a real window manager (openbox on an
// X server of the test program's own) with a panel that leaves the windows a
// small work area: a netbook's 800x600 screen, and a 1366x768 laptop's
// screen less its panel. Each window opens with its frame within the work
// area and every button in reach, a second report window beside the first,
// and Qt's print dialog keeps its buttons in reach when it shows its options.

#include "every_window_fixture.h"

#include "app/PrintCommands.h"
#include "data/AppFolders.h"
#include "data/FileStorage.h"
#include "platform/widgets/PrintDialogs.h"
#include "support/DatabaseImage.h"
#include "support/FileCallFakes.h"
#include "support/ModalUser.h"
#include "support/OwnDesktop.h"
#include "ui/common/msgbox/UiPresenter.h"
#include "ui/common/utility/CommandWindow.h"

#include <QAbstractButton>
#include <QPrintDialog>
#include <QPrinter>
#include <QPushButton>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QScreen>

#include <algorithm>
#include <string>

namespace {

using testing_support::OwnDesktop;

struct WorkArea
{
    const char* name;
    QMargins panels; // what the panels keep of the screen, on each edge
    QRect room; // the work area they leave
};

// The test's X screen is 1366x1024.
const WorkArea kWorkAreas[] = {
    { "Netbook800x600", QMargins(0, 0, 566, 424), QRect(0, 0, 800, 600) },
    { "Laptop1366x768WithAPanel", QMargins(0, 28, 0, 256), QRect(0, 28, 1366, 740) },
};

QString describe(const QRect& r)
{
    return QStringLiteral("%1x%2 at %3,%4").arg(r.width()).arg(r.height()).arg(r.x()).arg(r.y());
}

class WindowFitTest : public every_window::EveryWindowTest, public ::testing::WithParamInterface<WorkArea>
{
protected:
    void SetUp() override
    {
        if (!desktop.skipReason().isEmpty())
            GTEST_SKIP() << desktop.skipReason().toStdString();
        ASSERT_TRUE(desktop.running()) << desktop.problem().toStdString();
        room = GetParam().room;
        panel = desktop.panel(GetParam().panels);
        // The program learns of the work area as a taskbar starting does.
        ASSERT_TRUE(desktop.waitUntil([this] { return QGuiApplication::primaryScreen()->availableGeometry() == room; }))
            << "the work area is " << describe(desktop.workArea()).toStdString();
        EveryWindowTest::SetUp();
        if (HasFatalFailure())
            return;
        main = mainWindow();
        main->show();
        ASSERT_TRUE(desktop.waitUntil([this] { return desktop.shown(OwnDesktop::of(*main)); })) << desktop.describe();
        QApplication::setActiveWindow(main);
    }
    void TearDown() override
    {
        if (panel) {
            desktop.close(panel);
            desktop.waitUntil([this] { return QGuiApplication::primaryScreen()->availableGeometry() != room; });
        }
        if (main)
            EveryWindowTest::TearDown();
    }

    // The window as the window manager shows it, once the program has
    // placed it again with its frame.
    bool framedOnScreen(QWidget& window)
    {
        const bool shown = desktop.waitUntil([&] { return desktop.shown(OwnDesktop::of(window)); });
        return desktop.settle() && shown;
    }

    // What of the window lies outside the work area: its frame, and each button.
    QStringList outside(QWidget& window)
    {
        QStringList found;
        // As the X server has it: the toolkit's record of a frame may lag.
        QPoint corner;
        const QRect frame = desktop.frameOnScreen(OwnDesktop::of(window), &corner);
        if (!room.contains(frame))
            found << QStringLiteral("its frame (%1)").arg(describe(frame));
        for (QAbstractButton* button : window.findChildren<QAbstractButton*>()) {
            if (button->window() != &window || !button->isVisibleTo(&window))
                continue;
            const QRect at(corner + button->mapTo(&window, QPoint(0, 0)), button->size());
            if (!room.contains(at))
                found << QStringLiteral("button \"%1\" (%2)")
                             .arg(button->text().isEmpty() ? button->objectName() : button->text(), describe(at));
        }
        return found;
    }

    OwnDesktop& desktop = OwnDesktop::instance();
    QRect room;
    xcb_window_t panel = 0;
    frmWorksheet2011* main = nullptr;
};

// Every window of the program: the main window, the data windows, the
// dialogs, boxes, tools, prompts and the report window, each as it opens.
TEST_P(WindowFitTest, EveryWindowOpensWithinTheWorkAreaWithEveryButtonInReach)
{
    QStringList findings;
    QStringList visited;
    const utility::CommandWindowScope command(main);
    visitEveryWindow([&](QWidget& window, const QString& name) {
        visited << name;
        if (!framedOnScreen(window)) {
            findings << name + QStringLiteral(": never shown: ") + QString::fromStdString(desktop.describe());
            return;
        }
        // The window manager answers the program's placing in its own
        // time: the window is taken as it stands once it is within the work
        // area, or once the bound for a window has passed.
        desktop.waitUntil([&] { return outside(window).isEmpty(); });
        const QStringList out = outside(window);
        if (!out.isEmpty())
            findings << name
                    + QStringLiteral(" (%1): outside the work area: ")
                          .arg(describe(desktop.frameOnScreen(OwnDesktop::of(window))))
                    + out.join(QStringLiteral(", "));
    });
    for (const char* name : { "frmWorksheet2011",
             "frmAsset2 (opened by the main window)",
             "frmPrefs",
             "frmPrint",
             "frmToolShortfallFix",
             "winReport",
             "customMsgBox 1" })
        EXPECT_TRUE(visited.contains(QLatin1String(name))) << name << " was not visited";
    EXPECT_TRUE(findings.empty()) << findings.size() << " windows in " << describe(room).toStdString() << ":\n"
                                  << findings.join('\n').toStdString();
}

// A second report window (the savings graph's while the income graph's is
// open) opens beside the first, both within the work area: the first one's
// title bar still shows.
TEST_P(WindowFitTest, ASecondReportWindowLeavesTheFirstInSight)
{
    std::vector<winReport*> previews;
    for (const auto print : { &PrintCommands::printIncomeGraphReport, &PrintCommands::printSavingsGraphReport }) {
        {
            const utility::CommandWindowScope command(main);
            ASSERT_TRUE(print());
        }
        const std::vector<winReport*> open = reportWindows();
        ASSERT_EQ(open.size(), previews.size() + 1);
        // The one just opened: the application lists its windows in no set order.
        const auto opened = std::find_if(open.begin(), open.end(), [&](winReport* report) {
            return std::find(previews.begin(), previews.end(), report) == previews.end();
        });
        ASSERT_NE(opened, open.end());
        previews.push_back(*opened);
        // The first report is active as the second opens: the second is
        // still placed over the main window, where its command ran.
        ASSERT_TRUE(framedOnScreen(**opened)) << desktop.describe();
    }
    const QRect first = desktop.frameOnScreen(OwnDesktop::of(*previews[0]));
    const QRect second = desktop.frameOnScreen(OwnDesktop::of(*previews[1]));
    EXPECT_NE(first.topLeft(), second.topLeft()) << describe(first).toStdString();
    EXPECT_TRUE(outside(*previews[0]).isEmpty()) << outside(*previews[0]).join(", ").toStdString();
    EXPECT_TRUE(outside(*previews[1]).isEmpty()) << outside(*previews[1]).join(", ").toStdString();
}

// Qt's print dialog grows as it shows its options ("Options >>"): it stays
// within the work area where it fits, and keeps its buttons in reach.
TEST_P(WindowFitTest, ThePrintDialogShowingItsOptionsKeepsItsButtonsInReach)
{
    QStringList findings;
    bool seen = false;
    testing_support::ModalUser<QPrintDialog> user([&](QPrintDialog& dialog) {
        seen = true;
        if (!framedOnScreen(dialog)) {
            findings << QStringLiteral("never shown");
            dialog.reject();
            return;
        }
        findings << outside(dialog);
        QPushButton* options = nullptr;
        for (QPushButton* button : dialog.findChildren<QPushButton*>())
            if (button->text().contains(QLatin1String("Options")))
                options = button;
        if (!options) {
            findings << QStringLiteral("no Options button");
        } else {
            const QSize before = dialog.size();
            options->click();
            desktop.waitUntil([&] { return dialog.size() != before; });
            desktop.settle();
            for (const QString& out : outside(dialog)) {
                // A dialog larger than the work area keeps its buttons in reach, not all of its frame.
                if (!out.startsWith(QLatin1String("its frame")) || dialog.minimumSize().height() < room.height() - 40)
                    findings << QStringLiteral("with its options: ") + out;
            }
        }
        dialog.reject();
    });
    QPrinter printer;
    const utility::CommandWindowScope command(main);
    EXPECT_FALSE(platformPrintDialogs(main)->choosePrinter(printer));
    EXPECT_TRUE(seen);
    EXPECT_TRUE(findings.empty()) << findings.join('\n').toStdString();
}

// The Recovery window onto a recovery folder whose disk has room for 19 of
// 5,000 backups (a small USB stick): its boxes, as the program shows them,
// stand within the work area with every button in reach, the list of the
// backups not copied shown in full or not; the box says how many were not
// copied, and why.
TEST_P(WindowFitTest, TheRecoveryWindowsBoxesOntoADiskTooSmallStayWithinTheWorkArea)
{
    const QByteArray backup = testing_support::databaseImage("PRAGMA page_size = 512; CREATE TABLE Plan (Name TEXT);");
    ASSERT_FALSE(backup.isEmpty());
    const QDir backups(QDir(qvGlobalFunctions::GetAppDataLocalFolder()).filePath(QStringLiteral("Backups")));
    ASSERT_TRUE(QDir().mkpath(backups.path()));
    const QDateTime first(QDate(2026, 1, 5), QTime(9, 0));
    for (int i = 0; i < 5000; ++i) {
        QFile file(backups.filePath(FileStorage::backupName(QStringLiteral("Kim_kx8"), first.addSecs(60 * i))));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly) && file.write(backup) == backup.size());
    }
    const QString stick = QDir(harness->seams.folders->documents()).filePath(QStringLiteral("Stick"));
    const QString recoveryFolder = stick + QStringLiteral("/FromBackups");
    ASSERT_TRUE(QDir().mkpath(recoveryFolder));

    platform::setPresenter(std::make_shared<UiPresenter>());
    const auto scriptedAgain = qScopeGuard([this] { platform::setPresenter(harness->seams.presenter); });
    frmTempRecovery window;
    window.show();
    ASSERT_TRUE(framedOnScreen(window)) << desktop.describe();
    window.Destination = stick;
    window.PushButton2()->setEnabled(true);

    QStringList findings;
    QStringList texts;
    testing_support::ModalUser<QMessageBox> user([&](QMessageBox& box) {
        texts << box.text();
        const QString name = QStringLiteral("box %1").arg(texts.size());
        if (!framedOnScreen(box)) {
            findings << name + QStringLiteral(": never shown");
        } else {
            desktop.waitUntil([&] { return outside(box).isEmpty(); });
            for (const QString& out : outside(box))
                findings << name + QStringLiteral(": ") + out;
            for (QAbstractButton* details : box.buttons()) {
                if (box.buttonRole(details) != QMessageBox::ActionRole)
                    continue;
                const QSize before = box.size();
                details->click();
                desktop.waitUntil([&] { return box.size() != before; });
                desktop.settle();
                desktop.waitUntil([&] { return outside(box).isEmpty(); });
                for (const QString& out : outside(box))
                    findings << name + QStringLiteral(" with its details: ") + out;
            }
        }
        box.button(QMessageBox::Ok)->click();
    });
    {
        const testing_support::FileCallsInPlace disk(
            testing_support::RefusingFileCalls::nearlyFullDiskAt(recoveryFolder, 19 * backup.size() + 512));
        const utility::CommandWindowScope command(&window);
        window.PushButton2()->click();
    }
    EXPECT_TRUE(findings.empty()) << describe(room).toStdString() << ":\n" << findings.join('\n').toStdString();
    ASSERT_EQ(texts.size(), 2) << texts.join("\n---\n").toStdString();
    EXPECT_EQ(texts[0].toStdString(), "19 files copied to recovery folder.");
    // The backup of the plan the test opened is one of them.
    const qsizetype notCopied = backups.entryList(QDir::Files).size() - 19;
    const QString told = QStringLiteral("%1 backup files could not be copied to the recovery folder.\n"
                                        "The disk holding the folder \"%2\" is full.\n\n")
                             .arg(notCopied)
                             .arg(recoveryFolder);
    EXPECT_TRUE(texts[1].startsWith(told)) << texts[1].left(400).toStdString();
    EXPECT_TRUE(texts[1].contains(QRegularExpression(QStringLiteral("\nand \\d+ more$"))))
        << texts[1].right(200).toStdString();
}

INSTANTIATE_TEST_SUITE_P(
    WorkAreas, WindowFitTest, ::testing::ValuesIn(kWorkAreas), [](const ::testing::TestParamInfo<WorkArea>& area) {
        return std::string(area.param.name);
    });

} // namespace
