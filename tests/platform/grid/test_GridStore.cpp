#include "platform/grid/GridStore.h"

#include <QFontMetrics>

#include <functional>

#include <gtest/gtest.h>

using namespace piDogDataView;

namespace {

GridStore& filled(GridStore& g, int rows, int columns)
{
    g.setColumnCount(columns);
    for (int r = 0; r < rows; ++r) {
        std::vector<Variant> values;
        for (int c = 0; c < columns; ++c)
            values.emplace_back(QStringLiteral("r%1c%2").arg(r).arg(c));
        g.AddRow(values);
    }
    return g;
}

} // namespace

TEST(GridStore, OutOfRangeReadsGiveDefaultsAndWritesDoNothing)
{
    GridStore g;
    filled(g, 2, 2);
    for (auto [r, c] : { std::pair { -1, 0 }, { 0, -1 }, { 2, 0 }, { 0, 2 }, { INT_MAX, INT_MIN } }) {
        SCOPED_TRACE(QStringLiteral("%1,%2").arg(r).arg(c).toStdString());
        EXPECT_EQ(g.Cell(r, c), QString());
        EXPECT_TRUE(g.CellValue(r, c, Variant(7)).strictEquals(Variant(7)));
        EXPECT_EQ(g.CellType(r, c), CellTypes::Inherit);
        EXPECT_FALSE(g.CellCheck(r, c));
        EXPECT_TRUE(g.CellPicture(r, c).isNull());
        g.setCell(r, c, QStringLiteral("x"));
        g.setCellCheck(r, c, true);
        g.setColumnSpan(r, c, 3);
        g.setSelected(r, c, true);
    }
    for (int r : { -1, 2, INT_MAX, INT_MIN }) {
        g.setRowHeight(r, 50);
        g.RemoveRow(r);
        g.setRowHidden(r, true);
        EXPECT_EQ(g.RowHeight(r), 0);
    }
    EXPECT_EQ(g.ListCount(), 2);
    EXPECT_EQ(g.Cell(0, 0), QStringLiteral("r0c0"));
    EXPECT_EQ(g.Cell(1, 1), QStringLiteral("r1c1"));
    EXPECT_TRUE(g.SelectedRows().empty());
    EXPECT_EQ(g.Column(5), nullptr);
}

TEST(GridStore, RowsAddInsertRemoveKeepCellsAndLastIndex)
{
    GridStore g;
    filled(g, 3, 2);
    EXPECT_EQ(g.LastIndex(), 2);
    g.InsertRow(1, QStringLiteral("new"));
    EXPECT_EQ(g.LastIndex(), 1);
    EXPECT_EQ(g.Cell(1, 0), QStringLiteral("new"));
    EXPECT_EQ(g.Cell(2, 0), QStringLiteral("r1c0"));
    g.InsertRow(99, QStringLiteral("end"));
    EXPECT_EQ(g.LastIndex(), 4);
    g.RemoveRow(0);
    EXPECT_EQ(g.Cell(0, 0), QStringLiteral("new"));
    g.setListCount(2);
    EXPECT_EQ(g.ListCount(), 2);
    g.setListCount(4);
    EXPECT_EQ(g.Cell(3, 0), QString());
}

TEST(GridStore, CellsInheritTypeAlignmentAndColoursFromTheirColumn)
{
    GridStore g;
    filled(g, 1, 2);
    g.setColumnType(1, CellTypes::CheckBox);
    g.setColumnAlignment(1, Alignments::Right);
    g.Column(1)->BGColor = 0x00FF0000;
    EXPECT_EQ(g.CellType(0, 1), CellTypes::CheckBox);
    EXPECT_EQ(g.CellAlignment(0, 1), Alignments::Right);
    EXPECT_EQ(g.CellBackgroundColor(0, 1), 0x00FF0000u);
    g.setCellType(0, 1, CellTypes::ProgressBar);
    g.setCellAlignment(0, 1, Alignments::Center);
    EXPECT_EQ(g.CellType(0, 1), CellTypes::ProgressBar);
    EXPECT_EQ(g.CellAlignment(0, 1), Alignments::Center);
    EXPECT_EQ(g.CellType(0, 0), CellTypes::Inherit);
}

