// What a field's leaving did with its figure, as its handler (and the
// field's own check) says it, decides whether a command of the window goes
// on: a figure taken, with a notice or without, lets it run; one handed back
// to be corrected stops it, and holds every command of the window until the
// field is left again. The end of a hold is announced for the work that
// waits for it.

#include "field_fixture.h"

#include "platform/widgets/grid/DataView.h"
#include "support/AltKeyNavigation.h"
#include "support/Fakes.h"
#include "support/MenuLooks.h"

#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QSignalSpy>
#include <QtTest/QTest>

#include <algorithm>

namespace {

class FieldOutcomeTest : public FieldWindowTest
{
protected:
    void SetUp() override
    {
        FieldWindowTest::SetUp();
        open(age, QStringLiteral("65"));
        // The retirement-age rule: an age below 55 is replaced by 55 and
        // handed back with the focus; 118 and more are capped at 117 with a
        // notice; the rest is taken.
        age->LostFocus = [this] {
            ++leavings;
            const double typed = age->numericValue();
            if (typed < 55) {
                age->SetValue(QStringLiteral("55"));
                age->setFocus();
                return FieldOutcome::HandedBack;
            }
            if (typed > 117) {
                age->SetValue(QStringLiteral("117"));
                return FieldOutcome::TakenWithNotice;
            }
            return FieldOutcome::Taken;
        };
    }

    // The field clicked into and the figure typed, without leaving it.
    void typeInto(EntryField* field, const QString& figure)
    {
        if (!field->isFocusedField())
            field->setFocus(Qt::TabFocusReason);
        field->selectAll();
        key(field, Qt::Key_Backspace);
        type(field, figure);
    }

    // A command of the window, run as every command runs: whether it ran.
    bool command()
    {
        bool ran = false;
        EXPECT_TRUE(runOnCommittedEntry(window.get(), [&] { return ran = true; }));
        return ran;
    }

    int leavings = 0;
    QSignalSpy released { &FieldHolds::instance(), &FieldHolds::released };
};

} // namespace

// Each outcome, by way of a command (the field left for the window) and of
// Tab (left for the next control): the command runs on a figure taken, with
// a notice or without, and not on one handed back, which keeps the keyboard.
TEST_F(FieldOutcomeTest, TheCommandGoesOnForAFigureTakenAndNotForOneHandedBack)
{
    const struct
    {
        const char* typed;
        FieldOutcome outcome;
        const char* stands;
    } cases[] = {
        { "60", FieldOutcome::Taken, "60" },
        { "130", FieldOutcome::TakenWithNotice, "117" },
        { "50", FieldOutcome::HandedBack, "55" },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed);
        typeInto(age, QLatin1String(c.typed));
        EXPECT_EQ(age->commitEntry(), c.outcome);
        EXPECT_EQ(age->mUserEnteredValue, QLatin1String(c.stands));
        const bool handedBack = c.outcome == FieldOutcome::HandedBack;
        EXPECT_EQ(age->isFocusedField(), handedBack);
        EXPECT_EQ(age->holdsFigure(), handedBack);
        EXPECT_EQ(FieldHolds::instance().any(), handedBack);
        after->setFocus(Qt::TabFocusReason);

        typeInto(age, QLatin1String(c.typed));
        EXPECT_EQ(command(), !handedBack);
        EXPECT_EQ(age->mUserEnteredValue, QLatin1String(c.stands));
        // The keys typed next go into the field either way.
        EXPECT_EQ(QApplication::focusWidget(), age);
        EXPECT_EQ(age->holdsFigure(), handedBack);

        // Tab: the user goes on, save for a figure handed back with the focus.
        typeInto(age, QLatin1String(c.typed));
        key(age, Qt::Key_Tab);
        EXPECT_EQ(age->isFocusedField(), handedBack);
        EXPECT_EQ(age->holdsFigure(), handedBack);
        after->setFocus(Qt::TabFocusReason);
        EXPECT_FALSE(FieldHolds::instance().any());
    }
}

