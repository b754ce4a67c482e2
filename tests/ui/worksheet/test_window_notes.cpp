#include "worksheet_fixture.h"

#include "calc/plan/AppDatabase.h"
#include "data/qvGlobals.h"
#include "data/records/mainRec.h"
#include "data/storm/DBConnection.h"
#include "support/AltKeyNavigation.h"
#include "support/ClientFileFixtures.h"
#include "support/MenuLooks.h"
#include "support/TextRecorder.h"

#include <QLocale>
#include <QMenu>
#include <QMenuBar>
#include <QPainter>

#include <sqlite3.h>

// The Notes page on the real window, with a fixed clock and locale.

namespace {

namespace qv = qvGlobalFunctions;
using platform::Answer;
using testing_support::TextRecorder;

const QString kEllipsis = QString(QChar(0x2026));

// Reports failures without ending the program, as a reporter does once the
// program has reported its first error.
class ContinuingReporter : public testing_support::RecordingErrorReporter
{
public:
    void reportException(const RuntimeException& error, bool quit) override
    {
        reports.push_back({ error.className(), error.message(), error.errorNumber(), quit });
    }
};

QStringList contentsOf(const std::vector<std::shared_ptr<UserNote>>& notes)
{
    QStringList texts;
    for (const auto& note : notes)
        texts << (note ? note->Content() : QStringLiteral("<none>"));
    return texts;
}

// The notes of a file on disk, read past the program.
QStringList fileNotes(const QString& path)
{
    QStringList texts;
    sqlite3* db = nullptr;
    if (sqlite3_open_v2(path.toUtf8().constData(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
        sqlite3_stmt* stmt = nullptr;
        sqlite3_prepare_v2(db, "SELECT Content FROM UserNote ORDER BY ID", -1, &stmt, nullptr);
        while (stmt && sqlite3_step(stmt) == SQLITE_ROW)
            texts << QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(stmt, 0)));
        sqlite3_finalize(stmt);
    }
    sqlite3_close(db);
    return texts;
}

qint64 workingNoteRows()
{
    auto rows = Storm::DBConnection::Default->SQLSelect(QStringLiteral("SELECT count(*) FROM UserNote"));
    return rows && !rows->AtEnd() ? rows->Field(0).toInt64() : -1;
}

class NotesTest : public WorksheetWindowTest
{
protected:
    void SetUp() override
    {
        WorksheetWindowTest::SetUp();
        savedLocale = QLocale();
        QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
        window->Event_Open();
        window->PagePanel2()->setValue(3);
        window->setContentsChanged(false);
        seams.presenter->shown.clear();
    }
    void TearDown() override
    {
        QLocale::setDefault(savedLocale);
        WorksheetWindowTest::TearDown();
    }

    void at(int year, int month, int day, int h, int m, int s)
    {
        seams.clock->set(QDateTime(QDate(year, month, day), QTime(h, m, s)));
    }
    void select(int row) { window->dvNotesList()->setCurrentCell(row, 0); }

    // What a row of the list draws, at the list's own width unless told otherwise.
    std::vector<TextRecorder::Drawn> rowTexts(int row, double width = -1)
    {
        TextRecorder device;
        QPainter g(&device);
        double x = 0;
        double w = width > 0 ? width : window->dvNotesList()->width() - 8;
        EXPECT_TRUE(window->dvNotesList_CellTextPaint(window->dvNotesList(), g, row, 0, x, 10, w));
        g.end();
        return device.texts();
    }
    QString rowText(int row, double width = -1)
    {
        QStringList parts;
        for (const auto& drawn : rowTexts(row, width))
            parts << drawn.text;
        return parts.join(QLatin1Char('|'));
    }

    // Opens a client file written with these notes (oldest first) as the window's plan.
    QString openFileWithNotes(const std::vector<QString>& notes)
    {
        const QString path = seams.folders->root() + QStringLiteral("/Notes.kx8");
        testing_support::ClientFilePlan plan;
        plan.notes = notes;
        testing_support::writeClientFile(path, plan);
        reopen(path);
        return path;
    }
    void reopen(const QString& path)
    {
        EXPECT_TRUE(AppDb::ConnectToDatabaseFile(path));
        AppDb::AddDBObjectsToFactory();
        qv::QVRec = std::make_shared<mainRec>();
        qv::ClientFile = path;
        window->LoadPlans();
        window->setContentsChanged(false);
    }

    QLocale savedLocale;
};

} // namespace