TEST(GridStore, AddRowFillsCheckBoxesAndPopupsByColumnType)
{
    GridStore g;
    g.setColumnCount(3);
    g.setColumnType(0, CellTypes::CheckBox);
    g.setColumnType(1, CellTypes::PopupMenu);
    g.setColumnOptionList(1, std::make_shared<OptionList>(0, QStringList { "Any Available", "Tax-Deferred Only" }));
    g.AddRow({ Variant(true), Variant(1), Variant(2.5) });
    EXPECT_TRUE(g.CellCheck(0, 0));
    EXPECT_EQ(g.Cell(0, 1), QStringLiteral("Tax-Deferred Only"));
    EXPECT_EQ(g.CellOptionList(0, 1)->Index, 1);
    EXPECT_EQ(g.ColumnOptionList(1)->Index, 0) << "the column's list is not shared with the cell";
    EXPECT_DOUBLE_EQ(g.CellValue(0, 2).toDouble(), 2.5);
    EXPECT_EQ(g.Cell(0, 2), QStringLiteral("2.5"));
}

TEST(GridStore, ColumnDataCopiesByFieldNameAndEmptiesBeyondTheArray)
{
    GridStore src;
    filled(src, 3, 2);
    src.Column(1)->FieldName = QStringLiteral("age0");
    GridStore dst;
    filled(dst, 4, 1);
    dst.Column(0)->FieldName = QStringLiteral("age0");
    const int j = src.ColumnByFieldName(dst.Column(0)->FieldName);
    ASSERT_EQ(j, 1);
    dst.setColumnData(0, src.ColumnData(j));
    EXPECT_EQ(dst.Cell(2, 0), QStringLiteral("r2c1"));
    EXPECT_EQ(dst.Cell(3, 0), QString());
    EXPECT_EQ(src.ColumnByFieldName(QStringLiteral("none")), -1);
    EXPECT_EQ(src.ColumnData(-1).size(), 3u);
}

TEST(GridStore, ColumnWidthExpressions)
{
    GridStore g;
    g.setColumnCount(4);
    g.setColumnWidths(QStringLiteral("100,25%,*,2*"));
    g.computeColumnWidths(700);
    EXPECT_EQ(g.Column(0)->WidthActual, 100);
    EXPECT_EQ(g.Column(1)->WidthActual, 175);
    EXPECT_EQ(g.Column(2)->WidthActual, 141); // (700 - 275) / 3, truncated
    EXPECT_EQ(g.Column(3)->WidthActual, 283);
    g.setColumnWidths(QStringLiteral("0,*"));
    g.computeColumnWidths(200);
    EXPECT_EQ(g.Column(0)->WidthActual, 0) << "a zero width hides the column";
}

TEST(GridStore, HiddenRowsTakeNoSpaceAndCannotBeSelected)
{
    GridStore g;
    filled(g, 3, 1);
    g.settings().DefaultRowHeight = 20;
    g.setRowHidden(0, true);
    g.setRowHeight(2, 40);
    EXPECT_EQ(g.rowTop(1), 0);
    EXPECT_EQ(g.totalRowsHeight(), 60);
    EXPECT_EQ(g.rowAt(5), 1);
    EXPECT_EQ(g.rowAt(25), 2);
    EXPECT_EQ(g.rowAt(60), -1);
    g.setRowSelected(0, true);
    EXPECT_TRUE(g.SelectedRows().empty());
}

TEST(GridStore, SelectionFollowsInsertedAndRemovedRows)
{
    GridStore g;
    filled(g, 4, 2);
    g.setCellSelectionMode(true);
    g.setSelected(2, 1, true);
    g.InsertRow(0, QString());
    EXPECT_EQ(g.SelectedCells(), (std::vector<std::pair<int, int>> { { 3, 1 } }));
    g.RemoveRow(3);
    EXPECT_TRUE(g.SelectedCells().empty());
}

