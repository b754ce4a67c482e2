/*
 * Pins down what the five entry fields show, store and report through a visit. Gaining the focus
 * shows the stored value in a form fit for editing; leaving takes up the typed text, raises
 * LostFocus, marks the window if the value changed and shows the formatted form. Many tests are
 * tables of rows run through the fixture's open(), enter() and key() and compared with text() and
 * mUserEnteredValue. Opening, SetValue() and leaving can format one value differently, so they are
 * checked apart. resetMark() is called once a field is prepared, so that a mark seen later comes
 * from the edit under test.
 */
#include "field_fixture.h"

#include <algorithm>

// ---- display forms, by field, moment and mode ----

TEST_F(FieldWindowTest, WindowIsActiveForFocusTests)
{
    // The other tests need real focus changes. Where the platform does not activate the window,
    // this test says so plainly, while the others would fail in less obvious ways.
    ASSERT_TRUE(window->isActiveWindow());
    ASSERT_EQ(QApplication::focusWidget(), before);
}

TEST_F(FieldWindowTest, DollarFieldForms)
{
    open(dol, QString());
    EXPECT_EQ(dol->text(), QStringLiteral("$0"));
    struct Row
    {
        // The text as typed, then the display after leaving, the value kept in mUserEnteredValue,
        // and the display when the focus comes back.
        const char* typed;
        const char* shown;
        const char* stored;
        const char* bare;
    };
    // Rounding touches the display, not the stored text: 1234.56 shows as $1,235 but is stored in
    // full. An empty entry stays empty in store and shows as zero. In 12.7.3 the leading number
    // 12.7 counts, which rounds to 13.
    const Row rows[] = {
        { "1234.56", "$1,235", "1234.56", "1235" },
        { "1234567", "$1,234,567", "1234567", "1234567" },
        { "", "$0", "", "0" },
        { "12.7.3", "$13", "12.7.3", "13" },
        { "999.4", "$999", "999.4", "999" },
    };
    for (const Row& row : rows) {
        enter(dol, QLatin1String(row.typed));
        EXPECT_EQ(dol->text(), QLatin1String(row.shown)) << row.typed;
        EXPECT_EQ(dol->mUserEnteredValue, QLatin1String(row.stored)) << row.typed;
        // The bare form is rounded too, so coming back to 1234.56 offers 1235 for editing.
        dol->setFocus(Qt::TabFocusReason);
        EXPECT_EQ(dol->text(), QLatin1String(row.bare)) << row.typed;
        EXPECT_EQ(dol->selectedText(), dol->text()) << "the bare form is selected whole";
        after->setFocus(Qt::TabFocusReason);
    }
    // A negative amount puts its sign before the dollar sign. The key filter lets no minus through
    // in this field, so such a value comes in by SetValue().
    const std::pair<const char*, const char*> setValues[]
        = { { "2500.4", "$2,500" }, { "0", "$0" }, { "-2500", "-$2,500" } };
    for (const auto& [value, shown] : setValues) {
        dol->SetValue(QLatin1String(value));
        EXPECT_EQ(dol->text(), QLatin1String(shown)) << value;
    }
    // The store holds the plain text passed in, without the dollar sign or comma.
    EXPECT_EQ(dol->mUserEnteredValue, QStringLiteral("-2500"));
}

TEST_F(FieldWindowTest, PastedAmountsAreReadAsTheNumberTheyShow)
{
    open(dol, QStringLiteral("100"));
    dol->setFocus(Qt::TabFocusReason);
    // Pasted text is not held to the characters the key filter passes: the dollar sign and comma
    // arrive and are dealt with on leaving. The field's text was selected when it gained the
    // focus, so the paste replaces the 100.
    paste(dol, QStringLiteral("$1,500"));
    after->setFocus(Qt::TabFocusReason);
    EXPECT_EQ(dol->text(), QStringLiteral("$1,500"));
    // "$1,500" does not begin with a number that reads as 1500, so the cleaned digits are stored
    // in its place.
    EXPECT_EQ(dol->mUserEnteredValue, QStringLiteral("1500"));
    EXPECT_DOUBLE_EQ(dol->numericValue(), 1500);

    open(dual, QString());
    dual->SetDollars(false);
    dual->setFocus(Qt::TabFocusReason);
    paste(dual, QStringLiteral("12%"));
    after->setFocus(Qt::TabFocusReason);
    EXPECT_EQ(dual->text(), QStringLiteral("12.0%"));
    EXPECT_EQ(dual->mUserEnteredValue, QStringLiteral("12%")) << "a text whose leading number is right is kept";
    dual->SetDollars(true);
    dual->setFocus(Qt::TabFocusReason);
    dual->selectAll();
    // Reading just the leading number here would give 1, because of the comma.
    paste(dual, QStringLiteral("1,500"));
    after->setFocus(Qt::TabFocusReason);
    EXPECT_EQ(dual->text(), QStringLiteral("$1,500"));
    EXPECT_DOUBLE_EQ(dual->numericValue(), 1500);
}

