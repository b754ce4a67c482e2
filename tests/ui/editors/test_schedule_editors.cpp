/*
 * Drives the expense and infusion windows as a user would, by typing into cells, picking tax types
 * and adding or deleting rows, and then checks what the grid shows and what a save leaves behind.
 * Records go into qv::gExpenses or qv::gInfusions before a window is constructed, because its rows
 * are checked straight after construction. cmdEnter_Action carries the grid to the database table,
 * the list in memory and the yearly arrays such as qv::expenseFV1, while cmdCancel_Action leaves
 * the stored data alone. Row 0 of the grid is hidden, so data starts at row 1 and ListCount is one
 * more than the number of data rows.
 */
#include "editors_fixture.h"

#include "ui/editors/frmExpenses.h"
#include "ui/editors/frmInfusions.h"

#include <QClipboard>
#include <QtTest/QTest>

#include <tuple>

using namespace editors_test;

namespace {

class ScheduleEditorTest : public EditorTest
{
protected:
    void SetUp() override
    {
        // The base set-up has to come first, as the next line already uses qv::gClient. The age of
        // 65 is what default rows start at and what a start age beyond any life falls back to; a
        // test that needs another one overwrites it before adding a row.
        EditorTest::SetUp();
        qv::gClient->SetColumn("RetAge", Variant(65));
    }
    // Gives the displayed text, such as "$12,500", and not the number behind it, which CellValue
    // returns. Columns are found by key, so the tests do not depend on their order.
    template <class W> static QString text(W& w, int row, const char* key)
    {
        return w.sGrid1()->Cell(row, w.column(QString::fromLatin1(key)));
    }
    static std::shared_ptr<Infusion> storedInfusion(Columns columns) { return stored(qv::gInfusions, columns); }
    static std::shared_ptr<Expense> storedExpense(Columns columns) { return stored(qv::gExpenses, columns); }
    // One enabled payment of 1,000 at age 70, stored in the plan's list.
    template <class Record> static void storedAt70(std::vector<std::shared_ptr<Record>>& list, const char* description)
    {
        // With a duration of 1 the payment lands in a single year, so one element of the yearly
        // array tells which age it was booked at.
        stored(list,
            { { "Description", Variant(QString::fromLatin1(description)) },
                { "UseIt", Variant(true) },
                { "Value", Variant(1000) },
                { "StartAge", Variant(70) },
                { "Duration", Variant(1) } });
    }
};

} // namespace

TEST_F(ScheduleEditorTest, AnExpenseTypedIntoTheWindowFillsTheScheduleAndReprojects)
{
    frmExpenses w;
    auto& g = *w.sGrid1();
    ASSERT_EQ(g.ListCount(), 26) << "a plan without expenses gets the default rows";
    EXPECT_EQ(text(w, 1, "description"), "Long Term Care Claim");
    EXPECT_EQ(text(w, 20, "description"), "etc.");
    EXPECT_EQ(text(w, 21, "description"), "");
    EXPECT_EQ(text(w, 1, "startage"), "65");
    EXPECT_EQ(text(w, 1, "taxtype"), "Any Available");
    // Only the first row stays, with 10000 a year from 70 for 3 years.
    g.ClearSelections();
    // One selected cell is enough to mark a row for deletion. Rows 2 to 25 are 24 rows, and 26 -
    // 24 leaves the hidden row and row 1.
    for (int row = 2; row <= 25; ++row)
        g.setSelected(row, 2, true);
    w.cmdDeleteRow_Action();
    ASSERT_EQ(g.ListCount(), 2);
    typeInto(g, 1, w.column("value"), "$10,000");
    typeInto(g, 1, w.column("startage"), "70");
    // A rate of 0 keeps the three yearly amounts equal, so each can be compared with exactly
    // 10,000.
    typeInto(g, 1, w.column("return2"), "0");
    // Still being typed when "Add To Plan" is pressed.
    g.EditCell(1, w.column("duration"));
    g.cellEditor()->setText("3");
    // A window that was never shown would pass the isVisible check below whatever the action did.
    w.show();
    w.cmdEnter_Action();
    EXPECT_FALSE(w.isVisible());
    for (int age : { 70, 71, 72 })
        EXPECT_DOUBLE_EQ(qv::expenseFV1[static_cast<std::size_t>(age)], 10000.0) << age;
    // The last paid age is start + duration - 1, here 70 + 3 - 1 = 72, so 73 must be empty.
    EXPECT_DOUBLE_EQ(qv::expenseFV1[73], 0.0);
    EXPECT_EQ(main.marked, 1);
    EXPECT_EQ(main.projections, 1);
    // SQLite keeps a type with each value, and typeof reveals it: the typed "$10,000" and "70"
    // must arrive as integers, not as text. TaxType 0 is the code behind "Any Available".
    EXPECT_EQ(rows("SELECT Description, typeof(Value), StartAge, typeof(StartAge), Duration, TaxType FROM Expense"),
        (std::vector<QStringList> { { "Long Term Care Claim", "integer", "70", "integer", "3", "0" } }));
}

