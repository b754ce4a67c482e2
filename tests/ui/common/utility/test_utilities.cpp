/*
 * Checks the small interface helpers against fakes: folder lookup, the read-only label, drawing a
 * control tree, and the help shown when a file cannot be opened. Guard objects stand in for the
 * system information and the program's services, so a test fills in what the system would answer,
 * calls the helper and reads back what was recorded. Drawing is judged by single pixels of an
 * image. Dialogs never wait for a user: pressOnRun installs a runner that presses a button or
 * hides the dialog, and it has to be installed before the dialog is run.
 */
#include "support/Fakes.h"
#include "support/ScalingFakes.h"
#include "ui/common/utility/DrawingUtils.h"
#include "ui/common/utility/GifDialog.h"
#include "ui/common/utility/ModalRunner.h"
#include "ui/common/utility/SystemFolders.h"
#include "ui/common/utility/roTextFieldCanvas.h"

#include <QLabel>
#include <QMessageBox>
#include <QMovie>
#include <QPainter>
#include <QPushButton>

#include <gtest/gtest.h>

namespace {

using SystemFolders::Directories;
using SystemFolders::Domains;

// --- system folders --------------------------------------------------------

TEST(SystemFoldersLookup, FirstUsableCandidateAndEveryUsableOneInOrder)
{
    testing_support::SystemInfoGuard system;
    // Of these four candidates the null string and the relative path are passed over, and the
    // trailing slash of the third is cut off. That leaves /srv/master as the first usable folder
    // and /usr/share as the second.
    system.info->folders[{ 14, 8 }]
        = { QString(), QStringLiteral("relative/path"), QStringLiteral("/srv/master/"), QStringLiteral("/usr/share") };
    EXPECT_EQ(SystemFolders::getFolderForDomain(Directories::ApplicationSupport, Domains::System),
        QStringLiteral("/srv/master"));
    EXPECT_EQ(SystemFolders::getFoldersForDomain(Directories::ApplicationSupport, Domains::System),
        QStringList({ QStringLiteral("/srv/master"), QStringLiteral("/usr/share") }));
    // A folder that does not exist is returned all the same.
    system.info->folders[{ 9, 1 }] = { QStringLiteral("/no/such/Documents") };
    EXPECT_EQ(
        SystemFolders::getFolderForDomain(Directories::Documents, Domains::User), QStringLiteral("/no/such/Documents"));
}

TEST(SystemFoldersLookup, NothingFound)
{
    testing_support::SystemInfoGuard system;
    // With no candidates the single lookup gives an empty optional and the list lookup an empty
    // list; neither throws.
    EXPECT_FALSE(SystemFolders::getFolderForDomain(Directories::Documents, Domains::User));
    EXPECT_EQ(SystemFolders::getFoldersForDomain(Directories::Documents, Domains::User), QStringList());
    EXPECT_FALSE(SystemFolders::DownloadsFolder());
    system.info->folders[{ 15, 0xFFFF }] = { QStringLiteral("/home/a/Downloads"), QStringLiteral("/srv/Downloads") };
    EXPECT_EQ(SystemFolders::DownloadsFolder(), QStringLiteral("/home/a/Downloads"));
}

TEST(SystemFoldersLookup, ScratchFolderOrTheTemporaryFolder)
{
    testing_support::SeamGuard seams;
    testing_support::SystemInfoGuard system;
    system.info->scratch = QStringLiteral("/tmp/scratch-1");
    EXPECT_EQ(SystemFolders::getUserTempFolder(), QStringLiteral("/tmp/scratch-1"));
    // Without a scratch folder from the system, the lookup falls back to the temporary folder of
    // the folders seam.
    system.info->scratch.clear();
    EXPECT_EQ(SystemFolders::getUserTempFolder(), seams.folders->temporary());
}

// --- read-only label -------------------------------------------------------

TEST(ReadOnlyLabel, ScaledTextSizeAndPlacement)
{
    roTextFieldCanvas label;
    label.resize(100, 20);
    // TextSize() reports the size after scaling, not the one passed in: 10 * 1.5 = 15, then 12 * 2
    // = 24 and 16 * 1.25 = 20.
    label.scale = 1.5;
    label.setTextSize(10);
    EXPECT_FLOAT_EQ(label.TextSize(), 15);
    label.scale = 2;
    label.setTextSize(12);
    EXPECT_FLOAT_EQ(label.TextSize(), 24);
    label.setScale(1.25);
    label.setTextSize(16);
    EXPECT_FLOAT_EQ(label.TextSize(), 20);
    EXPECT_DOUBLE_EQ(label.get_scale(), 1.25);

    // Expected left edge of a text 20 wide in the label 100 wide. Left-aligned text keeps a margin
    // of 1, centred text starts at (100 - 20) / 2 = 40, and right-aligned text at 100 - 20 - 1 =
    // 79. Alignment 7 yields no position, which means that no text is drawn.
    const std::pair<qint64, std::optional<double>> placements[]
        = { { 0, 1.0 }, { 1, 1.0 }, { 2, 40.0 }, { 3, 79.0 }, { 4, 79.0 }, { 7, std::nullopt } };
    for (const auto& [alignment, left] : placements) {
        label.setAlignment(alignment);
        EXPECT_EQ(label.textLeft(20), left) << alignment;
    }
    // The right-aligned rule is not clamped at zero: 100 - 150 - 1 = -51.
    label.setAlignment(3);
    EXPECT_DOUBLE_EQ(*label.textLeft(150), -51.0); // too wide: starts left of the label
}

TEST(ReadOnlyLabel, BackgroundOnlyWhenOpaqueAndFrameWhenBordered)
{
    roTextFieldCanvas label;
    label.resize(60, 20);
    // The top byte is zero, yet the pixel expected further down is fully opaque red, so that byte
    // must not be taken as an alpha value.
    label.setBackColor(0x00FF0000);
    // Each call paints on a fresh, fully transparent image, so an alpha of 0 proves that the label
    // itself painted nothing there.
    auto paint = [&] {
        QImage image(60, 20, QImage::Format_ARGB32);
        image.fill(Qt::transparent);
        QPainter g(&image);
        label.Event_Paint(g);
        return image;
    };
    EXPECT_EQ(qAlpha(paint().pixel(30, 10)), 0); // transparent by default
    label.setTransparent(false);
    EXPECT_EQ(paint().pixel(30, 10), qRgb(255, 0, 0));
    label.Bordered = true;
    label.setAlignment(7); // no text, but background and frame
    const QImage framed = paint();
    EXPECT_EQ(framed.pixel(0, 10), qRgb(0xAA, 0xAA, 0xAA));
    EXPECT_EQ(framed.pixel(1, 10), qRgb(0xEE, 0xEE, 0xEE));
    EXPECT_EQ(framed.pixel(59, 10), qRgb(0xEE, 0xEE, 0xEE)); // the light line covers the right edge
}

// --- drawing a control tree ------------------------------------------------

TEST(DeepDrawInto, PageWithLabelsAtFourTimesTheDetail)
{
    QWidget page;
    page.resize(670, 389);
    // The page has to paint its own white background, because the checks below tell "page drawn,
    // label left out" from "nothing drawn" by that colour.
    page.setAutoFillBackground(true);
    QPalette palette = page.palette();
    palette.setColor(QPalette::Window, Qt::white);
    page.setPalette(palette);
    auto* shown = new roTextFieldCanvas(&page);
    shown->setGeometry(10, 10, 50, 20);
    shown->setTransparent(false);
    shown->setBackColor(0x000000FF);
    auto* hidden = new roTextFieldCanvas(&page);
    hidden->setGeometry(100, 10, 50, 20);
    hidden->setTransparent(false);
    hidden->setBackColor(0x00FF0000);
    // The page is never shown, so neither label counts as visible to Qt. Only this explicit hide()
    // tells the two apart, and drawing must leave that state as it was.
    hidden->hide();

    // Four times the page in each direction: 670 * 4 = 2680 and 389 * 4 = 1556. The last pixel,
    // 2679 by 1555, is therefore white only if the drawing fills the whole scaled page.
    QImage picture(2680, 1556, QImage::Format_ARGB32);
    picture.fill(Qt::transparent);
    QPainter g(&picture);
    g.scale(4, 4);
    DrawingUtils::deepDrawinto(&page, g, 0, 0);
    g.end();
    // Page point (30, 20) lies inside the shown label and (120, 20) inside the hidden one, where
    // the white page must show through.
    EXPECT_EQ(picture.pixel(4 * 30, 4 * 20), qRgb(0, 0, 255));
    EXPECT_EQ(picture.pixel(4 * 120, 4 * 20), qRgb(255, 255, 255));
    EXPECT_EQ(picture.pixel(2679, 1555), qRgb(255, 255, 255));
    EXPECT_TRUE(hidden->isHidden());
    EXPECT_THROW(DrawingUtils::deepDrawinto(nullptr, g, 0, 0), NilObjectException);
}

// --- the picture dialog and the file-permission help -----------------------

class RecordingOpener : public platform::Opener
{
public:
    // The overrides note their argument and report success, so the calling code goes on as if the
    // desktop had opened the item.
    bool openUrl(const QString& url) override
    {
        urls.append(url);
        return true;
    }
    bool openFile(const QString& path) override
    {
        files.append(path);
        return true;
    }
    bool revealFile(const QString& path) override
    {
        revealed.append(path);
        return true;
    }
    QStringList urls, files, revealed;
};

// Presses the button of the given caption in whatever dialog is run.
void pressOnRun(const QString& caption, QStringList* seen = nullptr)
{
    // The runner outlives this call, so the caption is captured by value. The list is captured as
    // a bare pointer and must live until the last dialog run with this runner.
    utility::setModalRunner([caption, seen](QDialog& dialog) {
        if (seen) {
            if (auto* gif = dynamic_cast<GifDialog*>(&dialog))
                seen->append(gif->TitleText() + QLatin1Char('|') + gif->MessageText());
            if (auto* box = dynamic_cast<QMessageBox*>(&dialog))
                seen->append(box->text() + QLatin1Char('|') + box->informativeText());
        }
        // The texts are noted before the click, while the dialog is still as it was presented.
        // After a click the runner returns at once and leaves closing to the dialog's own
        // handling.
        for (QPushButton* button : dialog.findChildren<QPushButton*>()) {
            if (button->text() == caption) {
                button->click();
                return;
            }
        }
        // No button matched: the dialog ends without a press, which showmodal() reports as a null
        // pointer.
        dialog.hide();
    });
}

// The runner and the opener are set through free functions and would stay in force for later
// tests, so TearDown resets both. It runs before the members are destroyed, while the guards are
// still in place.
class PermissionHelp : public ::testing::Test
{
protected:
    void SetUp() override { platform::setOpener(opener); }
    void TearDown() override
    {
        utility::setModalRunner(nullptr);
        platform::setOpener(nullptr);
    }
    testing_support::SeamGuard seams;
    testing_support::SystemInfoGuard system;
    std::shared_ptr<RecordingOpener> opener = std::make_shared<RecordingOpener>();
    const QString item = QStringLiteral("/home/a/Documents/Ambervale/plan.kx8");
};

TEST_F(PermissionHelp, DialogReportsThePressedButtonOrNone)
{
    GifDialog dialog;
    dialog.setTitleText(QStringLiteral("T"));
    EXPECT_EQ(dialog.TitleText(), QStringLiteral("T"));
    // A picture that is not found must not keep the dialog from running and reporting its button.
    dialog.LoadGIF(QStringLiteral("missing.gif"));
    dialog.ActionButton()->setText(QStringLiteral("Go"));
    pressOnRun(QStringLiteral("Go"));
    EXPECT_EQ(dialog.showmodal(), dialog.ActionButton());
    GifDialog other;
    other.LoadGIF(QStringLiteral("SettingPermissions.gif"));
    ASSERT_NE(other.HTMLViewer1()->movie(), nullptr);
    EXPECT_TRUE(other.HTMLViewer1()->movie()->isValid());
    pressOnRun(QStringLiteral("nothing of that name"));
    EXPECT_EQ(other.showmodal(), nullptr);
}

TEST_F(PermissionHelp, OldSystemsGetTheAlertWithShowAndReport)
{
    system.info->major = 10;
    system.info->minor = 14;
    QStringList seen;
    pressOnRun(QStringLiteral("Show the file"), &seen);
    GifDialog::ShowFilePermissionsError(item);
    EXPECT_EQ(opener->revealed, QStringList { item });
    ASSERT_EQ(seen.size(), 1);
    EXPECT_TRUE(seen[0].startsWith(QStringLiteral("An error occured opening ") + item + QLatin1Char('|')));

    // This runner is given no list, so seen keeps its single entry from the first run.
    pressOnRun(QStringLiteral("Report Error"));
    GifDialog::ShowFilePermissionsError(item);
    ASSERT_EQ(seams.reporter->reports.size(), 1u);
    EXPECT_EQ(seams.reporter->reports[0].message, QStringLiteral("An error occured opening ") + item);
    EXPECT_FALSE(seams.reporter->reports[0].quit);

    pressOnRun(QStringLiteral("Close"));
    GifDialog::ShowFilePermissionsError(item);
    // Still the one reveal from the first run: neither reporting nor closing shows the file.
    EXPECT_EQ(opener->revealed.size(), 1);
    EXPECT_TRUE(seams.presenter->shown.empty()); // no restart request after the alert
}

TEST_F(PermissionHelp, NewerSystemsGetThePictureAndTheRestartRequest)
{
    struct Case
    {
        int major, minor;
    };
    // 10.15 is the first version past the 10.14 of the alert test. 11.0 and 14.0 have a smaller
    // minor number than 10.15 but still count as newer, so minor must matter only together with
    // major.
    for (Case c : { Case { 10, 15 }, Case { 11, 0 }, Case { 13, 2 }, Case { 14, 0 }, Case { 15, 1 } }) {
        system.info->major = c.major;
        system.info->minor = c.minor;
        QStringList seen;
        pressOnRun(QStringLiteral("Close"), &seen);
        GifDialog::ShowFilePermissionsError(item);
        ASSERT_EQ(seen.size(), 1) << c.major;
        EXPECT_TRUE(seen[0].startsWith(QStringLiteral("An error occured opening ") + item));
        EXPECT_TRUE(seen[0].endsWith(QStringLiteral("\r\rBe sure Ambervale has permission to access Documents in "
                                                    "'Security and Privacy Settings'.")));
    }
    EXPECT_TRUE(opener->revealed.isEmpty());
    // One restart request for each of the five runs, even though the dialog was merely closed.
    EXPECT_EQ(seams.presenter->shown.size(), 5u);
    EXPECT_EQ(
        seams.presenter->shown[0].text, QStringLiteral("Please re-launch Ambervale after adjusting the settings."));

    pressOnRun(QStringLiteral("Open Security and Privacy"));
    GifDialog::ShowFilePermissionsError(item);
#ifdef Q_OS_MACOS
    EXPECT_EQ(opener->urls.size(), 1);
#else
    EXPECT_EQ(opener->revealed, QStringList { item });
#endif
    // Five requests from the loop and one from this run: the restart request also follows when the
    // settings button is pressed.
    EXPECT_EQ(seams.presenter->shown.size(), 6u);
}

} // namespace