TEST_F(FieldWindowTest, AgeFieldForms)
{
    // SetValue() rounds to a whole year and pads to two digits: 64.6 gives 65, 7 gives 07, empty
    // gives 00, and 100 keeps its three digits. The padded text is also what gets stored, unlike
    // the dollar field, which stores the text it was given.
    const std::pair<const char*, const char*> rows[]
        = { { "7", "07" }, { "65", "65" }, { "64.6", "65" }, { "100", "100" }, { "", "00" } };
    for (const auto& [value, expected] : rows) {
        age->SetValue(QLatin1String(value));
        EXPECT_EQ(age->text(), QLatin1String(expected)) << value;
        EXPECT_EQ(age->mUserEnteredValue, QLatin1String(expected)) << value;
    }
    enter(age, QStringLiteral("7"));
    EXPECT_EQ(age->text(), QStringLiteral("7")) << "only SetValue pads";
    EXPECT_EQ(age->mUserEnteredValue, QStringLiteral("7"));
    // A text written straight into the field gives way to the stored value on focus.
    age->setText(QStringLiteral("99"));
    age->setFocus(Qt::TabFocusReason);
    EXPECT_EQ(age->text(), QStringLiteral("7"));
}

TEST_F(FieldWindowTest, AgeFieldOpensWithItsLayoutTextOrItsStoredValue)
{
    // A field that was never opened already holds 65 as its stored value.
    ageTextField fresh;
    EXPECT_EQ(fresh.mUserEnteredValue, QStringLiteral("65"));
    // No plan is loaded here, so the layout's text replaces the stored 65.
    // OpeningWithAPlanLoadedShowsTheStoredValue covers the other case.
    open(age, QStringLiteral("62"));
    EXPECT_EQ(age->mUserEnteredValue, QStringLiteral("62"));
    EXPECT_EQ(age->text(), QStringLiteral("62"));
}

// The four percent forms, for the six values of the table. The layout's -2
// keeps its sign (a negative rate is never shown as its opposite).
TEST_F(FieldWindowTest, PercentFieldForms)
{
    struct Row
    {
        // The input, followed by the display with the focus, after opening, after SetValue(), and
        // after typing and leaving.
        const char* value;
        const char* bare;
        const char* opened;
        const char* setValue;
        const char* typed;
    };
    // 3.14159 tells the forms apart: opening and typing keep two decimals (3.14%), SetValue()
    // keeps one (3.1%). For 0.5, opening and SetValue() drop the zero before the point (.5%),
    // while typing keeps it (0.5%). A whole number still gets one decimal, as 7 gives 7.0%.
    const Row rows[] = {
        { "7", "7.0", "7.0%", "7.0%", "7.0%" },
        { "5.5", "5.5", "5.5%", "5.5%", "5.5%" },
        { "3.14159", "3.14", "3.14%", "3.1%", "3.14%" },
        { "0.5", "0.5", ".5%", ".5%", "0.5%" },
        { "0", "0.0", ".0%", ".0%", "0.0%" },
        { "-2", "-2.0", "-2.0%", "-2.0%", "-2.0%" },
    };
    for (const Row& row : rows) {
        const QString value = QLatin1String(row.value);
        open(per, value);
        EXPECT_EQ(per->text(), QLatin1String(row.opened)) << row.value;
        per->SetValue(value);
        EXPECT_EQ(per->text(), QLatin1String(row.setValue)) << row.value;
        EXPECT_EQ(per->mUserEnteredValue, value);
        // The bare form is made from the stored value, not from the text on show: after
        // SetValue("3.14159") the field reads 3.1%, yet focus brings up 3.14.
        per->setFocus(Qt::TabFocusReason);
        EXPECT_EQ(per->text(), QLatin1String(row.bare)) << row.value;
        after->setFocus(Qt::TabFocusReason);
        enter(per, value);
        EXPECT_EQ(per->text(), QLatin1String(row.typed)) << row.value;
    }
    // A typed percent sign stays in the stored text and is not doubled in the display.
    enter(per, QStringLiteral("5.5%"));
    EXPECT_EQ(per->mUserEnteredValue, QStringLiteral("5.5%"));
    EXPECT_EQ(per->text(), QStringLiteral("5.5%"));
}

