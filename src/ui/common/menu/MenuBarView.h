#pragma once

#include "ui/common/menu/MenuItem.h"
#include "ui/common/menu/MenuRouter.h"

#include <QHash>
#include <QKeySequence>
#include <QObject>
#include <QPointer>

class QAction;
class QMenu;
class QMenuBar;
class QShortcut;

namespace menu {

// One window's view of a shared menu bar: a QMenuBar whose menus and actions
// follow the model. Choosing an action runs the item's own action or offers
// it to the router; the enabling pass runs before a menu shows and before a
// shortcut acts. The window's shortcuts are its own QShortcuts, so a command
// whose item is disabled right now can still be enabled by the pass that
// runs when its key is pressed. The menus' own actions carry the keys only
// to show them: a key that reaches one (while the bar has the keyboard, after
// a menu closed with Escape) does what the window's shortcut does. The keys
// the menus show win over a control's own bindings (a text field's Ctrl+E),
// but for the control's copy, cut, paste, select-all, undo and redo.
//
// While a modal window is in front of the window, a key typed there acts in
// that modal window or nowhere: the window behind never runs a command for
// it, neither then nor after the modal window has closed.
class MenuBarView : public QObject, private MenuObserver
{
    Q_OBJECT

public:
    MenuBarView(MenuBarPtr model, QWidget* window, MenuRouter& router, QMenuBar* bar);
    ~MenuBarView() override;

    QMenuBar* menuBar() const { return m_bar; }
    const MenuBarPtr& model() const { return m_model; }
    QWidget* window() const { return m_window; }
    QAction* actionFor(const MenuItem* item) const { return m_actions.value(item); }
    QMenu* menuFor(const MenuItem* item) const { return m_menus.value(item); }

    // Runs the enabling pass for this window.
    void refresh();
    // Chooses the item as the user would from the menu shown after the last
    // enabling pass: its own action first, then the handlers; true when
    // something dealt with it. Nothing happens for an item that is hidden or
    // disabled, or no longer in the bar.
    bool choose(const MenuItemPtr& item);
    // What a key press of that sequence does in this window: the enabling
    // pass, then the item that answers it, if any, is chosen.
    bool activateShortcut(const QKeySequence& keys);
    // The item a key sequence belongs to in this bar (visible or not).
    MenuItemPtr itemForShortcut(const QKeySequence& keys) const;
    // Whether the window holds a shortcut for the keys, from an item of this bar.
    bool showsShortcut(const QKeySequence& keys) const;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void menuItemChanged(MenuItem& item) override;
    void menuChildrenChanged(MenuItem& parent) override;

    void rebuildBar();
    void fillMenu(QMenu* menu, const MenuItem& parent);
    void clearMenu(QMenu* menu);
    void forget(QAction* action);
    QAction* makeAction(const MenuItemPtr& item, QMenu* into, QAction* before);
    void sync(const MenuItem& item);
    void syncShortcuts();
    bool reachable(const MenuItem& item) const;
    void onTriggered(const std::weak_ptr<MenuItem>& item);

    MenuBarPtr m_model;
    QPointer<QWidget> m_window;
    MenuRouter& m_router;
    QMenuBar* m_bar;
    QHash<const MenuItem*, QAction*> m_actions;
    QHash<const MenuItem*, QMenu*> m_menus;
    QHash<QAction*, const MenuItem*> m_itemOfAction;
    QHash<QString, QShortcut*> m_shortcuts; // by portable key text
    bool m_shortcutsDirty = false;
};

// Builds a window's menu bar from the shared model: a QMenuBar owned by the
// window (set as its menu bar when it is a QMainWindow), kept in step with
// the model for the window's life.
QMenuBar* buildMenuBar(const MenuBarPtr& model, QWidget* window, MenuRouter& router = applicationMenuRouter());
// The view behind a menu bar built by buildMenuBar, or nothing.
MenuBarView* viewOf(const QMenuBar* bar);

// Runs a menu command so that no exception crosses Qt's event loop: an error
// goes to the error report (which ends the program), an end-of-program
// exception becomes a quit request.
bool runGuarded(const std::function<bool()>& command);

} // namespace menu
