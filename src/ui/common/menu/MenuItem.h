#pragma once

#include "platform/Exceptions.h"
#include "platform/Variant.h"

#include <QHash>
#include <QString>

#include <memory>
#include <vector>

namespace menu {

class MenuBar;
class MenuItem;
using MenuItemPtr = std::shared_ptr<MenuItem>;
using MenuBarPtr = std::shared_ptr<MenuBar>;

// The menus as the program sees them: one tree of items per menu bar, shared
// by every window that shows the bar. The model is the truth; each window's
// QMenuBar is a view of it (MenuBarView) kept in step through MenuObserver.
// Check marks, enabled state, captions and visibility live here, so a mark
// set through one window is what the engine and every other window read.
class MenuItem : public Object
{
public:
    MenuItem() = default;
    explicit MenuItem(const QString& text);
    ~MenuItem() override;
    MenuItem(const MenuItem&) = delete;
    MenuItem& operator=(const MenuItem&) = delete;

    // The item's identity: handlers are registered under it and code finds
    // the item by it (without regard to letter case).
    const QString& Name() const { return m_name; }
    void setName(const QString& name);
    // The caption; "&" marks the mnemonic, "-" makes a separator.
    const QString& Text() const { return m_text; }
    void setText(const QString& text);
    bool Visible() const { return m_visible; }
    void setVisible(bool visible);
    // Whether the enabling pass sets the enabled state by itself (from
    // whether anything answers the item); items with it off keep what the
    // program's own enabling code gives them.
    bool AutoEnabled() const { return m_autoEnabled; }
    void setAutoEnabled(bool on);
    bool Enabled() const { return m_enabled; }
    void setEnabled(bool enabled);
    bool Checked() const { return m_checked; }
    void setChecked(bool checked);
    // Modifier names and a key joined by "+" ("Cmd+Shift+s"); empty for none.
    const QString& Shortcut() const { return m_shortcut; }
    void setShortcut(const QString& shortcut);
    // The name of the item's picture among the menu artwork; empty for none.
    const QString& Icon() const { return m_icon; }
    void setIcon(const QString& icon);
    // Items sharing a check group show check marks; within a group of two or
    // more, checkExclusive() keeps one mark.
    const QString& checkGroup() const { return m_checkGroup; }
    void setCheckGroup(const QString& group);
    // A submenu heading shows as a submenu even while it holds no entries.
    bool holdsEntries() const { return m_holdsEntries || !m_children.empty(); }
    void setHoldsEntries(bool on);

    bool isSeparator() const { return m_text == QLatin1String("-"); }

    // The tree. AddMenu appends as the last child (taking the item from any
    // previous parent); Child finds a direct child by name, or nothing.
    void AddMenu(const MenuItemPtr& item);
    void Insert(int index, const MenuItemPtr& item);
    void Remove(int index);
    void Remove(const MenuItemPtr& item);
    void removeAll();
    int Count() const { return static_cast<int>(m_children.size()); }
    MenuItemPtr Item(int index) const;
    MenuItemPtr Child(const QString& name) const;
    const std::vector<MenuItemPtr>& children() const { return m_children; }
    MenuItem* parent() const { return m_parent; }
    // The bar that holds this item, or nothing while it is not on one.
    MenuBar* bar() const;

    // The whole subtree, depth first, for a name (any letter case); nothing
    // when the name is missing.
    MenuItemPtr lookup(const QString& name) const;

    // The item's own action, run when the user chooses it and before any
    // registered handler; true when it dealt with the choice.
    virtual bool Event_Action() { return false; }
    // Whether the item can act by itself (its own action is in place).
    virtual bool hasOwnAction() const { return false; }
    // Whether its own action can act now; the item is disabled while it cannot.
    virtual bool ownActionActsNow() const { return true; }
    // Captions of user texts (file names, view titles) show "&" literally.
    virtual bool captionHasMnemonic() const { return true; }
    virtual QString className() const { return QStringLiteral("MenuItem"); }
    static QString staticClassName() { return QStringLiteral("MenuItem"); }

protected:
    void notifyChanged();

private:
    void notifyChildrenChanged();
    void adopt(const MenuItemPtr& item);

