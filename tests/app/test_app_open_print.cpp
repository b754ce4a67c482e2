/*
 * Checks what the program does with a file handed over to open, how it sorts file names from its
 * arguments, and how it prints the window on screen. OpenDocumentTest puts real files in a test
 * folder, gives them to openHandedOverFile with a fake loader, and then reads the recorded
 * messages, reports and opened paths. Answers to questions must be set before the call that asks
 * them. PrintWindowTest prints to a PDF in such a folder through scripted dialogs and counts the
 * pages written.
 */
#include "app/OpenDocument.h"
#include "app/PrintCommands.h"
#include "app/ProgramEntry.h"
#include "support/Fakes.h"
#include "support/FolderPermissionsHold.h"
#include "support/PrintFakes.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QPrinter>
#include <QWidget>

#include <iterator>
#include <sys/stat.h>

using platform::Answer;
using testing_support::ScriptedPrintDialogs;
using testing_support::SeamGuard;

namespace {

// Plays the plan on screen. A test sets the flags to choose what the loader answers, then reads
// saves and opened to see what was asked of it.
class FakeLoader : public ClientFileLoader
{
public:
    std::optional<bool> unsavedChanges() override { return unsaved; }
    bool saveChanges() override
    {
        // Counts attempts, so a save that fails is counted as well.
        ++saves;
        return saveSucceeds;
    }
    QString clientFileName() const override { return QStringLiteral("Ada.kx8"); }
    bool openClientFile(const QString& path, QString* why) override
    {
        // Comes before the check of opens, so throwOnOpen wins even while opens is still false, as
        // in the test of failed opens.
        if (throwOnOpen)
            throw IOException("disk gone");
        if (!opens) {
            *why = "The file is damaged.";
            return false;
        }
        // Recorded on success alone: an empty list means that no open succeeded, not that the
        // loader was never called.
        opened << path;
        return true;
    }

    bool unsaved = false;
    bool saveSucceeds = true;
    bool opens = true;
    bool throwOnOpen = false;
    int saves = 0;
    QStringList opened;
};

class OpenDocumentTest : public ::testing::Test
{
protected:
    // Creates an empty file, or empties one that is there, and returns its path. A name with a
    // folder in it needs that folder made first, since opening a file for writing creates no
    // folders. With locked set, the file keeps read permission but loses write permission.
    QString file(const QString& name, bool locked = false)
    {
        const QString path = QDir(seams.folders->root()).filePath(name);
        QFile f(path);
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.close();
        if (locked)
            QFile::setPermissions(path, QFileDevice::ReadOwner | QFileDevice::ReadUser);
        return path;
    }

