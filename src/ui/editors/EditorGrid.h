#pragma once

#include "data/storm/DBObject.h"
#include "platform/grid/GridTypes.h"
#include "ui/common/grid/StyleGrid.h"
#include "ui/common/layout/LayoutForm.h"
#include "ui/common/scaling/StretchWindow.h"
#include "ui/common/theme/AppTheme.h"

#include <QString>

#include <functional>
#include <map>
#include <optional>
#include <span>
#include <vector>

class CustomButton;
class QMenu;
class QPainter;
class ZoomControl_Other;

// The base of the grid editor windows (investments, expenses, infusions,
// liabilities): a scaling window laid out from its control table, one grid
// `sGrid1` whose columns come from the window's column table, and what the
// windows share: the column dictionary `sCol`, the hidden first row, the
// row commands, the conversion of typed text, the Command keys and the
// clipboard, the command buttons' keys (Ctrl+Tab from the grid to them,
// Ctrl+Return for "Add to Plan"), the grid's zoom, the theme's background and
// the save run as one unit whose failure is reported once.
//
// Rows and columns here are the grid control's (0-based); row 0 is the
// hidden row, the data rows are 1 onward. `sCol` holds 1-based columns.
namespace editors {

// How a column stores what is typed into it.
enum class Entry
{
    Text, // the text as typed
    Dollars, // a number read by Deformat
    Percent, // a number read by DeformatPercent
    Whole, // a whole number of years (ages, durations) read by Deformat, the fraction cut off
    StartAge, // a schedule's start age: Whole, and not before the client's current age
};

// One column of a window's grid.
struct ColumnSpec
{
    const char* key;
    const char* heading; // lines separated by "\n"
    const char* width;
    int type; // piDogDataView::CellTypes
    int alignment; // piDogDataView::Alignments
    int headingAlignment;
    const char* format; // "" for none
    const char* options; // pop-up entries separated by "|"; "" for none
    Entry entry;
    bool coupleOnly; // the column exists only in a couple's plan
};

// The grid's look and behaviour that differ between the windows.
struct GridLook
{
    int headerHeight;
    int textSize;
    int rowHeight;
    piDogDataView::Color rowColourA;
    piDogDataView::Color rowColourB;
};

// "classic" for the classic look (an empty name too), "metal", or "" for
// any other theme.
QString themeLook(const QString& name);

// Asks with the caution icon, the message, an explanation under it, an action
// button and Cancel, run as a modal dialog; true when the action was chosen.
bool confirmAction(const QString& message, const QString& explanation, const QString& action);

// Reads typed text as a column's entry rule does: a number for Dollars and
// Percent (letters only, or no text, read 0), whole years for Whole and
// StartAge, the text itself otherwise.
Variant readEntry(Entry entry, const QString& text);

class EditorGridWindow : public StretchPDS::StretchWindow, public Themeable
{
    Q_OBJECT

public:
    EditorGridWindow(const QString& objectName, int designWidth, int designHeight, QWidget* parent = nullptr);
    ~EditorGridWindow() override;

    DataView_StyleGrid_Bridge::StyleGrid* sGrid1() const { return m_grid; }
    ZoomControl_Other* GridZoomControl1() const { return m_zoom; }
    QWidget* control(const QString& name, std::int64_t index = ui::layout::NoIndex) const
    {
        return m_form.lookUp(name, index);
    }
    template <class T> T* control(const QString& name, std::int64_t index = ui::layout::NoIndex) const
    {
        return m_form.control<T>(name, index);
    }

    // The window's own changed flag: set by edits and row commands; only the
    // save reads it.
    bool ContentsChanged() const { return m_contentsChanged; }
    void setContentsChanged(bool changed) { m_contentsChanged = changed; }

    // Column key to the 1-based column; the grid column (0-based) of a key,
    // KeyNotFoundException when the grid has no such column.
    std::map<QString, std::int64_t> sCol;
    bool hasColumn(const QString& key) const { return sCol.count(key) > 0; }
    int column(const QString& key) const;
    // The window's width when its grid opened: the reference of its zoom.
    std::int64_t sgrid1BaseWidth = 0;

    int dataRowCount() const { return m_grid->ListCount() > 0 ? m_grid->ListCount() - 1 : 0; }
    // The stored value of a cell, read for saving and totals: the number a
    // Dollars or Percent column holds (text read as an edit reads it, an
    // empty cell 0), the text of a Text column.
    Variant cellEntry(int row, const QString& key) const;
    double cellNumber(int row, const QString& key) const { return cellEntry(row, key).toDouble(); }
    // The option index a pop-up cell holds; fallback for an empty cell or
    // one whose text is no option.
    std::int64_t cellOption(int row, const QString& key, std::int64_t fallback = 0) const;

    // A stored tax-type code the "taxtype" column has no option for (an
    // older or hand-made file): kept with its row and saved again, until the
    // user chooses a tax type for the row.
    void keepTaxType(int row, std::int64_t code);
    std::optional<std::int64_t> keptTaxType(int row) const;

    // Row commands.
    void regenRowNums();
    void fitDescriptions();
    // Where Add Row puts its row: before the first selected data row, or
    // first when none is selected.
    int insertionRow() const;
    // The distinct data rows of the selected cells, ascending.
    std::vector<int> selectedRows() const;
    // Asks before deleting the selected rows; "Select a Row" with noneText
    // when none is selected. Answers whether rows were removed.
    bool deleteSelectedRows(const QString& noneText, const QString& explanation);

    // Ends any edit in progress, keeping what was typed.
    void endEdit() { m_grid->EditCell(-1, -1); }