TEST_F(FieldWindowTest, DualFieldFormsByMode)
{
    open(dual, QString());
    EXPECT_EQ(dual->text(), QStringLiteral("$0"));
    struct Row
    {
        // The mode, the input, and the display after leaving and after SetValue().
        bool dollars;
        const char* value;
        const char* leaving;
        const char* setValue;
    };
    // In dollar mode both forms agree. In percent mode leaving rounds to one decimal and drops a
    // zero before the point, while SetValue() keeps two decimals and the zero: 12.34 gives 12.3%
    // and 12.34%, and 0 gives .0% and 0.0%. The percent field has it the other way round, with
    // SetValue() giving the shorter form, so the two formats cannot be merged.
    const Row rows[] = {
        { true, "1500", "$1,500", "$1,500" },
        { true, "2500.7", "$2,501", "$2,501" },
        { true, "950", "$950", "$950" },
        { false, "6", "6.0%", "6.0%" },
        { false, "12.34", "12.3%", "12.34%" },
        { false, "0", ".0%", "0.0%" },
        { false, "0.4", ".4%", "0.4%" },
        { false, "100", "100.0%", "100.0%" },
        { false, "5.25", "5.3%", "5.25%" },
    };
    for (const Row& row : rows) {
        // The mode has to be in place before the entry, since the leaving form depends on it.
        dual->SetDollars(row.dollars);
        const QString value = QLatin1String(row.value);
        enter(dual, value);
        EXPECT_EQ(dual->text(), QLatin1String(row.leaving)) << row.value;
        dual->SetValue(value);
        EXPECT_EQ(dual->text(), QLatin1String(row.setValue)) << row.value;
        dual->setFocus(Qt::TabFocusReason);
        // This differs from the dollar field: 2500.7 comes back as 2500.7 here, where that field
        // would offer 2501.
        EXPECT_EQ(dual->text(), value) << "the bare form is the stored value";
        after->setFocus(Qt::TabFocusReason);
    }
}

TEST_F(FieldWindowTest, DualFieldModeShowsAtTheNextFormatting)
{
    open(dual, QString());
    dual->SetValue(QStringLiteral("1500"));
    resetMark();
    // Switching the mode neither converts the number nor redraws it. The 1500 stays on show as
    // dollars until the field is visited, and on leaving it is formatted as a rate, 1500.0%. The
    // stored value has not changed, so the window stays unmarked.
    dual->SetDollars(false);
    EXPECT_EQ(dual->text(), QStringLiteral("$1,500"));
    dual->setFocus(Qt::TabFocusReason);
    EXPECT_EQ(dual->text(), QStringLiteral("1500"));
    after->setFocus(Qt::TabFocusReason);
    EXPECT_EQ(dual->text(), QStringLiteral("1500.0%"));
    EXPECT_FALSE(window->isWindowModified());
}

TEST_F(FieldWindowTest, PlainFieldKeepsTextAsTyped)
{
    // This field adds nothing to its text: 07 keeps its zero, and an empty entry stays empty where
    // the dollar field would show $0.
    open(plain, QStringLiteral("1960"));
    EXPECT_EQ(plain->text(), QStringLiteral("1960"));
    enter(plain, QStringLiteral("07"));
    EXPECT_EQ(plain->text(), QStringLiteral("07"));
    enter(plain, QString());
    EXPECT_EQ(plain->mUserEnteredValue, QString());
    plain->SetValue(QStringLiteral("1975"));
    EXPECT_EQ(plain->text(), QStringLiteral("1975"));
}

// ---- keys ----

