// A figure typed into a field of the main window and not yet left (no Tab,
// no click elsewhere) is part of the plan every command works on, whatever
// starts the command: its key, its menu item or a button. The field stores
// the figure first; a figure the field hands back to be corrected gets the
// field's own answer (its message box) before anything else, and the
// command does not run; one it takes with a notice gets the notice first,
// and the command then runs on the corrected figure.
// The windows and boxes are the program's real ones, typed into and
// answered as a person does.

#include "typed_figure_fixture.h"

#include "app/AppErrorReporter.h"
#include "app/PrintCommands.h"
#include "reports/frmPrint.h"

#include <QRegularExpression>

using namespace typed_figure_testing;

namespace {

// Each command, however started, works on the figure typed a moment before.
TEST_F(TypedFigureTest, EveryCommandWorksOnTheFigureStillBeingTyped)
{
    EntryField* income = mainWindow()->txtJobIncome();
    // No box or window is to come up and wait; one that does is sent away.
    ModalUser<QWidget> unexpected([](QWidget& w) { QTest::keyClick(&w, Qt::Key_Escape); });
    int n = 0;
    for (const CommandCase& c : kCommands) {
        SCOPED_TRACE(nameOf(c).toStdString());
        const double figure = 61234 + n++;
        // The export asks where to write; the test answers with a file of the test's folder.
        dialogs->setNextPath(
            QDir(harness->seams.folders->documents()).absoluteFilePath(QStringLiteral("export%1.xls").arg(n)));
        ran.clear();
        savedBefore = stored("JobIncome");
        typeInto(income, QString::number(figure));
        start(c);
        ASSERT_EQ(runsOf(c.command), std::vector<double> { figure });
        EXPECT_EQ(qv::gClient->GetColumn(QStringLiteral("JobIncome")).toDouble(), figure);
        EXPECT_TRUE(unexpected.seen.isEmpty()) << unexpected.seen.join('|').toStdString();
        if (c.start != Start::Button) {
            // The keys typed next still go into the field.
            EXPECT_EQ(QApplication::focusWidget(), income);
        }
    }
}

// The exported spreadsheet is the one of the plan with the figure entered.
TEST_F(TypedFigureTest, TheExportHoldsTheTypedFigure)
{
    const QDir documents(harness->seams.folders->documents());
    const auto exportWith = [&](const QString& name, const std::function<void()>& act) {
        const QString path = documents.absoluteFilePath(name);
        dialogs->setNextPath(path);
        act();
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << name.toStdString();
        return file.readAll();
    };
    EntryField* income = mainWindow()->txtJobIncome();
    const CommandCase ctrlE = kCommands[0];
    const QByteArray before = exportWith(QStringLiteral("before.xls"), [&] { start(ctrlE); });
    const QByteArray typed = exportWith(QStringLiteral("typed.xls"), [&] {
        typeInto(income, QStringLiteral("61234"));
        start(ctrlE);
    });
    const QByteArray tabbed = exportWith(QStringLiteral("tabbed.xls"), [&] {
        typeInto(income, QStringLiteral("61234"));
        QTest::keyClick(income, Qt::Key_Tab);
        start(ctrlE);
    });
    EXPECT_NE(typed, before);
    EXPECT_EQ(typed, tabbed);
}

// The detailed report's PDF (Ctrl+P, Print..., Save as PDF) states the typed figure.
TEST_F(TypedFigureTest, TheDetailedReportPrintsTheTypedFigure)
{
    typeInto(mainWindow()->txtJobIncome(), QStringLiteral("61234"));
    const QString text = printedDetailedReport(QStringLiteral("Report.pdf"));
    EXPECT_TRUE(text.contains(QRegularExpression(QStringLiteral("Current Annual Job Income:\\s+\\$61,234"))))
        << text.toStdString();
    EXPECT_FALSE(text.contains(QStringLiteral("$83,000"))) << text.toStdString();
}

// A figure the field hands back to be corrected (a retirement age below the
// client's age) gets the field's answer first; the command waits for it, and
// does not run once it is answered (Escape or OK). A figure the field takes
// corrected to its limit with a notice (a stop age beyond 117) gets the
// notice first too; once it is answered the command runs, on the plan
// holding the corrected figure.
TEST_F(TypedFigureTest, AFigureHandedBackStopsTheCommandAndOneTakenWithANoticeLetsItRun)
{
    struct Answered
    {
        const char* field;
        const char* typed;
        const QString& answer;
        bool runs; // after the answer: the figure was taken with a notice
    };
    const Answered answered[] = {
        { "txtRetAge", "40", kAgeAnswer, false },
        { "txtSocSecStopAge", "130", kMaxAgeAnswer, true },
    };
    const QDir documents(harness->seams.folders->documents());
    // The field's answer is the program's real box, answered by the user.
    dialogs->realMessages = true;
    for (const Answered& a : answered) {
        auto* field = mainWindow()->findChild<EntryField*>(QLatin1String(a.field));
        ASSERT_NE(field, nullptr);
        int n = 0;
        for (const CommandCase& c : kCommands) {
            SCOPED_TRACE((nameOf(c) + QStringLiteral(", ") + QLatin1String(a.field)).toStdString());
            const bool byOk = n++ % 2 == 1;
            ran.clear();
            savedBefore = stored("JobIncome");
            const double retAgeSaved = stored("RetAge");
            harness->seams.presenter->shown.clear();
            dialogs->shown.clear();
            dialogs->setNextPath(documents.absoluteFilePath(QStringLiteral("noticed%1.xls").arg(n)));
            const bool save = qstrcmp(c.command, "Save Client") == 0;
            const double stopAgeSaved = storedIn("SocSec", "StopAge");
            typeInto(field, QLatin1String(a.typed));
            // The field's box, and, where the command runs, those of the
            // command (the export's report of the file written).
            QList<QStringList> boxes;
            bool ranBeforeTheAnswer = false;
            ModalUser<QWidget> user([&](QWidget& box) {
                if (boxes.isEmpty())
                    ranBeforeTheAnswer = !ran.empty();
                answerTheBox(box, byOk, boxes.emplace_back());
            });
            start(c);
            ASSERT_FALSE(boxes.isEmpty());
            EXPECT_TRUE(boxes.front().join(QLatin1Char('\n')).contains(a.answer))
                << boxes.front().join('|').toStdString();
            EXPECT_FALSE(ranBeforeTheAnswer);
            if (!a.runs) {
                EXPECT_EQ(user.seen.size(), 1) << user.seen.join('|').toStdString();
            }
            if (a.runs) {
                // The save writes the corrected figure; every other command
                // notes that it ran.
                if (save) {
                    EXPECT_NE(stopAgeSaved, 117);
                    EXPECT_EQ(storedIn("SocSec", "StopAge"), 117);
                } else {
                    EXPECT_EQ(runsOf(c.command).size(), 1u);
                }
                EXPECT_EQ(qv::gSocSec0->GetColumn(QStringLiteral("StopAge")).toInt64(), 117);
                EXPECT_EQ(field->text(), QStringLiteral("117"));
            } else {
                EXPECT_TRUE(runsOf(c.command).empty());
                EXPECT_TRUE(ran.empty());
                EXPECT_EQ(stored("RetAge"), retAgeSaved) << "the plan was saved";
                EXPECT_TRUE(dialogs->shown.empty()) << "the command asked for a file";
            }
        }
    }
}

// With a figure typed (no Tab), every command the main window's menus, keys
// and buttons run works on the plan holding it.
TEST_F(EveryEntryTest, EveryMenuItemKeyAndButtonRunsOnTheTypedFigure)
{
    EntryField* income = mainWindow()->txtJobIncome();
    std::vector<Entry> entries = menuEntries(income, false);
    const std::vector<Entry> buttons = buttonEntries(income);
    entries.insert(entries.end(), buttons.begin(), buttons.end());
    QStringList names;
    for (const Entry& entry : entries)
        names << entry.name;
    for (const char* some : { "FileSave (menu)",
             "FileSave (Ctrl+S)",
             "FileClose (Ctrl+W)",
             "cmdInvest",
             "cmdHelp",
             "FullScreenButton1",
             "sGrid1ZoomIn" })
        ASSERT_TRUE(names.contains(QLatin1String(some)))
            << some << " not found among " << names.join(", ").toStdString();
    ModalUser<QWidget> unexpected([](QWidget& w) { QTest::keyClick(&w, Qt::Key_Escape); });
    int n = 0;
    for (const Entry& entry : entries) {
        SCOPED_TRACE(entry.name.toStdString());
        const double figure = 52000 + n++;
        ran.clear();
        typeInto(income, QString::number(figure));
        entry.start();
        testing_support::settle();
        EXPECT_EQ(runsOf(entry.command), std::vector<double> { figure });
        EXPECT_EQ(qv::gClient->GetColumn(QStringLiteral("JobIncome")).toDouble(), figure);
        EXPECT_TRUE(unexpected.seen.isEmpty()) << unexpected.seen.join('|').toStdString();
        unexpected.seen.clear();
    }
    // What acts by itself is run for real below (ReplacedPlanTest): a recent
    // file and Quit.
    EXPECT_TRUE(ownActions.contains(QStringLiteral("Quit"))) << ownActions.join(' ').toStdString();
    EXPECT_FALSE(FullScreenButton::isFullscreen);
}

// With a figure the field hands back (a retirement age of 50 for a client
// of 55), no command runs, whatever item, key or button starts it: the field
// answers with its box, nothing is saved, opened or quit.
TEST_F(EveryEntryTest, ARefusedFigureStopsEveryMenuItemKeyAndButton)
{
    EntryField* retAge = mainWindow()->txtRetAge();
    std::vector<Entry> entries = menuEntries(retAge, true);
    const std::vector<Entry> buttons = buttonEntries(retAge);
    entries.insert(entries.end(), buttons.begin(), buttons.end());
    ModalUser<QWidget> unexpected([](QWidget& w) { QTest::keyClick(&w, Qt::Key_Escape); });
    const double storedRetAge = stored("RetAge");
    for (const Entry& entry : entries) {
        SCOPED_TRACE(entry.name.toStdString());
        ran.clear();
        typeInto(retAge, QStringLiteral("50"));
        dialogs->shown.clear();
        entry.start();
        testing_support::settle();
        EXPECT_TRUE(ran.empty());
        ASSERT_EQ(dialogs->shown.size(), 1u);
        EXPECT_EQ(dialogs->shown[0].text, kAgeAnswer);
        EXPECT_TRUE(unexpected.seen.isEmpty()) << unexpected.seen.join('|').toStdString();
        unexpected.seen.clear();
        EXPECT_TRUE(mainWindow()->isVisible());
        EXPECT_FALSE(harness->application->closing());
        EXPECT_TRUE(harness->loopExits.empty());
        EXPECT_EQ(qv::ClientFile, clientFile);
        EXPECT_EQ(stored("RetAge"), storedRetAge) << "the plan was saved";
        EXPECT_FALSE(FullScreenButton::isFullscreen);
    }
    EXPECT_TRUE(ownActions.contains(QStringLiteral("Quit"))) << ownActions.join(' ').toStdString();
}

// The entries that come from outside the window's menus and buttons: its
// close box, as the window manager asks, a client file handed over, as the
// system or a later start hands it (through the queue of handed-over files
// and its timer), and the deferred quit's timer. With a figure the field
// hands back, its own box comes first, and answered with OK or with Escape
// nothing follows: the window stays open, the program does not quit, the
// file handed over does not open (it waits for the field to be left),
// nothing is saved.
TEST_F(EveryEntryTest, ARefusedFigureStopsTheCloseBoxAFileHandedOverAndTheQuitTimer)
{
    OpenDocument::FileOpenEventFilter queue(harness->application->handedOverFileSteps());
    qApp->installEventFilter(&queue);
    const auto uninstalled = qScopeGuard([&queue] { qApp->removeEventFilter(&queue); });
    const QString other = QDir(harness->seams.folders->documents()).absoluteFilePath(QStringLiteral("Kim.kx8"));
    ASSERT_TRUE(QFile::copy(clientFile, other));
    QTimer* quitTimer = harness->application->quitTimer();
    ASSERT_NE(quitTimer, nullptr);
    const Entry outside[] = {
        { QStringLiteral("the close box"), {}, [this] { closeBox(); } },
        { QStringLiteral("a file handed over"),
            {},
            [&other] { QCoreApplication::postEvent(qApp, new QFileOpenEvent(other)); } },
        { QStringLiteral("the quit timer"), {}, [quitTimer] { quitTimer->start(); } },
    };
    EntryField* retAge = mainWindow()->txtRetAge();
    const double storedRetAge = stored("RetAge");
    dialogs->realMessages = true;
    for (const Entry& entry : outside) {
        for (const bool byOk : { true, false }) {
            SCOPED_TRACE((entry.name + (byOk ? QStringLiteral(", OK") : QStringLiteral(", Escape"))).toStdString());
            QStringList answers;
            ModalUser<QWidget> user([&](QWidget& box) { answerTheBox(box, byOk, answers); });
            typeInto(retAge, QStringLiteral("50"));
            entry.start();
            ASSERT_TRUE(testing_support::waitFor(
                [&] { return !user.seen.isEmpty() && !QApplication::activeModalWidget() && !quitTimer->isActive(); }));
            testing_support::settle();
            EXPECT_TRUE(answers.join(QLatin1Char('\n')).contains(kAgeAnswer)) << answers.join('|').toStdString();
            EXPECT_EQ(user.seen.size(), 1) << user.seen.join('|').toStdString();
            EXPECT_TRUE(mainWindow()->isVisible());
            EXPECT_FALSE(harness->application->closing());
            EXPECT_TRUE(harness->loopExits.empty());
            EXPECT_EQ(qv::ClientFile, clientFile);
            EXPECT_EQ(stored("RetAge"), storedRetAge) << "the plan was saved";
        }
    }
}

// What a command that replaces the plan does with a figure typed: the
// question to save comes for it, whether the plan was unchanged before
// (61005 typed) or held a change already (64040 stored, then 65050 typed),
// the plan holding the figure while the question is on screen, and Yes
// writes the figure typed.
class ReplacedPlanTest : public EveryEntryTest
{
protected:
    struct State
    {
        const char* what;
        const char* stored; // typed and left with Tab first, or nothing
        const char* typed;
    };
    static constexpr State kStates[] = {
        { "61005 typed onto an unchanged plan", nullptr, "61005" },
        { "64040 stored, then 65050 typed", "64040", "65050" },
    };

