#include "ui/common/menu/MenuBarView.h"

#include "platform/Seams.h"
#include "ui/common/fields/EntryField.h"
#include "ui/common/menu/MenuIcons.h"
#include "ui/common/menu/MenuTable.h"
#include "ui/common/utility/CommandWindow.h"

#include <QAction>
#include <QApplication>
#include <QKeyEvent>
#include <QLayout>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QShortcut>
#include <QShortcutEvent>

#include <vector>

namespace menu {

namespace {

QAction::MenuRole roleOf(const MenuItem& item)
{
    if (dynamic_cast<const QuitMenuItem*>(&item))
        return QAction::QuitRole;
    if (dynamic_cast<const AppleMenuItem*>(&item))
        return QAction::AboutRole;
    // No guessing from captions: an item stays where its table puts it.
    return QAction::NoRole;
}

QString captionOf(const MenuItem& item)
{
    QString caption = item.Text();
    if (!item.captionHasMnemonic())
        caption.replace(QLatin1Char('&'), QStringLiteral("&&"));
    return caption;
}

void reportEnd(const EndException& end)
{
    platform::errorReporter().requestQuit(end.exitCode());
}

void reportFatal(const RuntimeException& error)
{
    try {
        platform::errorReporter().reportException(error, true);
    } catch (const EndException& end) {
        reportEnd(end);
    } catch (...) {
        platform::errorReporter().requestQuit(1);
    }
}

// The views of the open windows, for the keys their menus show.
std::vector<MenuBarView*>& liveViews()
{
    static std::vector<MenuBarView*> views;
    return views;
}

// A key the focused control keeps although a menu shows it: its own copy,
// cut, paste, select-all, undo and redo are what those commands do there.
bool controlKeepsKey(const QKeyEvent& key)
{
    for (const QKeySequence::StandardKey own : { QKeySequence::Copy,
             QKeySequence::Cut,
             QKeySequence::Paste,
             QKeySequence::SelectAll,
             QKeySequence::Undo,
             QKeySequence::Redo }) {
        if (key.matches(own))
            return true;
    }
    return false;
}

// A shortcut the window's menu shows runs its command from every control of
// the window: a control that would take the key for a binding of its own
// (a text field's Ctrl+E, end of line) is not asked first. A key typed in a
// modal window is that window's or nobody's: the windows behind it, whose
// menus may show the key, never see it, now or once it has closed.
class MenuKeysFirst : public QObject
{
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() != QEvent::ShortcutOverride || !watched->isWidgetType())
            return false;
        const auto* key = static_cast<QKeyEvent*>(event);
        if (!(key->modifiers() & (Qt::ControlModifier | Qt::MetaModifier | Qt::AltModifier)) || controlKeepsKey(*key))
            return false;
        const QWidget* window = static_cast<QWidget*>(watched)->window();
        const QKeySequence keys(QKeyCombination(key->modifiers() & ~Qt::KeypadModifier, Qt::Key(key->key())));
        for (const MenuBarView* view : liveViews()) {
            // Left unaccepted, the key goes to the window's shortcut.
            if (view->window() == window && view->showsShortcut(keys))
                return true;
        }
        return false;
    }
};

// A menu of the bar. A popup gives its window back to the window system
// each time it closes; one shown while it held nothing (a menu of no size)
// keeps Qt's mark of a size the window system cannot take, and with that
// mark Qt never shows its window again, whatever it holds by then: a
// submenu looked at empty would show nothing for the rest of the run. The
// mark goes as the menu is shown with a size.
class BarMenu : public QMenu
{
public:
    using QMenu::QMenu;

    void setVisible(bool visible) override
    {
        if (visible && testAttribute(Qt::WA_OutsideWSRange) && !size().isEmpty())
            setAttribute(Qt::WA_OutsideWSRange, false);
        QMenu::setVisible(visible);
    }
};

void installMenuKeysFirst()
{
    static QPointer<MenuKeysFirst> installed;
    if (installed || !qApp)
        return;
    installed = new MenuKeysFirst(qApp);
    qApp->installEventFilter(installed);
}

} // namespace

bool runGuarded(const std::function<bool()>& command)
{
    try {
        return command();
    } catch (const EndException& end) {
        reportEnd(end);
    } catch (const RuntimeException& error) {
        reportFatal(error);
    } catch (const std::exception& error) {
        reportFatal(RuntimeException(QString::fromLocal8Bit(error.what())));
    }
    return false;
}

MenuBarView::MenuBarView(MenuBarPtr model, QWidget* window, MenuRouter& router, QMenuBar* bar)
    : QObject(bar)
    , m_model(std::move(model))
    , m_window(window)
    , m_router(router)
    , m_bar(bar)
{
    setObjectName(QStringLiteral("ambMenuBarView"));
    liveViews().push_back(this);
    installMenuKeysFirst();
    m_model->addObserver(this);
    rebuildBar();
    refresh();
}

