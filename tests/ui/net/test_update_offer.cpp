/*
 * Exercises the update-offer window from the first display to the launch of the installer, against
 * a local server and with fakes for the modal display, the disk-image tool and the desktop's
 * opener. Typically a case builds a record with offer() and hands it to run(), whose modal runner
 * lets the test act on the window and then pumps events until the window is gone. Files, messages
 * and opened paths are therefore read after run() returns, while button and row states are read
 * inside the callback. The window is a single shared instance, and the main window, mounter and
 * folder table are global too, so the fixture sets them up before each case and the window is
 * deleted after it. Loops over several cases clear the recorded messages and files themselves.
 */
#include "download_fixture.h"
#include "row_text_fixture.h"

#include "data/AppFolders.h"
#include "data/qvGlobals.h"
#include "diagnostics/dialog_menu_fixture.h"
#include "net/DownloadPart.h"
#include "net/WebSites.h"
#include "support/AdministratorsHome.h"
#include "support/ScalingFakes.h"
#include "ui/common/theme/AppTheme.h"
#include "ui/common/utility/SystemFolders.h"
#include "ui/net/frmHTMLView.h"
#include "ui/net/update/InstallerLauncher.h"
#include "ui/net/update/dlgUpdateAvailable.h"

#include <QApplication>
#include <QCryptographicHash>
#include <QKeyEvent>
#include <QPushButton>

#include <future>

namespace {

// A main window to hide and show again.
class FakeMainWindow : public QWidget, public qvGlobalFunctions::MainWindowHandle
{
};

// Mounts by listing a prepared folder, as the disk-image tool would print it.
class FolderMounter : public InstallerLauncher::DiskImageMounter
{
public:
    explicit FolderMounter(QString volume)
        : m_volume(std::move(volume))
    {
    }
    // The answer has two lines of tab-separated columns. The first ends in an empty column and
    // only the second carries the mount point, so the launcher must look past the first line. The
    // closing newline belongs to the form: a path without one is not taken as a mount point, as
    // the table in MountOutput shows.
    QString attach(const QString& image) override
    {
        attached << image;
        return QStringLiteral("/dev/disk4\tGUID_partition_scheme\t\n/dev/disk4s1\tApple_HFS\t") + m_volume
            + QStringLiteral("\n");
    }
    // Every image path asked for, in order. Comparing the whole list shows both which file was
    // mounted and that it was mounted only once.
    QStringList attached;

private:
    QString m_volume;
};

// Gives the desktop's standard folders a home of the test's own for the
// length of a scope: HOME, and XDG_CONFIG_HOME where the user-dirs file that
// names a Downloads or Desktop folder would be. The folders are asked of the
// system itself, as the program asks them.
class OwnHome
{
public:
    // The old values are read in the initialisers, before the body overwrites them. An instance
    // must be declared after the temporary folder it points to, so that the environment is put
    // back before that folder is removed.
    explicit OwnHome(const QString& home)
        : m_home(qgetenv("HOME"))
        , m_config(qgetenv("XDG_CONFIG_HOME"))
        , m_hadConfig(qEnvironmentVariableIsSet("XDG_CONFIG_HOME"))
    {
        qputenv("HOME", QFile::encodeName(home));
        qputenv("XDG_CONFIG_HOME", QFile::encodeName(QDir(home).filePath(".config")));
        // Drops the folder table the fixture filled in. With it in place the new HOME would have
        // no say in where Downloads and Desktop are.
        platform::setSystemInfo(nullptr);
    }
    ~OwnHome()
    {
        qputenv("HOME", m_home);
        // A variable that was absent becomes absent again instead of being left behind as an empty
        // one.
        if (m_hadConfig)
            qputenv("XDG_CONFIG_HOME", m_config);
        else
            qunsetenv("XDG_CONFIG_HOME");
    }

private:
    QByteArray m_home;
    QByteArray m_config;
    bool m_hadConfig;
};

// Counts the events of one kind that reach an object while a condition holds.
class EventCounter : public QObject
{
public:
    // Installing itself as an event filter lets the counter see an event before the watched object
    // does. The condition is asked at each delivery, so whatever it refers to must live as long as
    // the counter; Qt takes the filter off when the counter is destroyed.
    EventCounter(QObject* watched, QEvent::Type type, std::function<bool()> when)
        : m_type(type)
        , m_when(std::move(when))
    {
        watched->installEventFilter(this);
    }
    int count = 0;

protected:
    bool eventFilter(QObject*, QEvent* event) override
    {
        // The type is compared first, so the condition is evaluated for events of the wanted kind
        // only.
        if (event->type() == m_type && m_when())
            ++count;
        // False passes the event on to the watched object, so counting does not change what the
        // object does.
        return false;
    }

private:
    QEvent::Type m_type;
    std::function<bool()> m_when;
};

// Shared ground for all cases: a visible main window, a Downloads folder of the test's own, an
// empty folder to act as the mounted volume, and no disk-image tool until a case sets one.
class UpdateOfferTest : public DownloadTest
{
protected:
    UpdateOfferTest()
    {
        installDialogMenuBar();
        QDir(m_home.path()).mkpath("Volume");
        // The key is the pair of directory and domain, both as plain numbers. A case that needs
        // another Downloads folder overwrites this same entry.
        systemInfo.info
            ->folders[{ quint64(SystemFolders::Directories::Downloads), quint64(SystemFolders::Domains::All) }]
            = QStringList { downloads() };
        qvGlobalFunctions::theWorksheet2011 = &mainWindow;
        // Shown from the start, because the cases check that the window disappears during an
        // update and comes back afterwards.
        mainWindow.show();
        // Without a mounter the downloaded file itself goes to the desktop. Cases about disk
        // images set their own before they call run().
        InstallerLauncher::setMounter(nullptr);
    }
    ~UpdateOfferTest() override
    {
        // Cleared in the destructor body because mainWindow is a member and is destroyed right
        // after it; the global pointer would otherwise outlive its target.
        qvGlobalFunctions::theWorksheet2011 = nullptr;
        InstallerLauncher::resetMounter();
        // instance() makes the window when there is none, so it is asked only if one is open.
        // Deleting it here gives the next case a window in its initial state.
        if (dlgUpdateAvailable::isOpen())
            delete &dlgUpdateAvailable::instance();
    }