// A figure handed back holds every command while the field has the keyboard
// and is not typed into: the command does not run, and the field's handler
// does not run again. Typed into again, the field is left as any field is;
// left by Tab, its figure as it stands is taken. Either way the end of the
// hold is announced once.
TEST_F(FieldOutcomeTest, AFigureHandedBackHoldsEveryCommandUntilTheFieldIsLeft)
{
    for (const bool byTab : { false, true }) {
        SCOPED_TRACE(byTab ? "left with Tab" : "typed into again");
        typeInto(age, QStringLiteral("50"));
        EXPECT_FALSE(command());
        ASSERT_TRUE(age->holdsFigure());
        leavings = 0;
        released.clear();
        for (int again = 0; again < 3; ++again) {
            EXPECT_FALSE(command());
            EXPECT_FALSE(commitFieldBeingEdited(window.get()));
        }
        EXPECT_EQ(leavings, 0) << "the handler ran again on a figure it holds";
        EXPECT_EQ(QApplication::focusWidget(), age);
        EXPECT_TRUE(released.isEmpty());
        if (byTab) {
            key(age, Qt::Key_Tab);
        } else {
            // Typed into, the field is left as any field is.
            typeInto(age, QStringLiteral("61"));
            EXPECT_TRUE(released.isEmpty());
            EXPECT_TRUE(command());
        }
        EXPECT_EQ(leavings, 1);
        EXPECT_EQ(age->mUserEnteredValue, byTab ? QStringLiteral("55") : QStringLiteral("61"));
        EXPECT_FALSE(age->holdsFigure());
        EXPECT_FALSE(FieldHolds::instance().any());
        EXPECT_EQ(released.size(), 1);
        EXPECT_TRUE(command());
        after->setFocus(Qt::TabFocusReason);
    }
    // Typed into again below the limit: handed back anew, held anew.
    typeInto(age, QStringLiteral("50"));
    EXPECT_FALSE(command());
    typeInto(age, QStringLiteral("40"));
    EXPECT_FALSE(command());
    EXPECT_TRUE(age->holdsFigure());
}

// A field that holds a figure goes with its window: closed, or gone, it
// holds nothing back, and says so.
TEST_F(FieldOutcomeTest, AHoldEndsWithTheFieldsWindow)
{
    typeInto(age, QStringLiteral("50"));
    EXPECT_FALSE(command());
    ASSERT_TRUE(FieldHolds::instance().any());
    released.clear();
    window->hide();
    EXPECT_FALSE(age->holdsFigure());
    EXPECT_FALSE(FieldHolds::instance().any());
    EXPECT_EQ(released.size(), 1);

    window->show();
    QApplication::setActiveWindow(window.get());
    typeInto(age, QStringLiteral("50"));
    EXPECT_FALSE(command());
    ASSERT_TRUE(FieldHolds::instance().any());
    released.clear();
    window.reset();
    EXPECT_FALSE(FieldHolds::instance().any());
    EXPECT_EQ(released.size(), 1);
}

// While a field is being left (its handler's box is up) no command of its
// window goes on, whatever the handler will say, and the program knows a
// leaving is under way.
TEST_F(FieldOutcomeTest, NoCommandGoesOnWhileAFieldIsBeingLeft)
{
    bool whileLeaving = true;
    bool heldWhileLeaving = false;
    dol->LostFocus = [&] {
        whileLeaving = commitFieldBeingEdited(window.get());
        heldWhileLeaving = FieldHolds::instance().any() && dol->isLeaving();
        return FieldOutcome::TakenWithNotice;
    };
    typeInto(dol, QStringLiteral("1200"));
    EXPECT_TRUE(command());
    EXPECT_FALSE(whileLeaving);
    EXPECT_TRUE(heldWhileLeaving);
    EXPECT_FALSE(dol->isLeaving());
    EXPECT_FALSE(FieldHolds::instance().any());
}