TEST_F(ScheduleEditorTest, ExpenseRowsLoadAddAndSaveTheirCodes)
{
    // TaxType 1 and UseIt false differ from what an added row gets (0 and true), so loaded values
    // cannot be mistaken for defaults.
    storedExpense({ { "Description", Variant(QStringLiteral("Roof")) },
        { "Value", Variant(12500) },
        { "Return1", Variant(3) },
        { "StartAge", Variant(70) },
        { "Duration", Variant(2) },
        { "TaxType", Variant(1) },
        { "UseIt", Variant(false) } });
    frmExpenses w;
    auto& g = *w.sGrid1();
    ASSERT_EQ(g.ListCount(), 2);
    EXPECT_EQ(text(w, 1, "value"), "$12,500");
    EXPECT_EQ(text(w, 1, "return1"), "3.0%");
    EXPECT_EQ(text(w, 1, "taxtype"), "Tax-Deferred Only");
    EXPECT_FALSE(g.CellCheck(1, w.column("useit")));
    // Changed after the window was built, which shows that an added row reads the client's age at
    // the moment it is added. A one-digit age also brings out the two-digit display.
    qv::gClient->SetColumn("RetAge", Variant(5));
    // With nothing selected the new row goes in at the top, so it becomes row 1 and "Roof" is
    // renumbered to 2.
    g.ClearSelections();
    w.cmdAddRow_Action();
    EXPECT_EQ(text(w, 1, "startage"), "05");
    EXPECT_EQ(text(w, 1, "num"), "1");
    EXPECT_EQ(text(w, 2, "num"), "2");
    // A pasted "$1,250" is a number.
    g.ClearSelections();
    // Paste writes to the selected cell, which is why the old selection is cleared before this one
    // is made.
    g.setSelected(1, w.column("value"), true);
    QApplication::clipboard()->setText("$1,250");
    g.Paste();
    w.cmdEnter_Action();
    // IDs follow the order of the grid: the added row comes before "Roof" although "Roof" was
    // stored first. The start age is saved as 5, without the zero it is shown with.
    EXPECT_EQ(rows("SELECT Description, Value, StartAge, TaxType, UseIt FROM Expense ORDER BY ID"),
        (std::vector<QStringList> { { "", "1250", "5", "0", "1" }, { "Roof", "12500", "70", "1", "0" } }));
}

TEST_F(ScheduleEditorTest, AFailedSaveLosesNothing)
{
    storedExpense({ { "Description", Variant(QStringLiteral("Roof")) }, { "Value", Variant(100) } });
    // From here on SQLite aborts an INSERT into Expense, so the save fails inside the database.
    // The trigger must come after storedExpense, whose own insert it would refuse as well.
    ASSERT_TRUE(conn().SQLExecute("CREATE TRIGGER refuse BEFORE INSERT ON Expense "
                                  "BEGIN SELECT RAISE(ABORT, 'refused by the test'); END"));
    // This copies the shared pointers and not the records, so the later comparison checks that the
    // list still holds the very same objects.
    const auto list = qv::gExpenses;
    const auto before = rows("SELECT * FROM Expense");
    frmExpenses w;
    typeInto(*w.sGrid1(), 1, w.column("value"), "5");
    w.show();
    w.cmdEnter_Action();
    EXPECT_TRUE(w.isVisible());
    // Whatever the save had already changed before the refused insert must be undone, so the whole
    // table is compared and not just the edited value.
    EXPECT_EQ(rows("SELECT * FROM Expense"), before);
    EXPECT_EQ(qv::gExpenses, list);
    EXPECT_EQ(main.marked + main.projections, 0);
    ASSERT_EQ(seams.presenter->shown.size(), 1u);
    EXPECT_EQ(seams.presenter->shown[0].title, "Expenses Not Saved");
}

