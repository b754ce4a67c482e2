#include "platform/widgets/grid/DataView.h"
#include "support/GridFakes.h"

#include <QApplication>
#include <QDialog>
#include <QPushButton>
#include <QShortcut>
#include <QTest>
#include <QVBoxLayout>

#include <gtest/gtest.h>

// The grid filled from the keyboard in a window as a user types: every key
// goes to the control that holds the focus. A grid in cell selection mode
// keys as a spreadsheet; a list grid keeps the list's keys.

using namespace piDogDataView;
using testing_support::doubleClickCell;

namespace {

// Columns: 0 number (plain), 1 check box, 2 pop-up, 3 to 5 text.
class GridKeyboardTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        auto* layout = new QVBoxLayout(&window);
        grid = new DataView(&window);
        layout->addWidget(grid);
        ok = new QPushButton(QStringLiteral("OK"), &window);
        ok->setDefault(true);
        layout->addWidget(ok);
        QObject::connect(ok, &QPushButton::clicked, [this] { ++okPressed; });
        grid->setColumnCount(6);
        grid->setColumnType(0, CellTypes::Normal);
        grid->setColumnType(1, CellTypes::CheckBox);
        grid->setColumnType(2, CellTypes::PopupMenu);
        grid->setColumnOptionList(2, std::make_shared<OptionList>(0, QStringList { "Client", "Joint", "Spouse" }));
        for (int c = 3; c < 6; ++c)
            grid->setColumnType(c, CellTypes::Editable);
        for (int r = 0; r < 4; ++r)
            grid->AddRow({ Variant(QString::number(r)),
                Variant(QString()),
                Variant(std::int64_t { 0 }),
                Variant(QStringLiteral("d%1").arg(r)),
                Variant(QStringLiteral("e%1").arg(r)),
                Variant(QStringLiteral("f%1").arg(r)) });
        grid->setRowHidden(0, true);
        grid->setCellSelectionMode(true);
        grid->settings().TabToEditableCellsOnly = true;
        grid->onCellDidEdit = [this](int r, int c, int, const QString& text, Variant&, bool&, bool&) {
            edits.push_back(QStringLiteral("%1,%2 %3").arg(r).arg(c).arg(text));
            return false;
        };
        window.resize(700, 300);
        window.show();
        QApplication::setActiveWindow(&window);
        ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    }

    // Each key goes where the focus is, as the user's keys do.
    static void type(const QString& text)
    {
        for (const QChar ch : text)
            press(Qt::Key_unknown, ch);
    }
    static void press(int key, QChar ch = QChar(), Qt::KeyboardModifiers modifiers = Qt::NoModifier)
    {
        QWidget* target = QApplication::focusWidget();
        ASSERT_NE(target, nullptr) << "no control has the focus";
        if (ch.isNull())
            QTest::keyClick(target, static_cast<Qt::Key>(key), modifiers);
        else
            QTest::keyClick(target, ch.toLatin1(), modifiers);
    }
    bool focusInGrid() const
    {
        QWidget* focused = QApplication::focusWidget();
        return focused && (focused == grid || grid->isAncestorOf(focused));
    }
    std::pair<int, int> current() const { return { grid->currentRow(), grid->currentColumn() }; }

    QDialog window;
    DataView* grid = nullptr;
    QPushButton* ok = nullptr;
    int okPressed = 0;
    std::vector<QString> edits;
};

} // namespace