    QString m_name;
    QString m_text;
    QString m_shortcut;
    QString m_icon;
    QString m_checkGroup;
    bool m_visible = true;
    bool m_autoEnabled = true;
    bool m_enabled = true;
    bool m_checked = false;
    bool m_holdsEntries = false;
    MenuItem* m_parent = nullptr;
    std::vector<MenuItemPtr> m_children;
};

// The framework's quit item: its own action asks the application to quit.
// The quit waits while a dialog is shown modally (an editor, a tool): the
// item is disabled meanwhile, rather than doing nothing when chosen.
class QuitMenuItem : public MenuItem
{
public:
    using MenuItem::MenuItem;
    bool Event_Action() override;
    bool hasOwnAction() const override { return true; }
    bool ownActionActsNow() const override;
    QString className() const override { return staticClassName(); }
    static QString staticClassName() { return QStringLiteral("QuitMenuItem"); }
};

// The item the platform shows in the application menu (About).
class AppleMenuItem : public MenuItem
{
public:
    using MenuItem::MenuItem;
    QString className() const override { return staticClassName(); }
    static QString staticClassName() { return QStringLiteral("AppleMenuItem"); }
};

// Told about every change of a bar's tree so that views follow the model.
class MenuObserver
{
public:
    virtual ~MenuObserver() = default;
    virtual void menuItemChanged(MenuItem& item) = 0;
    virtual void menuChildrenChanged(MenuItem& parent) = 0;
};

// A menu bar: the root of the tree; its children are the menus.
class MenuBar : public MenuItem
{
public:
    MenuBar() = default;
    QString className() const override { return staticClassName(); }
    static QString staticClassName() { return QStringLiteral("MenuBar"); }

    // Builds the bar's menus; bars built from tables override it.
    virtual void Constructor() { }

    void addObserver(MenuObserver* observer);
    void removeObserver(MenuObserver* observer);

    // The whole tree by name through an index kept up to date with the tree,
    // so the engine can ask for an item inside its loops.
    MenuItemPtr find(const QString& name) const;

    // Marks the item and clears the marks of the other members of its check group.
    void checkExclusive(const MenuItemPtr& item);
    // Every item of a check group, in tree order.
    std::vector<MenuItemPtr> groupMembers(const QString& group) const;

    // Called by the items of this bar.
    void itemChanged(MenuItem& item, bool nameChanged);
    void childrenChanged(MenuItem& parent);

private:
    void rebuildIndex() const;

    std::vector<MenuObserver*> m_observers;
    mutable QHash<QString, std::weak_ptr<MenuItem>> m_index;
    mutable bool m_indexValid = false;
};

// Every item of a tree below root, depth first, in menu order.
std::vector<MenuItemPtr> allItems(const MenuItem& root);

// The type-checked look-up behind the menu-item accessors: the item of that
// name anywhere in the bar, as the class asked for. No bar, or no item of
// that name, raises NilObjectException; an item of another class raises
// TypeMismatchException (the failed cast).
template <class T = MenuItem> std::shared_ptr<T> itemNamed(const MenuBarPtr& bar, const QString& name)
{
    if (!bar)
        throw NilObjectException(QStringLiteral("There is no menu bar to find the menu item \"%1\" in.").arg(name));
    MenuItemPtr item = bar->find(name);
    if (!item)
        throw NilObjectException(QStringLiteral("The menu bar has no item named \"%1\".").arg(name));
    auto typed = std::dynamic_pointer_cast<T>(item);
    if (!typed)
        throw TypeMismatchException(QStringLiteral("The menu item \"%1\" is a %2, not a %3.")
                                        .arg(name, item->className(), T::staticClassName()));
    return typed;
}

// The shared instance of a bar class, made once: the first call builds the
// bar and keeps it in slot; a build that fails keeps nothing, so the next
// call builds the whole bar again.
template <class Bar> std::shared_ptr<Bar> sharedInstance(std::shared_ptr<Bar>& slot)
{
    if (!slot) {
        auto bar = std::make_shared<Bar>();
        bar->Constructor();
        slot = std::move(bar);
    }
    return slot;
}

} // namespace menu