TEST_F(ScheduleEditorTest, InfusionsShowAndSaveTheTaxTypeTheyShow)
{
    frmInfusions w;
    auto& g = *w.sGrid1();
    ASSERT_EQ(g.ListCount(), 26);
    EXPECT_EQ(text(w, 1, "description"), "Sale of Home");
    EXPECT_EQ(text(w, 13, "description"), "etc.");
    EXPECT_EQ(text(w, 1, "taxtype"), "Tax-Deferred (Qualified)");
    g.ClearSelections();
    w.cmdAddRow_Action();
    EXPECT_EQ(text(w, 1, "taxtype"), "Tax-Deferred (Qualified)");
    // The added row pushed the defaults down, so row 2 is the former row 1. The position in the
    // popup is not the stored code: option 0 is saved as code 1 and option 2 as code 0, while
    // option 3 is saved as code 3.
    g.choosePopupOption(2, w.column("taxtype"), 3);
    typeInto(g, 2, w.column("taxrate"), "15%");
    w.cmdEnter_Action();
    // The 25 default rows and the added one make 26 records; the hidden row is not saved.
    ASSERT_EQ(qv::gInfusions.size(), 26u);
    EXPECT_EQ(qv::gInfusions[0]->GetColumn("TaxType").toInt64(), 0);
    EXPECT_EQ(qv::gInfusions[1]->GetColumn("TaxType").toInt64(), 3);
    // The rate is held in percent, so "15%" becomes 15.0 and not 0.15.
    EXPECT_DOUBLE_EQ(qv::gInfusions[1]->GetColumn("TaxRate").toDouble(), 15.0);
    // The codes both ways.
    for (std::int64_t code : { 0, 1, 2, 3 })
        EXPECT_EQ(frmInfusions::taxTypeCode(frmInfusions::taxTypeOption(code)), code);
    // An unknown code falls back to option 2, the qualified class. Converting that option back
    // would give 0 and not 7, so a save may not derive the code from the display unless the user
    // made a choice.
    EXPECT_EQ(frmInfusions::taxTypeOption(7), 2);
}

// A stored code outside the four classes (an older or hand-made file) is shown
// as the qualified class but saved as it was, so the schedules go on booking
// it as they did; a tax type the user chooses is saved as chosen.
TEST_F(ScheduleEditorTest, AnInfusionsStoredTaxTypeIsKeptUntilOneIsChosen)
{
    // Two records alike except for the description: the first has only its value edited, the
    // second has its tax type chosen, so one save shows both outcomes.
    for (const char* description : { "Old", "Other" })
        storedInfusion({ { "Description", Variant(QString::fromLatin1(description)) },
            { "UseIt", Variant(true) },
            { "Value", Variant(1000) },
            { "StartAge", Variant(65) },
            { "Duration", Variant(1) },
            { "TaxType", Variant(7) } });
    frmInfusions w;
    auto& g = *w.sGrid1();
    EXPECT_EQ(text(w, 1, "taxtype"), "Tax-Deferred (Qualified)");
    typeInto(g, 1, w.column("value"), "2000"); // the row is edited, its tax type is not
    g.choosePopupOption(2, w.column("taxtype"), 0);
    w.cmdEnter_Action();
    EXPECT_EQ(rows("SELECT Description, Value, TaxType FROM Infusion ORDER BY ID"),
        (std::vector<QStringList> { { "Old", "2000", "7" }, { "Other", "1000", "1" } }));
    // The kept code 7 books the 2,000 of "Old" under FV2, and the chosen code 1 books the 1,000 of
    // "Other" under FV1. The zero in FV0 shows that the class on display did not decide the
    // booking.
    EXPECT_DOUBLE_EQ(qv::infusionFV2[65], 2000.0) << "booked as tax-free, as at the plan's loading";
    EXPECT_DOUBLE_EQ(qv::infusionFV0[65], 0.0);
    EXPECT_DOUBLE_EQ(qv::infusionFV1[65], 1000.0);
}