    // Runs the save; a failure leaves the window open and is said once
    // through the presenter under title. The end of the program passes on.
    // A row holding a number the window cannot take (read from an older file),
    // or one with which the projection could not be worked out once the plan
    // took the rows, is named under title instead, and nothing is saved.
    // Answers whether the save went through.
    bool runSave(const QString& title, const std::function<void()>& save);

    void UpdateTheme(const QString& name) override;

protected:
    // Builds the window: menu bar, title, controls from the table (the grid
    // and the zoom control bound here), then the grid's handlers.
    void buildWindow(const QString& title, std::span<const ui::layout::ControlRow> rows);
    ui::layout::LayoutForm& form() { return m_form; }

    // Empties the grid to its hidden row, applies the look and adds the
    // columns of the table (couple-only ones only with a spouse), filling sCol.
    void setupGrid(std::span<const ColumnSpec> columns, const GridLook& look, bool couple);
    const ColumnSpec* spec(int column) const;

    // Called after any change of the cells' contents (typing, paste, cut,
    // pop-up choice, check box, rows added, removed or moved).
    virtual void cellsChanged() { }
    // Whether a Dollars or Percent cell can take the number: one the program
    // holds as an amount. A window that adds the column up also asks whether
    // its totals still hold with the number in the cell.
    virtual bool takesNumber(int row, int column, double number) const;
    // The window's heading-text colour for the theme ("" classic, "metal", other).
    virtual void applyTheme(const QString& name) { Q_UNUSED(name); }

    // Grid handlers shared by the windows.
    virtual bool sGrid1_CellWillEdit(int row, int column, const Variant& value, QString& text);
    virtual bool sGrid1_CellDidEdit(int row, int column, int how, const QString& text, Variant& value, bool&, bool&);
    virtual void sGrid1_CellTextChange(int row, int column);
    virtual bool sGrid1_CellPopupMenuAction(const piDogDataView::OptionListPtr& options, int row, int column);
    virtual void sGrid1_CellAction(int row, int column);
    bool sGrid1_KeyDown(std::int64_t key);
    bool sGrid1_EditCellPaste();
    bool sGrid1_CellConstructContextualMenu(QMenu* base, int row, int column);
    void sGrid1_Open();
    void sGrid1_Resizing();
    void sGrid1_Resized();
    void sGrid1_ColumnResize(int column);
    void sGrid1_RowMoved(int from, int to);
    // A pasted or cut block: the descriptions and totals follow once.
    void sGrid1_BlockEdited();
    // The end of any paste or cut: the values it could not take are named once.
    void sGrid1_BlockEnded();
    void GridZoomControl1_ZoomChange(double factor);

    void Paint(QPainter& painter, const QVector<QRect>& areas) override;
    void Resized() override;
    void keyPressEvent(QKeyEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void showEvent(QShowEvent* event) override;

    // Escape and the window's close act as Cancel: hide without saving.
    virtual void cancel() { hide(); }

    // The records Add to Plan hands the plan in place of its list, one per
    // data row in row order, made afresh; none for a window whose rows the
    // projection does not read.
    virtual std::vector<Storm::DBObjectPtr> planRecords() const { return {}; }
    // The grid column (0-based) a record column is typed in: the one whose
    // key is the column's name in lower case.
    virtual int columnOfRecord(const QString& recordColumn) const { return column(recordColumn.toLower()); }

private:
    // A number typed or pasted that the cell cannot take: named at once, or
    // once at the end of a paste. Nothing of it is stored.
    void refuseNumber(int row, int column);
    // "The value of "<heading>" in row <row> is out of range: <why>."
    QString outOfRangeText(int row, int column, const QString& why) const;
    QString outOfRangeText(int row, int column) const;
    // The cell, as (row, column), whose number takes the projection out of
    // range once the plan takes the rows; none when it can be worked out.
    std::optional<std::pair<int, int>> cellOutOfProjection() const;
    // The first cell of a Dollars or Percent column whose number the window
    // cannot take, as (row, column); none when all can be taken.
    std::optional<std::pair<int, int>> cellOutOfRange() const;
    double baseZoomFactor() const;
    // The keys of the command buttons: the focus order out of the grid and
    // "Add to Plan"'s Ctrl+Return.
    void installCommandKeys();

    ui::layout::LayoutForm m_form;
    DataView_StyleGrid_Bridge::StyleGrid* m_grid = nullptr;
    ZoomControl_Other* m_zoom = nullptr;
    std::vector<ColumnSpec> m_specs; // by grid column
    bool m_contentsChanged = false;
    bool m_blockDescriptions = false; // a pasted or cut block changed a description
    // The cell whose editor is open, the text it opened with and the value it held.
    struct OpenedEdit
    {
        int row = -1;
        int column = -1;
        QString text;
        Variant value;
    };
    OpenedEdit m_opened;
    // The values of the running paste or cut that were refused: the first and their count.
    struct Refused
    {
        int row = -1;
        int column = -1;
        int count = 0;
    };
    Refused m_pasteRefused;
    QMenuBar* m_menuBar = nullptr;
};

// The pictures of the editors' command buttons: the artwork's own, or for
// "i2020Add" and "i2020cancel" a drawing of ours.
QImage buttonPicture(const QString& name);
// Gives a command button the editors' backdrop, its picture and colours.
void dressCommandButton(::CustomButton& button, const QString& picture);
// Gives cmdEnter, cmdCancel and cmdHelp their backdrop and pictures.
void dressCommandButtons(EditorGridWindow& window);
// Draws the artwork's picture of that name over the whole painted area.
void paintPicture(QPainter& g, const QString& name);

} // namespace editors