TEST_F(FieldWindowTest, KeyFilterPassesOnlyEachFieldsKeys)
{
    struct Row
    {
        // The field, the keys sent to it, and the characters expected to remain.
        EntryField* field;
        const char* typed;
        const char* kept;
    };
    // The age and plain fields take digits alone; the dollar and dual fields add the point. The
    // percent field also takes the minus and the percent sign, so "5-5%.,a $" loses its comma,
    // letter, space and dollar sign. The filter works key by key and does not ask whether the
    // result reads as a number.
    const Row rows[] = {
        { dol, "1a2-3,4$5.6 %", "12345.6" },
        { age, "6a5.-", "65" },
        { per, "5-5%.,a $", "5-5%." },
        { plain, "19.6a0-", "1960" },
        { dual, "1$5%0,0.5-", "1500.5" },
    };
    for (const Row& row : rows) {
        row.field->setFocus(Qt::TabFocusReason);
        row.field->selectAll();
        // enter() will not do here: it leaves the field, and the formatted form would hide which
        // characters got through.
        key(row.field, Qt::Key_Backspace);
        type(row.field, QLatin1String(row.typed));
        EXPECT_EQ(row.field->text(), QLatin1String(row.kept)) << row.field->objectName().toStdString();
        // Up and down arrows and Escape have no effect; Home and Backspace edit.
        key(row.field, Qt::Key_Up);
        key(row.field, Qt::Key_Escape);
        EXPECT_EQ(QApplication::focusWidget(), row.field);
        // Home followed by Delete takes off the first character, so 12345.6 becomes 2345.6, the
        // kept text from index 1 on. It also shows that the earlier Up and Escape changed nothing.
        key(row.field, Qt::Key_Home);
        key(row.field, Qt::Key_Delete);
        EXPECT_EQ(row.field->text(), QLatin1String(row.kept).mid(1));
    }
}

TEST_F(FieldWindowTest, ReturnEnterTabAndArrowsMoveBetweenFields)
{
    struct Row
    {
        int key;
        Qt::KeyboardModifiers modifiers;
        QWidget* from;
        QWidget* to;
    };
    // Shift turns Tab round but not Return: Shift+Return from dol still goes forward to age. Left
    // goes back with or without Shift. The keypad's Enter carries KeypadModifier and must count as
    // a plain Return. The targets follow from the order in which the fixture creates its fields.
    const Row rows[] = {
        { Qt::Key_Return, Qt::NoModifier, age, per },
        { Qt::Key_Enter, Qt::KeypadModifier, age, per },
        { Qt::Key_Right, Qt::NoModifier, age, per },
        { Qt::Key_Tab, Qt::NoModifier, age, per },
        { Qt::Key_Backtab, Qt::ShiftModifier, age, dol },
        { Qt::Key_Tab, Qt::ShiftModifier, per, age },
        { Qt::Key_Left, Qt::NoModifier, age, dol },
        { Qt::Key_Return, Qt::ShiftModifier, dol, age },
        { Qt::Key_Left, Qt::ShiftModifier, per, age },
    };
    for (const Row& row : rows) {
        // Each row sets its own starting focus, so a failed move does not upset the rows after it.
        row.from->setFocus(Qt::TabFocusReason);
        key(row.from, row.key, row.modifiers);
        EXPECT_EQ(QApplication::focusWidget(), row.to) << row.from->objectName().toStdString() << " key " << row.key;
    }
}

TEST_F(FieldWindowTest, PercentWindowMayTakeKeysFirst)
{
    open(per, QStringLiteral("5"));
    std::vector<QString> keys;
    // Answering true means the window has used the key and the field must do nothing with it;
    // answering false lets the field go on.
    per->KeyDown = [&](const QString& text) {
        keys.push_back(text);
        return text == QLatin1String("\r");
    };
    per->setFocus(Qt::TabFocusReason);
    // The text is passed explicitly because the callback judges by text, and key() sends an empty
    // one by default.
    key(per, Qt::Key_Return, Qt::NoModifier, QStringLiteral("\r"));
    EXPECT_EQ(QApplication::focusWidget(), per) << "the window took Return";
    type(per, QStringLiteral("7"));
    EXPECT_EQ(per->text(), QStringLiteral("7"));
    // Two keys, two calls: the release that key() sends after each press is not offered to the
    // window.
    EXPECT_EQ(keys.size(), 2u);
}

// ---- leaving, events and the contents-changed mark ----