// A whole number longer than any age is held at the limit of a number of
// years before it is made whole: a start age far past 117 stands for the
// retirement age, and one far below any age starts the expense now.
TEST_F(ScheduleEditorTest, AWholeNumberPastAnyAgeIsHeldAndMeansAtRetirement)
{
    storedAt70(qv::gExpenses, "Trip");
    frmExpenses w;
    auto& g = *w.sGrid1();
    // The typed numbers have 20 digits, more than a 64-bit integer can hold (about 9.2 * 10^18),
    // so they must be limited before the conversion. Upwards the limit is 1,000,000; a start age
    // is also raised to the current age of 60. The order matters, because the start age typed last
    // is the one that is saved.
    const std::tuple<const char*, const char*, std::int64_t> cases[] = {
        { "startage", "-12345678901234567890", 60 },
        { "duration", "99999999999999999999", 1000000 },
        { "startage", "12345678901234567890", 1000000 },
    };
    for (const auto& [key, typed, held] : cases) {
        typeInto(g, 1, w.column(key), QString::fromLatin1(typed));
        EXPECT_EQ(g.CellValue(1, w.column(key)).toInt64(), held) << key << " " << typed;
    }
    // Brings the duration back from 1,000,000 to one year, so the payment falls on a single age.
    typeInto(g, 1, w.column("duration"), "1");
    w.cmdEnter_Action();
    // The table keeps the held 1,000,000. It is replaced by the retirement age of 65 only when the
    // yearly amounts are booked.
    EXPECT_EQ(rows("SELECT StartAge, Duration FROM Expense"), (std::vector<QStringList> { { "1000000", "1" } }));
    EXPECT_DOUBLE_EQ(qv::expenseFV1[65], 1000.0) << "at the retirement age";
    EXPECT_DOUBLE_EQ(qv::expenseFV1[60], 0.0) << "not at the current age";
}

// A start age already past, a negative one among them, shows at once as the
// current age (60) that the schedules store for it, in both windows; Escape
// in the cell takes back what was typed, and Cancel stores nothing.
TEST_F(ScheduleEditorTest, AStartAgeAlreadyPastShowsTheCurrentAgeItIsStoredAs)
{
    storedAt70(qv::gExpenses, "Trip");
    storedAt70(qv::gInfusions, "Gift");
    // Typed with the keys into the cell's editor, ended by Return or Escape.
    const auto typeKeys = [](DataView_StyleGrid_Bridge::StyleGrid& g, int column, const QString& typed, Qt::Key end) {
        g.EditCell(1, column); // the editor opens with its text selected
        QWidget* editor = g.cellEditor();
        QTest::keyClicks(editor, typed);
        QTest::keyClick(editor, end);
    };
    // The cases surround the current age of 60: -5 and 30 are raised to it, 60 is the first age
    // that stays, and 61 shows that a later age is not touched.
    const std::pair<const char*, const char*> cases[]
        = { { "-5", "60" }, { "30", "60" }, { "60", "60" }, { "61", "61" } };
    for (const bool infusions : { false, true }) {
        const char* table = infusions ? "Infusion" : "Expense";
        const char* query = infusions ? "SELECT StartAge FROM Infusion" : "SELECT StartAge FROM Expense";
        for (const auto& [typed, held] : cases) {
            SCOPED_TRACE(std::string(table) + " " + typed);
            // Both windows are driven through their common base, so one body serves the two. A new
            // window for each case loads the 70 that the end of the previous case put back.
            std::unique_ptr<editors::ScheduleGridWindow> w;
            if (infusions)
                w = std::make_unique<frmInfusions>();
            else
                w = std::make_unique<frmExpenses>();
            auto& g = *w->sGrid1();
            w->show();
            const int c = w->column("startage");
            // The way back first: nothing typed is kept, nothing is stored.
            typeKeys(g, c, QString::fromLatin1(typed), Qt::Key_Escape);
            EXPECT_EQ(text(*w, 1, "startage"), "70");
            w->cmdCancel_Action();
            EXPECT_EQ(rows(query), (std::vector<QStringList> { { "70" } }));
            EXPECT_EQ(main.marked, 0);

            // The cancelled window is used again and not rebuilt, so this half also shows that it
            // still works after a Cancel.
            w->show();
            typeKeys(g, c, QString::fromLatin1(typed), Qt::Key_Return);
            EXPECT_EQ(text(*w, 1, "startage"), QLatin1String(held));
            // The number in the cell is checked besides its text, since a display of 60 could
            // otherwise hide a value of -5 or 30 until the save.
            EXPECT_EQ(g.CellValue(1, c).toInt64(), QString::fromLatin1(held).toLongLong());
            w->cmdEnter_Action();
            EXPECT_EQ(rows(query), (std::vector<QStringList> { { QLatin1String(held) } }));
            // The next case starts from a stored 70 again.
            ASSERT_TRUE(conn().SQLExecute(QStringLiteral("UPDATE %1 SET StartAge = 70").arg(QLatin1String(table))));
            // The list in memory is set back as well as the table, or the two would disagree when
            // the next case begins. The casts to the common base give both branches of the
            // conditional one type.
            Storm::DBObject& record = infusions ? static_cast<Storm::DBObject&>(*qv::gInfusions.front())
                                                : static_cast<Storm::DBObject&>(*qv::gExpenses.front());
            record.SetColumn("StartAge", Variant(70));
            main.marked = 0;
        }
    }
}