// The percent field's own refusal: said to the user, it hands the figure
// back (the field takes the keyboard back from the window, and holds); kept
// silent, the previous rate stands and is taken. The field's outcome and
// its handler's make one: the one that asks more.
TEST_F(FieldOutcomeTest, APercentFieldHandsBackARateItRefusesWithAWord)
{
    open(per, QStringLiteral("5"));
    FieldOutcome handler = FieldOutcome::Taken;
    per->LostFocus = [&] { return handler; };
    const struct
    {
        RateAnswer answer;
        FieldOutcome handler;
        FieldOutcome outcome;
    } cases[] = {
        { RateAnswer::Accept, FieldOutcome::Taken, FieldOutcome::Taken },
        { RateAnswer::Accept, FieldOutcome::TakenWithNotice, FieldOutcome::TakenWithNotice },
        { RateAnswer::KeepPrevious, FieldOutcome::Taken, FieldOutcome::Taken },
        { RateAnswer::KeepPrevious, FieldOutcome::TakenWithNotice, FieldOutcome::TakenWithNotice },
        { RateAnswer::HandBack, FieldOutcome::Taken, FieldOutcome::HandedBack },
        { RateAnswer::HandBack, FieldOutcome::TakenWithNotice, FieldOutcome::HandedBack },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(int(c.answer) * 10 + int(c.handler));
        per->ValidateNewValue = [&c](double) { return c.answer; };
        handler = c.handler;
        typeInto(per, QStringLiteral("7"));
        EXPECT_EQ(per->commitEntry(), c.outcome);
        EXPECT_EQ(per->mUserEnteredValue, c.answer == RateAnswer::Accept ? QStringLiteral("7") : QStringLiteral("5"));
        const bool handedBack = c.outcome == FieldOutcome::HandedBack;
        EXPECT_EQ(per->isFocusedField(), handedBack);
        EXPECT_EQ(per->holdsFigure(), handedBack);
        per->ValidateNewValue = nullptr;
        handler = FieldOutcome::Taken;
        after->setFocus(Qt::TabFocusReason);
        open(per, QStringLiteral("5"));
    }
}

// Return presses the window's default button as a click would: not on a
// figure handed back (a rate refused with a word included), nor while that
// figure holds; typed into again and taken, it presses it.
TEST_F(FieldOutcomeTest, ReturnPressesTheDefaultButtonOnlyOnAFigureTaken)
{
    auto* ok = add<QPushButton>("cmdOK");
    ok->setDefault(true);
    ok->show();
    int clicks = 0;
    QObject::connect(ok, &QPushButton::clicked, [&] { ++clicks; });
    open(per, QStringLiteral("5"));
    per->ValidateNewValue = [](double value) { return value > 50 ? RateAnswer::HandBack : RateAnswer::Accept; };
    per->LostFocus = [] { return FieldOutcome::Taken; };
    const struct
    {
        EntryField* field;
        const char* handedBack;
        const char* taken;
    } cases[] = { { age, "50", "60" }, { per, "90", "20" } };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.field->objectName().toStdString());
        clicks = 0;
        typeInto(c.field, QLatin1String(c.handedBack));
        key(c.field, Qt::Key_Return);
        EXPECT_EQ(clicks, 0);
        EXPECT_TRUE(c.field->holdsFigure());
        key(c.field, Qt::Key_Return);
        EXPECT_EQ(clicks, 0);
        EXPECT_EQ(QApplication::focusWidget(), c.field);
        typeInto(c.field, QLatin1String(c.taken));
        key(c.field, Qt::Key_Return);
        EXPECT_EQ(clicks, 1);
        EXPECT_FALSE(FieldHolds::instance().any());
    }
}

