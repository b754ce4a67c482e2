#pragma once

#include "platform/Variant.h"

#include <QColor>
#include <QImage>
#include <QString>
#include <QStringList>

#include <cstdint>
#include <memory>
#include <vector>

// Values shared by the grid control's cell store and its painted view. Rows and
// columns are counted from 0 and every cell operation takes the row first.
namespace piDogDataView {

// Colours are 32-bit &hAARRGGBB values whose top byte is transparency: 0 is
// opaque and &hFF invisible. &hFFFFFFFF stands for "no colour of its own".
using Color = std::uint32_t;
inline constexpr Color NoColor = 0xFFFFFFFFu;

// The Qt colour of an &hAARRGGBB value (Qt alpha = 255 - AA).
inline QColor toQColor(Color c)
{
    return QColor((c >> 16) & 0xFF, (c >> 8) & 0xFF, c & 0xFF, 255 - static_cast<int>((c >> 24) & 0xFF));
}

// Cell type codes. A cell whose own code is 0 takes its column's code.
namespace CellTypes {
inline constexpr int Inherit = 0;
inline constexpr int Normal = 1;
inline constexpr int CheckBox = 2;
inline constexpr int Editable = 3;
inline constexpr int ProgressBar = 4;
inline constexpr int PopupMenu = 5;
} // namespace CellTypes

// Alignment values: 0 takes the column's (a column's 0 is left).
namespace Alignments {
inline constexpr int Default = 0;
inline constexpr int Left = 1;
inline constexpr int Center = 2;
inline constexpr int Right = 3;
} // namespace Alignments

// Check states of a check-box cell.
namespace CheckStates {
inline constexpr int Unchecked = 0;
inline constexpr int Checked = 1;
inline constexpr int Mixed = 2;
} // namespace CheckStates

// The entries of a pop-up menu cell: texts, the chosen entry and a tag per entry.
class OptionList : public Object
{
public:
    OptionList() = default;
    OptionList(int index, QStringList entries)
        : Index(index)
        , Entries(std::move(entries))
    {
    }

    // The text of the chosen entry; empty when Index names no entry.
    QString selectedText() const;
    // The tag of the chosen entry; nil when there is none.
    Variant selectedTag() const;

    int Index = -1;
    QStringList Entries;
    std::vector<Variant> Tags;
};
using OptionListPtr = std::shared_ptr<OptionList>;

// One column's definition.
struct ListColumn
{
    QString Heading;
    QString FieldName;
    // How wide the column is to be: "100" points, "25%" of the grid, "*" or "2*"
    // shares of what is left, empty for the grid's default width.
    QString WidthExpression;
    QString MinWidthExpression;
    QString MaxWidthExpression;
    int WidthActual = 0; // points, as last worked out
    int Type = CellTypes::Inherit;
    int Alignment = Alignments::Default;
    Color BGColor = NoColor;
    Color TextColor = NoColor;
    QString FormatString;
    OptionListPtr Options;
    bool Resizable = true;
    // A hidden column keeps its place and its cells' values, has no width
    // and is neither painted nor reached by the mouse or the keyboard.
    bool Hidden = false;

