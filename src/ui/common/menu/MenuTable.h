#pragma once

#include "ui/common/menu/MenuItem.h"

#include <QKeySequence>

#include <functional>
#include <span>

namespace menu {

// What a table row makes.
enum class RowKind
{
    Menu, // a menu's title item, appended to the bar
    Item, // a command
    Separator, // a separator line (caption "-")
    Submenu, // a heading that holds entries (possibly added at run time)
    Quit, // the quit item (QuitMenuItem)
    Apple, // the item the platform shows in the application menu (AppleMenuItem)
};

// One row of a menu table. Parent names the menu for an item of the menu
// itself, or the submenu heading for an entry of a submenu (the heading
// stands in the same menu); it is empty for the menu's own row.
struct MenuRow
{
    const char* parent;
    const char* name;
    RowKind kind;
    const char* caption;
    const char* shortcut; // nullptr: left unset (empty)
    const char* icon; // nullptr: no icon
    bool visible;
    bool autoEnabled;
    const char* checkGroup; // nullptr: no check mark
};

// Builds one menu from its table: the first row is the menu's title, which
// is appended to the bar; every other row is created, given its properties
// and appended to its parent, found by name one level at a time from the bar.
// A parent that cannot be found raises NilObjectException.
void buildMenu(MenuBar& bar, std::span<const MenuRow> rows);

// The item a row makes, with its properties set (not yet placed).
MenuItemPtr makeItem(const MenuRow& row);

// The key sequence of a shortcut text: modifier names and a key joined by "+"
// (or "-": "Cmd-1"), letter case ignored. "Cmd" (the Command key) maps to
// Ctrl; a key given without modifiers gets Ctrl too ("R" is Ctrl+R). Empty
// for an empty text or one that names no key.
QKeySequence keySequenceFor(const QString& shortcut);

// Global accessors of the shared bars by class name. The application installs
// them at start; lower layers (the windows) reach the bars through here.
using MenuBarAccessor = std::function<MenuBarPtr()>;
void registerMenuBarAccessor(const QString& className, MenuBarAccessor accessor);
// The shared bar of that class; NilObjectException when none is installed.
MenuBarPtr menuBarNamed(const QString& className);

} // namespace menu