TEST_F(GridKeyboardTest, ARowTypedWithTabsAndReturnIsStoredCellByCell)
{
    doubleClickCell(*grid, 1, 3);
    ASSERT_TRUE(grid->isEditing());
    type("100000");
    press(Qt::Key_Tab);
    EXPECT_TRUE(focusInGrid()) << "the keys after Tab go to the grid";
    EXPECT_EQ(current(), std::make_pair(1, 4));
    type("5000");
    press(Qt::Key_Tab);
    type("6");
    press(Qt::Key_Return);
    EXPECT_EQ(grid->Cell(1, 3), "100000");
    EXPECT_EQ(grid->Cell(1, 4), "5000");
    EXPECT_EQ(grid->Cell(1, 5), "6");
    EXPECT_EQ(edits, (std::vector<QString> { "1,3 100000", "1,4 5000", "1,5 6" }));
    EXPECT_FALSE(grid->isEditing());
    EXPECT_EQ(okPressed, 0) << "Return belongs to the grid, not to the default button";
    EXPECT_TRUE(window.isVisible());
    // Return goes to the next row, in the column where the Tabs began.
    EXPECT_EQ(current(), std::make_pair(2, 3));
    type("7");
    press(Qt::Key_Tab, QChar(), Qt::ShiftModifier);
    EXPECT_EQ(grid->Cell(2, 3), "7");
    EXPECT_EQ(current(), std::make_pair(2, 2)) << "Shift+Tab goes back, to the pop-up cell";
}

TEST_F(GridKeyboardTest, ASelectedCellTakesTypingF2AndEscape)
{
    grid->setCurrentCell(2, 4);
    grid->setFocus();
    // A printable character opens the editor with that character.
    type("9");
    ASSERT_TRUE(grid->isEditing());
    EXPECT_EQ(grid->cellEditor()->text(), "9");
    type("1");
    // Escape cancels the edit and stays in the grid.
    press(Qt::Key_Escape);
    EXPECT_FALSE(grid->isEditing());
    EXPECT_EQ(grid->Cell(2, 4), "e2");
    EXPECT_TRUE(edits.empty());
    EXPECT_TRUE(focusInGrid());
    EXPECT_TRUE(window.isVisible()) << "the first Escape is the grid's";
    // F2 opens it on the text, the caret after it.
    press(Qt::Key_F2);
    ASSERT_TRUE(grid->isEditing());
    type("x");
    press(Qt::Key_Return);
    EXPECT_EQ(grid->Cell(2, 4), "e2x");
    // With no edit open, Escape is the window's.
    press(Qt::Key_Escape);
    EXPECT_FALSE(window.isVisible());
}

TEST_F(GridKeyboardTest, ArrowKeysEndTheEditAndMove)
{
    struct Case
    {
        const char* name;
        bool typed; // opened by typing, else by a double-click
        Qt::Key key;
        bool caretMovesFirst; // the caret moves within the text before the edit ends
        std::pair<int, int> to;
    };
    const Case cases[] = {
        { "typed, right", true, Qt::Key_Right, false, { 2, 5 } },
        { "typed, left", true, Qt::Key_Left, false, { 2, 3 } },
        { "typed, up", true, Qt::Key_Up, false, { 1, 4 } },
        { "typed, down", true, Qt::Key_Down, false, { 3, 4 } },
        // On the cell's own text the caret goes to that end first.
        { "double-click, right", false, Qt::Key_Right, true, { 2, 5 } },
        { "double-click, left", false, Qt::Key_Left, true, { 2, 3 } },
        { "double-click, down", false, Qt::Key_Down, false, { 3, 4 } },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        grid->setCellValue(2, 4, Variant(QStringLiteral("e2")));
        grid->setCurrentCell(2, 4);
        if (c.typed) {
            grid->setFocus();
            type("z");
        } else {
            doubleClickCell(*grid, 2, 4);
        }
        ASSERT_TRUE(grid->isEditing());
        int presses = 0;
        while (grid->isEditing() && presses < 5) {
            press(c.key);
            ++presses;
        }
        EXPECT_FALSE(grid->isEditing());
        EXPECT_EQ(presses > 1, c.caretMovesFirst) << presses << " presses";
        EXPECT_EQ(grid->Cell(2, 4), c.typed ? "z" : "e2");
        EXPECT_EQ(current(), c.to);
        EXPECT_TRUE(focusInGrid());
    }
}