    // The heading's own look, painted over the grid's. A colour of NoColor, a
    // size of 0, a boldness of -1 and a vertical alignment of 0 take the
    // grid's setting; a wrap mode of -1 wraps, as headings always have.
    int HeadingAlignment = Alignments::Center;
    int HeadingVerticalAlignment = 0; // 1 top, 2 centre, 3 bottom
    Color HeadingBGColor = NoColor;
    Color HeadingTextColor = NoColor;
    Color HeadingSelectedTextColor = NoColor;
    int HeadingTextBold = -1; // 0 plain, 1 bold
    int HeadingTextSize = 0;
    int HeadingTextWrapMode = -1; // 0 the heading's own lines only, 1 also wrapped at the width
};

// What few cells set of their own. Kept apart from the cell, so that a cell
// that holds a text or a value (as nearly all do) stays small.
struct CellLook
{
    QString font;
    int textSize = 0;
    Color backColor = NoColor;
    Color textColor = NoColor;
    QString formatString;
    QString helpTag;
    QImage picture;
    int colSpan = 1;
    OptionListPtr options;
};

// Everything a cell can hold. Default-constructed is an empty cell.
struct CellData
{
    QString text;
    Variant value; // nil: no value of its own (the text is the value)
    int type = CellTypes::Inherit;
    int alignment = Alignments::Default;
    std::int8_t checkState = CheckStates::Unchecked;
    std::int8_t bold = -1; // -1 follows the row and the grid, 0 plain, 1 bold
    bool checkEnabled = true;
    // Null while the cell's look is the default one; shared by copies of the
    // cell until one of them changes it (the store copies it then).
    std::shared_ptr<CellLook> look;
};

// One row: its cells (created as they are written), height and flags.
struct RowData
{
    std::vector<CellData> cells;
    int height = -1; // -1: the grid's default row height
    bool hidden = false;
    bool bold = false;
    Variant tag;
    QImage picture;
};

// Grid-wide settings. Sizes are points at 72 dpi, before zoom.
struct GridSettings
{
    int DefaultRowHeight = 22;
    int HeaderHeight = 0; // 0: worked out from the heading font
    bool HasHeading = true;
    bool AutomaticHeaderHeight = true;
    QString TextFont = QStringLiteral("System");
    int TextSize = 0; // 0: the system size
    bool Bold = false;
    Color TextColor = 0x000000;
    Color BackgroundColor = 0x00FFFFFF;
    bool UsesAlternatingBackgroundColors = false;
    Color ListBackgroundColorA = 0x00FFFFFF;
    Color ListBackgroundColorB = 0x00F0F0F0;
    int GridLinesHorizontal = 1; // 0 none, any other value a line
    int GridLinesVertical = 1;
    Color GridLinesHorizontalColor = 0x00C0C0C0;
    Color GridLinesVerticalColor = 0x00C0C0C0;
    Color HeadingBGColor = 0x00E0E0E0;
    int HeadingBGAlpha = 0;
    Color HeadingTextColor = 0x00000000;
    bool HeadingTextBold = false;
    int HeadingTextSize = 0;
    QString HeadingFont;
    Color HeadingSelectedBGColor = 0x00444444;
    Color HeadingSelectedTextColor = 0x00FFFFFF;
    Color ListHighlightColor = 0x004444FF;
    Color ListHighlightedTextColor = 0x00FFFFFF;
    int CellPadding = 4;
    int TextWrapMode = 0; // 0 one line, 1 wraps
    QString DefaultColumnWidth = QStringLiteral("100");
    QString DefaultMinColumnWidth = QStringLiteral("10");
    bool ColumnsResizable = true;
    bool AutomaticCheckBoxes = true;
    bool TabToEditableCellsOnly = false;
    double EditDelay = 0.8;
    bool ZoomScalesColumnWidths = false;
    bool PopupMenuCellFullSensitivity = false;
    bool PaintEmptyRows = true;
    bool ScrollPast = false;
    bool EnableDragReorder = false;
    bool ScrollBarHorizontal = true;
    bool ScrollBarVertical = true;
    QString CopyDelimiter = QStringLiteral("\t");
    QString CopyLineBreak = QStringLiteral("\n");
    int HeadingTextPadding = -1; // -1: the cell padding

    // 0: the user selects one row at a time; any other value: several.
    int SelectionType = 1;
    // Stored only: the windows' layouts set them; this grid has no behaviour of its own for them.
    bool RequiresSelection = false;
    bool AreaSelection = false;
    int ColumnResizingMode = 0;
    int ColumnUserResizingMode = 0;
    bool AllowColumnReorder = false;
    bool AccessColumnsByInsertionOrder = true;
    QString DefaultMaxColumnWidth;
    int LockedRowCount = 0;
    bool Hierarchical = false;
    bool AllowsOverflow = false;
    bool AllowsUnderflow = false;
    bool FlatHeader = false;
    bool StaticHeader = false;
    bool UsesSystemHeaders = false;
    int HeadingVerticalAlignment = 0;
    int HeadingTextWrapMode = 0;
    Color HeadingDisabledTextColor = 0x00606060;
    bool DrawsCellRect = true;
    bool UsesThemeHighlightColor = false;
    Color ListDisabledHighlightColor = 0x00888888;
    Color ListDisabledTextColor = 0x00888888;
    bool BuiltInScrollers = true;
    bool UseNativeScrollers = false;
    int ScrollBarSize = 10;
    Color ScrollbarColor = 0x00FFFFFF;
    bool ScrollBarsHaveBorder = true;
    int ScrollbarBorderSize = 1;
    bool AutoHideScrollers = false;
    bool PageScroll = true;
    bool ScrollOnEdgeDrag = true;
    bool DisableHorizontalBounce = false;
    bool DisableVerticalBounce = false;
    bool EnableDrag = false;
    double DragDelay = 0.8;
    bool AutoExpandCellEditor = false;
    int SortColumn = -1;
    int SortedColumn = -1;
    bool SortDesending = true;
    bool UsesSystemSortIndicators = true;
};

// Maps the design fonts onto the metric-compatible fonts the program ships with.
QString installedFontFamily(const QString& designName);

} // namespace piDogDataView