TEST(GridStore, SpansAndTextHeight)
{
    GridStore g;
    filled(g, 1, 3);
    g.setColumnSpan(0, 0, 3);
    EXPECT_EQ(g.ColumnSpan(0, 0), 3);
    g.setColumnSpan(0, 0, 1);
    EXPECT_EQ(g.ColumnSpan(0, 0), 1);
    g.computeColumnWidths(300);
    g.setCell(0, 0, QStringLiteral("word ").repeated(40));
    EXPECT_GT(g.CellTextHeight(0, 0, -1), g.CellTextHeight(0, 1, -1));
}

TEST(GridStore, ValuesShowThroughTheirFormatString)
{
    GridStore g;
    filled(g, 1, 1);
    g.setCellValue(0, 0, Variant(1234.5));
    EXPECT_EQ(g.DisplayText(0, 0), QStringLiteral("1234.5"));
    g.setColumnFormatString(0, QStringLiteral("\\$###,###,##0.00"));
    EXPECT_EQ(g.DisplayText(0, 0), QStringLiteral("$1,234.50"));
    g.setCellFormatString(0, 0, QStringLiteral("-0.0#%"));
    g.setCellValue(0, 0, Variant(0.065));
    EXPECT_EQ(g.DisplayText(0, 0), QStringLiteral("6.5%"));
    EXPECT_EQ(g.Cell(0, 0), QStringLiteral("6.5%"));
    EXPECT_DOUBLE_EQ(g.CellValue(0, 0).toDouble(), 0.065);
}

// A fixed header height holds the headings that fit it and grows for one
// that needs more lines, so that no heading loses its last lines.
TEST(GridStore, AFixedHeaderHeightGrowsForAHeadingThatNeedsMore)
{
    GridStore g;
    g.settings().HasHeading = true;
    g.settings().AutomaticHeaderHeight = false;
    g.settings().HeaderHeight = 40;
    g.AddColumn(QStringLiteral("95"), QStringLiteral("Short"), QStringLiteral("short"));
    EXPECT_EQ(g.headerHeight(), 40) << "a heading that fits keeps the set height";

    g.AddColumn(QStringLiteral("95"),
        QStringLiteral("Assumed\nAverage\nReturns\n(Before,\nDuring\nRetirement)"),
        QStringLiteral("returns"));
    const int sixLines = 6 * QFontMetrics(g.headingFont(1)).lineSpacing();
    ASSERT_GT(sixLines, 40);
    EXPECT_GE(g.headerHeight(), sixLines);

    g.settings().HeaderHeight = 500;
    EXPECT_EQ(g.headerHeight(), 500) << "a taller set height stands";
}

TEST(GridStore, AHeadingTakesItsOwnLookOverTheGrids)
{
    GridStore g;
    g.settings().HeadingBGColor = 0x888888;
    g.settings().HeadingTextColor = 0xFFFFFF;
    g.settings().HeadingTextBold = false;
    g.ColumnDefaults().HeadingTextColor = 0x000000;
    g.ColumnDefaults().HeadingTextBold = 1;
    g.AddColumn(QStringLiteral("50"), QStringLiteral("Year"), QStringLiteral("year"));
    g.setColumnCount(2);
    g.Column(1)->HeadingTextColor = NoColor;
    g.Column(1)->HeadingTextBold = -1;
    g.Column(1)->HeadingBGColor = 0x008000;
    // Made from the column defaults: black bold text on the grid's background.
    EXPECT_EQ(g.headingBackground(0), 0x888888u);
    EXPECT_EQ(g.headingTextColor(0), 0x000000u);
    EXPECT_TRUE(g.headingFont(0).bold());
    // Without its own text look the grid's shows, under its own background.
    EXPECT_EQ(g.headingBackground(1), 0x008000u);
    EXPECT_EQ(g.headingTextColor(1), 0xFFFFFFu);
    EXPECT_FALSE(g.headingFont(1).bold());
    // The sorted column's heading is the selected one.
    g.settings().SortedColumn = 0;
    g.Column(0)->HeadingSelectedTextColor = 0x123456;
    EXPECT_EQ(g.headingTextColor(0), 0x123456u);
    EXPECT_EQ(g.headingTextColor(1), 0xFFFFFFu);
    // Vertical alignment codes 1 top, 2 centre, 3 bottom; the grid's when the column has none.
    const struct
    {
        int column;
        int grid;
        int flag;
    } alignments[] = { { 1, 0, Qt::AlignTop },
        { 2, 0, Qt::AlignVCenter },
        { 3, 0, Qt::AlignBottom },
        { 0, 3, Qt::AlignBottom },
        { 0, 0, Qt::AlignVCenter } };
    for (const auto& a : alignments) {
        g.Column(0)->HeadingVerticalAlignment = a.column;
        g.settings().HeadingVerticalAlignment = a.grid;
        EXPECT_EQ(g.headingTextFlags(0) & Qt::AlignVertical_Mask, a.flag) << a.column << " " << a.grid;
    }
    g.Column(0)->HeadingTextWrapMode = 0;
    EXPECT_FALSE(g.headingTextFlags(0) & Qt::TextWordWrap);
    EXPECT_TRUE(g.headingTextFlags(1) & Qt::TextWordWrap);
}

