/*
 * Works the plan notes, program password and default folder windows and checks what each one
 * stores, marks as changed and tells the user. Most tests go through use(), which puts a callback
 * in place of the modal loop, opens the window by its menu entry and afterwards makes sure that no
 * instance is left. Two password tests run the real modal loop instead, because focus, the close
 * box and Escape depend on it. The notes are read back from gPlan and the settings from the
 * registry-style store, which SetUp starts afresh for each test. Messages and the answers to
 * questions pass through the presenter in seams.
 */
#include "editors_fixture.h"
#include "ui/worksheet/worksheet_fixture.h"

#include "support/ModalUser.h"
#include "support/ProgramDialogKeys.h"
#include "support/WaitFor.h"

#include "calc/plan/ClientNotes.h"
#include "data/AppFolders.h"
#include "data/settings/RegistryStore.h"
#include "support/CommandFakes.h"
#include "ui/common/CustomButton.h"
#include "ui/common/menu/MenuRouter.h"
#include "ui/editors/frmAppPassword.h"
#include "ui/editors/frmClientNotes.h"
#include "ui/editors/frmPrefs.h"

#include <QCheckBox>
#include <QFile>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QWindow>
#include <QtTest/QTest>

// The plan notes window, the program password window and the default data
// folder window, as the user works them.

