#include "editors_fixture.h"

#include "support/GridFakes.h"
#include "ui/common/CustomButton.h"
#include "ui/editors/frmAsset2.h"
#include "ui/editors/frmExpenses.h"
#include "ui/editors/frmInfusions.h"
#include "ui/editors/frmLiabilities.h"

#include <QClipboard>
#include <QLabel>
#include <QTest>
#include <QTimer>

#include <functional>

// The data-entry windows filled from the keyboard alone, as their text says:
// each key goes where the focus is, a row is typed with Tab between its cells
// and Return at its end, and "Add to Plan" stores what was typed.

using namespace editors_test;

namespace {

class KeyboardEntryTest : public EditorTest
{
protected:
    // Types the keys into whatever has the focus: "\t" is Tab, "\r" Return,
    // "\x1b" Escape and " " Space; the other characters are typed as they are.
    static void type(const QString& keys)
    {
        for (const QChar ch : keys) {
            QWidget* target = QApplication::focusWidget();
            ASSERT_NE(target, nullptr) << "no control has the focus";
            switch (ch.unicode()) {
            case '\t':
                QTest::keyClick(target, Qt::Key_Tab);
                break;
            case '\r':
                QTest::keyClick(target, Qt::Key_Return);
                break;
            case 0x1b:
                QTest::keyClick(target, Qt::Key_Escape);
                break;
            case ' ':
                QTest::keyClick(target, Qt::Key_Space);
                break;
            default:
                QTest::keyClick(target, ch.toLatin1());
            }
        }
    }
    // The pop-up cells answer with the option of that text.
    static void choose(editors::EditorGridWindow& w, std::map<QString, QString> choices)
    {
        w.sGrid1()->popupMenuHook = [&w, choices](const QStringList& entries, QPoint) {
            const QString key = w.sGrid1()->Column(w.sGrid1()->currentColumn())->FieldName;
            const auto it = choices.find(key);
            return it == choices.end() ? -1 : static_cast<int>(entries.indexOf(it->second));
        };
    }
    static void clickAddToPlan(editors::EditorGridWindow& w)
    {
        QTest::mouseClick(w.control<::CustomButton>(QStringLiteral("cmdEnter")), Qt::LeftButton);
    }
};

} // namespace

// The investments window's own sequence: a double-click, then typing with Tab
// between the cells; Return stays in the grid and nothing typed is lost.
TEST_F(KeyboardEntryTest, TypingAfterTabReachesTheNextCellsAndReturnKeepsTheWindowOpen)
{
    makeCouple();
    frmAsset2 w;
    showActive(w);
    auto& g = *w.sGrid1();
    testing_support::doubleClickCell(g, 2, w.column("value"));
    type("100000\t5000\t6\r");
    EXPECT_TRUE(w.isVisible()) << "Return closed the window";
    EXPECT_DOUBLE_EQ(g.CellValue(2, w.column("value")).toDouble(), 100000.0);
    EXPECT_DOUBLE_EQ(g.CellValue(2, w.column("contrib")).toDouble(), 5000.0);
    EXPECT_DOUBLE_EQ(g.CellValue(2, w.column("return0")).toDouble(), 6.0);
    EXPECT_EQ(w.label("txtTaxBal")->text(), "$100,000") << "the totals follow";
    EXPECT_EQ(QApplication::focusWidget(), &g);
    EXPECT_EQ(g.currentRow(), 3);
    EXPECT_EQ(g.currentColumn(), w.column("value"));
    // Return on a selected cell moves on; it never presses a button.
    type("\r\r");
    EXPECT_TRUE(w.isVisible());
    EXPECT_EQ(g.currentRow(), 5);
    EXPECT_EQ(main.marked, 0);
}