    SeamGuard seams;
    FakeLoader loader;
};

TEST_F(OpenDocumentTest, OnlyNamesEndingInKx8OpenWhateverTheirCase)
{
    for (const char* name : { "a.kx8", "B.KX8", "c.Kx8" })
        EXPECT_TRUE(OpenDocument::openHandedOverFile(loader, file(name))) << name;
    EXPECT_EQ(loader.opened.size(), 3);
    // These files exist too, so the refusal comes from the name. "kx8" has no dot before it, and
    // "a.kx8.bak" holds the ending but not at its end.
    for (const char* name : { "a.kx7", "a.kx8.bak", "kx8" }) {
        // Emptied for each name, so that the size of 1 below counts this refusal's message alone.
        seams.presenter->shown.clear();
        EXPECT_FALSE(OpenDocument::openHandedOverFile(loader, file(name))) << name;
        ASSERT_EQ(seams.presenter->shown.size(), 1u);
        EXPECT_EQ(seams.presenter->shown[0].text, OpenDocument::WrongExtensionText);
    }
    EXPECT_EQ(loader.opened.size(), 3);
}

// The start that handed the file over has ended: only the program can tell
// that it is not there.
TEST_F(OpenDocumentTest, AVanishedFileIsToldAndNothingOpens)
{
    const QString gone = seams.folders->root() + "/gone.kx8";
    EXPECT_FALSE(OpenDocument::openHandedOverFile(loader, gone));
    ASSERT_EQ(seams.presenter->shown.size(), 1u);
    EXPECT_EQ(seams.presenter->shown[0].title, "Client File Not Found");
    EXPECT_TRUE(seams.presenter->shown[0].text.contains(QDir::toNativeSeparators(gone)));
    EXPECT_TRUE(loader.opened.isEmpty());
}

TEST_F(OpenDocumentTest, UnsavedChangesAreOfferedForSavingFirst)
{
    const QString path = file("next.kx8");
    // Stays true for the whole test, since the fake's saveChanges does not clear it; that is why
    // the question comes back at the later calls.
    loader.unsaved = true;
    seams.presenter->setNextAnswer(Answer::Cancel);
    EXPECT_FALSE(OpenDocument::openHandedOverFile(loader, path));
    EXPECT_TRUE(loader.opened.isEmpty());
    // The question names the plan it would save or drop and the file.
    ASSERT_EQ(seams.presenter->shown.size(), 1u);
    EXPECT_EQ(seams.presenter->shown[0].explanation, "Current plan: Ada.kx8\nFile to open: next.kx8");

    loader.saveSucceeds = false; // the save failed or was cancelled: stay on the plan
    seams.presenter->setNextAnswer(Answer::Yes);
    EXPECT_FALSE(OpenDocument::openHandedOverFile(loader, path));
    EXPECT_TRUE(loader.opened.isEmpty());

    loader.saveSucceeds = true;
    seams.presenter->setNextAnswer(Answer::Yes);
    EXPECT_TRUE(OpenDocument::openHandedOverFile(loader, path));
    // One failed save and one that worked. Cancel added none, and No below leaves the count at 2.
    EXPECT_EQ(loader.saves, 2);

    seams.presenter->setNextAnswer(Answer::No);
    EXPECT_TRUE(OpenDocument::openHandedOverFile(loader, path));
    EXPECT_EQ(loader.saves, 2);

    const size_t asked = seams.presenter->shown.size();
    EXPECT_TRUE(OpenDocument::openHandedOverFile(loader, path, false)); // the recent-file item asked already
    EXPECT_EQ(seams.presenter->shown.size(), asked);
}

TEST_F(OpenDocumentTest, ALockedFileIsUnlockedOnlyWithTheUsersConsent)
{
    const QString path = file("locked.kx8", true);
    seams.presenter->setNextAnswer(Answer::No);
    EXPECT_FALSE(OpenDocument::openHandedOverFile(loader, path));
    // Declining must leave the file as it was, still without write permission.
    EXPECT_FALSE(QFile::permissions(path) & QFileDevice::WriteOwner);
    EXPECT_TRUE(loader.opened.isEmpty());

    seams.presenter->setNextAnswer(Answer::Yes);
    EXPECT_TRUE(OpenDocument::openHandedOverFile(loader, path));
    EXPECT_TRUE(QFile::permissions(path) & QFileDevice::WriteOwner);
}

TEST_F(OpenDocumentTest, FoldersPipesAndDevicesAreNotClientFiles)
{
    // All three names end in .kx8, so they pass the check of the name and are refused for what
    // they are.
    const QString folder = QDir(seams.folders->root()).filePath("folder.kx8");
    ASSERT_TRUE(QDir().mkpath(folder));
    const QString fifo = QDir(seams.folders->root()).filePath("pipe.kx8");
    // Opening a pipe to read normally waits for a writer. None comes here, so code that opened the
    // item before looking at its kind could hang the test.
    ASSERT_EQ(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    const QString device = QDir(seams.folders->root()).filePath("device.kx8");
    ASSERT_TRUE(QFile::link("/dev/null", device));
    for (const QString& item : { folder, fifo, device }) {
        seams.presenter->shown.clear();
        EXPECT_FALSE(OpenDocument::openHandedOverFile(loader, item)) << item.toStdString();
        ASSERT_EQ(seams.presenter->shown.size(), 1u) << item.toStdString();
        EXPECT_EQ(seams.presenter->shown[0].title, "Error Opening File");
        EXPECT_TRUE(seams.presenter->shown[0].text.startsWith(
            "\"" + QFileInfo(item).fileName() + "\" is not a client data file"));
    }
    EXPECT_TRUE(loader.opened.isEmpty());
}

TEST_F(OpenDocumentTest, AnUnreadableFileIsNotCalledLockedNorUnlocked)
{
    const QString path = file("secret.kx8");
    ASSERT_TRUE(QFile::setPermissions(path, QFileDevice::Permissions()));
    EXPECT_FALSE(OpenDocument::openHandedOverFile(loader, path));
    ASSERT_EQ(seams.presenter->shown.size(), 1u);
    EXPECT_EQ(seams.presenter->shown[0].kind, "msgbox") << "nothing is offered";
    EXPECT_EQ(seams.presenter->shown[0].text,
        "The file \"secret.kx8\" cannot be read: you do not have permission to read it.");
    // On Unix, Qt's User bits tell what the current user may do, which for an administrator can
    // differ from the stored mode. They are masked out, leaving the owner, group and other bits to
    // compare with none.
    const auto userBits = QFileDevice::ReadUser | QFileDevice::WriteUser | QFileDevice::ExeUser;
    EXPECT_EQ(QFile::permissions(path) & ~userBits, QFileDevice::Permissions()) << "the permissions stay as they were";
    EXPECT_TRUE(loader.opened.isEmpty());
}

// A client file in a folder the user may not look into (no search
// permission, as "chmod -R 600" leaves it; no permission at all) is there,
// though it cannot even be looked at: it is told so, whoever runs the test,
// and not as a file not found or a folder; once the folder may be looked
// into again, the file opens.
TEST_F(OpenDocumentTest, AFileInAFolderTheUserMayNotLookIntoIsToldSo)
{
    const QString folder = QDir(seams.folders->root()).filePath("Shut");
    ASSERT_TRUE(QDir().mkpath(folder));
    const QString path = file("Shut/Lee.kx8");
    // Neither mode has the search bit: 0600 still lets the owner list the names, 0 not even that.
    for (const mode_t bits : { 0600, 0 }) {
        SCOPED_TRACE(bits);
        seams.presenter->shown.clear();
        ASSERT_EQ(::chmod(QFile::encodeName(folder).constData(), bits), 0);
        {
            // The administrator too is refused what the folder's bits refuse.
            const testing_support::FolderPermissionsHold held;
            EXPECT_FALSE(OpenDocument::openHandedOverFile(loader, path));
        }
        // Opened up before the checks below, which can end the test early and would otherwise
        // leave a shut folder behind.
        ASSERT_EQ(::chmod(QFile::encodeName(folder).constData(), 0700), 0);
        ASSERT_EQ(seams.presenter->shown.size(), 1u);
        EXPECT_EQ(seams.presenter->shown[0].title, "Error Opening File");
        EXPECT_EQ(seams.presenter->shown[0].text.toStdString(),
            QStringLiteral("The file \"Lee.kx8\" cannot be read: you do not have permission to read the folder \"%1\".")
                .arg(folder)
                .toStdString());
        EXPECT_TRUE(loader.opened.isEmpty());
    }
    EXPECT_TRUE(OpenDocument::openHandedOverFile(loader, path));
    // One path exactly: the two refused rounds added nothing.
    EXPECT_EQ(loader.opened, QStringList { path });
}

TEST_F(OpenDocumentTest, AFailedOpenSaysWhyAndAnErrorIsReportedWithoutQuitting)
{
    const QString path = file("bad.kx8");
    loader.opens = false;
    EXPECT_FALSE(OpenDocument::openHandedOverFile(loader, path));
    ASSERT_EQ(seams.presenter->shown.size(), 1u);
    EXPECT_EQ(seams.presenter->shown[0].title, "Error Opening File");
    EXPECT_TRUE(seams.presenter->shown[0].text.startsWith("File Open Failed: bad.kx8"));
    EXPECT_TRUE(seams.presenter->shown[0].text.contains("The file is damaged."));

    // An exception takes another way than a plain false: it goes to the reporter, with quit unset,
    // and the call still returns false.
    loader.throwOnOpen = true;
    EXPECT_FALSE(OpenDocument::openHandedOverFile(loader, path));
    ASSERT_EQ(seams.reporter->reports.size(), 1u);
    EXPECT_FALSE(seams.reporter->reports[0].quit);
}

TEST(OpenDocumentArguments, TheFilesAreTheArgumentsThatAreNotOptions)
{
    // The path is kept although it follows "-platform": options are not paired with values here.
    // The empty argument is dropped, and the space does not split the path.
    EXPECT_EQ(OpenDocument::filesFromArguments({ "-platform", "/x/Household A.kx8", "", "--flag" }),
        QStringList({ "/x/Household A.kx8" }));
}

// A later start reads its arguments before Qt has taken its own options out:
// the value of one is never a file to open.
TEST(OpenDocumentArguments, QtsOwnOptionsAndTheirValuesAreLeftOut)
{
    // The program's name goes, as do three options with their values. "-reverse" takes no value,
    // so the path after it must survive; "Diagnostics" stays because the value of "-title" is
    // "Plans". Ten entries leave three.
    const char* const argv[] = { "ambervale",
        "-platform",
        "offscreen",
        "--style",
        "fusion",
        "-reverse",
        "/x/Household A.kx8",
        "-title",
        "Plans",
        "Diagnostics" };
    EXPECT_EQ(ProgramEntry::argumentsOf(static_cast<int>(std::size(argv)), argv),
        QStringList({ "-reverse", "/x/Household A.kx8", "Diagnostics" }));
}

// ------------------------------------------------------------ printing

int pdfPages(const QString& path)
{
    QFile file(path);
    // -1 keeps a file that cannot be opened apart from a PDF with no pages.
    if (!file.open(QIODevice::ReadOnly))
        return -1;
    const QByteArray pdf = file.readAll();
    // The text "/Type /Page" is also found inside "/Type /Pages", which marks a node of the page
    // tree, so those are taken off: three pages under one node give 4 - 1 = 3.
    return pdf.count("/Type /Page") - pdf.count("/Type /Pages");
}

class PrintWindowTest : public ::testing::Test
{
protected:
    // An output file name makes the printer write there instead of to a device. The members
    // declared below are already built when this body runs, so the folder exists by then.
    PrintWindowTest() { printer.setOutputFileName(seams.folders->root() + "/out.pdf"); }
    SeamGuard seams;
    QPrinter printer { QPrinter::HighResolution };
    ScriptedPrintDialogs dialogs;
};

TEST_F(PrintWindowTest, NoOpenWindowIsNotHandled)
{
    // Windows left visible by other tests would count as open ones.
    for (QWidget* widget : QApplication::topLevelWidgets())
        widget->hide();
    EXPECT_FALSE(PrintCommands::printCurrentWindow(dialogs, printer));
    EXPECT_EQ(dialogs.asked, 0);
}

TEST_F(PrintWindowTest, CopiesArePagesOfTheWindowsOwnPicture)
{
    QWidget window;
    // Wider than tall, which is what the landscape check below rests on.
    window.resize(400, 200);
    window.show();
    dialogs.copies = 3;
    EXPECT_TRUE(PrintCommands::printCurrentWindow(dialogs, printer));
    EXPECT_EQ(printer.pageLayout().orientation(), QPageLayout::Landscape);
    EXPECT_EQ(pdfPages(printer.outputFileName()), 3);
}

TEST_F(PrintWindowTest, CancellingADialogPrintsNothingButIsHandled)
{
    QWidget window;
    window.resize(400, 200);
    window.show();
    dialogs.setupOk = false;
    EXPECT_TRUE(PrintCommands::printCurrentWindow(dialogs, printer));
    // One dialog asked: refusing the setup ends the command before the print dialog.
    EXPECT_EQ(dialogs.asked, 1);
    dialogs.setupOk = true;
    dialogs.printOk = false;
    EXPECT_TRUE(PrintCommands::printCurrentWindow(dialogs, printer));
    // Neither cancelled run may leave an output file, not even an empty one.
    EXPECT_FALSE(QFileInfo::exists(printer.outputFileName()));
}

TEST(WindowPicture, ThePictureIsTheWindowAtItsScale)
{
    QWidget window;
    window.resize(300, 150);
    // The window is never shown: the picture must not depend on its being on screen.
    const QPixmap picture = PrintCommands::windowPicture(&window);
    EXPECT_EQ(picture.deviceIndependentSize().toSize(), QSize(300, 150));
    // The picture holds device pixels: at a ratio of 2 it is 600 by 300, while its size
    // independent of the device stays 300 by 150.
    EXPECT_EQ(picture.size(), QSize(300, 150) * window.devicePixelRatio());
}

} // namespace