namespace {

// The field window with a menu bar: the Tools menu, whose Run item runs a
// command of the window as every command runs, and a grid with a cell to type
// in (its edits counted).
class MenuLookedAtTest : public FieldOutcomeTest
{
protected:
    void SetUp() override
    {
        FieldOutcomeTest::SetUp();
        bar = new QMenuBar(window.get());
        bar->setStyle(&style);
        window->layout()->setMenuBar(bar);
        tools = bar->addMenu(QStringLiteral("Tools"));
        QObject::connect(tools->addAction(QStringLiteral("Run")), &QAction::triggered, window.get(), [this] {
            runOnCommittedEntry(window.get(), [this] {
                cellAtRun = grid->Cell(0, 1);
                return ++runs > 0;
            });
        });
        // The age field's rule with its message, as the windows' handlers hand a figure back.
        age->LostFocus = [this] {
            ++leavings;
            if (age->numericValue() < 55) {
                age->SetValue(QStringLiteral("55"));
                age->setFocus();
                return age->handBack(QStringLiteral("Too young."), QStringLiteral("Age"));
            }
            return FieldOutcome::Taken;
        };
        open(dol, QStringLiteral("1000"));
        open(per, QStringLiteral("5"));
        open(plain, QStringLiteral("1970"));
        open(dual, QStringLiteral("3"));
        grid = add<piDogDataView::DataView>("grdAssets");
        grid->setMinimumHeight(80);
        grid->setColumnCount(2);
        grid->setColumnType(1, piDogDataView::CellTypes::Editable);
        grid->AddRow({ Variant(QStringLiteral("Savings")), Variant(QStringLiteral("100")) });
        grid->onCellDidEdit = [this](int, int, int, const QString&, Variant&, bool&, bool&) {
            ++cellEdits;
            return false;
        };
        window->layout()->activate();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
    }

    // The grid's cell opened and typed into, its edit not ended.
    void typeIntoCell(const QString& text)
    {
        grid->EditCell(0, 1);
        ASSERT_NE(grid->cellEditor(), nullptr);
        ASSERT_EQ(QApplication::focusWidget(), grid->cellEditor());
        key(grid->cellEditor(), Qt::Key_Backspace);
        type(grid->cellEditor(), text);
    }

    // The Tools menu opened by a click on its title.
    void openTools() { testing_support::openMenu(bar, tools); }

    // Alt alone: the menu bar takes the keyboard.
    void altAlone() { testing_support::altAlone(bar); }

    // The leavings of a field so far: its handler's runs.
    int leavingsOf(EntryField* field) const
    {
        if (field == age)
            return leavings;
        const std::string leaving = field->objectName().toStdString() + " LostFocus";
        return static_cast<int>(std::count_if(
            events.begin(), events.end(), [&](const std::string& event) { return event.rfind(leaving, 0) == 0; }));
    }

    testing_support::SeamGuard seams;
    testing_support::AltKeyNavigation style;
    QMenuBar* bar = nullptr;
    QMenu* tools = nullptr;
    piDogDataView::DataView* grid = nullptr;
    int runs = 0;
    int cellEdits = 0;
    QString cellAtRun; // the grid cell as the last command run read it
};

} // namespace

