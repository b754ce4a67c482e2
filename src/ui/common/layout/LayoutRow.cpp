/*
 * Reads the two packed texts of a control row: the extras, a list of keys and values parted by
 * semicolons, and the events, a list parted by commas. parseExtras looks a text up in a shared,
 * mutex-guarded store and falls back to readExtras, which runs the setter of each key it knows.
 * eventNames turns the events into the handler names under which a form looks up its binders.
 */
#include "ui/common/layout/LayoutRow.h"

#include <QByteArray>
#include <QHash>
#include <QMutex>

#include <functional>
#include <utility>

namespace ui::layout {

namespace {

using Setter = std::function<void(Extras&, const QString&)>;

// Each key of the extras and what it sets, so that a new key is one line.
const std::pair<const char*, Setter> kKeys[] = {
    { "hidden", [](Extras& e, const QString&) { e.hidden = true; } },
    { "disabled", [](Extras& e, const QString&) { e.disabled = true; } },
    { "ro", [](Extras& e, const QString&) { e.readOnly = true; } },
    { "bold", [](Extras& e, const QString&) { e.bold = true; } },
    { "italic", [](Extras& e, const QString&) { e.italic = true; } },
    { "underline", [](Extras& e, const QString&) { e.underline = true; } },
    { "dbuf", [](Extras& e, const QString&) { e.doubleBuffer = true; } },
    { "multi", [](Extras& e, const QString&) { e.multiline = true; } },
    { "transparent", [](Extras& e, const QString&) { e.transparent = true; } },
    { "opaque", [](Extras& e, const QString&) { e.opaque = true; } },
    { "nofocus", [](Extras& e, const QString&) { e.noFocus = true; } },
    { "noring", [](Extras& e, const QString&) { e.noFocusRing = true; } },
    { "checked", [](Extras& e, const QString&) { e.checked = true; } },
    { "left", [](Extras& e, const QString&) { e.leftFacing = true; } },
    { "align", [](Extras& e, const QString& v) { e.align = v.toInt(); } },
    { "max", [](Extras& e, const QString& v) { e.maxChars = v.toInt(); } },
    { "figure", [](Extras& e, const QString&) { e.figure = true; } },
    { "panels", [](Extras& e, const QString& v) { e.panels = v.toInt(); } },
    { "font", [](Extras& e, const QString& v) { e.font = v; } },
    { "size", [](Extras& e, const QString& v) { e.size = v.toDouble(); } },
    { "back",
        [](Extras& e, const QString& v) {
            // The flag is needed because 0 is itself a colour (black) and cannot stand for no
            // colour given.
            e.back = parseColour(v);
            e.hasBack = true;
        } },
    { "fore",
        [](Extras& e, const QString& v) {
            e.fore = parseColour(v);
            e.hasFore = true;
        } },
    { "next", [](Extras& e, const QString& v) { e.nextField = v; } },
    { "tip", [](Extras& e, const QString& v) { e.tooltip = v; } },
    { "value", [](Extras& e, const QString& v) { e.userValue = v; } },
    { "icon", [](Extras& e, const QString& v) { e.icon = v; } },
    { "backdrop", [](Extras& e, const QString& v) { e.backdrop = v; } },
    { "tabs", [](Extras& e, const QString& v) { e.tabs = v.split(QLatin1Char('|')); } },
};

} // namespace

// Reads hexadecimal digits with or without a leading #: #FF8000 gives 0xFF8000. Text that is not a
// number or does not fit 32 bits gives 0.
quint32 parseColour(const QString& text)
{
    QString digits = text.trimmed();
    if (digits.startsWith(QLatin1Char('#')))
        digits.remove(0, 1);
    bool ok = false;
    const quint32 value = digits.toUInt(&ok, 16);
    return ok ? value : 0;
}

namespace {

// Traced on bold;align=2;tip=a=b: bold gets an empty value, align becomes 2 and the tooltip is
// a=b, since the split is at the first equals sign. Keys must match exactly, spaces and case
// included; an unknown key is passed over, and a repeated one takes its last value. No value can
// hold a semicolon.
Extras readExtras(const char* extras)
{
    Extras out;
    const QStringList parts = QString::fromUtf8(extras).split(QLatin1Char(';'), Qt::SkipEmptyParts);
    for (const QString& part : parts) {
        const qsizetype eq = part.indexOf(QLatin1Char('='));
        const QString key = eq < 0 ? part : part.left(eq);
        const QString value = eq < 0 ? QString() : part.mid(eq + 1);
        for (const auto& [name, set] : kKeys) {
            if (key == QLatin1String(name)) {
                set(out, value);
                break;
            }
        }
    }
    return out;
}

// Texts of extras read so far, each with its values. The design tables are
// constant and every window built from one reads the same texts again; a
// text beyond the first few thousand distinct ones is read without being kept.
constexpr qsizetype kExtrasKept = 4096;

QMutex& extrasMutex()
{
    // A local static is built on first use, so the store also works for callers that run during
    // static initialisation.
    static QMutex mutex;
    return mutex;
}

// To be touched only while extrasMutex is held.
QHash<QByteArray, Extras>& extrasRead()
{
    static QHash<QByteArray, Extras> read;
    return read;
}

} // namespace

Extras parseExtras(const char* extras)
{
    if (!extras || !*extras)
        return Extras();
    // Wraps the caller's characters without copying them, which is enough for a lookup that ends
    // with this call.
    const QByteArray text = QByteArray::fromRawData(extras, static_cast<qsizetype>(qstrlen(extras)));
    {
        // The lock covers the lookup and the copy of the result but not the parsing. Two threads
        // may therefore parse the same new text; the later insert replaces an equal value.
        const QMutexLocker lock(&extrasMutex());
        const auto found = extrasRead().constFind(text);
        if (found != extrasRead().constEnd())
            return *found;
    }
    Extras out = readExtras(extras);
    const QMutexLocker lock(&extrasMutex());
    // The key is a real copy here, because the stored entry may outlive the caller's text.
    if (extrasRead().size() < kExtrasKept)
        extrasRead().insert(QByteArray(extras), out);
    return out;
}

// A control OK with the events Action,Edit,Change gives OK_Action and OK_Change, in the listed
// order. Edit yields no handler name, so build asks for no binder for it.
QStringList eventNames(const char* controlName, const char* events)
{
    QStringList names;
    const QStringList list = QString::fromLatin1(events).split(QLatin1Char(','), Qt::SkipEmptyParts);
    for (const QString& event : list) {
        if (event == QLatin1String("Edit"))
            continue;
        names << QString::fromLatin1(controlName) + QLatin1Char('_') + event;
    }
    return names;
}

bool bindsEditMenu(const char* events)
{
    // Edit counts when it opens the list: Edit,Action is true, Action,Edit is false.
    return QString::fromLatin1(events).startsWith(QLatin1String("Edit,"));
}

} // namespace ui::layout