TEST_F(NotesTest, ANewNoteIsSelectedAtOnceShownBlankWithoutDatesAndMarksThePlanChanged)
{
    const std::size_t before = qv::gNotes.size();
    at(2026, 3, 1, 14, 5, 9);
    window->pbNewNote_Action(window->pbNewNote());

    ASSERT_EQ(qv::gNotes.size(), before + 1);
    EXPECT_EQ(qv::gNotes[0]->CreatedOn(), "2026-03-01 14:05:09");
    EXPECT_EQ(qv::gNotes[0]->ModifiedOn(), "");
    EXPECT_EQ(window->dvNotesList()->ListIndex(), 0);
    EXPECT_EQ(window->selectedNote(), qv::gNotes[0]);
    EXPECT_EQ(window->taNotes()->toPlainText(), "");
    EXPECT_EQ(window->lblNoteCreatedOn()->text(), "");
    EXPECT_EQ(window->lblNoteModifiedOn()->text(), "");
    EXPECT_TRUE(window->pbDeleteNote()->isEnabled());
    EXPECT_TRUE(window->ContentsChanged());
    EXPECT_EQ(rowText(0), "3/1/26|Blank Note");
}

// The notes' text area is left when the keyboard goes to another control; a
// menu of the window's bar looked at leaves it not (each way of looking, see
// MenuLooks.h): an empty note's placeholder stays hidden while the menu has
// the keyboard, and shows once the keyboard goes on from the menu bar to
// another control.
TEST_F(NotesTest, AMenuLookedAtLeavesTheNotesAreaAndAnotherControlLeavesIt)
{
    // A bar of the window's own kind: the test window is built without the program's.
    auto* bar = new QMenuBar(window.get());
    testing_support::AltKeyNavigation style;
    bar->setStyle(&style);
    QMenu* menu = bar->addMenu(QStringLiteral("Tools"));
    menu->addAction(QStringLiteral("Run"));
    window->setMenuBar(bar);
    window->pbNewNote_Action(window->pbNewNote());
    window->show();
    QApplication::setActiveWindow(window.get());
    ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
    auto* area = window->taNotes();
    // The area's focus events as it raises them, on to the window's handlers.
    QStringList raised;
    area->bind(QStringLiteral("GotFocus"), [&](worksheet::EventArgs&) {
        raised << QStringLiteral("GotFocus");
        window->taNotes_GotFocus(area);
    });
    area->bind(QStringLiteral("LostFocus"), [&](worksheet::EventArgs&) {
        raised << QStringLiteral("LostFocus");
        window->taNotes_LostFocus(area);
    });
    for (const testing_support::MenuLook& way : testing_support::menuLooks(bar, menu)) {
        SCOPED_TRACE(way.way);
        testing_support::frontAgain(window.get());
        area->setFocus(Qt::MouseFocusReason);
        ASSERT_EQ(QApplication::focusWidget(), area);
        ASSERT_TRUE(area->toPlainText().isEmpty());
        EXPECT_FALSE(window->lblNotes()->isVisible());
        raised.clear();
        way.look();
        EXPECT_EQ(QApplication::focusWidget(), area);
        EXPECT_EQ(raised, QStringList()) << "the area was left";
        EXPECT_FALSE(window->lblNotes()->isVisible());
        testing_support::frontAgain(window.get());
        testing_support::altAlone(bar);
        raised.clear();
        window->dvNotesList()->setFocus(Qt::MouseFocusReason);
        EXPECT_EQ(QApplication::focusWidget(), window->dvNotesList());
        EXPECT_EQ(raised, QStringList { QStringLiteral("LostFocus") });
        EXPECT_TRUE(window->lblNotes()->isVisible());
    }
}