    // An empty digest means the offer has none, and such an offer is still installed when its
    // address is accepted. A digest that is given has to be well formed, or the install is turned
    // away before any request.
    std::shared_ptr<net::UpdateJSONClass> offer(const QString& url, const QByteArray& sha = QByteArray())
    {
        auto record = std::make_shared<net::UpdateJSONClass>();
        record->version = QStringLiteral("Ambervale 2026.2");
        record->notes = QStringLiteral("Faster reports.\nNew tools.");
        record->url = url;
        record->sha256 = QString::fromLatin1(sha);
        return record;
    }

    // Runs the offer; inside the modal display the test acts, then waits until the window is gone.
    bool run(const std::shared_ptr<net::UpdateJSONClass>& record, const std::function<void(dlgUpdateAvailable&)>& act)
    {
        // Takes the place of the dialog's own modal loop, so runUpdate() below calls this code at
        // the point where it would otherwise wait for the user.
        utility::setModalRunner([&](QDialog& dialog) {
            // A cast to a reference throws when some other dialog is run modally, so the test
            // cannot go on with the wrong window.
            auto& window = dynamic_cast<dlgUpdateAvailable&>(dialog);
            window.show();
            // Turns null when the window is deleted, which lets the wait below ask about a window
            // that may no longer exist.
            QPointer<dlgUpdateAvailable> alive(&window);
            act(window);
            waitFor(
                [&] {
                    // Deferred deletions are delivered by name here, since Qt holds them back
                    // while events are merely processed from nested code. A window that called
                    // deleteLater() might otherwise stay alive for the whole wait.
                    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
                    return alive.isNull() || !alive->isVisible();
                },
                30000);
        });
        // The result is the window's choice: false after "later", true when the update went ahead
        // or the window was closed with that choice still set.
        return dlgUpdateAvailable::instance().runUpdate(record);
    }

    QString volume() const { return QDir(m_home.path()).filePath("Volume"); }

