#pragma once

#include "ui/common/menu/MenuItem.h"

#include <QJsonObject>
#include <QStringList>

#include <functional>
#include <memory>
#include <vector>

// A saved custom spreadsheet view: a title and the worksheet column keys it
// shows, in order. Each view is also its own item of the View menu's
// "Custom Spreadsheet Views" submenu, with the title as its caption.
class CustomViewItem : public menu::MenuItem, public std::enable_shared_from_this<CustomViewItem>
{
public:
    // A view shows its check mark among the View menu's layout items.
    CustomViewItem();
    // Builds the item from one stored view object ("Title", "Columns"). Raises
    // UnsupportedFormatException when "Columns" is not an array.
    explicit CustomViewItem(const QJsonObject& view);

    // The stored view object of this item.
    QJsonObject asJSON() const;
    // The user chose the view: it becomes the selected layout and the
    // worksheet shows it. Answers false, as the command is not taken as handled.
    bool Event_Action() override;
    bool hasOwnAction() const override { return true; }
    // A title is the user's text: an "&" in it is shown, not a mnemonic.
    bool captionHasMnemonic() const override { return false; }
    QString className() const override { return staticClassName(); }
    static QString staticClassName() { return QStringLiteral("CustomViewItem"); }

    QStringList Columns;
};
using CustomViewItemPtr = std::shared_ptr<CustomViewItem>;

// The application's saved views and the view in force. The application layer
// fills in the menu lookup.
struct CustomViewsState
{
    // The installed views in menu order.
    std::vector<CustomViewItemPtr> CustomViewItems;
    // The View-menu item of the worksheet layout now shown: the standard or
    // the simple layout's item of the shared menu bar, or a custom view.
    // Compared by identity.
    menu::MenuItemPtr SelectedViewMenu;
    // The "Custom Spreadsheet Views" submenu; nothing when the menu bar has none.
    std::function<menu::MenuItemPtr()> ViewCustonSpreadsheetViews;
};

// The application's saved-views state.
CustomViewsState& customViewsState();
// Puts a fresh state in place (tests).
void resetCustomViewsState();

// The application object's operations on the saved views ("Plan.ini",
// section "401zUvuv", key "CustomColumnViews").
namespace CustomViews {

inline const QString SectionName = QStringLiteral("401zUvuv");
inline const QString KeyName = QStringLiteral("CustomColumnViews");

// Reads the stored views at start-up and installs them. A stored value that
// cannot be read is reported once and read as no saved views.
void LoadCustomViewsPrefs();
// Removes the installed view items from the menu and installs these, giving
// the first nine Cmd+1 to Cmd+9 and the others no shortcut. Raises
// NilObjectException when the submenu cannot be found.
void LoadCustomViews(std::vector<CustomViewItemPtr> items);
// Stores the installed views in "Plan.ini" (in memory; the file is written at quit).
void SaveCustomViews();

// The stored text: {"Items":[{"Title":...,"Columns":[...]}, ...]} on one line,
// "Title" before "Columns".
QString toStoredText(const std::vector<CustomViewItemPtr>& items);
// Reads the stored text; UnsupportedFormatException for text of another shape.
std::vector<CustomViewItemPtr> fromStoredText(const QString& text);

} // namespace CustomViews
