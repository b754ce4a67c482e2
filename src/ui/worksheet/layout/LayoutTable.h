#pragma once

#include "ui/common/layout/LayoutRow.h"

#include <QString>

#include <cstdint>
#include <span>

// The main window's controls as data: one row per control in creation order,
// with its class, parent, page, design rectangle (window coordinates of the
// 824 x 638 design), focus order, text, look and the events bound to the
// window's handlers. The construction walks this table.
namespace worksheet::layout {

// The control classes of the window. The order is the one of kindName().
enum class Kind : std::uint8_t
{
    Label,
    perTextField,
    Canvas,
    roTextFieldCanvas,
    TextField,
    dolTextField,
    Separator,
    ageTextField,
    dualTextField,
    CustomButton,
    lblPanIGXaxis,
    lblPanSGXaxis,
    PagePanel,
    FSNavContainer,
    FullScreenButton,
    CustomTabPanelTabs,
    ScaleContainer,
    FSNavButton,
    StyleGrid,
    ComboBox,
    BevelButton,
    ScrollBar,
    ZoomControl,
    TextArea,
    DataView,
};
inline constexpr int KindCount = 25;

// The class name as the design data names it ("perTextField",
// "frmWorksheet2011.lblPanIGXaxis", "DataView_StyleGrid_Bridge.StyleGrid", ...).
QString kindName(Kind kind);

// Per-kind and per-page defaults of fonts, colours and alignment; a row's
// extras override them.
enum class Look : std::uint8_t
{
    None,
    FieldLabel, // System 11, black, transparent
    Heading, // Arial 13 bold
    TabMessage, // System 13 bold, centred
    Example, // System 11 italic
    Entry, // System 11 on white, bordered
    NotApplicable, // "N/A" overlay: System 11 centred on #C0FFC0, no border
    OtherCaption, // Verdana 11
    GoalNote, // Verdana 8
    Combo, // MS Sans Serif 11
    NoteDate, // Verdana 10, #666666
    NotesHint, // System 32, #666666, centred
    NotesText, // Verdana 12
    NotesButton, // Verdana, default size
    NotesList, // Verdana 12
    BoxCaption, // Arial 10 bold, centred, transparent
    BoxValue, // Arial 10, bordered, centred
    BoxValueBold, // Arial 10 bold, bordered, centred
    ReadoutCaption, // Arial 16 bold, white on #000080, right
    ReadoutValue, // Arial 16 bold, white on #000080, left
    Axis, // Arial 13 bold, white on #000080, right
    Command, // painted command button
    DebugLabel, // System, default size
};

inline constexpr std::int64_t NoIndex = ui::layout::NoIndex;

struct ControlRow
{
    int position; // creation position, 0 to 301
    const char* name; // registered name (array members share it)
    std::int64_t index; // member number of a control array, NoIndex otherwise
    Kind kind;
    const char* parent; // "" for the window
    int page; // TabPanelIndex: page (from 1) of the enclosing page panel, 0 none
    int left, top, width, height;
    int tabIndex;
    const char* text; // caption or initial text
    Look look;
    const char* extras; // further design values, "key=value;flag;..."
    const char* events; // bound events in binding order, "Paint,Open"; "Edit," first binds the Edit menu
};

std::span<const ControlRow> controlTable();

// The design values of a row's extras, parsed by the shared parser.
using ui::layout::Extras;
using ui::layout::parseExtras;
// A row's design values: its look's (the "N/A" overlays are created hidden,
// disabled and read-only) and then its own extras.
Extras rowExtras(const ControlRow& row);

// The handler names a row binds, in binding order: control name, "_", event.
QStringList eventNames(const ControlRow& row);
bool bindsEditMenu(const ControlRow& row);

// What building a row's control reads from the row's texts: the same values
// as the functions above give, read once per process for the rows of
// controlTable(), which are constant, rather than again for every window.
struct RowDesign
{
    QString name;
    QString key; // name, and "#" and the member number for a member of a control array
    QString parent;
    QString text;
    Extras extras; // rowExtras(row)
    QStringList handlers; // eventNames(row)
    QStringList events; // the event of each handler: the part after its last "_"
};
const RowDesign& rowDesign(const ControlRow& row);

// The rows in the order the Tab key visits their controls, where they take the
// focus: within each parent and page by focus number, each container's own
// controls right after it (a control array's members share one name, whose
// controls come after its first member). Made once per process.
std::span<const ControlRow* const> keyboardOrder();

} // namespace worksheet::layout