// Escape ends an edit first and keeps the cell; the next Escape is Cancel.
// "Add to Plan" stores the edit still open; Cancel and the close box drop it.
TEST_F(KeyboardEntryTest, AnOpenEditIsSavedByAddToPlanAndDroppedByCancel)
{
    {
        frmLiabilities w;
        showActive(w);
        type("\tCar loan\t18000");
        ASSERT_TRUE(w.sGrid1()->isEditing());
        clickAddToPlan(w);
        EXPECT_FALSE(w.isVisible());
        EXPECT_EQ(rows("SELECT Description, Amount FROM Liability ORDER BY ID LIMIT 1"),
            (std::vector<QStringList> { { "Car loan", "18000" } }));
    }
    for (const bool closeBox : { false, true }) {
        frmLiabilities w;
        showActive(w);
        type("\tBoat\x1b");
        EXPECT_TRUE(w.isVisible()) << "the first Escape ends the edit";
        EXPECT_EQ(w.sGrid1()->Cell(1, w.column("description")), "Car loan");
        type("Boat\t9");
        ASSERT_TRUE(w.sGrid1()->isEditing());
        if (closeBox)
            w.close();
        else
            type("\x1b\x1b");
        EXPECT_FALSE(w.isVisible());
        EXPECT_EQ(rows("SELECT Description FROM Liability ORDER BY ID LIMIT 1"),
            (std::vector<QStringList> { { "Car loan" } }));
    }
    EXPECT_EQ(main.marked, 1);
}

// Each window filled from the keyboard: one whole row typed from the current
// cell, "Add to Plan" clicked, and the stored record read back.
TEST_F(KeyboardEntryTest, EachWindowTakesAWholeRowFromTheKeyboard)
{
    makeCouple();
    qv::gClient->SetColumn("RetAge", Variant(66));
    struct Case
    {
        const char* name;
        std::function<std::unique_ptr<editors::EditorGridWindow>()> make;
        const char* keys;
        std::map<QString, QString> choices;
        const char* query;
        QStringList stored;
    };
    const Case cases[] = {
        { "investments",
            [] { return std::make_unique<frmAsset2>(); },
            "\t \tBrokerage\t25000\t1200\t7\t5\t \t \r",
            { { "usefor", "Assets" }, { "owner", "Joint" }, { "taxtype", "Tax-Free" } },
            "SELECT UseIt, UseFor, Description, BalanceStart, Contrib, PreReturn, RetReturn, Owner, ClientID, TaxType "
            "FROM Investment ORDER BY ID LIMIT 1",
            { "1", "1", "Brokerage", "25000", "1200", "7", "5", "2", "0", "2" } },
        { "expenses",
            [] { return std::make_unique<frmExpenses>(); },
            " \tRoof\t15000\t3\t70\t2\t2.5\t \r",
            { { "taxtype", "Tax-Deferred Only" } },
            "SELECT UseIt, Description, Value, Return1, StartAge, Duration, Return2, TaxType FROM Expense "
            "ORDER BY ID LIMIT 1",
            { "0", "Roof", "15000", "3", "70", "2", "2.5", "1" } },
        { "infusions",
            [] { return std::make_unique<frmInfusions>(); },
            "\tSale of boat\t8000\t1\t68\t1\t0\t20\t \r",
            { { "taxtype", "Taxable" } },
            "SELECT UseIt, Description, Value, Return1, StartAge, Duration, Return2, TaxRate, TaxType FROM Infusion "
            "ORDER BY ID LIMIT 1",
            { "1", "Sale of boat", "8000", "1", "68", "1", "0", "20", "1" } },
        { "liabilities",
            [] { return std::make_unique<frmLiabilities>(); },
            "\tCar loan\t18000\t4.5\t350\r",
            {},
            "SELECT UseIt, Description, Amount, APR, Payment FROM Liability ORDER BY ID LIMIT 1",
            { "1", "Car loan", "18000", "4.5", "350" } },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto w = c.make();
        choose(*w, c.choices);
        showActive(*w);
        type(QString::fromLatin1(c.keys));
        EXPECT_TRUE(w->isVisible());
        EXPECT_EQ(w->sGrid1()->currentRow(), 2) << "Return goes to the next row";
        clickAddToPlan(*w);
        EXPECT_FALSE(w->isVisible());
        EXPECT_EQ(rows(c.query), (std::vector<QStringList> { c.stored }));
    }
}

