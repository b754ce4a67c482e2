#include "app/menus/basicMenuBar.h"

using menu::MenuRow;
using menu::RowKind;

namespace {

constexpr RowKind M = RowKind::Menu;
constexpr RowKind I = RowKind::Item;
constexpr RowKind S = RowKind::Separator;
constexpr RowKind Q = RowKind::Quit;
constexpr bool yes = true;
constexpr const char* none = nullptr;

// clang-format off
// Columns: parent, name, kind, caption, shortcut, icon, visible, auto-enabled, check group.
constexpr MenuRow kFile[] = {
    { "",         "FileMenu",        M, "&File",        none,    none, yes, yes, none },
    { "FileMenu", "FileCloseWindow", I, "Close Window", "Cmd+w", none, yes, yes, none },
    { "FileMenu", "FileQuit",        Q, "&Quit",        "Cmd+Q", none, yes, yes, none },
};

constexpr MenuRow kEdit[] = {
    { "",         "EditMenu",       M, "&Edit",       none,    none, yes, yes, none },
    { "EditMenu", "EditUndo",       I, "&Undo",       "Cmd+Z", none, yes, yes, none },
    { "EditMenu", "EditSeparator1", S, "-",           none,    none, yes, yes, none },
    { "EditMenu", "EditCut",        I, "Cu&t",        "Cmd+X", none, yes, yes, none },
    { "EditMenu", "EditCopy",       I, "&Copy",       "Cmd+C", none, yes, yes, none },
    { "EditMenu", "EditPaste",      I, "&Paste",      "Cmd+V", none, yes, yes, none },
    { "EditMenu", "EditClear",      I, "&Delete",     "",      none, yes, yes, none },
    { "EditMenu", "EditSeparator2", S, "-",           none,    none, yes, yes, none },
    { "EditMenu", "EditSelectAll",  I, "Select &All", "Cmd+A", none, yes, yes, none },
};
// clang-format on

constexpr std::span<const MenuRow> kTables[] = { kFile, kEdit };

} // namespace

std::shared_ptr<basicMenuBar> basicMenuBar::_implicitInstance;

std::shared_ptr<basicMenuBar> basicMenuBar::instance()
{
    return menu::sharedInstance(_implicitInstance);
}

std::span<const std::span<const MenuRow>> basicMenuBar::menuTables()
{
    return kTables;
}

void basicMenuBar::Constructor()
{
    FileMenu();
    EditMenu();
}

void basicMenuBar::FileMenu()
{
    menu::buildMenu(*this, kFile);
}

void basicMenuBar::EditMenu()
{
    menu::buildMenu(*this, kEdit);
}