MenuBarView::~MenuBarView()
{
    std::erase(liveViews(), this);
    m_model->removeObserver(this);
}

void MenuBarView::refresh()
{
    runGuarded([this] {
        m_router.runEnablingPass(*m_model, MenuContext::of(m_window));
        return true;
    });
}

bool MenuBarView::reachable(const MenuItem& item) const
{
    for (const MenuItem* p = &item; p && p != m_model.get(); p = p->parent()) {
        if (!p->Visible() || !p->Enabled())
            return false;
    }
    return item.bar() == m_model.get();
}

bool MenuBarView::choose(const MenuItemPtr& item)
{
    if (!item || !reachable(*item))
        return false;
    // The command's boxes stand on the window whose menu or key chose it.
    const utility::CommandWindowScope commandWindow(m_window);
    const auto run = [&] {
        const MenuContext context = MenuContext::of(m_window);
        return item->Event_Action() || m_router.dispatch(item->Name(), context);
    };
    // Every command works on what the window shows: a field still being
    // edited stores its value first (or answers a refused entry, and the
    // command does not run). The field's own commands (copy, paste) act on
    // the text being edited instead.
    const bool handled = runGuarded([&] {
        if (MenuRouter::answeredByFocus(item->Name(), MenuContext::of(m_window)))
            return run();
        return runOnCommittedEntry(m_window, run);
    });
    // Qt flipped the action's check mark before the command ran; the model
    // holds the mark the command left.
    sync(*item);
    return handled;
}

MenuItemPtr MenuBarView::itemForShortcut(const QKeySequence& keys) const
{
    MenuItemPtr first;
    for (const MenuItemPtr& item : allItems(*m_model)) {
        if (item->Shortcut().isEmpty() || keySequenceFor(item->Shortcut()) != keys)
            continue;
        if (reachable(*item))
            return item;
        if (!first)
            first = item;
    }
    return first;
}

bool MenuBarView::activateShortcut(const QKeySequence& keys)
{
    // The pass may replace items (the recovery entry): find the item after it.
    refresh();
    return choose(itemForShortcut(keys));
}

void MenuBarView::onTriggered(const std::weak_ptr<MenuItem>& item)
{
    if (MenuItemPtr chosen = item.lock())
        choose(chosen);
}

void MenuBarView::forget(QAction* action)
{
    const MenuItem* item = m_itemOfAction.take(action);
    if (!item)
        return;
    m_actions.remove(item);
    m_menus.remove(item);
}

void MenuBarView::clearMenu(QMenu* menu)
{
    const QList<QAction*> actions = menu->actions();
    for (QAction* action : actions) {
        // Actions that other code put into the menu belong to that code.
        if (!m_itemOfAction.contains(action))
            continue;
        const MenuItem* item = m_itemOfAction.value(action);
        QMenu* sub = item ? m_menus.value(item) : nullptr;
        if (sub)
            clearMenu(sub);
        forget(action);
        menu->removeAction(action);
        // Later: the action may be the one whose signal is running now.
        if (sub)
            sub->deleteLater();
        else
            action->deleteLater();
    }
}

void MenuBarView::rebuildBar()
{
    const QList<QAction*> titles = m_bar->actions();
    for (QAction* title : titles) {
        if (!m_itemOfAction.contains(title))
            continue;
        const MenuItem* item = m_itemOfAction.value(title);
        QMenu* menu = item ? m_menus.value(item) : nullptr;
        forget(title);
        m_bar->removeAction(title);
        if (menu) {
            clearMenu(menu);
            menu->deleteLater();
        }
    }
    for (const MenuItemPtr& title : m_model->children()) {
        auto* menu = new BarMenu(m_bar);
        m_bar->addMenu(menu);
        QAction* action = menu->menuAction();
        m_actions.insert(title.get(), action);
        m_menus.insert(title.get(), menu);
        m_itemOfAction.insert(action, title.get());
        connect(menu, &QMenu::aboutToShow, this, &MenuBarView::refresh);
        fillMenu(menu, *title);
        sync(*title);
    }
    syncShortcuts();
}

void MenuBarView::fillMenu(QMenu* menu, const MenuItem& parent)
{
    // The model's items go before any actions other code appended.
    QAction* before = nullptr;
    for (QAction* action : menu->actions()) {
        if (!m_itemOfAction.contains(action)) {
            before = action;
            break;
        }
    }
    for (const MenuItemPtr& child : parent.children())
        makeAction(child, menu, before);
}

QAction* MenuBarView::makeAction(const MenuItemPtr& item, QMenu* into, QAction* before)
{
    QAction* action = nullptr;
    if (item->holdsEntries()) {
        auto* sub = new BarMenu(into);
        action = sub->menuAction();
        into->insertAction(before, action);
        m_menus.insert(item.get(), sub);
        fillMenu(sub, *item);
    } else {
        action = new QAction(into);
        into->insertAction(before, action);
        action->installEventFilter(this);
        std::weak_ptr<MenuItem> weak = item;
        connect(action, &QAction::triggered, this, [this, weak] { onTriggered(weak); });
    }
    m_actions.insert(item.get(), action);
    m_itemOfAction.insert(action, item.get());
    sync(*item);
    return action;
}