// From the grid, Ctrl+Tab reaches the command buttons in the order they stand
// and Shift+Tab comes back; Ctrl+Return, shown on "Add to Plan", presses it
// from a cell, while Return alone stays the grid's.
TEST_F(KeyboardEntryTest, AddToPlanIsReachedFromTheKeyboardInEveryWindow)
{
    makeCouple();
    const std::pair<const char*, std::function<std::unique_ptr<editors::EditorGridWindow>()>> windows[] = {
        { "investments", [] { return std::make_unique<frmAsset2>(); } },
        { "expenses", [] { return std::make_unique<frmExpenses>(); } },
        { "infusions", [] { return std::make_unique<frmInfusions>(); } },
        { "liabilities", [] { return std::make_unique<frmLiabilities>(); } },
    };
    for (const auto& [name, make] : windows) {
        SCOPED_TRACE(name);
        const auto w = make();
        showActive(*w);
        auto* grid = w->sGrid1();
        ASSERT_EQ(QApplication::focusWidget(), grid);
        auto* add = w->control<::CustomButton>(QStringLiteral("cmdEnter"));
        EXPECT_TRUE(add->Title.endsWith(QStringLiteral("\nCtrl+Return"))) << add->Title.toStdString();

        QTest::keyClick(grid, Qt::Key_Tab, Qt::ControlModifier);
        QStringList reached;
        for (int i = 0; i < 3 && QApplication::focusWidget(); ++i) {
            reached << QApplication::focusWidget()->objectName();
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        }
        EXPECT_EQ(reached, (QStringList { "cmdEnter", "cmdCancel", "cmdHelp" }));
        add->setFocus(Qt::TabFocusReason);
        QTest::keyClick(add, Qt::Key_Backtab, Qt::ShiftModifier);
        EXPECT_EQ(QApplication::focusWidget(), grid);

        type("\r");
        EXPECT_TRUE(w->isVisible()) << "Return pressed a button";
        QTest::keyClick(grid, Qt::Key_Return, Qt::ControlModifier);
        EXPECT_FALSE(w->isVisible()) << "Ctrl+Return did not press Add to Plan";
    }
}

// Ctrl+Return in a cell's open editor stores what is being typed.
TEST_F(KeyboardEntryTest, CtrlReturnInAnOpenEditAddsItToThePlan)
{
    frmLiabilities w;
    showActive(w);
    type("\tCar loan\t18000");
    ASSERT_TRUE(w.sGrid1()->isEditing());
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return, Qt::ControlModifier);
    EXPECT_FALSE(w.isVisible());
    EXPECT_EQ(rows("SELECT Description, Amount FROM Liability ORDER BY ID LIMIT 1"),
        (std::vector<QStringList> { { "Car loan", "18000" } }));
}

// A pop-up cell opened with Space lists its options with the cell's choice
// highlighted, so the arrow keys move on from it.
TEST_F(KeyboardEntryTest, APopUpCellOpensOnItsChoice)
{
    makeCouple();
    // Taxable, owned jointly, used for assets.
    investment({ { "UseIt", Variant(true) },
        { "Description", Variant(QStringLiteral("Brokerage")) },
        { "TaxType", Variant(std::int64_t { 1 }) },
        { "Owner", Variant(std::int64_t { 2 }) },
        { "UseFor", Variant(std::int64_t { 1 }) } });
    struct Case
    {
        const char* column;
        const char* before;
        std::vector<Qt::Key> keys;
        const char* after;
    };
    const Case cases[] = {
        { "taxtype", "Taxable", { Qt::Key_Down, Qt::Key_Down }, "Tax-Deferred (Qualified)" },
        { "owner", "Joint", { Qt::Key_Down }, "Spouse" },
        { "usefor", "Assets", { Qt::Key_Up }, "Retirement" },
    };
    frmAsset2 w;
    showActive(w);
    auto& g = *w.sGrid1();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.column);
        const int column = w.column(QLatin1String(c.column));
        ASSERT_EQ(g.DisplayText(1, column), QLatin1String(c.before));
        g.setCurrentCell(1, column);
        bool listed = false;
        QTimer::singleShot(0, &w, [&] {
            QWidget* list = QApplication::activePopupWidget();
            ASSERT_NE(list, nullptr) << "Space opened no list";
            listed = true;
            for (const Qt::Key key : c.keys)
                QTest::keyClick(list, key);
            QTest::keyClick(list, Qt::Key_Return);
        });
        QTest::keyClick(&g, Qt::Key_Space);
        EXPECT_TRUE(listed);
        EXPECT_EQ(g.DisplayText(1, column), QLatin1String(c.after));
    }
}

