#pragma once

#include <QAction>
#include <QJsonObject>
#include <QMenu>
#include <QPointer>
#include <QStringList>

#include <functional>
#include <memory>
#include <vector>

// A saved custom spreadsheet view: a title and the worksheet column keys it
// shows, in order. Each view is also its own item of the View menu's
// "Custom Spreadsheet Views" submenu.
class CustomViewItem : public QAction
{
    Q_OBJECT

public:
    explicit CustomViewItem(QObject* parent = nullptr);
    // Builds the item from one stored view object ("Title", "Columns"). Raises
    // UnsupportedFormatException when "Columns" is not an array.
    explicit CustomViewItem(const QJsonObject& view, QObject* parent = nullptr);

    QString Text() const { return text(); }
    void setText(const QString& title) { QAction::setText(title); }
    // "Ctrl-1" ... "Ctrl-9", or empty for none.
    QString KeyboardShortcut() const { return m_shortcut; }
    void setKeyboardShortcut(const QString& shortcut);

    // The stored view object of this item.
    QJsonObject asJSON() const;
    // The user chose the view: it becomes the selected layout and the worksheet shows it.
    bool Event_Action();

    QStringList Columns;

private:
    QString m_shortcut;
};
using CustomViewItemPtr = std::shared_ptr<CustomViewItem>;

// What the saved views need of the application. The application layer fills
// in the menu lookup; the worksheet installs its view update while it exists.
struct CustomViewsState
{
    // The installed views in menu order.
    std::vector<CustomViewItemPtr> CustomViewItems;
    // The View-menu item of the worksheet layout now shown.
    QPointer<QAction> SelectedViewMenu;
    // The "Custom Spreadsheet Views" submenu; nullptr when the menu bar has none.
    std::function<QMenu*()> ViewCustonSpreadsheetViews;
    // The main window's UpdateSpreadsheetView(True, True); empty while there is no main window.
    std::function<void()> UpdateSpreadsheetView;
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
// the first nine Ctrl-1 to Ctrl-9 and the others no shortcut. Raises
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