TEST_F(NotesTest, TypingFillsTheModificationTimeWhichShowsWhenTheNoteIsSelectedAgain)
{
    at(2026, 3, 1, 14, 5, 9);
    window->pbNewNote_Action(window->pbNewNote());
    window->setContentsChanged(false);
    at(2026, 3, 2, 9, 15, 0);
    typeText(window->taNotes(), "Call");
    const auto note = qv::gNotes[0];
    EXPECT_EQ(note->Content(), "Call");
    EXPECT_EQ(note->ModifiedOn(), "2026-03-02 09:15:00");
    EXPECT_TRUE(window->ContentsChanged());
    EXPECT_EQ(window->lblNoteModifiedOn()->text(), ""); // not refreshed while typing

    // Selecting notes changes nothing, neither the flag nor a time, also for a
    // text whose line ends the text area writes its own way.
    const auto other = qv::gNotes[1];
    other->Content(QStringLiteral("Mac\rline ends"));
    window->setContentsChanged(false);
    at(2026, 4, 1, 8, 0, 0);
    select(1);
    select(0);
    EXPECT_FALSE(window->ContentsChanged());
    EXPECT_EQ(note->ModifiedOn(), "2026-03-02 09:15:00");
    EXPECT_EQ(other->Content(), "Mac\rline ends");
    EXPECT_EQ(other->ModifiedOn(), "");
    EXPECT_EQ(window->taNotes()->toPlainText(), "Call");
    EXPECT_TRUE(window->lblNoteCreatedOn()->text().startsWith("Created: 3/1/26"))
        << window->lblNoteCreatedOn()->text().toStdString();
    EXPECT_TRUE(window->lblNoteCreatedOn()->text().contains("2:05"))
        << window->lblNoteCreatedOn()->text().toStdString();
    EXPECT_TRUE(window->lblNoteModifiedOn()->text().startsWith("Modified: 3/2/26"));
    EXPECT_TRUE(window->lblNoteModifiedOn()->text().contains("9:15"));
}

TEST_F(NotesTest, ARowShowsItsDateAndUpToAHundredCharactersOrBlankNote)
{
    window->pbNewNote_Action(window->pbNewNote());
    const auto note = qv::gNotes[0];

    note->Content(QStringLiteral("  \n \r\n  "));
    auto drawn = rowTexts(0);
    ASSERT_EQ(drawn.size(), 2u);
    EXPECT_EQ(drawn[1].text, "Blank Note");
    EXPECT_EQ(drawn[1].colour, QColor(0xAA, 0xAA, 0xAA));

    QString text;
    for (int i = 0; i < 150; ++i)
        text += QChar('a' + i % 26);
    note->Content(text);
    // The list's width: the first characters, ellipsised.
    const QString shown = rowTexts(0)[1].text;
    ASSERT_TRUE(shown.endsWith(kEllipsis)) << shown.toStdString();
    EXPECT_TRUE(text.startsWith(shown.chopped(1)));
    // Room for everything: exactly the first 100 characters.
    EXPECT_EQ(rowTexts(0, 5000)[1].text, text.left(100));
}

TEST_F(NotesTest, DeletingAfterTheQuestionAndCancellingIt)
{
    ASSERT_EQ(qv::gNotes.size(), 1u);
    const auto only = qv::gNotes[0];
    select(0);

    // Cancel: nothing changes.
    seams.presenter->setNextAnswer(Answer::Cancel);
    window->pbDeleteNote_Action(window->pbDeleteNote());
    ASSERT_EQ(seams.presenter->shown.size(), 1u);
    const auto& question = seams.presenter->shown[0];
    EXPECT_EQ(question.text, "Do you want to delete the selected note?");
    EXPECT_EQ(question.explanation, "Once deleted the note cannot be recovered.");
    EXPECT_EQ(question.icon, platform::Icon::Caution);
    EXPECT_EQ(question.buttons, (QList<Answer> { Answer::Yes, Answer::Cancel }));
    EXPECT_EQ(question.captions, (QList<QPair<Answer, QString>> { { Answer::Yes, "Delete" } }));
    EXPECT_EQ(qv::gNotes, std::vector<std::shared_ptr<UserNote>> { only });
    EXPECT_EQ(window->dvNotesList()->ListCount(), 1);
    EXPECT_FALSE(window->ContentsChanged());

    // Delete: the only note gives way to a new blank one, selected.
    at(2026, 5, 5, 5, 5, 5);
    seams.presenter->setNextAnswer(Answer::Yes);
    window->pbDeleteNote_Action(window->pbDeleteNote());
    ASSERT_EQ(qv::gNotes.size(), 1u);
    EXPECT_NE(qv::gNotes[0], only);
    EXPECT_EQ(qv::gNotes[0]->CreatedOn(), "2026-05-05 05:05:05");
    EXPECT_EQ(window->dvNotesList()->ListCount(), 1);
    EXPECT_EQ(window->dvNotesList()->ListIndex(), 0);
    EXPECT_EQ(rowText(0), "5/5/26|Blank Note");
    EXPECT_TRUE(window->ContentsChanged());
}