    testing_support::SystemInfoGuard systemInfo;
    FakeMainWindow mainWindow;
};

TEST_F(UpdateOfferTest, TheOfferAsDesigned)
{
    // No offer has been run yet, so this is the window before any record fills it: the version is
    // empty and the activity list is hidden.
    dlgUpdateAvailable& window = dlgUpdateAvailable::instance();
    EXPECT_EQ(window.windowTitle(), "Update Available");
    EXPECT_EQ(window.Label1()->text(), "New Version of Ambervale is Available!");
    EXPECT_TRUE(window.ReleaseVersion()->text().isEmpty());
    EXPECT_TRUE(window.ActivityViewer_ActivityList1()->isHidden());
    EXPECT_FALSE(window.cmdInstall()->isHidden());
    EXPECT_TRUE(window.cmdInstall()->isDefault());
    // Equal minimum and maximum fix the width at 600, which leaves only the height free to follow
    // the notes.
    EXPECT_EQ(window.minimumWidth(), 600);
    EXPECT_EQ(window.maximumWidth(), 600);
    EXPECT_EQ(window.FileQuit()->Text(), "&Quit");
}

TEST_F(UpdateOfferTest, NotesAndTheirLinks)
{
    // Plain notes are escaped first and broken into lines with one break for each line end. "\r\n"
    // counts as a single end, so "one\r\ntwo" gets one break and not two, and a lone "\r" or "\n"
    // counts as well. A link typed into plain notes comes out as visible text, not as a link.
    const struct
    {
        const char* notes;
        const char* html;
    } cases[] = {
        { "one\r\ntwo", "one<br>two" },
        { "a<b> & \"c\"", "a&lt;b&gt; &amp; &quot;c&quot;" },
        { "x\ry\nz", "x<br>y<br>z" },
        { "<a href=\"file:///etc/passwd\">x</a>", "&lt;a href=&quot;file:///etc/passwd&quot;&gt;x&lt;/a&gt;" },
    };
    for (const auto& c : cases)
        EXPECT_EQ(dlgUpdateAvailable::notesAsHtml(QString::fromUtf8(c.notes)), c.html) << c.notes;

    dlgUpdateAvailable& window = dlgUpdateAvailable::instance();
    // True means the notes view does not load the address itself. That holds for all three, but
    // the opener's list below shows that only the https address is passed on; the mail and file
    // addresses go nowhere.
    EXPECT_TRUE(window.ReleaseNotes_CancelLoad(QUrl("https://www.quorvex.com/notes")));
    EXPECT_TRUE(window.ReleaseNotes_CancelLoad(QUrl("mailto:someone@example.com")));
    EXPECT_TRUE(window.ReleaseNotes_CancelLoad(QUrl("file:///etc/passwd")));
    EXPECT_EQ(open.opener->urls, QStringList { "https://www.quorvex.com/notes" });
}

TEST_F(UpdateOfferTest, WithoutNotesTheWindowIsLower)
{
    auto record = offer(QStringLiteral("https://x.example/a.dmg"));
    // The record has no HTML notes either, so nothing is left to show and the notes view is
    // hidden.
    record->notes.clear();
    int designHeight = 0;
    const bool result = run(record, [&](dlgUpdateAvailable& window) {
        EXPECT_TRUE(window.ReleaseNotes()->isHidden());
        designHeight = window.height();
        // The button keeps its distance from the bottom edge when the window gets lower: its top
        // stays 46 pixels above the edge.
        EXPECT_EQ(window.height() - window.cmdLater()->y(), 46);
        window.cmdLater_Action();
    });
    EXPECT_FALSE(result);
    // The height was copied inside the callback, so a value above zero also proves that the
    // callback ran.
    EXPECT_GT(designHeight, 0);
}

TEST_F(UpdateOfferTest, HtmlNotesWinAndTheVersionShowsAsItIs)
{
    auto record = offer(QStringLiteral("https://x.example/a.dmg"));
    // Both kinds of notes are set now. The plain ones begin with "Faster", so the absence of that
    // word shows that they were replaced and not merely added to.
    record->htmlnotes = QStringLiteral("<p>Rich <b>notes</b></p>");
    run(record, [&](dlgUpdateAvailable& window) {
        EXPECT_EQ(window.ReleaseVersion()->text(), "Ambervale 2026.2");
        EXPECT_TRUE(window.ReleaseNotes()->toPlainText().contains("Rich notes"));
        EXPECT_FALSE(window.ReleaseNotes()->toPlainText().contains("Faster"));
        // Sent straight to the window, so the test does not depend on keyboard focus. Escape has
        // to close the window here, as nothing else in this callback ends the wait in run().
        QKeyEvent escape(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
        QApplication::sendEvent(&window, &escape);
    });
}

TEST_F(UpdateOfferTest, ThemeBackground)
{
    dlgUpdateAvailable& window = dlgUpdateAvailable::instance();
    // A fixed size puts column 300 in the middle of the window, while the sampled rows are counted
    // up from the bottom of each image.
    window.resize(600, 400);
    theme::appTheme().setCurrentTheme(theme::kClassic);
    QImage classic = window.grab().toImage();
    EXPECT_EQ(classic.pixelColor(300, classic.height() - 2), QColor(Qt::white));
    theme::appTheme().setCurrentTheme(theme::kMetal);
    QImage metal = window.grab().toImage();
    // The two columns tell a striped or shaded background from a plain one only roughly: the left
    // edge must be exactly 192, 192, 192, while the middle must merely differ from the white of
    // the other theme.
    EXPECT_EQ(metal.pixelColor(0, metal.height() - 3), QColor(0xC0, 0xC0, 0xC0));
    EXPECT_NE(metal.pixelColor(300, metal.height() - 3), QColor(Qt::white));
    // The theme is shared by the whole process, so it is reset before another case draws a window.
    theme::resetAppTheme();
}

TEST_F(UpdateOfferTest, InstallDownloadsVerifiesAndHandsTheFileToTheSystem)
{
    const ServedFile file = ServedFile::ofSize(64 * 1024);
    Server server([&](const Server::Request& r) { return file.answer(r); }, true);
    // Has to be noted while the window is open; by the time run() returns the main window is
    // visible again.
    bool mainHidden = false;
    const bool result = run(offer(server.url("/Ambervale-2026.2.dmg"),
                                QCryptographicHash::hash(file.bytes, QCryptographicHash::Sha256).toHex()),
        [&](dlgUpdateAvailable& window) {
            // The call returns with the download just begun, so the checks after it see the
            // working state: no install button, the activity list in its place, and no button to
            // clear the list.
            window.cmdInstall_Action();
            mainHidden = mainWindow.isHidden();
            EXPECT_TRUE(window.cmdInstall()->isHidden());
            EXPECT_FALSE(window.ActivityViewer_ActivityList1()->isHidden());
            EXPECT_TRUE(window.ActivityViewer_ActivityList1()->ClearListButton()->isHidden());
        });
    EXPECT_TRUE(result);
    EXPECT_TRUE(mainHidden);
    EXPECT_TRUE(mainWindow.isVisible());
    const QString landed = QDir(downloads()).filePath("Ambervale-2026.2.dmg");
    EXPECT_EQ(read(landed), file.bytes);
    // Without disk images the verified file itself goes to the desktop, once.
    EXPECT_EQ(open.opener->files, QStringList { landed });
}

TEST_F(UpdateOfferTest, WithADiskImageTheFirstInstallerOfTheVolumeIsOpened)
{
    // The volume gets an installer and a text file, and only the first may be opened. Both are
    // empty, so the choice cannot rest on their contents.
    QFile installer(QDir(volume()).filePath("Install Ambervale.pkg"));
    ASSERT_TRUE(installer.open(QIODevice::WriteOnly));
    installer.close();
    QFile readme(QDir(volume()).filePath("Read Me.txt"));
    ASSERT_TRUE(readme.open(QIODevice::WriteOnly));
    readme.close();
    auto mounter = std::make_shared<FolderMounter>(volume());
    InstallerLauncher::setMounter(mounter);
    const ServedFile file = ServedFile::ofSize(4096);
    Server server([&](const Server::Request& r) { return file.answer(r); }, true);
    EXPECT_TRUE(run(offer(server.url("/Ambervale.dmg")), [](dlgUpdateAvailable& w) { w.cmdInstall_Action(); }));
    // The downloaded image goes to the mounter and the installer found in the volume goes to the
    // opener. The image itself must not appear among the opened files.
    EXPECT_EQ(mounter->attached, QStringList { QDir(downloads()).filePath("Ambervale.dmg") });
    EXPECT_EQ(open.opener->files, QStringList { installer.fileName() });
}

// The installer stays in the user's own space: the Downloads folder, made
// when missing; else the Desktop, made likewise; else the program's data
// folder; and when none of them can be written, nothing is downloaded. The
// row, the message and the log name the folder it really went to, and
// nothing is received in a folder shared with other users.
TEST_F(UpdateOfferTest, TheInstallerStaysInTheUsersOwnFolders)
{
    const ServedFile file = ServedFile::ofSize(4096);
    Server server([&](const Server::Request& r) { return file.answer(r); }, true);
    const QByteArray digest = QCryptographicHash::hash(file.bytes, QCryptographicHash::Sha256).toHex();
    // Taken once from the fixture's folders. Unlike Downloads and Desktop, this root does not move
    // with HOME, so each case has to empty what lies below it.
    const QString appDataRoot = seams.folders->appDataRoot();
    enum class Desktop
    {
        Missing,
        Present,
        Blocked // a file named "Desktop" is where the folder would be
    };
    enum class Lands
    {
        InDownloads,
        OnTheDesktop,
        InTheDataFolder,
        Nowhere
    };
    // The cases go down the order of preference one step at a time. In "neither folder can be
    // made", for example, Downloads and Desktop are both blocked, so the file has to land in the
    // data folder; blocking that as well leaves nowhere.
    const struct
    {
        const char* name;
        bool downloadsBlocked; // a file named "Downloads" is where the folder would be
        Desktop desktop;
        bool appDataBlocked;
        Lands lands;
    } cases[] = {
        { "a home with neither folder", false, Desktop::Missing, false, Lands::InDownloads },
        { "Downloads cannot be made, the Desktop is there", true, Desktop::Present, false, Lands::OnTheDesktop },
        { "Downloads cannot be made, the Desktop is made", true, Desktop::Missing, false, Lands::OnTheDesktop },
        { "neither folder can be made", true, Desktop::Blocked, false, Lands::InTheDataFolder },
        { "no folder of the user's can be written", true, Desktop::Blocked, true, Lands::Nowhere },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        QTemporaryDir home;
        ASSERT_TRUE(home.isValid());
        // From here to the end of this pass the system's own answers for Downloads and Desktop lie
        // below the temporary home.
        OwnHome own(home.path());
        // An ordinary file under the folder's name makes creating the folder fail for every
        // account, whereas removed write permission would not stop an administrator.
        const auto block = [](const QString& path) {
            QFile blocker(path);
            return blocker.open(QIODevice::WriteOnly);
        };
        if (c.downloadsBlocked) {
            ASSERT_TRUE(block(QDir(home.path()).filePath("Downloads")));
        }
        if (c.desktop == Desktop::Present) {
            ASSERT_TRUE(QDir(home.path()).mkdir("Desktop"));
        }
        if (c.desktop == Desktop::Blocked) {
            ASSERT_TRUE(block(QDir(home.path()).filePath("Desktop")));
        }
        // Removed in every pass so that the previous installer is not counted again. This also has
        // to come before the blocking below, since a file cannot be created where a folder of that
        // name stands.
        const QString maker = QDir(appDataRoot).filePath("Quorvex Technologies");
        QDir(maker).removeRecursively();
        if (c.appDataBlocked) {
            ASSERT_TRUE(block(maker));
        }
        // The last branch serves both the data folder and "nowhere". In the latter case the path
        // goes unused, because the pass ends before the folder is looked at.
        const QString folder = c.lands == Lands::InDownloads ? QDir(home.path()).filePath("Downloads")
            : c.lands == Lands::OnTheDesktop                 ? QDir(home.path()).filePath("Desktop")
                                                             : QDir(maker).filePath("Larkspur");
        const QString landed = QDir(folder).filePath("Ambervale.dmg");
        // In the data folder the file is not opened here, so the message says where it is.
        open.opener->succeed = c.lands != Lands::InTheDataFolder;
        // The opener and the presenter keep their records over the passes, so both are emptied to
        // let the checks below compare whole lists.
        open.opener->files.clear();
        seams.presenter->shown.clear();
        testing_support::LogCapture log;
        // One server serves all passes, so "no request was made" can only be judged against the
        // count from before this one.
        const size_t requestsBefore = server.requests().size();
        // Declared outside the callback to hold on to the row, whose path and text are checked
        // after the window is gone.
        Item::Ptr item;
        bool failed = false;
        const bool result = run(offer(server.url("/Ambervale.dmg"), digest), [&](dlgUpdateAvailable& window) {
            window.cmdInstall_Action();
            if (c.lands == Lands::Nowhere) {
                // With nowhere to write, the click leaves the window as it was: no download and
                // the install button still there. The test must therefore leave by "later", which
                // is also why the result is false.
                EXPECT_EQ(window.download(), nullptr);
                EXPECT_TRUE(window.cmdInstall()->isVisible());
                window.cmdLater_Action();
                return;
            }
            // A failed ASSERT leaves only this callback, not the test, so the checks after run()
            // still take place. That is why the row is compared with null again further down.
            ASSERT_NE(window.download(), nullptr);
            item = window.download()->activityRow();
            // Waits for either outcome. A finished update closes the window, but a failed one
            // keeps it open, and without the click below run() would wait for its full 30 seconds.
            ASSERT_TRUE(waitFor([&] { return !window.isVisible() || window.downloadFailed(); }, 20000));
            failed = window.downloadFailed();
            if (failed)
                window.cmdLater()->click();
        });
        const QString logged = log.lines.join('\n');
        // Nothing may be received by way of the temporary folder, in any of the cases, the failed
        // one included.
        EXPECT_TRUE(entries(seams.folders->temporary()).isEmpty());
        if (c.lands == Lands::Nowhere) {
            EXPECT_FALSE(result);
            ASSERT_EQ(seams.presenter->shown.size(), 1u);
            EXPECT_TRUE(seams.presenter->shown[0].text.startsWith("The update cannot be downloaded: neither the "
                                                                  "Downloads folder, the Desktop nor the program's "
                                                                  "data folder can be written."));
            EXPECT_EQ(server.requests().size(), requestsBefore);
            EXPECT_TRUE(logged.contains("the update is not downloaded.")) << logged.toStdString();
            // Takes away the blocking file, so that a program folder can be made there again.
            QFile::remove(maker);
            continue;
        }
        EXPECT_FALSE(failed);
        EXPECT_TRUE(result);
        // Only the installer itself: nothing of its receiving is left beside it.
        EXPECT_EQ(entries(folder), QStringList { "Ambervale.dmg" });
        EXPECT_EQ(read(landed), file.bytes);
        // Holds for the data folder too, where the opener is set to fail: it records the path
        // before it reports the failure.
        EXPECT_EQ(open.opener->files, QStringList { landed });
        ASSERT_NE(item, nullptr);
        EXPECT_EQ(item->TheFile(), landed);
        // The message box and the row must carry the same sentence, so that the path can still be
        // read after the message is dismissed.
        if (c.lands == Lands::InTheDataFolder) {
            const QString said = "The update was downloaded as \"" + landed
                + "\", but it could not be opened. Open it from there to install the update.";
            ASSERT_EQ(seams.presenter->shown.size(), 1u);
            EXPECT_EQ(seams.presenter->shown[0].text, said);
            EXPECT_EQ(item->ProgressLabel(), said);
        }
        // Away from Downloads, the log says where the update went.
        EXPECT_EQ(logged.contains(": the update goes to \"" + folder + "\"."), c.lands != Lands::InDownloads)
            << logged.toStdString();
    }
    open.opener->succeed = true;
}

// The administrator's run in a user's home (as sudo keeping HOME) takes an
// update offer: the Downloads folder, made where it is missing, and the
// installer in it are the user's wherever the user may write, as every file
// and folder such a run makes (with the group a group folder passes on);
// where the user may not, the folder owner's where an account names that
// owner, else the administrator's own. The same with a home of a user no
// account names, for that user; with a home of the administrator's own, the
// folder owner's where that is an account other than the administrator. The
// installer stays 0600, and the user opens it where it is the user's.
TEST_F(UpdateOfferTest, TheAdministratorsDownloadInAUsersHomeIsTheUsersWhereTheUserMayWrite)
{
    std::string whyNot;
    const std::optional<testing_support::RunUsers> users = testing_support::runUsers(&whyNot);
    // The accounts this case needs do not exist on every machine. The reason given by the helper
    // is reported with the skip.
    if (!users)
        GTEST_SKIP() << whyNot;
    const ServedFile file = ServedFile::ofSize(4096);
    Server server([&](const Server::Request& r) { return file.answer(r); }, true);
    const QByteArray digest = QCryptographicHash::hash(file.bytes, QCryptographicHash::Sha256).toHex();
    // Each kind of folder is combined with each kind of home, and the trace names both so that a
    // failure can be placed.
    for (const auto& [kind, home] : testing_support::runFoldersWithHomes()) {
        SCOPED_TRACE(std::string(kind.what) + ", " + home.what);
        const testing_support::RunRow place(kind.folder, *users, "Files", home.home);
        ASSERT_TRUE(place.ready());
        const QString downloadsFolder = QDir(place.folder().path).filePath("Downloads");
        // Here Downloads is redirected through the fixture's table and not through HOME. The
        // folder is not made beforehand, so its owner is also the result of the run.
        systemInfo.info
            ->folders[{ quint64(SystemFolders::Directories::Downloads), quint64(SystemFolders::Domains::All) }]
            = QStringList { downloadsFolder };
        open.opener->files.clear();
        bool failed = false;
        const bool result = run(offer(server.url("/Ambervale.dmg"), digest), [&](dlgUpdateAvailable& window) {
            window.cmdInstall_Action();
            ASSERT_NE(window.download(), nullptr);
            ASSERT_TRUE(waitFor([&] { return !window.isVisible() || window.downloadFailed(); }, 20000));
            failed = window.downloadFailed();
            if (failed)
                window.cmdLater()->click();
        });
        EXPECT_FALSE(failed);
        EXPECT_TRUE(result);
        const QString landed = QDir(downloadsFolder).filePath("Ambervale.dmg");
        EXPECT_EQ(read(landed), file.bytes);
        EXPECT_EQ(entries(downloadsFolder), QStringList { "Ambervale.dmg" });
        // Who owns the new folder and the file in it is judged here, by the place's own folder and
        // user. The checks above have already shown that the contents are complete and that
        // nothing else was left.
        testing_support::expectMadeAsIn(place.folder(), place.user(), { downloadsFolder }, landed, file.bytes.left(16));
    }
}

// At the next start, what a run killed while receiving an update left in
// the folders an update may go to is removed; a part being received stays.
TEST_F(UpdateOfferTest, PartsLeftByAKilledRunGoAtTheNextStart)
{
    QTemporaryDir home;
    ASSERT_TRUE(home.isValid());
    OwnHome own(home.path());
    const QString downloadsFolder = QDir(home.path()).filePath("Downloads");
    const QString desktop = QDir(home.path()).filePath("Desktop");
    ASSERT_TRUE(QDir().mkpath(downloadsFolder));
    ASSERT_TRUE(QDir().mkpath(desktop));
    const QString appData = qvGlobalFunctions::GetAppDataFolder();
    ASSERT_FALSE(appData.isEmpty());
    QStringList leftovers;
    // One leftover in each of the three places an update may be received in. The name is a dot,
    // the installer's name and a fixed ending, the same form as the part created further down.
    for (const QString& folder : { downloadsFolder, desktop, appData }) {
        QFile part(QDir(folder).filePath(".Ambervale.dmg.ambervale.part"));
        ASSERT_TRUE(part.open(QIODevice::WriteOnly));
        part.write("half an installer");
        leftovers << part.fileName();
    }
    QString reason;
    // The name alone would mark this part for removal as well. What keeps it is that it is in use,
    // so this object has to live until the last check.
    const auto receiving = net::DownloadPart::create(downloadsFolder, QStringLiteral("Other.dmg"), &reason);
    ASSERT_TRUE(receiving) << reason.toStdString();

    // Returns before the folders have been cleared, hence the wait that follows.
    dlgUpdateAvailable::removeLeftoverDownloads();
    // The folders are read in turn beside the event loop; the bound only ends a hang.
    ASSERT_TRUE(waitFor(
        [&] {
            return std::none_of(leftovers.begin(), leftovers.end(), [](const QString& f) { return QFile::exists(f); });
        },
        20000));
    // The whole listing is compared: the part in use is still there and nothing else is.
    EXPECT_EQ(entries(downloadsFolder), QStringList { ".Other.dmg.ambervale.part" });
    EXPECT_TRUE(entries(desktop).isEmpty());
}

TEST_F(UpdateOfferTest, MountOutput)
{
    // A mount point has to follow directly after a tab and end at a newline. Spaces inside the
    // path are kept, but a space before the slash spoils the match, and so does a path that starts
    // a line of its own with no newline after it.
    const struct
    {
        const char* output;
        const char* mountPoint;
    } cases[] = {
        { "/dev/disk4\tApple_HFS\t/Volumes/Ambervale Installer\n", "/Volumes/Ambervale Installer" },
        { "/dev/disk4\tApple_HFS\t /Volumes/x\n", "" },
        { "/dev/disk4\tApple_HFS\t\n/Volumes/x", "" },
        { "hdiutil: attach failed - image not recognized", "" },
        { "", "" },
    };
    for (const auto& c : cases)
        EXPECT_EQ(InstallerLauncher::mountPoint(QString::fromLatin1(c.output)), c.mountPoint) << c.output;
    // An empty volume gives an empty name, not an error. The file made next is empty and is no
    // real application, yet it is found, so the name is what decides.
    EXPECT_EQ(InstallerLauncher::firstInstaller(volume()), "");
    QFile item(QDir(volume()).filePath("installer.app"));
    ASSERT_TRUE(item.open(QIODevice::WriteOnly));
    item.close();
    EXPECT_EQ(InstallerLauncher::firstInstaller(volume()), item.fileName());

    // An error text instead of a mount point: the message once, nothing opened.
    class ErrorMounter : public InstallerLauncher::DiskImageMounter
    {
    public:
        // This text holds no tab followed by a path, so no mount point is found in it, just as in
        // the table above.
        QString attach(const QString&) override { return QStringLiteral("hdiutil: attach failed"); }
    };
    // The download itself succeeds here. Only the mounting fails, and even so the user is sent to
    // the web site and the downloaded file is not opened.
    InstallerLauncher::setMounter(std::make_shared<ErrorMounter>());
    const ServedFile file = ServedFile::ofSize(1000);
    Server server([&](const Server::Request& r) { return file.answer(r); }, true);
    run(offer(server.url("/Ambervale.dmg")), [](dlgUpdateAvailable& w) { w.cmdInstall_Action(); });
    ASSERT_EQ(seams.presenter->shown.size(), 1u);
    EXPECT_EQ(seams.presenter->shown[0].text,
        "An error occurred Downloading the Update. Please visit " + net::makerSite()
            + " to download the latest version.");
    EXPECT_TRUE(open.opener->files.isEmpty());
}

TEST_F(UpdateOfferTest, AWrongDigestLaunchesNothingAndTheWindowSaysWhy)
{
    const ServedFile file = ServedFile::ofSize(8192);
    Server server([&](const Server::Request& r) { return file.answer(r); }, true);
    QPointer<dlgUpdateAvailable> window(&dlgUpdateAvailable::instance());
    // Used in place of run() because the window stays open after a refusal. The callback inspects
    // it in that state and closes it with its own button.
    utility::setModalRunner([&](QDialog& dialog) {
        auto& offerWindow = dynamic_cast<dlgUpdateAvailable&>(dialog);
        offerWindow.show();
        offerWindow.cmdInstall_Action();
        Item::Ptr item = offerWindow.download()->activityRow();
        // Both conditions are needed: the message may be set while the row is still finishing, and
        // its label would then be read too early.
        ASSERT_TRUE(waitFor([&] { return !item->FinishedMessage.isEmpty() && !item->finishPending(); }, 20000));
        testing_support::settle();
        EXPECT_TRUE(item->ProgressLabel().startsWith("The download was refused: its checksum does not match"));
        // The row names the file above its reason, no longer saying it is downloading; both read whole, apart.
        EXPECT_EQ(item->Label(), "Ambervale.dmg");
        EXPECT_EQ(RowTextCheck::problem(*item).toStdString(), "");
        // Nothing runs any more: the program is back, and every button lies inside the window.
        EXPECT_TRUE(mainWindow.isVisible());
        // The button is looked up by its visible caption, so it stays null if the caption did not
        // change to "Close" after the failure.
        QPushButton* close = nullptr;
        for (QPushButton* button : offerWindow.findChildren<QPushButton*>()) {
            if (!button->isVisible())
                continue;
            // Each button's corner is mapped into window coordinates, since a button inside a
            // nested widget reports its position relative to its parent. Hidden buttons are left
            // out, as they take up no place on the screen.
            const QRect at(button->mapTo(&offerWindow, QPoint(0, 0)), button->size());
            EXPECT_TRUE(offerWindow.rect().contains(at)) << button->text().toStdString();
            if (button->text() == "Close")
                close = button;
        }
        ASSERT_NE(close, nullptr);
        EXPECT_TRUE(close->isDefault());
        close->click();
    });
    // Sixty-four "b" characters have the form of a SHA-256 digest in hex, so the offer is accepted
    // and downloaded and fails only when compared with the file. A malformed digest would be
    // turned away before the download.
    EXPECT_FALSE(window->runUpdate(offer(server.url("/Ambervale.dmg"), QByteArray(64, 'b'))));
    // The refused file is removed, so neither the installer nor a part of it stays in Downloads.
    EXPECT_TRUE(entries(downloads()).isEmpty());
    EXPECT_TRUE(open.opener->files.isEmpty());
    EXPECT_TRUE(mainWindow.isVisible());
}

// "Clean Up List" is not offered while the window works, whether it
// downloads or launches the installer; after a failed download it is, inside
// the window and in line with the row's text rather than on the window's edge.
TEST_F(UpdateOfferTest, CleanUpListWaitsForTheDownloadsEnd)
{
    // A disk-image tool that holds the launch until the test lets it go on.
    class HeldMounter : public InstallerLauncher::DiskImageMounter
    {
    public:
        // Blocks the launch so that the window can be watched while it works. The 30 seconds only
        // bound a test that went wrong before letting go.
        QString attach(const QString&) override
        {
            entered = true;
            // A promise gives out its future once, so one mounter serves one launch and the loop
            // below makes a new one for every pass.
            go.get_future().wait_for(std::chrono::seconds(30));
            return QString();
        }
        // Atomic because the launch can run beside the test's thread, which reads this flag while
        // attach() is still waiting.
        std::atomic<bool> entered { false };
        std::promise<void> go;
    };
    const ServedFile file = ServedFile::ofSize(64 * 1024);
    Server server([&](const Server::Request& r) { return file.answer(r); }, true);
    const QByteArray digest = QCryptographicHash::hash(file.bytes, QCryptographicHash::Sha256).toHex();
    // The first pass stops in the launch after a good download; the second ends in a refusal,
    // again by a well-formed digest that does not match.
    for (const bool checksumMatches : { true, false }) {
        SCOPED_TRACE(checksumMatches ? "downloaded and launching" : "refused");
        auto mounter = std::make_shared<HeldMounter>();
        InstallerLauncher::setMounter(mounter);
        int shownWhileWorking = 0;
        run(offer(server.url("/Ambervale.dmg"), checksumMatches ? digest : QByteArray(64, 'b')),
            [&](dlgUpdateAvailable& window) {
                QPushButton* cleanUp = window.ActivityViewer_ActivityList1()->ClearListButton();
                // Checking the button once at the end would miss a brief appearance. Counting its
                // show events from before the click, for as long as the download has not failed,
                // catches that too.
                EventCounter shows(cleanUp, QEvent::Show, [&] { return !window.downloadFailed(); });
                window.cmdInstall_Action();
                const Item::Ptr item = window.download()->activityRow();
                // The row has ended and a layout pass has taken its progress bar.
                ASSERT_TRUE(waitFor([&] { return item->Done() && !item->myProgressBar; }, 20000));
                if (checksumMatches) {
                    // Only after this is the window known to be launching; the end of the row
                    // alone says no more than that the download is over.
                    ASSERT_TRUE(waitFor([&] { return mounter->entered.load(); }, 20000));
                    testing_support::settle();
                    EXPECT_TRUE(cleanUp->isHidden());
                    // Copied out because the counter ends with this callback, and taken before the
                    // launch is let go, so that it covers the working time only.
                    shownWhileWorking = shows.count;
                    // Lets attach() return. Without it the launch would sit out its bound and
                    // run() would wait along with it.
                    mounter->go.set_value();
                    return;
                }
                ASSERT_TRUE(waitFor([&] { return window.downloadFailed(); }, 20000));
                testing_support::settle();
                shownWhileWorking = shows.count;
                ASSERT_TRUE(cleanUp->isVisible());
                const QRect at(cleanUp->mapTo(&window, QPoint(0, 0)), cleanUp->size());
                EXPECT_TRUE(window.rect().contains(at));
                // The button starts in the same column as the row's text. The text's anchor is a
                // fraction of a pixel at times, so it is cut to a whole number before comparing.
                EXPECT_EQ(at.left(), int(item->mcProcessLabelText.anchor.x()));
                window.cmdLater()->click();
            });
        EXPECT_EQ(shownWhileWorking, 0);
    }
}

TEST_F(UpdateOfferTest, AnUpdateThatCannotBeOpenedSaysWhereItIs)
{
    const ServedFile file = ServedFile::ofSize(4096);
    Server server([&](const Server::Request& r) { return file.answer(r); }, true);
    const QString landed = QDir(downloads()).filePath("Ambervale.dmg");
    const QString installer = QDir(volume()).filePath("Install Ambervale.pkg");
    // The messages differ in what could not be done: open the file, open the installer inside the
    // image, or find an installer in the image at all. All of them name the downloaded file, and
    // the second names the installer as well.
    const struct
    {
        const char* name;
        bool diskImage;
        bool installerInVolume;
        QString said;
    } cases[] = {
        { "the file itself",
            false,
            false,
            "The update was downloaded as \"" + landed
                + "\", but it could not be opened. Open it from there to install "
                  "the update." },
        { "the installer in its image",
            true,
            true,
            "The update was downloaded as \"" + landed + "\", but its installer \"" + installer
                + "\" could not be opened. Open it from there to install the update." },
        { "an image without an installer",
            true,
            false,
            "The update was downloaded as \"" + landed
                + "\", but no installer was found in it. Open it from there to "
                  "install the update." },
    };
    // Set for all three cases. The last one does not depend on it, since with an empty volume
    // there is nothing to open.
    open.opener->succeed = false;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        seams.presenter->shown.clear();
        // Both files are removed so that what is read after the run was downloaded in this pass
        // and the volume holds an installer only when the case asks for one.
        QFile::remove(landed);
        QFile::remove(installer);
        if (c.installerInVolume) {
            QFile item(installer);
            ASSERT_TRUE(item.open(QIODevice::WriteOnly));
        }
        // The null mounter of the first case makes the file itself the thing to open. In the other
        // two the volume is searched, with or without an installer in it.
        InstallerLauncher::setMounter(c.diskImage ? std::make_shared<FolderMounter>(volume()) : nullptr);
        Item::Ptr item;
        run(offer(server.url("/Ambervale.dmg")), [&](dlgUpdateAvailable& w) {
            w.cmdInstall_Action();
            item = w.download()->activityRow();
        });
        ASSERT_EQ(seams.presenter->shown.size(), 1u);
        EXPECT_EQ(seams.presenter->shown[0].text, c.said);
        EXPECT_EQ(read(landed), file.bytes);
        // The row no longer says the installer is being launched.
        ASSERT_NE(item, nullptr);
        // The row has to end with the same sentence as the message; the check after it covers how
        // that long text fits the row.
        EXPECT_EQ(item->ProgressLabel().toStdString(), c.said.toStdString());
        EXPECT_EQ(RowTextCheck::problem(*item).toStdString(), "");
    }
}

TEST_F(UpdateOfferTest, OffersThatCannotBeVerifiedDownloadNothing)
{
    Server server(Server::Behaviour::Respond, 200, "x");
    // Two separate reasons: a plain http address, and an https address whose digest is malformed.
    // The server would answer either, so the empty request list at the end shows that both were
    // stopped beforehand.
    for (const auto& record : { offer("http://" + server.hostAndPort() + "/Ambervale.dmg"),
             offer("https://" + server.hostAndPort() + "/Ambervale.dmg", "not-a-digest") }) {
        seams.presenter->shown.clear();
        run(record, [](dlgUpdateAvailable& w) {
            w.cmdInstall_Action();
            // The window goes back to, or stays in, its state before the click, so the offer must
            // be left by "later".
            EXPECT_FALSE(w.cmdInstall()->isHidden());
            EXPECT_EQ(w.download(), nullptr);
            w.cmdLater_Action();
        });
        ASSERT_EQ(seams.presenter->shown.size(), 1u);
        EXPECT_TRUE(seams.presenter->shown[0].text.startsWith("This update cannot be verified"));
    }
    EXPECT_TRUE(server.requests().empty());
}

TEST_F(UpdateOfferTest, ClosingMidTransferStopsEverything)
{
    const ServedFile file = ServedFile::ofSize(100 * 1000);
    // The answer is held back part-way, which keeps the transfer open until release(). The window
    // can then be closed in the middle of it without depending on timing.
    Server server([&](const Server::Request& r) { return file.heldAnswer(r); }, true);
    const bool result = run(offer(server.url("/Ambervale.dmg")), [&](dlgUpdateAvailable& window) {
        window.cmdInstall_Action();
        ASSERT_TRUE(waitFor([&] { return server.holding(); }, 20000));
        window.close();
    });
    EXPECT_TRUE(result); // the close box leaves the choice as it was
    // Nothing of the stopped download is left where it was being received.
    EXPECT_TRUE(entries(downloads()).isEmpty());
    // The held answer is let go only after the window is gone. Data arriving late must neither
    // bring the file back nor open anything, so the folder is checked a second time.
    server.release();
    testing_support::settle(20);
    EXPECT_TRUE(entries(downloads()).isEmpty());
    EXPECT_TRUE(open.opener->files.isEmpty());
    EXPECT_FALSE(ActivityViewer_DefaultActivityWindow::exists());
    EXPECT_TRUE(mainWindow.isVisible());
}

TEST_F(UpdateOfferTest, ClosePathsAndResults)
{
    // The choice is kept in Updated, and the ways out treat it differently. "Later" gives false,
    // and the close command gives false even when Updated was true before; the close box leaves it
    // alone, so true stays true.
    EXPECT_FALSE(run(offer("https://x.example/a.dmg"), [](dlgUpdateAvailable& w) { w.cmdLater_Action(); }));
    EXPECT_FALSE(run(offer("https://x.example/a.dmg"), [](dlgUpdateAvailable& w) {
        w.Updated = true;
        EXPECT_TRUE(w._FileCloseWindow_Action());
    }));
    EXPECT_TRUE(run(offer("https://x.example/a.dmg"), [](dlgUpdateAvailable& w) {
        w.Updated = true;
        w.close();
    }));
    EXPECT_TRUE(mainWindow.isVisible());
    // Shown directly and not through runUpdate(), so quitting is tried outside the modal display.
    // The action returns false, yet the window is closed.
    dlgUpdateAvailable& w = dlgUpdateAvailable::instance();
    w.show();
    EXPECT_FALSE(w._quit_Action());
    EXPECT_FALSE(w.isVisible());
}

TEST_F(UpdateOfferTest, OnlyANewerVersionIsOfferedAndItWaitsForItsMoment)
{
    using Moment = dlgUpdateAvailable::OfferMoment;
    QStringList shown;
    // Records the version each time the offer is really displayed and then declines, so the length
    // of the list is the number of displays.
    utility::setModalRunner([&](QDialog& dialog) {
        auto& window = dynamic_cast<dlgUpdateAvailable&>(dialog);
        shown << window.ReleaseVersion()->text();
        window.cmdLater_Action();
    });
    const auto newer = offer("https://x.example/a.dmg");
    auto same = offer("https://x.example/a.dmg");
    same->version = QStringLiteral("2026.1");

    // False means that nothing was scheduled: there is no record, the version is not newer, or the
    // moment can never come. The pause afterwards makes sure that no display was merely delayed.
    EXPECT_FALSE(dlgUpdateAvailable::offerWhenReady(nullptr, [] { return Moment::Now; }));
    EXPECT_FALSE(dlgUpdateAvailable::offerWhenReady(same, [] { return Moment::Now; }));
    EXPECT_FALSE(dlgUpdateAvailable::offerWhenReady(newer, [] { return Moment::Never; }));
    testing_support::settle();
    EXPECT_TRUE(shown.isEmpty());

    // Busy now (start-up, another modal window): the offer waits, then shows once.
    Moment moment = Moment::Later;
    int asked = 0;
    // Refers to the two locals above, so the test can change the answer while the offer waits and
    // can see how often it was asked.
    const auto when = [&] {
        ++asked;
        return moment;
    };
    EXPECT_TRUE(dlgUpdateAvailable::offerWhenReady(newer, when));
    // Three questions show that the offer keeps asking and does not give up after the first
    // "later".
    ASSERT_TRUE(waitFor([&] { return asked >= 3; }, 5000));
    EXPECT_TRUE(shown.isEmpty());
    moment = Moment::Now;
    ASSERT_TRUE(waitFor([&] { return !shown.isEmpty(); }, 5000));
    EXPECT_EQ(shown, QStringList { "Ambervale 2026.2" });

    // A program that began to quit while the offer waited drops it.
    moment = Moment::Later;
    EXPECT_TRUE(dlgUpdateAvailable::offerWhenReady(newer, when));
    // Changed before events are processed again, so the next question already gets the new answer.
    moment = Moment::Never;
    // One more question after this count proves that "never" was received. Only then does the
    // unchanged list show that the offer was dropped and is not just still waiting.
    const int before = asked;
    testing_support::settle();
    ASSERT_TRUE(waitFor([&] { return asked > before; }, 5000));
    testing_support::settle();
    EXPECT_EQ(shown.size(), 1);
}

} // namespace