TEST(GridStore, AHiddenColumnKeepsItsPlaceAndValuesButTakesNoRoom)
{
    GridStore g;
    filled(g, 3, 3);
    for (int c = 0; c < 3; ++c)
        g.Column(c)->WidthExpression = QStringLiteral("40");
    g.Column(1)->Hidden = true;
    g.ColumnsChanged();
    g.computeColumnWidths(500);
    EXPECT_EQ(g.Column(1)->WidthActual, 0);
    EXPECT_EQ(g.totalColumnsWidth(), 80);
    EXPECT_EQ(g.columnAt(39), 0);
    EXPECT_EQ(g.columnAt(40), 2) << "nothing of the hidden column is hit";
    EXPECT_EQ(g.Cell(2, 1), "r2c1");
    EXPECT_EQ(g.ColumnData(1)[0].toString(), "r0c1");
    EXPECT_FALSE(g.columnShown(1));
    EXPECT_TRUE(g.columnShown(2));
    EXPECT_FALSE(g.columnShown(3));
}

TEST(GridStore, AnAutomaticHeaderIsAsTallAsItsTallestShownHeading)
{
    GridStore g;
    g.settings().CellPadding = 5;
    g.AddColumn(QStringLiteral("90"), QStringLiteral("Year"), QString());
    const int oneLine = g.headerHeight();
    g.AddColumn(QStringLiteral("90"), QStringLiteral("1\n2\n3\n4\n5\n6\n7\n8"), QString());
    const int eight = g.headerHeight();
    EXPECT_GT(eight, oneLine * 4) << "the header follows a heading added after it was measured";
    const int line = QFontMetrics(g.headingFont(1)).lineSpacing();
    EXPECT_GE(eight, 8 * line);
    // A fixed height is a floor; a hidden heading does not count.
    g.settings().HeaderHeight = 200;
    g.settingsChanged();
    EXPECT_EQ(g.headerHeight(), 200);
    g.settings().HeaderHeight = 0;
    g.Column(1)->Hidden = true;
    g.ColumnsChanged();
    EXPECT_EQ(g.headerHeight(), oneLine);
    // Headings measured once are remembered; a changed text or size is measured anew.
    g.Column(0)->Heading = QStringLiteral("1\n2\n3");
    g.ColumnsChanged();
    const int three = g.headerHeight();
    EXPECT_GT(three, oneLine);
    g.Column(0)->HeadingTextSize = 30;
    g.ColumnsChanged();
    EXPECT_GT(g.headerHeight(), three);
    g.Column(0)->HeadingTextSize = 0;
    g.Column(0)->Heading = QStringLiteral("Year");
    g.ColumnsChanged();
    EXPECT_EQ(g.headerHeight(), oneLine);
    // Without the automatic height the fixed one holds.
    g.settings().AutomaticHeaderHeight = false;
    g.settings().HeaderHeight = 30;
    g.settingsChanged();
    EXPECT_EQ(g.headerHeight(), 30);
}

