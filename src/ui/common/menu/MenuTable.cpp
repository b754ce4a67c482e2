/*
 * Builds menus from tables of rows, reads shortcut texts into key sequences and keeps the register
 * of menu bars by class name. The first row of a table is the menu itself and the later rows are
 * its entries; each is made into an item and hung under a parent found by name. A heading's row
 * must therefore come before the rows that name it as their parent.
 */
#include "ui/common/menu/MenuTable.h"

#include "platform/CIDictionary.h"

#include <QHash>
#include <QStringList>

namespace menu {

namespace {

// A row may leave a text null, which then counts as empty.
QString text(const char* s)
{
    return s ? QString::fromUtf8(s) : QString();
}

MenuItemPtr newItemOfKind(RowKind kind)
{
    switch (kind) {
    case RowKind::Quit:
        return std::make_shared<QuitMenuItem>();
    case RowKind::Apple:
        return std::make_shared<AppleMenuItem>();
    // Separators and submenus are plain items too; makeItem() gives them what sets them apart.
    default:
        return std::make_shared<MenuItem>();
    }
}

// Searches direct children only, and turns a misspelt parent name in a table into an exception.
MenuItemPtr requireChild(const MenuItem& parent, const QString& name)
{
    MenuItemPtr child = parent.Child(name);
    if (!child)
        throw NilObjectException(QStringLiteral("The menu \"%1\" has no item named \"%2\".").arg(parent.Name(), name));
    return child;
}

CIDictionary<MenuBarAccessor>& accessors()
{
    // Made on the first call, so it is ready even for registrations that run during static
    // initialisation.
    static CIDictionary<MenuBarAccessor> table;
    return table;
}

Qt::KeyboardModifiers modifierFor(const QString& word, bool* known)
{
    static const struct
    {
        const char* word;
        Qt::KeyboardModifier modifier;
    } table[] = {
        { "cmd", Qt::ControlModifier },
        { "command", Qt::ControlModifier },
        { "ctrl", Qt::ControlModifier },
        { "control", Qt::ControlModifier },
        { "shift", Qt::ShiftModifier },
        { "alt", Qt::AltModifier },
        { "option", Qt::AltModifier },
    };
    for (const auto& row : table) {
        if (word.compare(QLatin1String(row.word), Qt::CaseInsensitive) == 0) {
            *known = true;
            return row.modifier;
        }
    }
    *known = false;
    return Qt::NoModifier;
}

} // namespace

// The new item is on no bar yet, so these setters notify nobody.
MenuItemPtr makeItem(const MenuRow& row)
{
    MenuItemPtr item = newItemOfKind(row.kind);
    item->setName(text(row.name));
    item->setAutoEnabled(row.autoEnabled);
    // A separator is known by its text, so any caption in its row is ignored.
    item->setText(row.kind == RowKind::Separator ? QStringLiteral("-") : text(row.caption));
    item->setVisible(row.visible);
    item->setShortcut(text(row.shortcut));
    item->setIcon(text(row.icon));
    item->setCheckGroup(text(row.checkGroup));
    item->setHoldsEntries(row.kind == RowKind::Submenu);
    return item;
}

void buildMenu(MenuBar& bar, std::span<const MenuRow> rows)
{
    if (rows.empty())
        return;
    const QString menuName = text(rows.front().name);
    // The menu must be on the bar before its entries, because each entry looks it up there by
    // name. That name should be unique on the bar, as the first match receives the entries.
    bar.AddMenu(makeItem(rows.front()));
    for (const MenuRow& row : rows.subspan(1)) {
        MenuItemPtr item = makeItem(row);
        MenuItemPtr parent = requireChild(bar, menuName);
        const QString parentName = text(row.parent);
        // An empty parent, or the menu's own name, puts the entry directly in the menu. Any other
        // name must be a direct child of the menu, so headings nest one level deep.
        if (!parentName.isEmpty() && parentName.compare(menuName, Qt::CaseInsensitive) != 0)
            parent = requireChild(*parent, parentName);
        parent->AddMenu(item);
    }
}

namespace {

// The first "+" or "-" after the first character, which ends a modifier word.
qsizetype modifierEnd(const QString& text)
{
    // Starts at 1 so that a leading "+" or "-" counts as the key: "Cmd++" splits at index 3 and
    // leaves "+", where no further separator is found.
    for (qsizetype i = 1; i < text.size(); ++i) {
        if (text[i] == QLatin1Char('+') || text[i] == QLatin1Char('-'))
            return i;
    }
    return -1;
}

QKeySequence parseShortcut(const QString& shortcut)
{
    QString rest = shortcut.trimmed();
    if (rest.isEmpty())
        return {};
    Qt::KeyboardModifiers modifiers;
    // Peel modifier words off the front; what remains is the key, which may
    // itself be "+" or "-".
    for (;;) {
        const qsizetype sep = modifierEnd(rest);
        if (sep < 0)
            break;
        bool known = false;
        const Qt::KeyboardModifiers m = modifierFor(rest.left(sep).trimmed(), &known);
        if (!known)
            break;
        modifiers |= m;
        // "Cmd+Shift+s" loses "Cmd" at index 3, then "Shift" at index 5, and "s" is left as the
        // key. "Cmd+" leaves nothing and so gives no shortcut.
        rest = rest.mid(sep + 1).trimmed();
    }
    if (rest.isEmpty())
        return {};
    // A key without a known modifier gets Control: "s" becomes Ctrl+S.
    if (!modifiers)
        modifiers = Qt::ControlModifier;
    const QKeySequence key = QKeySequence::fromString(rest.length() == 1 ? rest.toUpper() : rest);
    // Refuses text that Qt cannot read, and sequences of several key strokes.
    if (key.count() != 1 || key[0].key() == Qt::Key_unknown)
        return {};
    // Modifiers that only Qt recognised are kept: "Meta+K" stops the peeling, gets Control by
    // default and ends as Ctrl+Meta+K.
    return QKeySequence(QKeyCombination(modifiers | key[0].keyboardModifiers(), key[0].key()));
}

} // namespace

QKeySequence keySequenceFor(const QString& shortcut)
{
    // Read once per text: every menu bar asks for each of its items' keys when
    // it is built, and again at each shortcut pressed.
    static QHash<QString, QKeySequence> read;
    const auto found = read.constFind(shortcut);
    if (found != read.constEnd())
        return found.value();
    const QKeySequence keys = parseShortcut(shortcut);
    // Unreadable texts are stored too, as empty sequences, so they are not parsed again.
    read.insert(shortcut, keys);
    return keys;
}

void registerMenuBarAccessor(const QString& className, MenuBarAccessor accessor)
{
    accessors().insert(className, std::move(accessor));
}

MenuBarPtr menuBarNamed(const QString& className)
{
    const MenuBarAccessor* accessor = accessors().find(className);
    // A name that is not registered and one registered with an empty function raise the same
    // exception.
    if (!accessor || !*accessor)
        throw NilObjectException(QStringLiteral("No menu bar \"%1\" is installed.").arg(className));
    // The accessor runs on each call; whether the same bar comes back is up to it.
    return (*accessor)();
}

} // namespace menu
