// What a field's leaving did with its figure, as its handler (and the
// field's own check) says it, decides whether a command of the window goes
// on: a figure taken, with a notice or without, lets it run; one handed back
// to be corrected stops it, and holds every command of the window until the
// field is left again. The end of a hold is announced for the work that
// waits for it.

#include "field_fixture.h"

#include <QPushButton>
#include <QSignalSpy>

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