TEST(GridStore, AColumnCopyIsIndependentAndCanBePlaced)
{
    GridStore source;
    source.AddColumn(QStringLiteral("90"), QStringLiteral("TOTAL\nInvestments"), QStringLiteral("totalBalSOY"));
    ListColumn& original = *source.Column(0);
    original.BGColor = 0x00FFFFFF;
    original.HeadingBGColor = 0x00008000;
    original.HeadingTextColor = 0x00FFFFFF;
    original.FormatString = QStringLiteral("-#.0%");
    original.Hidden = true;
    original.Options = std::make_shared<OptionList>(0, QStringList { "a", "b" });

    GridStore target;
    filled(target, 2, 2);
    EXPECT_EQ(target.AddColumn(original, -1), 2);
    EXPECT_EQ(target.AddColumn(original, 0), 0) << "placed before the first column";
    EXPECT_EQ(target.AddColumn(original, 9), 4) << "past the last: appended";
    EXPECT_EQ(target.Cell(1, 1), "r1c0") << "the cells move with their columns";
    EXPECT_EQ(target.Cell(1, 0), "");
    const ListColumn& copy = *target.Column(3);
    EXPECT_EQ(copy.Heading, original.Heading);
    EXPECT_EQ(copy.FieldName, "totalBalSOY");
    EXPECT_EQ(copy.WidthExpression, "90");
    EXPECT_EQ(copy.HeadingBGColor, 0x00008000u);
    EXPECT_EQ(copy.FormatString, "-#.0%");
    EXPECT_TRUE(copy.Hidden);
    // Later changes to the source, even its rebuilding, do not reach the copy.
    original.Heading = QStringLiteral("changed");
    original.Options->Entries << "c";
    source.setColumnCount(0);
    EXPECT_EQ(target.Column(3)->Heading, "TOTAL\nInvestments");
    EXPECT_EQ(target.Column(3)->Options->Entries.size(), 2);
}

TEST(GridStore, AMovedRowTakesItsTagColoursHeightAndSelection)
{
    GridStore g;
    filled(g, 4, 2);
    g.setRowTag(3, Variant(QStringLiteral("tag")));
    g.setCellBackgroundColor(3, 1, 0x00FF0000);
    g.setRowHeight(3, 40);
    g.setRowSelected(3, true);
    g.setRowSelected(1, true);
    g.moveRow(3, 0);
    EXPECT_EQ(g.Cell(0, 0), "r3c0");
    EXPECT_EQ(g.Cell(1, 0), "r0c0");
    EXPECT_EQ(g.RowTag(0).toString(), "tag");
    EXPECT_EQ(g.CellBackgroundColor(0, 1), 0x00FF0000u);
    EXPECT_EQ(g.RowHeight(0), 40);
    EXPECT_EQ(g.SelectedRows(), std::vector<int>({ 0, 2 }));
    g.moveRow(0, 3);
    EXPECT_EQ(g.Cell(3, 0), "r3c0");
    EXPECT_EQ(g.SelectedRows(), std::vector<int>({ 1, 3 }));
    g.moveRow(7, 0); // outside: nothing
    EXPECT_EQ(g.Cell(0, 0), "r0c0");
}

TEST(GridStore, SelectedRowsNeverListAHiddenRow)
{
    GridStore g;
    filled(g, 4, 1);
    g.setRowSelected(1, true);
    g.setRowSelected(2, true);
    g.setRowHidden(2, true);
    g.selectAllCells();
    EXPECT_EQ(g.SelectedRows(), std::vector<int>({ 0, 1, 3 }));
    g.setRowSelected(2, true);
    EXPECT_EQ(g.SelectedRows(), std::vector<int>({ 0, 1, 3 }));
}

