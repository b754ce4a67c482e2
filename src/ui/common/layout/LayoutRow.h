#pragma once

#include <QString>
#include <QStringList>

#include <cstdint>

// Windows laid out from data: one row per control, in creation order, with
// its class, parent, design rectangle (window coordinates of the window's
// design size, also for a control inside another), focus order, text, the
// further design values ("extras") and the events bound to the window's
// handlers. The main window keeps its own row type (its design table carries
// a creation position and look presets); both read their extras with the one
// parser here.
namespace ui::layout {

// The index of a control that is no member of a control set.
inline constexpr std::int64_t NoIndex = -2147483648LL;

// A row's further design values, written "key=value;flag;...".
struct Extras
{
    bool hidden = false; // "hidden"
    bool disabled = false; // "disabled"
    bool readOnly = false; // "ro"
    bool bold = false; // "bold"
    bool italic = false; // "italic"
    bool underline = false; // "underline"
    bool doubleBuffer = false; // "dbuf"
    bool multiline = false; // "multi"
    bool transparent = false; // "transparent"
    bool opaque = false; // "opaque"
    bool noFocus = false; // "nofocus": never takes the keyboard focus
    bool noFocusRing = false; // "noring"
    bool checked = false; // "checked"
    int align = -1; // "align=n": 0 left, 1 left, 2 centre, 3 right; -1 the kind's own
    int maxChars = 0; // "max=n"
    bool figure = false; // "figure": a line that holds a figure (an age, a year), not words
    int panels = 0; // "panels=n": page panels, number of pages
    QString font; // "font=Verdana": the design font name
    double size = -1; // "size=12": 72-dpi points; 0 the default size, -1 not given
    quint32 back = 0; // "back=#RRGGBB" or "#AARRGGBB" (AA transparency); valid when hasBack
    bool hasBack = false;
    quint32 fore = 0; // "fore=#RRGGBB"
    bool hasFore = false;
    QString nextField; // "next=txtAge": the control an entry field's Tab goes on to, out of the keyboard order
    QString tooltip; // "tip=..." (the last key: it may hold commas and blanks)
    QString userValue; // "value=...": entry fields' mUserEnteredValue
    QString icon; // "icon=i2020help": a button's picture
    QString backdrop; // "backdrop=i2020bgmetal": a button's backdrop picture
    QStringList tabs; // "tabs=Client|Spouse|Total": the tabs of a tab strip
    bool leftFacing = false; // "left"
};

Extras parseExtras(const char* extras);

// "#RRGGBB" or "#AARRGGBB" (AA: transparency byte); 0 for text that is no colour.
quint32 parseColour(const QString& text);

// The handler names a row binds, in binding order: control name, "_", event.
// "Edit" among the events stands for the Edit menu's grid commands and names
// no handler.
QStringList eventNames(const char* controlName, const char* events);
bool bindsEditMenu(const char* events);

// The control classes the shared builder (LayoutForm) makes. Custom rows are
// made by the window itself.
enum class Kind : std::uint8_t
{
    Label,
    Canvas,
    BevelButton,
    PushButton,
    CheckBox,
    RadioButton,
    TextField,
    TextArea,
    GroupBox,
    PopupMenu,
    CustomButton,
    StyleGrid,
    GridZoomControl,
    TabPanel,
    dolTextField,
    perTextField,
    ageTextField,
    dualTextField,
    generalTextField,
    CustomGroupBox,
    Custom,
};

// One control of a window's design.
struct ControlRow
{
    const char* name; // registered name (the members of a control set share it)
    std::int64_t index; // member number of a control set, NoIndex otherwise
    Kind kind;
    const char* parent; // "" for the window
    int left, top, width, height; // window coordinates of the design
    int tabIndex;
    const char* text; // caption or initial text
    const char* extras;
    const char* events; // bound events in binding order, "Action,Paint"; "Edit," first binds the Edit menu
};

} // namespace ui::layout