// A row added in the infusions window starts at the client's retirement age,
// shown with at least two digits as in the expenses window.
TEST_F(ScheduleEditorTest, AnAddedRowShowsItsStartAgeWithTwoDigits)
{
    qv::gClient->SetColumn("RetAge", Variant(7));
    for (const bool infusions : { true, false }) {
        std::unique_ptr<editors::ScheduleGridWindow> w;
        if (infusions)
            w = std::make_unique<frmInfusions>();
        else
            w = std::make_unique<frmExpenses>();
        w->sGrid1()->ClearSelections();
        w->cmdAddRow_Action();
        EXPECT_EQ(text(*w, 1, "startage"), "07") << (infusions ? "infusions" : "expenses");
        // Only the display is padded to "07"; the value behind it stays the number 7.
        EXPECT_EQ(w->sGrid1()->CellValue(1, w->column("startage")).toInt64(), 7);
    }
}

TEST_F(ScheduleEditorTest, TheInfusionExampleEnteredThroughTheWindow)
{
    // Current age 60: 10,000 growing 5 % a year until 65, then 3 payments growing 3 %, taxed at 20 %, taxable.
    frmInfusions w;
    auto& g = *w.sGrid1();
    g.ClearSelections();
    for (int row = 2; row <= 25; ++row)
        g.setSelected(row, 2, true);
    w.cmdDeleteRow_Action();
    ASSERT_EQ(g.ListCount(), 2);
    // Amounts and rates are typed with and without their signs ("5%" but "3"), and both forms must
    // be read as the same kind of number.
    const std::pair<const char*, const char*> typed[] = { { "value", "10,000" },
        { "return1", "5%" },
        { "startage", "65" },
        { "duration", "3" },
        { "return2", "3" },
        { "taxrate", "20" } };
    // Inside this loop the name text is the typed string and hides the fixture's text() helper.
    for (const auto& [key, text] : typed)
        typeInto(g, 1, w.column(key), text);
    g.choosePopupOption(1, w.column("taxtype"), 0);
    w.cmdEnter_Action();
    // The gross at 65 is 10,000 * 1.05^5 = 12,762.82, and 80 % of it is the net 10,210.25. A year
    // later 12,762.82 * 1.03 gives 13,145.70, and once more gives 13,540.07. The tolerance of 0.01
    // covers the rounding to cents.
    const std::tuple<int, double, double> expected[]
        = { { 65, 10210.25, 12762.82 }, { 66, 10516.56, 13145.70 }, { 67, 10832.06, 13540.07 } };
    for (const auto& [age, net, gross] : expected) {
        EXPECT_NEAR(qv::infusionFV1[static_cast<std::size_t>(age)], net, 0.01) << age;
        EXPECT_NEAR(qv::infusionGrossFV1[static_cast<std::size_t>(age)], gross, 0.01) << age;
    }
    EXPECT_DOUBLE_EQ(qv::infusionFV1[68], 0.0);
}