// A menu looked at leaves no field, whatever field has the keyboard and
// whatever it holds (a figure typed, or a figure handed back and held): the
// Tools menu opened by a click and closed by Escape (the menu bar then has
// the keyboard, and a second Escape gives it back), the menu bar taking the
// keyboard alone (Alt), a menu closed by a click elsewhere. No handler runs,
// no hold ends, the typed figure stays typed; the field is left afterwards
// as any field is (Tab), once.
TEST_F(MenuLookedAtTest, AMenuLookedAtLeavesNoField)
{
    const std::vector<testing_support::MenuLook> ways = testing_support::menuLooks(bar, tools);
    for (const auto& way : ways) {
        for (EntryField* field : fields()) {
            for (const bool held : { false, true }) {
                if (held && field != age)
                    continue;
                SCOPED_TRACE(std::string(way.way) + ", " + field->objectName().toStdString()
                    + (held ? ", a figure held" : ", a figure typed"));
                testing_support::frontAgain(window.get());
                typeInto(field, held ? QStringLiteral("50") : QStringLiteral("61"));
                if (held) {
                    key(field, Qt::Key_Tab);
                    ASSERT_TRUE(field->holdsFigure());
                }
                const int leftBefore = leavingsOf(field);
                const QString text = field->text();
                released.clear();
                way.look();
                EXPECT_EQ(QApplication::focusWidget(), field);
                EXPECT_TRUE(field->isFocusedField());
                EXPECT_EQ(leavingsOf(field), leftBefore) << "the field's handler ran";
                EXPECT_TRUE(released.isEmpty());
                EXPECT_EQ(field->holdsFigure(), held);
                EXPECT_EQ(field->text(), text);
                EXPECT_EQ(field->isModified(), !held);
                // Left as the user leaves it: once.
                key(field, Qt::Key_Tab);
                if (held) {
                    EXPECT_FALSE(field->holdsFigure());
                    EXPECT_EQ(released.size(), 1);
                }
                EXPECT_EQ(leavingsOf(field), leftBefore + 1);
                after->setFocus(Qt::TabFocusReason);
            }
        }
        // A grid cell being typed in: its edit stays open with its text, and
        // ends as any edit does (Return), once.
        SCOPED_TRACE(std::string(way.way) + ", a grid cell typed");
        testing_support::frontAgain(window.get());
        typeIntoCell(QStringLiteral("250"));
        cellEdits = 0;
        way.look();
        ASSERT_TRUE(grid->isEditing());
        EXPECT_EQ(QApplication::focusWidget(), grid->cellEditor());
        EXPECT_EQ(grid->cellEditor()->text(), QStringLiteral("250"));
        EXPECT_EQ(cellEdits, 0) << "the cell's edit ended";
        EXPECT_EQ(grid->Cell(0, 1), QStringLiteral("100"));
        key(grid->cellEditor(), Qt::Key_Return);
        EXPECT_FALSE(grid->isEditing());
        EXPECT_EQ(cellEdits, 1);
        EXPECT_EQ(grid->Cell(0, 1), QStringLiteral("250"));
        grid->setCell(0, 1, QStringLiteral("100"));
        after->setFocus(Qt::TabFocusReason);
    }
}

// A command chosen from a menu takes the figure being typed, as every
// command does, and a field held says why instead. While the menu bar has
// the keyboard, a click on another field leaves the field then, once, before
// the other field has the keyboard.
TEST_F(MenuLookedAtTest, ACommandFromAMenuTakesTheTypedFigureAndAClickElsewhereLeavesTheField)
{
    for (EntryField* field : fields()) {
        SCOPED_TRACE(field->objectName().toStdString());
        typeInto(field, QStringLiteral("61"));
        const int leftBefore = leavingsOf(field);
        runs = 0;
        openTools();
        QTest::keyClick(tools, Qt::Key_Down);
        QTest::keyClick(tools, Qt::Key_Return);
        EXPECT_EQ(runs, 1);
        EXPECT_EQ(leavingsOf(field), leftBefore + 1);
        EXPECT_EQ(field->numericValue(), 61);
        EXPECT_EQ(QApplication::focusWidget(), field);
        after->setFocus(Qt::TabFocusReason);
    }
    {
        // A grid cell being typed in is stored before the command runs.
        SCOPED_TRACE("a grid cell typed");
        typeIntoCell(QStringLiteral("250"));
        cellEdits = 0;
        runs = 0;
        openTools();
        QTest::keyClick(tools, Qt::Key_Down);
        QTest::keyClick(tools, Qt::Key_Return);
        EXPECT_EQ(runs, 1);
        EXPECT_EQ(cellAtRun, QStringLiteral("250"));
        EXPECT_EQ(cellEdits, 1);
        EXPECT_FALSE(grid->isEditing());
        EXPECT_EQ(grid->Cell(0, 1), QStringLiteral("250"));
        grid->setCell(0, 1, QStringLiteral("100"));
        after->setFocus(Qt::TabFocusReason);
        // While the menu bar has the keyboard, a click on a field ends the cell's edit then, once.
        testing_support::frontAgain(window.get());
        typeIntoCell(QStringLiteral("300"));
        cellEdits = 0;
        altAlone();
        click(dol);
        EXPECT_FALSE(grid->isEditing());
        EXPECT_EQ(cellEdits, 1);
        EXPECT_EQ(grid->Cell(0, 1), QStringLiteral("300"));
        EXPECT_TRUE(dol->isFocusedField());
        grid->setCell(0, 1, QStringLiteral("100"));
        after->setFocus(Qt::TabFocusReason);
    }

    typeInto(age, QStringLiteral("50"));
    key(age, Qt::Key_Tab);
    ASSERT_TRUE(age->holdsFigure());
    seams.presenter->shown.clear();
    runs = 0;
    openTools();
    QTest::keyClick(tools, Qt::Key_Down);
    QTest::keyClick(tools, Qt::Key_Return);
    EXPECT_EQ(runs, 0);
    ASSERT_EQ(seams.presenter->shown.size(), 1u);
    EXPECT_EQ(seams.presenter->shown[0].text, QStringLiteral("Too young."));
    EXPECT_TRUE(age->holdsFigure());

    // The menu bar has the keyboard; a click on the income field leaves the age first.
    leavings = 0;
    released.clear();
    bool incomeHadIt = false;
    age->LostFocus = [&] {
        ++leavings;
        incomeHadIt = dol->isFocusedField();
        return FieldOutcome::Taken;
    };
    testing_support::frontAgain(window.get());
    altAlone();
    click(dol);
    EXPECT_EQ(leavings, 1);
    EXPECT_FALSE(incomeHadIt);
    EXPECT_FALSE(age->isFocusedField());
    EXPECT_TRUE(dol->isFocusedField());
    EXPECT_EQ(released.size(), 1);
    // Back from the menu bar, nothing more.
    altAlone();
    QTest::keyClick(bar, Qt::Key_Escape);
    EXPECT_EQ(QApplication::focusWidget(), dol);
    EXPECT_EQ(leavings, 1);
}

