/*
 * Stores the menu tree and tells the views of each change to it. A setter that alters a value
 * climbs the parent pointers to the root; when the root is a bar, the bar passes the change to its
 * observers, and an item that is not on a bar changes silently. Parents own their children through
 * shared pointers, while children point back with plain ones, so each step that moves or drops an
 * item must also set its parent pointer. Renames and changes of structure mark the bar's name
 * index stale, and the next find() rebuilds it.
 */
#include "ui/common/menu/MenuItem.h"

#include "platform/Seams.h"
#include "ui/common/utility/ModalRunner.h"

#include <algorithm>

namespace menu {

namespace {

// The index key: "EditCopy" and "editcopy" fold to the same text.
QString folded(const QString& name)
{
    return name.toCaseFolded();
}

// Puts each item before its own children and leaves root itself out.
void collect(const MenuItem& root, std::vector<MenuItemPtr>& out)
{
    for (const MenuItemPtr& child : root.children()) {
        out.push_back(child);
        collect(*child, out);
    }
}

} // namespace

MenuItem::MenuItem(const QString& text)
    : m_text(text)
{
}

MenuItem::~MenuItem()
{
    // A child held elsewhere can outlive its parent. Without this its bar() would climb through a
    // destroyed item.
    for (const MenuItemPtr& child : m_children)
        child->m_parent = nullptr;
}

void MenuItem::setName(const QString& name)
{
    // An equal value returns before any notice goes out. The enabling pass relies on this pattern
    // in setEnabled(): it sets items again on each run, and only real changes reach the views.
    if (m_name == name)
        return;
    m_name = name;
    // The true marks the name index stale, which the other setters have no need of.
    if (MenuBar* b = bar())
        b->itemChanged(*this, true);
}

void MenuItem::setText(const QString& text)
{
    if (m_text == text)
        return;
    m_text = text;
    notifyChanged();
}

void MenuItem::setVisible(bool visible)
{
    if (m_visible == visible)
        return;
    m_visible = visible;
    notifyChanged();
}

void MenuItem::setAutoEnabled(bool on)
{
    if (m_autoEnabled == on)
        return;
    m_autoEnabled = on;
    notifyChanged();
}

void MenuItem::setEnabled(bool enabled)
{
    if (m_enabled == enabled)
        return;
    m_enabled = enabled;
    notifyChanged();
}

void MenuItem::setChecked(bool checked)
{
    if (m_checked == checked)
        return;
    m_checked = checked;
    notifyChanged();
}

void MenuItem::setShortcut(const QString& shortcut)
{
    if (m_shortcut == shortcut)
        return;
    m_shortcut = shortcut;
    notifyChanged();
}

void MenuItem::setIcon(const QString& icon)
{
    if (m_icon == icon)
        return;
    m_icon = icon;
    notifyChanged();
}

void MenuItem::setCheckGroup(const QString& group)
{
    if (m_checkGroup == group)
        return;
    m_checkGroup = group;
    notifyChanged();
}

void MenuItem::setHoldsEntries(bool on)
{
    if (m_holdsEntries == on)
        return;
    m_holdsEntries = on;
    // Goes out as a change of children rather than of the item. While the item has children,
    // holdsEntries() stays true whatever this flag says.
    notifyChildrenChanged();
}

// Makes an item ready to be placed under this one. Both checks come before the item leaves its old
// parent, so a throw leaves the tree as it was.
void MenuItem::adopt(const MenuItemPtr& item)
{
    if (!item)
        throw NilObjectException(QStringLiteral("A menu item to add was nil."));
    // Climbs from this item to the root. If the new child were met on the way, the tree would
    // become a ring and bar() would never reach an end.
    for (const MenuItem* p = this; p; p = p->m_parent) {
        if (p == item.get())
            throw InvalidArgumentException(QStringLiteral("A menu item cannot hold itself."));
    }
    if (item->m_parent)
        item->m_parent->Remove(item);
}

void MenuItem::AddMenu(const MenuItemPtr& item)
{
    adopt(item);
    m_children.push_back(item);
    item->m_parent = this;
    notifyChildrenChanged();
}

void MenuItem::Insert(int index, const MenuItemPtr& item)
{
    adopt(item);
    // Clamped only after adopt(), which may have shortened this very list. Moving A to index 3 in
    // A, B, C leaves two children, so the index becomes 2 and the result is B, C, A.
    const int at = std::clamp(index, 0, Count());
    m_children.insert(m_children.begin() + at, item);
    item->m_parent = this;
    notifyChildrenChanged();
}

void MenuItem::Remove(int index)
{
    if (index < 0 || index >= Count())
        throw OutOfBoundsException(QStringLiteral("Menu item index %1 is out of bounds.").arg(index));
    // Keep the item alive until the views have let go of it.
    MenuItemPtr removed = m_children[static_cast<std::size_t>(index)];
    m_children.erase(m_children.begin() + index);
    // Cleared before the notice, so observers already see the item as being on no bar.
    removed->m_parent = nullptr;
    notifyChildrenChanged();
}

// An item that is not a child here is ignored, whereas a bad index throws.
void MenuItem::Remove(const MenuItemPtr& item)
{
    auto it = std::find(m_children.begin(), m_children.end(), item);
    if (it != m_children.end())
        Remove(static_cast<int>(it - m_children.begin()));
}

void MenuItem::removeAll()
{
    if (m_children.empty())
        return;
    std::vector<MenuItemPtr> removed;
    // Swapping empties the tree before observers hear of it and keeps the items alive until the
    // end. They get one notice for the whole removal, not one per child.
    removed.swap(m_children);
    for (const MenuItemPtr& child : removed)
        child->m_parent = nullptr;
    notifyChildrenChanged();
}

MenuItemPtr MenuItem::Item(int index) const
{
    if (index < 0 || index >= Count())
        throw OutOfBoundsException(QStringLiteral("Menu item index %1 is out of bounds.").arg(index));
    return m_children[static_cast<std::size_t>(index)];
}

MenuItemPtr MenuItem::Child(const QString& name) const
{
    // Without this an empty name would match the first unnamed child.
    if (name.isEmpty())
        return nullptr;
    for (const MenuItemPtr& child : m_children) {
        if (child->m_name.compare(name, Qt::CaseInsensitive) == 0)
            return child;
    }
    return nullptr;
}

// Worked out on each call rather than stored, so moving a whole subtree needs no update below its
// top item. The cast gives null when the root is a plain item.
MenuBar* MenuItem::bar() const
{
    const MenuItem* root = this;
    while (root->m_parent)
        root = root->m_parent;
    return dynamic_cast<MenuBar*>(const_cast<MenuItem*>(root));
}

MenuItemPtr MenuItem::lookup(const QString& name) const
{
    // Items added at run time may have no name; an empty name finds nothing.
    if (name.isEmpty())
        return nullptr;
    for (const MenuItemPtr& child : m_children) {
        // A child is tested before its own descendants, and those before the next sibling, so the
        // first match in menu order wins.
        if (child->m_name.compare(name, Qt::CaseInsensitive) == 0)
            return child;
        if (MenuItemPtr found = child->lookup(name))
            return found;
    }
    return nullptr;
}

void MenuItem::notifyChanged()
{
    if (MenuBar* b = bar())
        b->itemChanged(*this, false);
}

void MenuItem::notifyChildrenChanged()
{
    if (MenuBar* b = bar())
        b->childrenChanged(*this);
}

bool QuitMenuItem::Event_Action()
{
    platform::errorReporter().requestQuit(0);
    return true;
}

bool QuitMenuItem::ownActionActsNow() const
{
    return !utility::quitWaits();
}

void MenuBar::addObserver(MenuObserver* observer)
{
    // Null and repeated observers are ignored. The bar does not own its observers, so each must be
    // removed before it is destroyed.
    if (observer && std::find(m_observers.begin(), m_observers.end(), observer) == m_observers.end())
        m_observers.push_back(observer);
}

void MenuBar::removeObserver(MenuObserver* observer)
{
    m_observers.erase(std::remove(m_observers.begin(), m_observers.end(), observer), m_observers.end());
}

void MenuBar::rebuildIndex() const
{
    m_index.clear();
    // Depth first, first of a name wins: the same answer as lookup().
    std::vector<MenuItemPtr> items = allItems(*this);
    // Walks backwards because insert() overwrites: with one name at positions 2 and 7, 7 goes in
    // first and 2 then replaces it.
    for (auto it = items.rbegin(); it != items.rend(); ++it) {
        if (!(*it)->Name().isEmpty())
            m_index.insert(folded((*it)->Name()), *it);
    }
    m_indexValid = true;
}

MenuItemPtr MenuBar::find(const QString& name) const
{
    if (!m_indexValid)
        rebuildIndex();
    // The index holds weak pointers, so it keeps no removed item alive; an expired entry reads as
    // null. A name that is not in the index costs a walk of the tree.
    MenuItemPtr item = m_index.value(folded(name)).lock();
    // An item renamed or moved behind the index's back is still found.
    if (!item || item->bar() != this || item->Name().compare(name, Qt::CaseInsensitive) != 0)
        return lookup(name);
    return item;
}

void MenuBar::checkExclusive(const MenuItemPtr& item)
{
    if (!item)
        throw NilObjectException(QStringLiteral("No menu item to check."));
    // An empty group must be skipped: groupMembers() would return every ungrouped item for it, and
    // all their marks would be cleared.
    if (!item->checkGroup().isEmpty()) {
        for (const MenuItemPtr& member : groupMembers(item->checkGroup())) {
            if (member != item)
                member->setChecked(false);
        }
    }
    // Set last, so observers see the new mark only after the others are gone.
    item->setChecked(true);
}

std::vector<MenuItemPtr> MenuBar::groupMembers(const QString& group) const
{
    std::vector<MenuItemPtr> members;
    for (const MenuItemPtr& item : allItems(*this)) {
        if (item->checkGroup().compare(group, Qt::CaseInsensitive) == 0)
            members.push_back(item);
    }
    return members;
}

void MenuBar::itemChanged(MenuItem& item, bool nameChanged)
{
    if (nameChanged)
        m_indexValid = false;
    // A copy, so an observer may add or remove observers during the call without upsetting the
    // loop. Such a change counts from the next notice on.
    const std::vector<MenuObserver*> observers = m_observers;
    for (MenuObserver* o : observers)
        o->menuItemChanged(item);
}

void MenuBar::childrenChanged(MenuItem& parent)
{
    // Adding or removing one item can bring in or take away the names of a whole subtree.
    m_indexValid = false;
    const std::vector<MenuObserver*> observers = m_observers;
    for (MenuObserver* o : observers)
        o->menuChildrenChanged(parent);
}

std::vector<MenuItemPtr> allItems(const MenuItem& root)
{
    std::vector<MenuItemPtr> out;
    collect(root, out);
    return out;
}

} // namespace menu