TEST_F(FieldWindowTest, LeavingRaisesLostFocusBeforeTheWindowIsMarked)
{
    open(dol, QString());
    resetMark();
    enter(dol, QStringLiteral("1234.56"));
    // The entry lacks the fixture's "(marked)" suffix although the window is marked by the next
    // line, which proves the order.
    EXPECT_EQ(events, std::vector<std::string> { "txtJobIncome LostFocus" });
    EXPECT_TRUE(window->isWindowModified());

    // Gaining the focus shows 1235; leaving without typing stores 1235, which
    // differs from 1234.56, so the window is marked again.
    resetMark();
    dol->setFocus(Qt::TabFocusReason);
    after->setFocus(Qt::TabFocusReason);
    EXPECT_EQ(dol->mUserEnteredValue, QStringLiteral("1235"));
    EXPECT_TRUE(window->isWindowModified());

    // Now the texts agree: leaving raises LostFocus and marks nothing.
    resetMark();
    events.clear();
    dol->setFocus(Qt::TabFocusReason);
    after->setFocus(Qt::TabFocusReason);
    // LostFocus reports that the field was left, not that its value changed, so it is raised here
    // as well.
    EXPECT_EQ(events.size(), 1u);
    EXPECT_FALSE(window->isWindowModified());
}

TEST_F(FieldWindowTest, PercentChangeIsJudgedAtTwoDecimals)
{
    open(per, QStringLiteral("12.5"));
    resetMark();
    // The texts 12.5 and 12.50 differ but the rates do not, so no mark. 12.51 is off by one in the
    // second decimal and counts as a change.
    enter(per, QStringLiteral("12.50"));
    EXPECT_FALSE(window->isWindowModified());
    enter(per, QStringLiteral("12.51"));
    EXPECT_TRUE(window->isWindowModified());
    // An empty stored value shows 0.0 and leaving it unchanged marks nothing.
    open(per, QString());
    resetMark();
    per->setFocus(Qt::TabFocusReason);
    EXPECT_EQ(per->text(), QStringLiteral("0.0"));
    after->setFocus(Qt::TabFocusReason);
    // Leaving gives the typed form, with its zero before the point, where opening or SetValue("0")
    // gives .0%. The empty stored value counts as zero in the comparison.
    EXPECT_EQ(per->text(), QStringLiteral("0.0%"));
    EXPECT_FALSE(window->isWindowModified());
}

// A refused value keeps the stored one, so the window is not marked changed.
TEST_F(FieldWindowTest, RefusedPercentLeavesValueAndMarkAlone)
{
    open(per, QStringLiteral("30"));
    std::vector<double> offered;
    // The window's answer decides whether the new rate replaces the stored one.
    per->ValidateNewValue = [&](double value) {
        offered.push_back(value);
        return value > 90 ? RateAnswer::KeepPrevious : RateAnswer::Accept;
    };
    resetMark();
    enter(per, QStringLiteral("95"));
    // The window is asked once, with the rate as a number.
    EXPECT_EQ(offered, std::vector<double> { 95 });
    // After a refusal the stored text comes back as it is, without the decimal and percent sign an
    // accepted rate gets.
    EXPECT_EQ(per->text(), QStringLiteral("30"));
    EXPECT_EQ(per->mUserEnteredValue, QStringLiteral("30"));
    // A refused entry still raises LostFocus, since the field was left all the same.
    EXPECT_EQ(events, std::vector<std::string> { "txtInflation LostFocus" });
    EXPECT_FALSE(window->isWindowModified());
    enter(per, QStringLiteral("40"));
    EXPECT_EQ(per->text(), QStringLiteral("40.0%"));
    EXPECT_TRUE(window->isWindowModified());
}

// A rate beyond the range of amounts, or so long it is no finite number, is
// refused before the window is asked: no record or projection sees it.
TEST_F(FieldWindowTest, ARateThatCannotBeHeldIsRefusedWhereItIsTyped)
{
    open(per, QStringLiteral("6"));
    std::vector<double> offered;
    per->ValidateNewValue = [&](double value) {
        offered.push_back(value);
        return RateAnswer::Accept;
    };
    resetMark();
    // The first is a finite number outside the range. Four hundred nines exceed the largest
    // double, about 1.8e308, so they cannot be read as a finite number; the last case is the same
    // with a minus sign.
    for (const QString& typed : { QStringLiteral("1000000000000000000"),
             QString(400, QLatin1Char('9')),
             QStringLiteral("-") + QString(400, QLatin1Char('9')) }) {
        enter(per, typed);
        EXPECT_EQ(per->mUserEnteredValue, QStringLiteral("6"));
        EXPECT_FALSE(window->isWindowModified());
    }
    // Stays empty because the field's own range check comes before ValidateNewValue.
    EXPECT_TRUE(offered.empty());
    // The largest rate the range holds is taken.
    enter(per, QStringLiteral("922337203685477"));
    // Exact comparison is sound here: the number is below 2 to the power 53, so a double holds it
    // without rounding.
    EXPECT_EQ(offered, std::vector<double> { 922337203685477.0 });
    EXPECT_TRUE(window->isWindowModified());
}