void MenuBarView::sync(const MenuItem& item)
{
    QAction* action = m_actions.value(&item);
    if (!action)
        return;
    action->setObjectName(item.Name());
    action->setVisible(item.Visible());
    action->setEnabled(item.Enabled());
    if (item.isSeparator()) {
        action->setSeparator(true);
        return;
    }
    action->setSeparator(false);
    action->setText(captionOf(item));
    if (QMenu* menu = m_menus.value(&item))
        menu->setTitle(captionOf(item));
    action->setCheckable(!item.checkGroup().isEmpty() || item.Checked());
    action->setChecked(item.Checked());
    action->setIcon(menuIcon(item.Icon()));
    action->setIconVisibleInMenu(!item.Icon().isEmpty());
    action->setMenuRole(roleOf(item));
    // The text beside the caption; the window's own shortcuts do the work.
    action->setShortcut(keySequenceFor(item.Shortcut()));
    action->setShortcutContext(Qt::WidgetShortcut);
}

void MenuBarView::syncShortcuts()
{
    if (!m_window)
        return;
    QHash<QString, QKeySequence> wanted;
    for (const MenuItemPtr& item : allItems(*m_model)) {
        const QKeySequence keys = keySequenceFor(item->Shortcut());
        if (!keys.isEmpty())
            wanted.insert(keys.toString(QKeySequence::PortableText), keys);
    }
    for (auto it = m_shortcuts.begin(); it != m_shortcuts.end();) {
        if (!wanted.contains(it.key())) {
            it.value()->deleteLater();
            it = m_shortcuts.erase(it);
        } else {
            ++it;
        }
    }
    for (auto it = wanted.constBegin(); it != wanted.constEnd(); ++it) {
        if (m_shortcuts.contains(it.key()))
            continue;
        auto* shortcut = new QShortcut(it.value(), m_window, nullptr, nullptr, Qt::WindowShortcut);
        const QKeySequence keys = it.value();
        connect(shortcut, &QShortcut::activated, this, [this, keys] { activateShortcut(keys); });
        // While the bar has the keyboard the menu's action holds the keys too.
        connect(shortcut, &QShortcut::activatedAmbiguously, this, [this, keys] { activateShortcut(keys); });
        m_shortcuts.insert(it.key(), shortcut);
    }
}

bool MenuBarView::showsShortcut(const QKeySequence& keys) const
{
    return m_shortcuts.contains(keys.toString(QKeySequence::PortableText));
}

bool MenuBarView::eventFilter(QObject* watched, QEvent* event)
{
    // A key that reaches a menu's action acts as the window's shortcut does,
    // once, instead of Qt's refusal of keys that two owners hold.
    auto* action = qobject_cast<QAction*>(watched);
    if (event->type() == QEvent::Shortcut && action && m_itemOfAction.contains(action)) {
        activateShortcut(static_cast<QShortcutEvent*>(event)->key());
        return true;
    }
    return QObject::eventFilter(watched, event);
}

void MenuBarView::menuItemChanged(MenuItem& item)
{
    const QKeySequence before = m_actions.contains(&item) ? m_actions.value(&item)->shortcut() : QKeySequence();
    sync(item);
    if (keySequenceFor(item.Shortcut()) != before)
        syncShortcuts();
}

void MenuBarView::menuChildrenChanged(MenuItem& parent)
{
    if (&parent == m_model.get()) {
        rebuildBar();
        return;
    }
    // The nearest holder shown as a menu takes the new tree.
    for (MenuItem* p = &parent; p && p != m_model.get(); p = p->parent()) {
        if (QMenu* menu = m_menus.value(p)) {
            clearMenu(menu);
            fillMenu(menu, *p);
            syncShortcuts();
            return;
        }
    }
    rebuildBar();
}

QMenuBar* buildMenuBar(const MenuBarPtr& model, QWidget* window, MenuRouter& router)
{
    if (!model)
        throw NilObjectException(QStringLiteral("No menu bar to show."));
    auto* bar = new QMenuBar(window);
    bar->setObjectName(QStringLiteral("menuBar"));
    if (auto* main = qobject_cast<QMainWindow*>(window))
        main->setMenuBar(bar);
    else if (window && window->layout())
        window->layout()->setMenuBar(bar);
    new MenuBarView(model, window, router, bar);
    return bar;
}

MenuBarView* viewOf(const QMenuBar* bar)
{
    return bar ? bar->findChild<MenuBarView*>(QString(), Qt::FindDirectChildrenOnly) : nullptr;
}

} // namespace menu