// A command the hold stops says why, each time: the field's message again,
// then the keyboard in the field, its text selected; the command does not
// run, the field's handler does not run again, and the hold stands until the
// field is left.
TEST_F(MenuLookedAtTest, ACommandTheHoldStopsSaysWhyEachTime)
{
    typeInto(age, QStringLiteral("50"));
    key(age, Qt::Key_Tab);
    ASSERT_TRUE(age->holdsFigure());
    ASSERT_EQ(seams.presenter->shown.size(), 1u);
    leavings = 0;
    released.clear();
    const struct
    {
        const char* what;
        std::function<bool()> stopped; // true: the command did not go on
    } commands[] = {
        { "a command", [this] { return !command(); } },
        { "a command's check (the close box, a logout)", [this] { return !commitFieldBeingEdited(window.get()); } },
        { "the rule itself", [this] { return sayWhyFigureHolds(window.get()) == age; } },
    };
    for (const auto& c : commands) {
        for (int again = 0; again < 2; ++again) {
            SCOPED_TRACE(std::string(c.what) + (again ? ", again" : ""));
            seams.presenter->shown.clear();
            // The keyboard lent to the menu bar, the text not selected.
            age->deselect();
            altAlone();
            EXPECT_TRUE(c.stopped());
            ASSERT_EQ(seams.presenter->shown.size(), 1u);
            EXPECT_EQ(seams.presenter->shown[0].kind, QStringLiteral("alert"));
            EXPECT_EQ(seams.presenter->shown[0].title, QStringLiteral("Age"));
            EXPECT_EQ(seams.presenter->shown[0].text, QStringLiteral("Too young."));
            EXPECT_EQ(QApplication::focusWidget(), age);
            EXPECT_EQ(age->selectedText(), QStringLiteral("55"));
            EXPECT_TRUE(age->holdsFigure());
        }
    }
    EXPECT_EQ(leavings, 0);
    EXPECT_TRUE(released.isEmpty());
    // Left, it holds nothing and says nothing more.
    key(age, Qt::Key_Tab);
    seams.presenter->shown.clear();
    EXPECT_EQ(sayWhyFigureHolds(window.get()), nullptr);
    EXPECT_TRUE(command());
    EXPECT_TRUE(seams.presenter->shown.empty());
    EXPECT_EQ(released.size(), 1);
}