// A note whose date cannot be read keeps its text on show: the next keystroke
// adds to it instead of replacing it.
TEST_F(NotesTest, ANoteWithAnUnreadableDateStillShowsItsText)
{
    window->pbNewNote_Action(window->pbNewNote());
    const auto note = qv::gNotes[0];
    note->Content(QStringLiteral("Keep me"));
    note->CreatedOn(QStringLiteral("last Tuesday"));
    note->ModifiedOn(QStringLiteral("2026-03-02 09:15:00"));
    select(1);
    select(0);
    EXPECT_EQ(window->taNotes()->toPlainText(), "Keep me");
    EXPECT_EQ(window->lblNoteCreatedOn()->text(), "");
    EXPECT_EQ(window->lblNoteModifiedOn()->text(), "");
    window->taNotes()->moveCursor(QTextCursor::End);
    typeText(window->taNotes(), "!");
    EXPECT_EQ(note->Content(), "Keep me!");
    EXPECT_EQ(rowText(0), "last|Keep me!");
}

// A note the data layer cannot make adds nothing to the list.
TEST_F(NotesTest, ANoteThatCannotBeMadeAddsNothing)
{
    platform::setErrorReporter(std::make_shared<ContinuingReporter>());
    const auto notes = qv::gNotes;
    const auto plan = qv::gPlan;
    qv::gPlan.reset();
    window->pbNewNote_Action(window->pbNewNote());
    qv::gPlan = plan;
    platform::setErrorReporter(seams.reporter);
    EXPECT_EQ(qv::gNotes, notes);
    EXPECT_EQ(window->dvNotesList()->ListCount(), static_cast<int>(notes.size()));
    EXPECT_FALSE(window->ContentsChanged());
}

TEST_F(NotesTest, ADeletedNoteLeavesTheWorkingDatabaseAtOnceAndTheFileAtTheNextSave)
{
    const QString path = openFileWithNotes({ "First", "Second" });
    // Newest first.
    EXPECT_EQ(contentsOf(qv::gNotes), (QStringList { "Second", "First" }));
    ASSERT_EQ(workingNoteRows(), 2);

    select(1);
    seams.presenter->setNextAnswer(Answer::Yes);
    window->pbDeleteNote_Action(window->pbDeleteNote());
    EXPECT_EQ(contentsOf(qv::gNotes), (QStringList { "Second" }));
    EXPECT_EQ(workingNoteRows(), 1);
    // Not saved: the file keeps the note.
    EXPECT_EQ(fileNotes(path), (QStringList { "First", "Second" }));

    // Edit one, add one, save: the file holds them and they come back in the list's order.
    select(0);
    window->taNotes()->moveCursor(QTextCursor::End);
    typeText(window->taNotes(), "x");
    window->pbNewNote_Action(window->pbNewNote());
    typeText(window->taNotes(), "n");
    window->pbNewNote_Action(window->pbNewNote());
    typeText(window->taNotes(), "m");
    const QStringList listed = contentsOf(qv::gNotes);
    EXPECT_EQ(listed, (QStringList { "m", "n", "Secondx" }));
    window->SavePlanData();
    EXPECT_EQ(fileNotes(path).size(), 3);
    EXPECT_FALSE(fileNotes(path).contains("First"));
    const auto top = qv::gNotes[0]->CreatedOn();
    reopen(path);
    EXPECT_EQ(contentsOf(qv::gNotes), listed);
    EXPECT_EQ(qv::gNotes[0]->CreatedOn(), top);
}

// The data layer refuses the delete and says so: the note stays, listed and stored.
TEST_F(NotesTest, ARefusedDeleteKeepsTheNote)
{
    openFileWithNotes({ "Only" });
    ASSERT_TRUE(Storm::DBConnection::Default->SQLExecute(
        QStringLiteral("CREATE TRIGGER keep BEFORE DELETE ON UserNote BEGIN SELECT RAISE(ABORT, 'kept'); END")));
    select(0);
    const auto note = qv::gNotes[0];
    seams.presenter->setNextAnswer(Answer::Yes);
    window->pbDeleteNote_Action(window->pbDeleteNote());
    ASSERT_EQ(seams.presenter->shown.size(), 2u);
    EXPECT_EQ(seams.presenter->shown[1].title, "Database Error");
    EXPECT_EQ(qv::gNotes, std::vector<std::shared_ptr<UserNote>> { note });
    EXPECT_EQ(window->dvNotesList()->ListCount(), 1);
    EXPECT_EQ(workingNoteRows(), 1);
    EXPECT_FALSE(window->ContentsChanged());
}