TEST_F(FieldWindowTest, SetValueOnAFocusedDollarFieldTakesUpTheTypedTextFirst)
{
    open(dol, QStringLiteral("100"));
    resetMark();
    dol->setFocus(Qt::TabFocusReason);
    dol->selectAll();
    type(dol, QStringLiteral("150"));
    // Two steps happen inside this call. The typed 150 is taken up as if the field had been left,
    // which raises LostFocus and marks the window because it differs from 100; then 2000 is stored
    // and shown. The mark thus comes from the user's edit, not from the value being set.
    dol->SetValue(QStringLiteral("2000"));
    EXPECT_EQ(events, std::vector<std::string> { "txtJobIncome LostFocus" });
    EXPECT_TRUE(window->isWindowModified());
    EXPECT_EQ(dol->mUserEnteredValue, QStringLiteral("2000"));
    EXPECT_EQ(dol->text(), QStringLiteral("$2,000"));
    EXPECT_FALSE(dol->isFocusedField());
    // The field gives up the real keyboard focus too, not just its focused look.
    EXPECT_NE(QApplication::focusWidget(), dol);
}

TEST_F(FieldWindowTest, SetValueOnAFocusedAgeFieldDropsTheTypedText)
{
    age->SetValue(QStringLiteral("65"));
    resetMark();
    age->setFocus(Qt::TabFocusReason);
    age->selectAll();
    type(age, QStringLiteral("70"));
    // Unlike the dollar field, this one throws the typed 70 away. LostFocus is raised, but no
    // typed value is taken up, so the window stays unmarked.
    age->SetValue(QStringLiteral("66"));
    EXPECT_EQ(events, std::vector<std::string> { "txtRetAge LostFocus" });
    EXPECT_FALSE(window->isWindowModified());
    EXPECT_EQ(age->mUserEnteredValue, QStringLiteral("66"));
    EXPECT_EQ(age->text(), QStringLiteral("66"));
}

TEST_F(FieldWindowTest, SetValueOnARestingFieldRaisesNothing)
{
    resetMark();
    // Values set by the program are not user edits: on a field without the focus they neither
    // raise LostFocus nor mark the window.
    for (EntryField* field : fields())
        field->SetValue(QStringLiteral("12"));
    EXPECT_TRUE(events.empty());
    EXPECT_FALSE(window->isWindowModified());
}

// ---- looks and labels ----

TEST_F(FieldWindowTest, FocusedAndRestingLooksOfFieldAndLabel)
{
    open(dol, QStringLiteral("5"));
    // The field finds its label by object name and changes its look along with its own, so both
    // are checked on gaining and on losing the focus.
    QLabel* label = labelOf(dol);
    dol->setFocus(Qt::TabFocusReason);
    EXPECT_TRUE(dol->font().bold());
    EXPECT_EQ(dol->palette().color(QPalette::Base), QColor(0xFF, 0xFF, 0xA6));
    EXPECT_EQ(dol->palette().color(QPalette::Text), QColor(0x00, 0x00, 0xA0));
    EXPECT_TRUE(dol->hasFrame());
    EXPECT_TRUE(label->font().bold());
    EXPECT_EQ(label->palette().color(QPalette::WindowText), QColor(0x00, 0x00, 0xA0));
    after->setFocus(Qt::TabFocusReason);
    EXPECT_FALSE(dol->font().bold());
    EXPECT_EQ(dol->palette().color(QPalette::Base), QColor(Qt::white));
    EXPECT_TRUE(dol->hasFrame()) << "the frame the field had before it was edited";
    EXPECT_TRUE(dol->focusRing()) << "the focus ring is left as it was";
    EXPECT_FALSE(label->font().bold());
    EXPECT_EQ(label->palette().color(QPalette::WindowText), QColor(Qt::black));
}