namespace editors_test {

namespace {

using namespace qvGlobalFunctions;

// A folder lookup whose application-data folder cannot be had: every write
// to the registry-style store then fails.
class BrokenFolders : public platform::Folders
{
public:
    // Takes the path of a plain file and gives it as every folder. Nothing can be created beneath
    // a file, and that is what makes the writes fail.
    explicit BrokenFolders(QString file)
        : m_file(std::move(file))
    {
    }
    QString appDataRoot() const override { return m_file; }
    QString documents() const override { return m_file; }
    QString masterFolder() const override { return m_file; }
    QString temporary() const override { return m_file; }

private:
    QString m_file;
};

class SmallWindowsTest : public EditorTest
{
protected:
    void SetUp() override
    {
        EditorTest::SetUp();
        // Fewer rounds make each password digest quick to compute. The count is a global, so
        // TearDown has to put 120000 back for the tests that follow.
        ProgramPasswordIterations = 1000;
        // Opening for writing empties the file, so no setting from an earlier test is left.
        // EditorTest::SetUp has to come first, as the path depends on the folders it sets up.
        QFile registry(QDir(GetAppDataLocalFolder()).absoluteFilePath(QStringLiteral("Registry.ini")));
        ASSERT_TRUE(registry.open(QIODevice::WriteOnly));
        registry.write("[Kex]\n");
    }
    void TearDown() override
    {
        ProgramPasswordIterations = 120000;
        // No event loop runs between tests, so windows waiting for deletion are deleted here,
        // while what EditorTest set up still exists.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        EditorTest::TearDown();
    }
    // Shows the window as its menu command does; the user acts in it.
    template <class Window> void use(const std::function<void(Window&)>& user)
    {
        bool shown = false;
        // Stands in for the modal loop, which is why it has to show the dialog itself. It runs
        // inside showModalFromMenu, so the user's actions are over when that call returns.
        utility::setModalRunner([&](QDialog& d) {
            shown = true;
            auto* window = dynamic_cast<Window*>(&d);
            // A failed ASSERT leaves only this lambda; the rest of use() still runs.
            ASSERT_NE(window, nullptr);
            d.show();
            user(*window);
        });
        Window::showModalFromMenu();
        EXPECT_TRUE(shown);
        // Carries out the deletion posted when the window closed. Without it openInstance() could
        // still find the old window, and the next use() would not start with a new one.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        EXPECT_EQ(Window::openInstance(), nullptr);
    }
    // A setting that was never written reads as empty, which is how the tests below show that
    // nothing was stored.
    static QString registry(const char* name) { return GetRegistryValue(RegistryKeyPrefix + name, QString()); }
    static void setRegistry(const char* name, const QString& value)
    {
        SetRegistryValue(RegistryKeyPrefix + name, QString(), value);
    }
    // Gives each message as its kind and text, such as "ask: You must type in your password!";
    // titles are left out.
    std::vector<QString> shown() const
    {
        std::vector<QString> out;
        for (const auto& s : seams.presenter->shown)
            out.push_back(s.kind + ": " + s.text);
        return out;
    }
};

} // namespace

TEST_F(SmallWindowsTest, NotesShowTheDefaultTitleAndStoreTrimmedTitleAndNotesAsTyped)
{
    for (const char* stored : { "", "   " }) {
        // A title of blanks alone counts as no title. Cancel must leave it stored as it is, so
        // that the save after the loop still has something to change.
        qv::gPlan->SetColumn("ClientNotesTitle", Variant(QLatin1String(stored)));
        use<frmClientNotes>([](frmClientNotes& w) {
            EXPECT_EQ(w.txtClientNotesTitle()->text(), calc::plan::kDefaultNotesTitle);
            EXPECT_TRUE(w.txtNotes()->toPlainText().isEmpty());
            w.cmdCancel_Action();
        });
    }
    // Saving untouched stores the default title: a change, and the plan is marked.
    use<frmClientNotes>([](frmClientNotes& w) { w.cmdEnter()->onAction(*w.cmdEnter()); });
    EXPECT_EQ(qv::gPlan->GetColumn("ClientNotesTitle").toString(), calc::plan::kDefaultNotesTitle);
    // Counts the one save; the Cancels before it added nothing.
    EXPECT_EQ(main.marked, 1);

    use<frmClientNotes>([](frmClientNotes& w) {
        w.txtClientNotesTitle()->setText("  Our plan  ");
        w.txtNotes()->setPlainText("\n  Keep the house.  \n");
        w.cmdEnter_Action();
    });
    EXPECT_EQ(qv::gPlan->GetColumn("ClientNotesTitle").toString(), "Our plan");
    EXPECT_EQ(qv::gPlan->GetColumn("ClientNotes").toString(), "\n  Keep the house.  \n");
    // One save marks the plan once, though both the title and the notes changed.
    EXPECT_EQ(main.marked, 2);

    // Saving what is stored changes nothing and marks nothing; a stored title keeps its blanks on show.
    qv::gPlan->SetColumn("ClientNotesTitle", Variant(QStringLiteral(" Ours ")));
    use<frmClientNotes>([](frmClientNotes& w) {
        EXPECT_EQ(w.txtClientNotesTitle()->text(), " Ours ");
        // The window shows " Ours " but "Ours" is typed, so the stored title differs and the count
        // goes from 2 to 3. The next save finds "Ours" on both sides and leaves it at 3.
        w.txtClientNotesTitle()->setText("Ours");
        w.cmdEnter_Action();
    });
    EXPECT_EQ(main.marked, 3);
    use<frmClientNotes>([](frmClientNotes& w) { w.cmdEnter_Action(); });
    EXPECT_EQ(main.marked, 3);
}

// Notes of an older file, with carriage-return line ends, read the same in the
// window: saved without an edit they stay as stored and the plan is not marked;
// an edit stores what is typed.
TEST_F(SmallWindowsTest, NotesWithOlderLineEndsAreStoredOnlyWhenEdited)
{
    // Holds a bare carriage return and a carriage return with line feed. The text box turns both
    // into "\n", so comparing its text directly with the stored notes would show a change that
    // nobody made.
    const QString older = QStringLiteral("Line one\rLine two\r\nLine three");
    qv::gPlan->SetColumn("ClientNotesTitle", Variant(QStringLiteral("Ours")));
    qv::gPlan->SetColumn("ClientNotes", Variant(older));
    use<frmClientNotes>([](frmClientNotes& w) {
        EXPECT_EQ(w.txtNotes()->toPlainText(), "Line one\nLine two\nLine three");
        w.cmdEnter_Action();
    });
    EXPECT_EQ(qv::gPlan->GetColumn("ClientNotes").toString(), older);
    EXPECT_EQ(main.marked, 0);
    use<frmClientNotes>([](frmClientNotes& w) {
        w.txtNotes()->appendPlainText("Line four");
        w.cmdEnter_Action();
    });
    // An edit stores the box's whole text, so the older line ends become "\n" as well, not just
    // the one before the new line.
    EXPECT_EQ(qv::gPlan->GetColumn("ClientNotes").toString(), "Line one\nLine two\nLine three\nLine four");
    EXPECT_EQ(main.marked, 1);
}

TEST_F(SmallWindowsTest, NotesCancelAndCloseWindowStoreNothing)
{
    qv::gPlan->SetColumn("ClientNotes", Variant(QStringLiteral("Stored")));
    use<frmClientNotes>([](frmClientNotes& w) {
        w.txtNotes()->setPlainText("Typed");
        w.cmdCancel_Action();
    });
    use<frmClientNotes>([](frmClientNotes& w) {
        // Seeing "Stored" here also shows that the Cancel before it dropped its text.
        EXPECT_EQ(w.txtNotes()->toPlainText(), "Stored");
        w.txtNotes()->setPlainText("Typed");
        // Dispatch returns true when the command was handled, so closing from the menu is shown to
        // reach this window.
        EXPECT_TRUE(menu::MenuRouter {}.dispatch(QStringLiteral("FileCloseWindow"), menu::MenuContext::of(&w)));
    });
    EXPECT_EQ(qv::gPlan->GetColumn("ClientNotes").toString(), "Stored");
    EXPECT_EQ(main.marked, 0);

    // Help opens the help's start page and leaves the window as it is.
    testing_support::OpenerGuard guard;
    use<frmClientNotes>([&](frmClientNotes& w) {
        w.cmdHelp()->onAction(*w.cmdHelp());
        EXPECT_TRUE(w.isVisible());
        w.cmdCancel_Action();
    });
    EXPECT_EQ(guard.opener->urls, QStringList { QStringLiteral("https://www.quorvex.com/help") });
}

TEST_F(SmallWindowsTest, NotesLimitsBindTypingOnly)
{
    // Ten characters over the limit, to show that a stored text is neither cut nor refused.
    const QString longNotes(calc::plan::kNotesLimit + 10, QLatin1Char('n'));
    qv::gPlan->SetColumn("ClientNotes", Variant(longNotes));
    qv::gPlan->SetColumn("ClientNotesTitle", Variant(QString(45, QLatin1Char('t'))));
    use<frmClientNotes>([&](frmClientNotes& w) {
        // Stored values show whole.
        EXPECT_EQ(w.txtNotes()->toPlainText().size(), longNotes.size());
        EXPECT_EQ(w.txtClientNotesTitle()->text().size(), 45);
        w.txtNotes()->selectAll();
        // Typing replaces the selected text, which leaves one character. The insert below adds
        // kNotesLimit - 2 more, one short of the limit, so of "bcd" only the "b" still fits.
        typeText(w.txtNotes(), "z");
        w.txtNotes()->insertPlainText(QString(calc::plan::kNotesLimit - 2, QLatin1Char('a')));
        EXPECT_EQ(w.txtNotes()->toPlainText().size(), calc::plan::kNotesLimit - 1);
        typeText(w.txtNotes(), "bcd");
        w.txtClientNotesTitle()->setText(QString(39, QLatin1Char('x')));
        w.txtClientNotesTitle()->setFocus();
        // Puts the cursor at the end with nothing selected, so that the typed letters are added to
        // the 39 and do not replace them.
        w.txtClientNotesTitle()->end(false);
        typeText(w.txtClientNotesTitle(), "yz");
        EXPECT_EQ(w.txtNotes()->toPlainText().size(), calc::plan::kNotesLimit);
        // The 45 characters shown earlier came from the plan; text that is typed has to stop at
        // the limit.
        EXPECT_EQ(w.txtClientNotesTitle()->text().size(), calc::plan::kNotesTitleLimit);
        w.cmdCancel_Action();
    });
}

TEST_F(SmallWindowsTest, PasswordChecksTheEntries)
{
    // Where one entry is filled and the other is not, the two also differ. The message about
    // typing a password wins, so that check has to come before the comparison.
    const struct
    {
        const char* first;
        const char* second;
        const char* message;
    } cases[] = {
        { "", "", "You must type in your password!" },
        { "abc", "", "You must type in your password!" },
        { "", "abc", "You must type in your password!" },
        { "abc", "abd", "Your password inputs don't match!  Try again." },
    };
    use<frmAppPassword>([&](frmAppPassword& w) {
        for (const auto& c : cases) {
            w.txtPwd()->setText(QLatin1String(c.first));
            w.txtPwd2()->setText(QLatin1String(c.second));
            w.cmdOK_Action();
            // Compares the whole list, so a second message would fail too; this is why the list is
            // cleared at the end of each round.
            EXPECT_EQ(shown(), std::vector<QString> { QStringLiteral("ask: ") + QLatin1String(c.message) });
            EXPECT_TRUE(w.isVisible());
            // A refused entry stays in its box for the user to correct.
            EXPECT_EQ(w.txtPwd()->text(), QLatin1String(c.first));
            seams.presenter->shown.clear();
        }
        w.cmdCancel_Action();
    });
    EXPECT_TRUE(registry("PW").isEmpty());
}

TEST_F(SmallWindowsTest, PasswordIsStoredAsADigestAndAskedForBeforeAChange)
{
    use<frmAppPassword>([](frmAppPassword& w) {
        // The buttons swap places: Remove Password, Cancel, Save from the left, 22 high.
        EXPECT_EQ(w.cmdReset()->x(), 14);
        EXPECT_EQ(w.cmdCancel()->x(), 174);
        EXPECT_EQ(w.cmdOK()->x(), 316);
        EXPECT_EQ(w.cmdOK()->height(), 22);
        EXPECT_TRUE(w.cmdOK()->isDefault());
        // The two entries differ in the case of the S only and are accepted, so the comparison
        // ignores case.
        w.txtPwd()->setText(" Sesame;=1 ");
        w.txtPwd2()->setText(" sesame;=1 ");
        w.cmdOK_Action();
    });
    const QString stored = registry("PW");
    EXPECT_TRUE(IsProgramPasswordDigest(stored));
    // Leaves out the first letter, because contains() heeds case: "esame" finds the password in
    // either spelling.
    EXPECT_FALSE(stored.contains("esame"));
    EXPECT_TRUE(ProgramPasswordMatches(" Sesame;=1 ", stored));

    // The store goes to disk and comes back at the next start with the same password.
    app().SaveSettingsFiles();
    // Drops the settings held in memory, so the next read has to load them from disk. The save has
    // to come before it, or the password would be lost.
    app().RegistryIni.reset();
    EXPECT_TRUE(ProgramPasswordMatches(" SESAME;=1 ", ReadProgramPassword()));

    // A change needs the current password: a wrong or cancelled answer stores nothing.
    use<frmAppPassword>([&](frmAppPassword& w) {
        w.txtPwd()->setText("other");
        w.txtPwd2()->setText("other");
        // Queues the answer to the question for the current password, which cmdOK_Action asks
        // because one is already stored.
        seams.presenter->setNextText("wrong");
        w.cmdOK_Action();
        EXPECT_TRUE(w.isVisible());
        EXPECT_EQ(shown().back(), QStringLiteral("ask: ") + frmAppPassword::kWrongCurrentMessage);
        w.cmdReset_Action(); // the presenter cancels the question
        EXPECT_TRUE(w.isVisible());
        w.cmdCancel_Action();
    });
    // The old password still matches, so neither the wrong answer nor the cancelled one touched
    // the stored digest.
    EXPECT_TRUE(ProgramPasswordMatches(" sesame;=1 ", registry("PW")));
    seams.presenter->shown.clear();

    use<frmAppPassword>([&](frmAppPassword& w) {
        // The right password lets the removal go ahead, and it too is accepted in lower case.
        seams.presenter->setNextText(" sesame;=1 ");
        w.cmdReset_Action();
    });
    EXPECT_EQ(registry("PW"), QString());
    EXPECT_EQ(shown().back(), QStringLiteral("ask: ") + frmAppPassword::kRemovedMessage);

    // Nothing typed stays in a closed window.
    frmAppPassword& kept = frmAppPassword::instance();
    kept.show();
    kept.txtPwd()->setText("typed");
    kept.cmdCancel_Action();
    EXPECT_TRUE(kept.txtPwd()->text().isEmpty());
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

// In its real modal run from the menu command the window has a title bar
// with a close box, and the close box and Escape leave as Cancel does:
// nothing typed is stored, and the end of the run deletes the window.
TEST_F(SmallWindowsTest, PasswordCloseBoxAndEscapeLeaveAsCancelDoes)
{
    // Takes out the replacement runner, so showModalFromMenu runs the dialog's own modal loop.
    utility::setModalRunner(nullptr);
    testing_support::ProgramDialogKeys keys;
    for (const bool escape : { false, true }) {
        SCOPED_TRACE(escape ? "Escape" : "close box");
        // Turns null when the window is deleted, which lets the test check the deletion without
        // touching a window that is gone.
        QPointer<frmAppPassword> ran;
        Qt::WindowFlags flags;
        bool closed = false;
        testing_support::ModalUser<frmAppPassword> user([&](frmAppPassword& w) {
            ran = &w;
            // Copied during the run, since the window no longer exists when the flags are checked.
            flags = w.windowFlags();
            QTest::keyClicks(w.txtPwd(), QStringLiteral("sesame"));
            QTest::keyClicks(w.txtPwd2(), QStringLiteral("sesame"));
            if (escape)
                QTest::keyClick(w.txtPwd2(), Qt::Key_Escape);
            else
                w.windowHandle()->close();
            QApplication::processEvents();
            // Noted before the Cancel below, so a window that ignored the key or the close box
            // still fails the test. The Cancel only ends the modal loop, which would otherwise
            // never return.
            closed = !w.isVisible();
            if (!closed)
                w.cmdCancel_Action();
        });
        frmAppPassword::showModalFromMenu();
        // The deletion has to be carried out before ran is checked.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        EXPECT_EQ(user.seen, QStringList { QStringLiteral("frmAppPassword") });
        EXPECT_FALSE(flags.testFlag(Qt::FramelessWindowHint));
        EXPECT_TRUE(flags.testFlag(Qt::WindowTitleHint));
        EXPECT_TRUE(flags.testFlag(Qt::WindowCloseButtonHint));
        EXPECT_TRUE(closed);
        EXPECT_FALSE(ran);
        EXPECT_TRUE(registry("PW").isEmpty());
        EXPECT_TRUE(shown().empty());
    }
}

// Typing right after the window opens goes into the first entry: the
// password, Tab, the password again and Return save it.
TEST_F(SmallWindowsTest, PasswordTakesTypingRightAfterItOpens)
{
    utility::setModalRunner(nullptr);
    testing_support::ProgramDialogKeys keys;
    std::string focused;
    testing_support::ModalUser<frmAppPassword> user([&](frmAppPassword& w) {
        // Until the window is active, focusWidget() may be null or belong to something else, and
        // the keys would go astray.
        EXPECT_TRUE(testing_support::waitFor([&] { return w.isActiveWindow(); }, 60000));
        // Looks up the focus again on each call. The Tab of the first call therefore decides where
        // the second password goes, and no box is named.
        const auto type = [](const QString& text, Qt::Key key) {
            if (QWidget* at = QApplication::focusWidget()) {
                QTest::keyClicks(at, text);
                QTest::keyClick(at, key);
            }
        };
        QWidget* at = QApplication::focusWidget();
        // Only noted here and checked after the run, together with what was stored.
        focused = at ? at->objectName().toStdString() : "(none)";
        type(QStringLiteral("sesame"), Qt::Key_Tab);
        // Return presses Save, the default button, which closes the window and ends the run.
        type(QStringLiteral("sesame"), Qt::Key_Return);
        if (w.isVisible())
            w.cmdCancel_Action(); // the run ends all the same
    });
    frmAppPassword::showModalFromMenu();
    EXPECT_EQ(focused, "txtPwd");
    EXPECT_TRUE(ProgramPasswordMatches(QStringLiteral("sesame"), registry("PW")));
}

TEST_F(SmallWindowsTest, PrefsOpenFromTheKeysAndOKWritesAllThree)
{
    const QString stored = QDir(seams.folders->root()).absoluteFilePath("Clients");
    setRegistry("DEFAULTSAVEPATH", stored);
    // Lower case on purpose: the setting is read without regard to case, while the window writes
    // "YES" and "NO" in capitals.
    setRegistry("USELASTSAVEPATH", "yes");
    setRegistry("ASKTOUPDATESAVEPATH", "NO");
    use<frmPrefs>([&](frmPrefs& w) {
        EXPECT_EQ(w.tfDefSaveLoc()->toPlainText(), QDir::toNativeSeparators(stored));
        EXPECT_TRUE(w.tfDefSaveLoc()->isReadOnly());
        EXPECT_TRUE(w.rbUseMostRecentLocation()->isChecked());
        // With the most recent location in use, the folder button and the question box have no
        // effect and are disabled; choosing the default path below enables the button again.
        EXPECT_FALSE(w.pbChoose()->isEnabled());
        EXPECT_FALSE(w.cbAskToUpdate()->isEnabled());
        EXPECT_FALSE(w.cbAskToUpdate()->isChecked());
        w.rbUseDefaultPath()->click();
        EXPECT_TRUE(w.pbChoose()->isEnabled());
        // Queues the folder that the choice in pbChoose_Action will return, so it has to come
        // before that call.
        seams.presenter->setNextPath(seams.folders->documents());
        w.pbChoose_Action();
        EXPECT_EQ(w.defaultSaveLocation, QDir::toNativeSeparators(seams.folders->documents()));
        w.cbAskToUpdate()->setChecked(true);
        w.pbDone()->click();
    });
    EXPECT_EQ(registry("DEFAULTSAVEPATH"), QDir::toNativeSeparators(seams.folders->documents()));
    EXPECT_EQ(registry("USELASTSAVEPATH"), "NO");
    EXPECT_EQ(registry("ASKTOUPDATESAVEPATH"), "YES");
}

TEST_F(SmallWindowsTest, PrefsResetCancelAndFailedWrites)
{
    use<frmPrefs>([&](frmPrefs& w) {
        // Nothing stored: the documents folder's "Client Files".
        const QString fallback = QDir::toNativeSeparators(QDir(GetDocumentsFolder()).filePath("Client Files"));
        EXPECT_EQ(w.defaultSaveLocation, fallback);
        EXPECT_TRUE(w.rbUseDefaultPath()->isChecked());
        // With no setting stored, the window starts with the default path in use and the question
        // turned on.
        EXPECT_TRUE(w.cbAskToUpdate()->isChecked());
        seams.presenter->setNextPath(seams.folders->documents());
        w.pbChoose_Action();
        // Undoes the folder just chosen and goes back to the fallback, not to the last choice.
        w.pbReset_Action();
        EXPECT_EQ(w.tfDefSaveLoc()->toPlainText(), fallback);
        w.rbUseMostRecentLocation()->click();
        pressKey(&w, Qt::Key_Escape);
    });
    // Escape drops the changed option as well as the folder, so neither setting exists afterwards.
    EXPECT_TRUE(registry("USELASTSAVEPATH").isEmpty());
    EXPECT_TRUE(registry("DEFAULTSAVEPATH").isEmpty());

    const QString notAFolder = QDir(seams.folders->root()).absoluteFilePath("plain-file");
    QFile file(notAFolder);
    // Opening for writing creates the file, and it has to exist for the path to block the creation
    // of a folder there.
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    use<frmPrefs>([&](frmPrefs& w) {
        // Swapped in only once the window is open, so that it reads its settings as usual and just
        // the writes of Done fail. The working folders return straight after, for the rest of the
        // run and TearDown.
        platform::setFolders(std::make_shared<BrokenFolders>(notAFolder));
        w.pbDone_Action();
        platform::setFolders(seams.folders);
    });
    // Counts by kind and text, because the list may hold other messages as well.
    int failures = 0;
    for (const auto& s : seams.presenter->shown)
        failures += s.kind == "alert" && s.text == frmPrefs::kSaveFailedMessage;
    // One alert for each of the three settings: a failed write does not keep the others from being
    // tried.
    EXPECT_EQ(failures, 3);
}

} // namespace editors_test
