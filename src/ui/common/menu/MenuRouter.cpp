/*
 * Finds the code that answers a menu command and sets which items can be chosen. Handlers and
 * enabling code of a window or control sit in a hidden child object of it, and those of the
 * application in the router. dispatch() tries the focused control and its containers, the window,
 * the application and lastly the built-in text editing, until one reports success. canHandle()
 * follows the same path without running a handler, and the enabling pass builds on its answer, so
 * the two must keep the same levels.
 */
#include "ui/common/menu/MenuRouter.h"

#include "platform/CIDictionary.h"

#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTextEdit>

namespace menu {

namespace {

// The handlers of one window or control, kept as a child object of it so
// that they go when it goes.
class ObjectMenuHandlers : public QObject
{
public:
    explicit ObjectMenuHandlers(QObject* owner)
        : QObject(owner)
    {
        // Only a label: handlersOf() recognises the object by its type.
        setObjectName(QStringLiteral("ambMenuHandlers"));
    }
    CIDictionary<MenuHandler> handlers;
    // Registering adds to this list and replaces nothing; the enabling pass runs the entries in
    // this order.
    std::vector<MenuEnabler> enablers;
};

// Finds the table of an object. Only registration passes create as true, so merely asking about an
// object adds nothing to it.
ObjectMenuHandlers* handlersOf(const QObject* target, bool create)
{
    if (!target)
        return nullptr;
    for (QObject* child : target->children()) {
        // The class has no Q_OBJECT macro, so qobject_cast cannot be used. Only direct children
        // are looked at, which keeps a control's table from being taken for its window's.
        if (auto* h = dynamic_cast<ObjectMenuHandlers*>(child))
            return h;
    }
    return create ? new ObjectMenuHandlers(const_cast<QObject*>(target)) : nullptr;
}

// The controls from the focused one outwards, up to (not including) the window.
std::vector<QWidget*> focusChain(const MenuContext& context)
{
    std::vector<QWidget*> chain;
    // For a line edit in a panel in the window this gives the line edit, then the panel. If the
    // window itself has the focus, the chain is empty.
    for (QWidget* w = context.focus; w && w != context.window; w = w->parentWidget()) {
        chain.push_back(w);
        // A top-level widget other than the context's window is still included, but the walk ends
        // there; parentWidget() would lead on into the window that owns it.
        if (w->isWindow())
            break;
    }
    return chain;
}

// False covers no table, no such name, an empty function and a handler that declined. In each case
// the caller goes on to the next level.
bool runHandler(const QObject* target, const QString& name)
{
    ObjectMenuHandlers* h = handlersOf(target, false);
    if (!h)
        return false;
    const MenuHandler* found = h->handlers.find(name);
    if (!found || !*found)
        return false;
    // A copy: the handler may close its window, and its table with it.
    const MenuHandler handler = *found;
    return handler();
}

enum class EditCommand
{
    None,
    Undo,
    Cut,
    Copy,
    Paste,
    Clear,
    SelectAll
};

EditCommand editCommandFor(const QString& name)
{
    static const struct
    {
        const char* name;
        EditCommand command;
    } table[] = {
        { "Undo", EditCommand::Undo },
        { "EditUndo", EditCommand::Undo },
        { "EditCut", EditCommand::Cut },
        { "EditCopy", EditCommand::Copy },
        { "EditPaste", EditCommand::Paste },
        { "EditClear", EditCommand::Clear },
        { "EditSelectAll", EditCommand::SelectAll },
    };
    for (const auto& row : table) {
        if (name.compare(QLatin1String(row.name), Qt::CaseInsensitive) == 0)
            return row.command;
    }
    return EditCommand::None;
}

// Tells apart the commands a read-only control must refuse; copying and selecting all remain
// possible there.
bool changesText(EditCommand c)
{
    return c == EditCommand::Undo || c == EditCommand::Cut || c == EditCommand::Paste || c == EditCommand::Clear;
}

// A template because QTextEdit and QPlainTextEdit offer the same calls without sharing a base
// class that declares them.
template <class Edit> void runOnTextEdit(Edit* e, EditCommand c)
{
    switch (c) {
    case EditCommand::Undo:
        e->undo();
        break;
    case EditCommand::Cut:
        e->cut();
        break;
    case EditCommand::Copy:
        e->copy();
        break;
    case EditCommand::Paste:
        e->paste();
        break;
    case EditCommand::Clear: {
        // textCursor() returns a copy. Removing through it edits the document, and setting it back
        // updates the control's own cursor. With nothing selected the text stays as it is.
        QTextCursor cursor = e->textCursor();
        cursor.removeSelectedText();
        e->setTextCursor(cursor);
        break;
    }
    case EditCommand::SelectAll:
        e->selectAll();
        break;
    case EditCommand::None:
        break;
    }
}

void runOnLineEdit(QLineEdit* e, EditCommand c)
{
    switch (c) {
    case EditCommand::Undo:
        e->undo();
        break;
    case EditCommand::Cut:
        e->cut();
        break;
    case EditCommand::Copy:
        e->copy();
        break;
    case EditCommand::Paste:
        e->paste();
        break;
    case EditCommand::Clear:
        // Without a selection del() would delete the character after the cursor, so Clear does
        // nothing then.
        if (e->hasSelectedText())
            e->del();
        break;
    case EditCommand::SelectAll:
        e->selectAll();
        break;
    case EditCommand::None:
        break;
    }
}

} // namespace

MenuContext MenuContext::of(QWidget* window)
{
    MenuContext c;
    c.window = window;
    if (window) {
        // focusWidget() also answers for a window that is not active: it names the child that
        // would get the focus.
        QWidget* focus = window->focusWidget();
        if (focus && focus->window() == window->window())
            c.focus = focus;
    }
    return c;
}

struct MenuRouter::Impl
{
    CIDictionary<MenuHandler> application;
    // A single function, so setting another replaces it, unlike the lists kept on windows and
    // controls.
    MenuEnabler applicationEnabler;
};

MenuRouter::MenuRouter()
    : m_impl(std::make_unique<Impl>())
{
}

MenuRouter::~MenuRouter() = default;

void MenuRouter::addApplicationHandler(const QString& name, MenuHandler handler)
{
    m_impl->application.insert(name, std::move(handler));
}

void MenuRouter::setApplicationEnabler(MenuEnabler enabler)
{
    m_impl->applicationEnabler = std::move(enabler);
}

void MenuRouter::clearApplication()
{
    // Handlers registered on windows and controls are untouched.
    m_impl->application = CIDictionary<MenuHandler>();
    m_impl->applicationEnabler = nullptr;
}

void MenuRouter::addMenuHandler(QObject* target, const QString& name, MenuHandler handler)
{
    if (!target)
        throw NilObjectException(QStringLiteral("No object to register the menu handler \"%1\" on.").arg(name));
    handlersOf(target, true)->handlers.insert(name, std::move(handler));
}

void MenuRouter::addMenuEnabler(QObject* target, MenuEnabler enabler)
{
    if (!target)
        throw NilObjectException(QStringLiteral("No object to register menu enabling on."));
    handlersOf(target, true)->enablers.push_back(std::move(enabler));
}

// Asks only whether the name is registered. A handler that would return false counts too, so an
// enabled item may still find nobody to deal with it.
bool MenuRouter::hasOwnHandler(const QObject* target, const QString& name)
{
    const ObjectMenuHandlers* h = handlersOf(target, false);
    return h && h->handlers.hasKey(name);
}

bool MenuRouter::dispatch(const QString& name, const MenuContext& context) const
{
    for (QWidget* control : focusChain(context)) {
        if (runHandler(control, name))
            return true;
    }
    // The window is held by a QPointer, which reads null if an earlier handler destroyed it.
    if (context.window && runHandler(context.window, name))
        return true;
    if (const MenuHandler* found = m_impl->application.find(name); found && *found) {
        // Copied because the handler may clear or change the application's table while it runs.
        const MenuHandler handler = *found;
        if (handler())
            return true;
    }
    // Comes last so that a handler for "EditCopy" on any level can replace the built-in copying;
    // if each declines, a focused line edit still copies.
    return runStandardEdit(name, context.focus);
}

// Leaves out the window and the application, which dispatch() would also ask.
bool MenuRouter::answeredByFocus(const QString& name, const MenuContext& context)
{
    for (QWidget* control : focusChain(context)) {
        if (hasOwnHandler(control, name))
            return true;
    }
    return standardEditApplies(name, context.focus);
}

bool MenuRouter::canHandle(const QString& name, const MenuContext& context) const
{
    for (QWidget* control : focusChain(context)) {
        if (hasOwnHandler(control, name))
            return true;
    }
    if (context.window && hasOwnHandler(context.window, name))
        return true;
    if (m_impl->application.hasKey(name))
        return true;
    return standardEditApplies(name, context.focus);
}

bool MenuRouter::isAvailable(const MenuItem& item, const MenuContext& context) const
{
    // An item directly under the bar is a menu and stays available even while it is empty.
    if (item.isSeparator() || item.holdsEntries() || dynamic_cast<const MenuBar*>(item.parent()))
        return true;
    // An item with its own action is judged by that alone; registered handlers are not consulted.
    if (item.hasOwnAction())
        return item.ownActionActsNow();
    return canHandle(item.Name(), context);
}

void MenuRouter::runEnablingPass(MenuBar& bar, const MenuContext& context) const
{
    const std::vector<MenuItemPtr> items = allItems(bar);
    for (const MenuItemPtr& item : items) {
        // Items with automatic enabling off keep their present state here, for the enabling code
        // below to change.
        if (item->AutoEnabled())
            item->setEnabled(isAvailable(*item, context));
    }
    if (m_impl->applicationEnabler)
        m_impl->applicationEnabler(bar);
    std::vector<QObject*> targets;
    if (context.window)
        targets.push_back(context.window);
    const std::vector<QWidget*> chain = focusChain(context);
    // The chain runs from the inside out, so it is added reversed. For a line edit in a panel the
    // order is window, panel, line edit, and the innermost enabler has the last word on an item
    // they both set.
    targets.insert(targets.end(), chain.rbegin(), chain.rend());
    for (QObject* target : targets) {
        if (ObjectMenuHandlers* h = handlersOf(target, false)) {
            // A copy, since enabling code may register more enablers on the same object.
            const std::vector<MenuEnabler> enablers = h->enablers;
            for (const MenuEnabler& e : enablers)
                e(bar);
        }
    }
    // Enabling code may have added items (the recovery item): look again.
    for (const MenuItemPtr& item : allItems(bar)) {
        // This step only disables. It overrules enabling code that turned on an item nothing
        // answers, and leaves alone what that code turned off.
        if (!isAvailable(*item, context))
            item->setEnabled(false);
    }
}

MenuRouter& applicationMenuRouter()
{
    static MenuRouter router;
    return router;
}

bool standardEditApplies(const QString& name, const QWidget* focus)
{
    const EditCommand c = editCommandFor(name);
    if (c == EditCommand::None || !focus)
        return false;
    // The selection is not considered: Copy applies to a line edit even when nothing is selected.
    if (auto* line = qobject_cast<const QLineEdit*>(focus))
        return !changesText(c) || !line->isReadOnly();
    if (auto* text = qobject_cast<const QTextEdit*>(focus))
        return !changesText(c) || !text->isReadOnly();
    if (auto* plain = qobject_cast<const QPlainTextEdit*>(focus))
        return !changesText(c) || !plain->isReadOnly();
    return false;
}

bool runStandardEdit(const QString& name, QWidget* focus)
{
    // Turns away read-only controls for changing commands, and also guarantees that the focus is
    // one of the three types tried below.
    if (!standardEditApplies(name, focus))
        return false;
    const EditCommand c = editCommandFor(name);
    if (auto* line = qobject_cast<QLineEdit*>(focus))
        runOnLineEdit(line, c);
    else if (auto* text = qobject_cast<QTextEdit*>(focus))
        runOnTextEdit(text, c);
    else if (auto* plain = qobject_cast<QPlainTextEdit*>(focus))
        runOnTextEdit(plain, c);
    return true;
}

} // namespace menu