TEST_F(ScheduleEditorTest, TypedTextBecomesTheColumnsValueAndAnUnchangedEditKeepsIt)
{
    // 1234.56 and 6.25 have more decimals than their columns display, so an edit that saved the
    // displayed text would change them.
    storedExpense({ { "Description", Variant(QStringLiteral("Roof")) },
        { "Value", Variant(1234.56) },
        { "Return1", Variant(6.25) },
        { "StartAge", Variant(70) } });
    frmExpenses w;
    auto& g = *w.sGrid1();
    g.ClearSelections();
    // The new row takes row 1 and the loaded "Roof" moves to row 2, where the second half of the
    // test edits it.
    w.cmdAddRow_Action();
    ASSERT_EQ(g.ListCount(), 3);
    // shown is the text of the cell and stored the number behind it. They part where the format
    // rounds: 1234.5 is shown as "$1,235" but kept as 1234.5.
    struct Case
    {
        const char* key;
        const char* typed;
        const char* shown;
        double stored;
    };
    const Case cases[] = {
        { "value", "$1,234.50", "$1,235", 1234.5 },
        { "value", "letters", "$0", 0 },
        { "value", "1,500", "$1,500", 1500 },
        { "return1", "5%", "5.0%", 5 },
        { "return2", "-2.5", "-2.5%", -2.5 },
        { "startage", "70", "70", 70 },
    };
    for (const Case& c : cases) {
        typeInto(g, 1, w.column(c.key), QString::fromLatin1(c.typed));
        EXPECT_EQ(text(w, 1, c.key), c.shown) << c.typed;
        // Even "letters" must leave a number, 0, and not a string, so that later calculations and
        // the save find one type in the column.
        EXPECT_TRUE(g.CellValue(1, w.column(c.key)).isNumeric()) << c.typed;
        EXPECT_DOUBLE_EQ(g.CellValue(1, w.column(c.key)).toDouble(), c.stored) << c.typed;
    }
    // The loaded row opens bare and rounded; left as it opened, it keeps its exact values.
    w.setContentsChanged(false);
    for (const auto& [key, opened, exact] :
        { std::tuple { "value", "1235", 1234.56 }, std::tuple { "return1", "6.3", 6.25 } }) {
        g.EditCell(2, w.column(key));
        ASSERT_NE(g.cellEditor(), nullptr);
        EXPECT_EQ(g.cellEditor()->text(), opened);
        // Return completes the edit without a change to the text. Reading that text back would
        // turn 1234.56 into 1235 and 6.25 into 6.3.
        QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
        QApplication::sendEvent(g.cellEditor(), &enter);
        EXPECT_DOUBLE_EQ(g.CellValue(2, w.column(key)).toDouble(), exact) << key;
    }
    EXPECT_TRUE(w.ContentsChanged()) << "every completed edit marks the window";
    w.cmdEnter_Action();
    EXPECT_EQ(rows("SELECT Value, Return1 FROM Expense WHERE Description = 'Roof'"),
        (std::vector<QStringList> { { "1234.56", "6.25" } }));
}

TEST_F(ScheduleEditorTest, SelectAllAndDeleteLeavesOnlyTheHiddenRow)
{
    frmInfusions w;
    auto& g = *w.sGrid1();
    // Leaves out the hidden row 0, which neither the question nor the deletion may count: for 26
    // rows the question has to say 25.
    const int dataRows = g.ListCount() - 1;
    ASSERT_GT(dataRows, 1);
    g.SelectAll();
    w.cmdDeleteRow_Action();
    ASSERT_EQ(asked.size(), 1u);
    EXPECT_TRUE(asked[0].startsWith(QStringLiteral("Do you really want to delete the %1 selected rows?").arg(dataRows)))
        << asked[0].toStdString();
    EXPECT_EQ(g.ListCount(), 1);
    EXPECT_TRUE(g.RowHidden(0));
    // Adding again gives one numbered data row.
    w.cmdAddRow_Action();
    ASSERT_EQ(g.ListCount(), 2);
    EXPECT_EQ(text(w, 1, "num"), "1");
}

TEST_F(ScheduleEditorTest, TheZoomScalesTheGridByTheLevelAndTheWindowsWidth)
{
    frmExpenses w;
    // The expected zoom is the factor times the window's width over sgrid1BaseWidth: 1.25 * 1.5 =
    // 1.875. The tolerance allows for the width being cut to whole pixels.
    for (const auto& [factor, widthRatio, zoom] : { std::tuple { 1.25, 1.0, 1.25 }, std::tuple { 1.25, 1.5, 1.875 } }) {
        w.resize(static_cast<int>(w.sgrid1BaseWidth * widthRatio), w.height());
        w.GridZoomControl1()->onZoomChange(factor);
        EXPECT_NEAR(w.sGrid1()->Zoom(), zoom, 0.002) << factor << " " << widthRatio;
    }
}