    void typeState(const State& state)
    {
        EntryField* income = mainWindow()->txtJobIncome();
        if (state.stored) {
            typeInto(income, QLatin1String(state.stored));
            QTest::keyClick(income, Qt::Key_Tab);
        }
        typeInto(income, QLatin1String(state.typed));
    }
    // The user at the question: notes it and what the plan held then, and says Yes.
    std::function<void(QWidget&)> answerYes(QStringList& questions, std::vector<double>& held)
    {
        return [&questions, &held](QWidget& window) {
            auto* box = qobject_cast<QMessageBox*>(&window);
            if (!box) {
                // The client window that an opened file shows.
                QTest::keyClick(&window, Qt::Key_Escape);
                return;
            }
            questions << box->text();
            held.push_back(qv::gClient->GetColumn(QStringLiteral("JobIncome")).toDouble());
            box->button(QMessageBox::Yes)->click();
        };
    }
};

// A file handed over, File > Open Recent and Close Client (Ctrl+W).
TEST_F(ReplacedPlanTest, AFileHandedOverOpenRecentAndCloseClientSaveTheTypedFigure)
{
    OpenDocument::FileOpenEventFilter queue(harness->application->handedOverFileSteps());
    qApp->installEventFilter(&queue);
    const auto uninstalled = qScopeGuard([&queue] { qApp->removeEventFilter(&queue); });
    const QDir documents(harness->seams.folders->documents());
    const QString pristine = documents.absoluteFilePath(QStringLiteral("Pristine.kx8"));
    const QString kim = documents.absoluteFilePath(QStringLiteral("Kim.kx8"));
    ASSERT_TRUE(QFile::copy(clientFile, pristine));
    ASSERT_TRUE(QFile::copy(clientFile, kim));
    const auto recentEntryOf = [this](const QString& path) -> QAction* {
        for (const menu::MenuItemPtr& item : menu::allItems(*view()->model()))
            if (auto recent = std::dynamic_pointer_cast<menu::OpenRecentMenuItem>(item);
                recent && recent->path() == path)
                return view()->actionFor(recent.get());
        return nullptr;
    };
    const struct
    {
        const char* what;
        QString question;
        std::function<void()> start;
        QString after; // the client file open afterwards
    } entries[] = {
        { "a file handed over",
            kSaveBeforeOpening,
            [&kim] { QCoreApplication::postEvent(qApp, new QFileOpenEvent(kim)); },
            kim },
        { "Open Recent",
            kSaveRecent,
            [&] {
                view()->refresh();
                QAction* action = recentEntryOf(kim);
                ASSERT_NE(action, nullptr);
                action->trigger();
            },
            kim },
        { "Close Client (Ctrl+W)",
            kSaveQuestion,
            [] { QTest::keyClick(QApplication::focusWidget(), Qt::Key_W, Qt::ControlModifier); },
            QString() },
    };
    int n = 0;
    for (const auto& entry : entries) {
        for (const State& state : kStates) {
            SCOPED_TRACE(std::string(entry.what) + ", " + state.what);
            // A copy of the plan as it was written, opened as the plan to replace.
            clientFile = documents.absoluteFilePath(QStringLiteral("Plan%1.kx8").arg(++n));
            ASSERT_TRUE(QFile::copy(pristine, clientFile));
            ASSERT_TRUE(harness->application->OpenDocument(clientFile));
            ASSERT_EQ(qv::ClientFile, clientFile);
            ASSERT_FALSE(mainWindow()->ContentsChanged());
            typeState(state);
            QStringList questions;
            std::vector<double> held;
            ModalUser<QWidget> user(answerYes(questions, held));
            entry.start();
            ASSERT_TRUE(testing_support::waitFor(
                [&] { return qv::ClientFile == entry.after && !QApplication::activeModalWidget(); }));
            testing_support::settle();
            const double typed = QString::fromLatin1(state.typed).toDouble();
            EXPECT_EQ(questions, QStringList { entry.question });
            EXPECT_EQ(held, std::vector<double> { typed });
            EXPECT_EQ(stored("JobIncome"), typed);
        }
    }
}

// The close box, Quit (Ctrl+Q) and the deferred quit's timer end the
// program: with a figure typed, the question to save comes for it and Yes
// writes it.
class EndingTest : public ReplacedPlanTest, public ::testing::WithParamInterface<int>
{
};

TEST_P(EndingTest, TheProgramEndsHavingSavedTheTypedFigure)
{
    const struct
    {
        const char* what;
        std::function<void()> start;
        State state;
    } entries[] = {
        { "the close box", [this] { closeBox(); }, kStates[1] },
        { "Quit (Ctrl+Q)",
            [] {
                // Quit goes to the application as in the program.
                platform::setErrorReporter(std::make_shared<AppErrorReporter>());
                QTest::keyClick(QApplication::focusWidget(), Qt::Key_Q, Qt::ControlModifier);
            },
            kStates[0] },
        { "the quit timer", [this] { harness->application->quitTimer()->start(); }, kStates[0] },
    };
    const auto& entry = entries[GetParam()];
    SCOPED_TRACE(entry.what);
    typeState(entry.state);
    QStringList questions;
    std::vector<double> held;
    ModalUser<QWidget> user(answerYes(questions, held));
    const auto reporterBack = qScopeGuard([this] { platform::setErrorReporter(harness->seams.reporter); });
    entry.start();
    ASSERT_TRUE(testing_support::waitFor([this] { return !harness->loopExits.empty(); }));
    const double typed = QString::fromLatin1(entry.state.typed).toDouble();
    EXPECT_EQ(questions, QStringList { kSaveQuestion });
    EXPECT_EQ(held, std::vector<double> { typed });
    EXPECT_EQ(stored("JobIncome"), typed);
}

INSTANTIATE_TEST_SUITE_P(Entries, EndingTest, ::testing::Range(0, 3));

// A current age typed above the retirement age (the default plan, no client
// file), left in each way: once the box is answered, the retirement age is
// raised to it and the age is the plan's, with its birth year and the
// years derived from it, the client retired; the export, Ctrl+S and Save As
// hold both ages. A retirement age handed back, and a stop age capped, each
// left in each way: the plan holds the figure shown.
TEST_F(PlanEqualsScreenTest, OnceTheBoxIsAnsweredThePlanHoldsTheFigureShownHoweverTheFieldWasLeft)
{
    // No window or box is to wait for the user; one that does is named and sent away.
    // The first save asks once where files go: the documents folder, Yes.
    QStringList unexpectedTexts;
    ModalUser<QWidget> unexpected([&](QWidget& box) {
        auto* message = qobject_cast<QMessageBox*>(&box);
        if (message && message->text().contains(QStringLiteral("default location")))
            message->button(QMessageBox::Yes)->click();
        else
            answerTheBox(box, false, unexpectedTexts);
    });
    ASSERT_NO_FATAL_FAILURE(toTheDefaultPlan());
    frmWorksheet2011* w = mainWindow();
    const int year = QDate::currentDate().year();
    const int retAge = shownNumber(w->txtRetAge());
    const int typedAge = retAge + 5;
    const double birthYear = qv::gClient->GetColumn(QStringLiteral("BirthYear")).toDouble();
    ASSERT_EQ(birthYear, year - qv::gAge[0]);
    int n = 0;
    for (const Leaving& leaving : leavings()) {
        SCOPED_TRACE(leaving.way);
        ASSERT_NO_FATAL_FAILURE(toTheDefaultPlan());
        ASSERT_EQ(shownNumber(w->txtRetAge()), retAge);
        ASSERT_LT(qv::gSocSec0->GetColumn(QStringLiteral("StartAge")).toInt64(), typedAge);
        ASSERT_LT(qv::gPension0->GetColumn(QStringLiteral("StartAge")).toInt64(), typedAge);
        dialogs->shown.clear();
        w->txtAge()->setReadOnly(false);
        typeInto(w->txtAge(), QString::number(typedAge));
        leaving.leave(*w->txtAge());
        testing_support::settle();
        ASSERT_FALSE(dialogs->shown.empty());
        // The box names the retirement age it raised and both start ages passed, and nothing else.
        const QString told = dialogs->shown.front().text;
        EXPECT_EQ(told,
            kAgeAnswer
                + QStringLiteral("\n\nThe Client's Retirement Age is now %1.\n"
                                 "The Client's Social Security Start Age is now %1.\n"
                                 "The Client's Pension Start Age is now %1.")
                      .arg(typedAge));
        EXPECT_EQ(dialogs->shown.front().title, QStringLiteral("Age"));
        // The screen.
        EXPECT_EQ(shownNumber(w->txtAge()), typedAge);
        EXPECT_EQ(shownNumber(w->txtRetAge()), typedAge);
        // The plan.
        EXPECT_EQ(qv::gAge[0], typedAge);
        EXPECT_EQ(qv::gClient->GetColumn(QStringLiteral("RetAge")).toInt64(), typedAge);
        EXPECT_EQ(qv::gSocSec0->GetColumn(QStringLiteral("StartAge")).toInt64(), typedAge);
        EXPECT_EQ(qv::gPension0->GetColumn(QStringLiteral("StartAge")).toInt64(), typedAge);
        EXPECT_EQ(qv::gClient->GetColumn(QStringLiteral("BirthYear")).toDouble(), year - typedAge);
        EXPECT_EQ(w->AlreadyRetired, 1);
        EXPECT_FALSE(FieldHolds::instance().any());

        // The export's first row, Save As and Ctrl+S (which asks for a name).
        const QDir documents(harness->seams.folders->documents());
        const QString exported = documents.absoluteFilePath(QStringLiteral("Ada%1.xls").arg(++n));
        dialogs->setNextPath(exported);
        press(Qt::Key_E, Qt::ControlModifier);
        testing_support::settle();
        QFile file(exported);
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        // Rows end in CR LF (a heading holds a bare LF); the first row follows the headings.
        const QStringList rows = QString::fromUtf8(file.readAll()).split(QStringLiteral("\r\n"));
        ASSERT_GT(rows.size(), 1);
        const QStringList first = rows[1].split(QLatin1Char('\t'));
        ASSERT_GT(first.size(), 2) << rows[1].toStdString();
        EXPECT_EQ(first[1].trimmed().toInt(), year) << rows[1].toStdString();
        EXPECT_EQ(first[2].trimmed().toInt(), typedAge) << rows[1].toStdString();
        const QString saved = documents.absoluteFilePath(QStringLiteral("Ada%1.kx8").arg(n));
        dialogs->setNextPath(saved);
        press(Qt::Key_S, Qt::ControlModifier | Qt::ShiftModifier);
        testing_support::settle();
        ASSERT_TRUE(QFileInfo::exists(saved));
        EXPECT_EQ(clientOnDisk(saved, "BirthYear").toDouble(), year - typedAge);
        EXPECT_EQ(clientOnDisk(saved, "RetAge").toDouble(), typedAge);
        // After the save, the screen shows what was saved, and Ctrl+S writes it again.
        EXPECT_EQ(shownNumber(w->txtAge()), typedAge);
        EXPECT_EQ(qv::ClientFile, saved);
        w->setContentsChanged(true);
        press(Qt::Key_S, Qt::ControlModifier);
        testing_support::settle();
        EXPECT_FALSE(w->ContentsChanged());
        EXPECT_EQ(clientOnDisk(saved, "BirthYear").toDouble(), year - typedAge);
        EXPECT_EQ(clientOnDisk(saved, "RetAge").toDouble(), typedAge);
        EXPECT_EQ(shownNumber(w->txtAge()), typedAge);
        EXPECT_TRUE(unexpectedTexts.isEmpty()) << unexpectedTexts.join('|').toStdString();
    }
    // With Ada's file: the fields that correct a figure with a box, the
    // plan then holds what each shows.
    const struct
    {
        const char* field;
        const char* typed;
        const char* table;
        const char* column;
    } checked[] = {
        { "txtRetAge", "50", "Client", "RetAge" },
        { "txtSocSecStopAge", "130", "SocSec", "StopAge" },
        { "txtPensionStopAge", "130", "Pension", "StopAge" },
    };
    for (const auto& c : checked) {
        for (const Leaving& leaving : leavings()) {
            SCOPED_TRACE(std::string(c.field) + ", " + leaving.way);
            ASSERT_TRUE(harness->application->OpenDocument(clientFile, false));
            w->tTabStrip()->setValue(0);
            auto* f = w->findChild<EntryField*>(QLatin1String(c.field));
            dialogs->shown.clear();
            typeInto(f, QLatin1String(c.typed));
            leaving.leave(*f);
            testing_support::settle();
            ASSERT_FALSE(dialogs->shown.empty());
            std::shared_ptr<Storm::DBObject> record = qv::gPension0;
            if (qstrcmp(c.table, "Client") == 0)
                record = qv::gClient;
            else if (qstrcmp(c.table, "SocSec") == 0)
                record = qv::gSocSec0;
            EXPECT_EQ(record->GetColumn(QLatin1String(c.column)).toInt64(), shownNumber(f));
            // Whatever holds ends with the field's leaving.
            if (f->holdsFigure())
                QTest::keyClick(f, Qt::Key_Tab);
        }
    }
}

// A retirement age handed back and held (50 for a client of 55, Tab, the
// box answered): Ctrl+Q, the close box, Ctrl+S, a data window's button and
// a tool each bring the field's box again, and the keyboard back in the
// field with its text selected; nothing runs, the program stays. Twice each.
TEST_F(PlanEqualsScreenTest, ACommandTheHoldStopsSaysWhyEachTime)
{
    EntryField* retAge = mainWindow()->txtRetAge();
    const double storedRetAge = stored("RetAge");
    const Entry stopped[] = {
        { QStringLiteral("Ctrl+Q"),
            {},
            [] {
                platform::setErrorReporter(std::make_shared<AppErrorReporter>());
                QTest::keyClick(QApplication::focusWidget(), Qt::Key_Q, Qt::ControlModifier);
            } },
        { QStringLiteral("the close box"), {}, [this] { closeBox(); } },
        { QStringLiteral("Ctrl+S"),
            {},
            [] { QTest::keyClick(QApplication::focusWidget(), Qt::Key_S, Qt::ControlModifier); } },
        { QStringLiteral("Investments (a data window's button)"),
            {},
            [this] {
                auto* button = mainWindow()->findChild<CustomButton*>(QStringLiteral("cmdInvest"));
                QTest::mouseClick(button, Qt::LeftButton, {}, QPoint(button->width() / 2, button->height() / 2));
            } },
        { QStringLiteral("Life Insurance Needs (a tool, Ctrl+L)"),
            {},
            [] { QTest::keyClick(QApplication::focusWidget(), Qt::Key_L, Qt::ControlModifier); } },
    };
    const auto reporterBack = qScopeGuard([this] { platform::setErrorReporter(harness->seams.reporter); });
    dialogs->realMessages = true;
    for (const Entry& entry : stopped) {
        SCOPED_TRACE(entry.name.toStdString());
        QStringList answers;
        ModalUser<QWidget> user([&](QWidget& box) { answerTheBox(box, true, answers); });
        typeInto(retAge, QStringLiteral("50"));
        QTest::keyClick(retAge, Qt::Key_Tab);
        ASSERT_TRUE(
            testing_support::waitFor([&] { return !user.seen.isEmpty() && !QApplication::activeModalWidget(); }));
        ASSERT_TRUE(retAge->holdsFigure());
        ran.clear();
        for (int again = 0; again < 2; ++again) {
            SCOPED_TRACE(again ? "again" : "once");
            user.seen.clear();
            answers.clear();
            retAge->deselect();
            QApplication::setActiveWindow(mainWindow());
            entry.start();
            ASSERT_TRUE(
                testing_support::waitFor([&] { return !user.seen.isEmpty() && !QApplication::activeModalWidget(); }));
            testing_support::settle();
            EXPECT_EQ(user.seen.size(), 1) << user.seen.join('|').toStdString();
            EXPECT_TRUE(answers.join(QLatin1Char('\n')).contains(kAgeAnswer)) << answers.join('|').toStdString();
            // The box gone, the window in front again has the keyboard in the field.
            EXPECT_EQ(mainWindow()->focusWidget(), retAge);
            QApplication::setActiveWindow(mainWindow());
            EXPECT_EQ(QApplication::focusWidget(), retAge);
            EXPECT_EQ(retAge->selectedText(), QStringLiteral("55"));
            EXPECT_TRUE(retAge->holdsFigure());
            EXPECT_TRUE(ran.empty());
            EXPECT_TRUE(mainWindow()->isVisible());
            EXPECT_FALSE(harness->application->closing());
            EXPECT_TRUE(harness->loopExits.empty());
            EXPECT_EQ(stored("RetAge"), storedRetAge) << "the plan was saved";
        }
        // Left, the hold ends; the next case begins afresh.
        QApplication::setActiveWindow(mainWindow());
        QTest::keyClick(retAge, Qt::Key_Tab);
        EXPECT_FALSE(FieldHolds::instance().any());
        ASSERT_TRUE(harness->application->OpenDocument(clientFile, false));
    }
}

} // namespace