TEST_F(GridKeyboardTest, CheckBoxesAndPopupsAreSetFromTheKeyboard)
{
    std::vector<QStringList> offered;
    grid->popupMenuHook = [&](const QStringList& entries, QPoint) {
        offered.push_back(entries);
        return 2;
    };
    grid->setCurrentCell(1, 1);
    grid->setFocus();
    press(Qt::Key_Space);
    EXPECT_TRUE(grid->CellCheck(1, 1));
    press(Qt::Key_Tab);
    EXPECT_EQ(current(), std::make_pair(1, 2));
    press(Qt::Key_Space);
    EXPECT_EQ(grid->Cell(1, 2), "Spouse");
    grid->choosePopupOption(1, 2, 0);
    press(Qt::Key_F2);
    EXPECT_EQ(grid->Cell(1, 2), "Spouse");
    EXPECT_EQ(offered.size(), 2u);
    type("q");
    EXPECT_FALSE(grid->isEditing()) << "a pop-up cell opens no text editor";
}

// The window's own key handlers see the keys first: the grid's keys through
// KeyDown, the editor's through CellKeyDown, and a handler that takes a key
// stops the grid's own handling.
TEST_F(GridKeyboardTest, TheWindowsKeyHandlersSeeTheKeysFirst)
{
    std::vector<QString> keys;
    std::vector<QString> cellKeys;
    grid->onKeyDown = [&](const QString& key) {
        keys.push_back(key);
        return key == QLatin1String("k");
    };
    grid->onCellKeyDown = [&](int, int, const QString& key, QLineEdit*) {
        cellKeys.push_back(key);
        return false;
    };
    grid->setCurrentCell(1, 3);
    grid->setFocus();
    type("k");
    EXPECT_FALSE(grid->isEditing()) << "the handler took the key";
    type("a");
    press(Qt::Key_Tab);
    EXPECT_EQ(keys, (std::vector<QString> { "k", "a" }));
    EXPECT_EQ(cellKeys, (std::vector<QString> { "\t" }));
    EXPECT_EQ(grid->Cell(1, 3), "a");
    press(Qt::Key_Return);
    EXPECT_EQ(keys, (std::vector<QString> { "k", "a", "\r" }));
}

// A shortcut of the window on Return or Escape does not take them from an
// open edit, nor Return from a spreadsheet grid.
TEST_F(GridKeyboardTest, WindowShortcutsWaitForTheGrid)
{
    int shortcuts = 0;
    for (const QKeySequence& key : { QKeySequence(Qt::Key_Return), QKeySequence(Qt::Key_Escape) }) {
        auto* shortcut = new QShortcut(key, &window);
        QObject::connect(shortcut, &QShortcut::activated, [&] { ++shortcuts; });
    }
    grid->setCurrentCell(1, 3);
    grid->setFocus();
    type("1");
    press(Qt::Key_Escape);
    EXPECT_FALSE(grid->isEditing());
    type("2");
    press(Qt::Key_Return);
    EXPECT_EQ(grid->Cell(1, 3), "2");
    press(Qt::Key_Return);
    EXPECT_EQ(current(), std::make_pair(3, 3));
    EXPECT_EQ(shortcuts, 0);
    press(Qt::Key_Escape);
    EXPECT_EQ(shortcuts, 1) << "with no edit open, Escape is the window's";
}

// A list keeps a list's keys: Return opens and ends the edit where it is, and
// Tab leaves the list for the window's next control.
TEST_F(GridKeyboardTest, AListKeepsItsKeys)
{
    grid->setCellSelectionMode(false);
    grid->setCurrentCell(2, 3);
    grid->setFocus();
    press(Qt::Key_Return);
    ASSERT_TRUE(grid->isEditing());
    type("x");
    press(Qt::Key_Return);
    EXPECT_EQ(grid->Cell(2, 3), "x");
    EXPECT_EQ(current(), std::make_pair(2, 3));
    press(Qt::Key_Tab);
    EXPECT_EQ(QApplication::focusWidget(), ok);
}