// An amount too large for the program, typed or pasted into any of the four
// windows, is refused where it is entered: one message names the column and
// the row, the cell keeps the amount it had, no error is reported and Add to
// Plan stores the earlier amount. Escape afterwards leaves as Cancel does.
TEST_F(KeyboardEntryTest, AnAmountTooLargeIsRefusedWhereItIsTypedOrPasted)
{
    makeCouple();
    const QString tooLarge = QStringLiteral("999999999999999999999999");
    struct Case
    {
        const char* name;
        std::function<std::unique_ptr<editors::EditorGridWindow>()> make;
        const char* column;
        const char* heading;
        const char* query;
    };
    const Case cases[] = {
        { "investments",
            [] { return std::make_unique<frmAsset2>(); },
            "value",
            "Current Estimated Dollar Value",
            "SELECT BalanceStart FROM Investment ORDER BY ID LIMIT 1" },
        { "expenses",
            [] { return std::make_unique<frmExpenses>(); },
            "value",
            "Current Annual Estimated Dollar Value",
            "SELECT Value FROM Expense ORDER BY ID LIMIT 1" },
        { "infusions",
            [] { return std::make_unique<frmInfusions>(); },
            "value",
            "Current Annual Estimated Dollar Value",
            "SELECT Value FROM Infusion ORDER BY ID LIMIT 1" },
        { "liabilities",
            [] { return std::make_unique<frmLiabilities>(); },
            "amount",
            "Current Estimated Dollar Amount",
            "SELECT Amount FROM Liability ORDER BY ID LIMIT 1" },
    };
    const QString told = QStringLiteral("Value Out of Range: The value of \"%1\" in row 1 is out of range: the program "
                                        "holds no amount, rate or total larger than 922,337,203,685,477. The cell "
                                        "keeps its earlier value.");
    for (const Case& c : cases) {
        for (const bool addToPlan : { true, false }) {
            SCOPED_TRACE(QStringLiteral("%1, %2").arg(c.name, addToPlan ? "Add to Plan" : "Escape").toStdString());
            seams.presenter->shown.clear();
            main.marked = 0;
            const auto w = c.make();
            showActive(*w);
            auto& g = *w->sGrid1();
            const int column = w->column(QLatin1String(c.column));
            g.setCurrentCell(1, column);
            type(QStringLiteral("1234\t"));
            ASSERT_DOUBLE_EQ(g.CellValue(1, column).toDouble(), 1234.0);

            g.setCurrentCell(1, column);
            type(tooLarge + QStringLiteral("\t"));
            QApplication::clipboard()->setText(tooLarge);
            g.setCurrentCell(1, column);
            QTest::keyClick(&g, Qt::Key_V, Qt::ControlModifier);

            QStringList messages;
            for (const auto& shown : seams.presenter->shown)
                messages << shown.title + QStringLiteral(": ") + shown.text;
            EXPECT_EQ(messages.join('\n').toStdString(),
                QStringList(2, told.arg(QLatin1String(c.heading))).join('\n').toStdString())
                << "typed, then pasted";
            EXPECT_DOUBLE_EQ(g.CellValue(1, column).toDouble(), 1234.0);
            EXPECT_TRUE(w->isVisible());
            EXPECT_TRUE(seams.reporter->reports.empty());
            if (addToPlan) {
                clickAddToPlan(*w);
                EXPECT_FALSE(w->isVisible());
                EXPECT_EQ(rows(c.query), (std::vector<QStringList> { { "1234" } }));
                EXPECT_EQ(main.marked, 1);
            } else {
                type(QStringLiteral("\x1b"));
                EXPECT_FALSE(w->isVisible());
                EXPECT_EQ(main.marked, 0);
                EXPECT_EQ(rows(c.query), (std::vector<QStringList> { { "1234" } })) << "as Add to Plan left it";
            }
        }
    }
}