namespace {

// The pixels along a picture's outer edge, where a field draws its frame.
std::vector<QRgb> edgeOf(const QImage& picture)
{
    // The order of the pixels is fixed, so the edges of two pictures of one size can be compared
    // element by element.
    std::vector<QRgb> edge;
    const int w = picture.width();
    const int h = picture.height();
    for (int x = 0; x < w; ++x) {
        edge.push_back(picture.pixel(x, 0));
        edge.push_back(picture.pixel(x, h - 1));
    }
    // Leaves out the first and last rows, whose end pixels are already in. A picture 4 wide and 3
    // high gives 8 pixels from the rows and 2 from the sides, its 10 edge pixels once each.
    for (int y = 1; y < h - 1; ++y) {
        edge.push_back(picture.pixel(0, y));
        edge.push_back(picture.pixel(w - 1, y));
    }
    return edge;
}

} // namespace

// Typing into a field and leaving it by Tab leaves its frame drawn as before:
// a column of edited fields does not turn into one white strip.
TEST_F(FieldWindowTest, EditedFieldsKeepTheirFrame)
{
    // Taken before the first edit and with the focus elsewhere, so these are the resting frames to
    // compare with later.
    std::vector<std::vector<QRgb>> frames;
    for (EntryField* field : fields()) {
        frames.push_back(edgeOf(field->grab().toImage()));
        // Needs at least one darkish edge pixel. Without this check, fields that draw no frame at
        // all would compare equal before and after.
        ASSERT_TRUE(std::any_of(frames.back().begin(), frames.back().end(), [](QRgb c) { return qGray(c) < 200; }))
            << field->objectName().toStdString() << ": a field not yet edited draws a frame";
    }
    // Typed one after the other, Tab going on from each to the next.
    dol->setFocus(Qt::TabFocusReason);
    for (EntryField* field : fields()) {
        // Also checks the Tab sent at the end of the previous round.
        ASSERT_TRUE(field->hasFocus()) << field->objectName().toStdString();
        EXPECT_TRUE(field->hasFrame()) << field->objectName().toStdString();
        key(field, Qt::Key_Backspace);
        // Digits pass the key filter of all five fields, so one text serves them all.
        type(field, QStringLiteral("60"));
        key(field, Qt::Key_Tab);
    }
    ASSERT_TRUE(after->hasFocus());
    for (size_t i = 0; i < fields().size(); ++i) {
        EntryField* field = fields()[i];
        EXPECT_TRUE(field->hasFrame()) << field->objectName().toStdString();
        // Compared after the focus has moved on to the last line edit, so that these fields are at
        // rest again, as in the first pictures.
        EXPECT_EQ(edgeOf(field->grab().toImage()), frames[i]) << field->objectName().toStdString();
    }
}

// A field shown without a frame (a result box) has one while it is edited,
// and none again once left.
TEST_F(FieldWindowTest, AFramelessFieldIsFramedOnlyWhileEdited)
{
    dol->setFrame(false);
    dol->setFocus(Qt::TabFocusReason);
    EXPECT_TRUE(dol->hasFrame());
    type(dol, QStringLiteral("5"));
    after->setFocus(Qt::TabFocusReason);
    EXPECT_FALSE(dol->hasFrame());
    dol->setFocus(Qt::TabFocusReason);
    EXPECT_TRUE(dol->hasFrame());
    // The field has the focus at this point, so SetValue() ends the visit and has to put the
    // frameless look back as well.
    dol->SetValue(QStringLiteral("7"));
    EXPECT_FALSE(dol->hasFrame()) << "a value set while editing leaves the field too";
}

TEST_F(FieldWindowTest, LongLabelRuleByField)
{
    struct Row
    {
        EntryField* field;
        // The label's length in characters and its size in points, then the size expected during
        // the visit and after it.
        int labelLength;
        double size;
        double whileFocused;
        double after;
    };
    // A long label is made one point smaller while its field has the focus, which offsets the bold
    // type. The dollar field does so at 19 characters and 12 points, but not at 18 characters or
    // at 14 points; the percent field at 20 characters and 13 points. The age field leaves even 30
    // characters alone. The plain field acts on leaving: 19 characters at 9 points come out at 11.
    const Row rows[] = {
        { dol, 19, 12, 11, 12 },
        { dol, 18, 12, 12, 12 },
        { dol, 19, 14, 14, 14 },
        { per, 20, 13, 12, 13 },
        { per, 19, 13, 13, 13 },
        { dual, 19, 12, 11, 12 },
        { age, 30, 12, 12, 12 },
        { plain, 19, 9, 9, 11 },
        { plain, 18, 9, 9, 9 },
    };
    for (const Row& row : rows) {
        QLabel* label = labelOf(row.field);
        label->setText(QString(row.labelLength, QLatin1Char('x')));
        QFont font = label->font();
        font.setPointSizeF(row.size);
        label->setFont(font);
        // Opened again for each row, after the label has its new text and size, because several
        // rows share one field and label.
        row.field->Event_Open();
        row.field->setFocus(Qt::TabFocusReason);
        EXPECT_DOUBLE_EQ(label->font().pointSizeF(), row.whileFocused) << row.field->objectName().toStdString();
        after->setFocus(Qt::TabFocusReason);
        EXPECT_DOUBLE_EQ(label->font().pointSizeF(), row.after) << row.field->objectName().toStdString();
    }
}