// A cell that was never written is made only when something of its own is
// written to it; writing a cell's default value back must still reach a cell
// that holds something else of its own, and leave its other settings.
TEST(GridStore, WritingADefaultBackResetsOnlyThatSetting)
{
    struct Case
    {
        const char* setting;
        std::function<void(GridStore&, bool own)> write;
        std::function<bool(const GridStore&)> readsOwn;
    };
    const QImage picture(4, 4, QImage::Format_ARGB32);
    const auto options = std::make_shared<OptionList>(0, QStringList { QStringLiteral("One") });
    const std::vector<Case> cases = {
        { "text",
            [](GridStore& g, bool own) { g.setCell(0, 2, own ? QStringLiteral("x") : QString()); },
            [](const GridStore& g) { return !g.Cell(0, 2).isEmpty(); } },
        { "value",
            [](GridStore& g, bool own) { g.setCellValue(0, 2, own ? Variant(5) : Variant()); },
            [](const GridStore& g) { return !g.CellValue(0, 2).isNil(); } },
        { "type",
            [](GridStore& g, bool own) { g.setCellType(0, 2, own ? CellTypes::CheckBox : CellTypes::Inherit); },
            [](const GridStore& g) { return g.CellType(0, 2) == CellTypes::CheckBox; } },
        { "check",
            [](GridStore& g, bool own) { g.setCellCheck(0, 2, own); },
            [](const GridStore& g) { return g.CellCheck(0, 2); } },
        { "check enabled",
            [](GridStore& g, bool own) { g.setCellCheckEnabled(0, 2, !own); },
            [](const GridStore& g) { return !g.CellCheckEnabled(0, 2); } },
        { "alignment",
            [](GridStore& g, bool own) { g.setCellAlignment(0, 2, own ? Alignments::Right : Alignments::Default); },
            [](const GridStore& g) { return g.CellAlignment(0, 2) == Alignments::Right; } },
        { "background",
            [](GridStore& g, bool own) { g.setCellBackgroundColor(0, 2, own ? 0x00FF0000 : NoColor); },
            [](const GridStore& g) { return g.CellBackgroundColor(0, 2) == 0x00FF0000; } },
        { "text colour",
            [](GridStore& g, bool own) { g.setCellTextColor(0, 2, own ? 0x00FF0000 : NoColor); },
            [](const GridStore& g) { return g.CellTextColor(0, 2) == 0x00FF0000; } },
        { "size",
            [](GridStore& g, bool own) { g.setCellTextSize(0, 2, own ? 30 : 0); },
            [](const GridStore& g) { return g.CellTextSize(0, 2) == 30; } },
        { "font",
            [](GridStore& g, bool own) { g.setCellFont(0, 2, own ? QStringLiteral("Verdana") : QString()); },
            [](const GridStore& g) { return g.CellFont(0, 2) == QStringLiteral("Verdana"); } },
        { "format",
            [](GridStore& g, bool own) { g.setCellFormatString(0, 2, own ? QStringLiteral("#00") : QString()); },
            [](const GridStore& g) { return g.CellFormatString(0, 2) == QStringLiteral("#00"); } },
        { "help tag",
            [](GridStore& g, bool own) { g.setCellHelpTag(0, 2, own ? QStringLiteral("t") : QString()); },
            [](const GridStore& g) { return !g.CellHelpTag(0, 2).isEmpty(); } },
        { "picture",
            [&picture](GridStore& g, bool own) { g.setCellPicture(0, 2, own ? picture : QImage()); },
            [](const GridStore& g) { return !g.CellPicture(0, 2).isNull(); } },
        { "span",
            [](GridStore& g, bool own) { g.setColumnSpan(0, 2, own ? 2 : 1); },
            [](const GridStore& g) { return g.ColumnSpan(0, 2) == 2; } },
        { "options",
            [&options](GridStore& g, bool own) { g.setCellOptionList(0, 2, own ? options : nullptr); },
            [](const GridStore& g) { return g.CellOptionList(0, 2) != nullptr; } },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.setting);
        GridStore g;
        g.setColumnCount(4);
        g.AddRow();
        c.write(g, false); // onto a cell never written
        EXPECT_FALSE(c.readsOwn(g));
        c.write(g, true);
        g.setCellBold(0, 2, true); // something else of the cell's own
        EXPECT_TRUE(c.readsOwn(g));
        c.write(g, false);
        EXPECT_FALSE(c.readsOwn(g));
        EXPECT_TRUE(g.CellBold(0, 2));
    }
}