// A long percent text is shown at a fixed 10 points that does not grow with
// every visit, and a short one at the field's own size again.
TEST_F(FieldWindowTest, LongTextSizesAreFixed)
{
    QFont font = per->font();
    font.setPointSizeF(13);
    per->setFont(font);
    open(per, QStringLiteral("1"));
    // Repeated visits would show up a size worked out from the current one, as it would drift with
    // each pass.
    for (int visit = 0; visit < 3; ++visit)
        enter(per, QStringLiteral("12345.678"));
    EXPECT_DOUBLE_EQ(per->font().pointSizeF(), 10);
    enter(per, QStringLiteral("5"));
    // The size set before opening comes back once the text is short.
    EXPECT_DOUBLE_EQ(per->font().pointSizeF(), 13);

    plain->setFont(font);
    enter(plain, QStringLiteral("123456789"));
    EXPECT_DOUBLE_EQ(plain->font().pointSizeF(), 10);
    enter(plain, QStringLiteral("1"));
    EXPECT_DOUBLE_EQ(plain->font().pointSizeF(), 10) << "the plain field keeps its fixed size";
}

// ---- mouse ----

TEST_F(FieldWindowTest, FirstClickSelectsEverythingSecondPlacesTheCaret)
{
    open(dol, QStringLiteral("1234"));
    click(dol);
    EXPECT_EQ(QApplication::focusWidget(), dol);
    EXPECT_EQ(dol->selectedText(), QStringLiteral("1234"));
    // Near the right edge, beyond the end of the text. The fixture sends a plain press, not a
    // double-click event, so no word gets selected.
    click(dol, QPoint(dol->width() - 2, 3));
    EXPECT_TRUE(dol->selectedText().isEmpty());
    // Both clicks are reported, the one that brings the focus and the one within the focused
    // field, and neither raises LostFocus.
    EXPECT_EQ(events, (std::vector<std::string> { "txtJobIncome mouse", "txtJobIncome mouse" }));
}

// With a plan loaded, opening shows the stored value and ignores the layout's text.
TEST_F(FieldWindowTest, OpeningWithAPlanLoadedShowsTheStoredValue)
{
    // A global that Event_Open() consults; with a plan set, the fields other than the percent
    // field keep what they have stored.
    qvGlobalFunctions::gPlan = std::make_shared<Plan>();
    // Written straight into the member, so nothing is formatted until the field opens.
    dol->mUserEnteredValue = QStringLiteral("2500");
    open(dol, QStringLiteral("999"));
    age->mUserEnteredValue = QStringLiteral("62");
    open(age, QStringLiteral("70"));
    plain->mUserEnteredValue = QStringLiteral("1960");
    open(plain, QStringLiteral("1999"));
    // Set before opening, so that the stored 6 is formatted as a rate.
    dual->SetDollars(false);
    dual->mUserEnteredValue = QStringLiteral("6");
    open(dual, QStringLiteral("9"));
    // The percent field always takes the layout's text.
    per->mUserEnteredValue = QStringLiteral("4");
    open(per, QStringLiteral("5"));
    // Cleared before the checks, which need only the texts already set. A plan left in place would
    // change what open() does in other tests, such as the age field taking 62 from its layout.
    qvGlobalFunctions::gPlan.reset();

    EXPECT_EQ(dol->text(), QStringLiteral("$2,500"));
    EXPECT_EQ(age->text(), QStringLiteral("62"));
    EXPECT_EQ(plain->text(), QStringLiteral("1960"));
    EXPECT_EQ(dual->text(), QStringLiteral("6.0%"));
    // The layout's 5 replaces the stored 4 in the value itself, not just on screen.
    EXPECT_EQ(per->mUserEnteredValue, QStringLiteral("5"));
    EXPECT_EQ(per->text(), QStringLiteral("5.0%"));
}
