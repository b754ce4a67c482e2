/*
 * Turns a page or a whole document into indented text lines by walking the item tree depth first.
 * Both entry points gather lines in one QStringList through dumpPageInto, which starts the style
 * chain with the page and document. dumpItem puts the item's own style set in front and hands the
 * longer chain to a group's children, so the nearest set value wins. The lines are joined at the
 * end, with a closing line break.
 */
#include "platform/report/TextDump.h"

#include <QStringList>

#include <vector>

namespace BKS_Shorts {

namespace {

using Chain = std::vector<const StyleSet*>;

QChar alignLetter(TextAlignment align)
{
    switch (align) {
    case TextAlignment::Center:
        return QLatin1Char('C');
    case TextAlignment::Right:
        return QLatin1Char('R');
    case TextAlignment::Justify:
        return QLatin1Char('J');
    // resolveStyleChain has already turned Default into Left for the styles dumped here.
    case TextAlignment::Default:
    case TextAlignment::Left:
        break;
    }
    return QLatin1Char('L');
}

QString box(const Rect& r)
{
    return QStringLiteral("%1 %2 %3 %4")
        .arg(dumpNumber(r.Left), dumpNumber(r.Top), dumpNumber(r.Width), dumpNumber(r.Height));
}

QString quoted(const QString& text)
{
    QString escaped = text;
    // Backslashes are doubled first; done later, this would also double the ones added for quotes
    // and line breaks. Escaped breaks keep an item on one line.
    escaped.replace(QLatin1Char('\\'), QLatin1String("\\\\"));
    escaped.replace(QLatin1Char('"'), QLatin1String("\\\""));
    escaped.replace(QLatin1Char('\r'), QLatin1String("\\r"));
    escaped.replace(QLatin1Char('\n'), QLatin1String("\\n"));
    return QLatin1Char('"') + escaped + QLatin1Char('"');
}

// Declared ahead because dumpItem and dumpItems call each other for groups.
void dumpItems(QStringList& out, const std::vector<ItemPtr>& items, const Chain& outer, int depth);

void dumpItem(QStringList& out, const Item& item, const Chain& outer, int depth)
{
    // Nearest first, since resolveStyleChain stops at the first set value. An item without a style
    // set adds a null entry, which is passed over.
    Chain chain { item.Style.get() };
    chain.insert(chain.end(), outer.begin(), outer.end());
    const ResolvedStyle style = resolveStyleChain(chain);
    const QString indent(depth * 2, QLatin1Char(' '));
    switch (item.Kind()) {
    case ItemKind::Text: {
        const auto& text = static_cast<const TextItem&>(item);
        QString flags;
        if (style.bold)
            flags += QLatin1String(" B");
        if (style.italic)
            flags += QLatin1String(" I");
        if (style.underline)
            flags += QLatin1String(" U");
        // Each flag brings its own leading blank, so %3%4 has none between. The drawn text goes in
        // last, so that a %1 inside it is not replaced by a later arg.
        out << indent
                + QStringLiteral("text %1 [%2 %3%4 %5] %6")
                      .arg(box(text.Bounds()), style.font, dumpNumber(style.size), flags)
                      .arg(alignLetter(style.align))
                      .arg(quoted(text.DrawnText()));
        break;
    }
    case ItemKind::Image: {
        const auto& image = static_cast<const ImageItem&>(item);
        out << indent
                + QStringLiteral("image %1 (%2 x %3)")
                      .arg(box(image.Bounds()))
                      .arg(image.Picture.width())
                      .arg(image.Picture.height());
        break;
    }
    case ItemKind::Line: {
        const auto& line = static_cast<const LineItem&>(item);
        out << indent
                + QStringLiteral("line %1 %2 %3 %4 [%5 %6]")
                      .arg(dumpNumber(line.X1), dumpNumber(line.Y1), dumpNumber(line.X2), dumpNumber(line.Y2))
                      .arg(dumpNumber(style.lineWidth), style.lineColor.name());
        break;
    }
    case ItemKind::Rect: {
        const auto& rect = static_cast<const RectItem&>(item);
        out << indent
                + QStringLiteral("rect %1 [%2 %3 fill %4]")
                      .arg(box(rect.Bounds()))
                      .arg(dumpNumber(style.lineWidth), style.lineColor.name())
                      .arg(style.fill ? style.fill->name() : QStringLiteral("none"));
        break;
    }
    case ItemKind::Group: {
        const auto& group = static_cast<const GroupItem&>(item);
        out << indent + QStringLiteral("group %1 %2").arg(dumpNumber(group.Left), dumpNumber(group.Top));
        dumpItems(out, group.Items(), chain, depth + 1);
        break;
    }
    }
}

void dumpItems(QStringList& out, const std::vector<ItemPtr>& items, const Chain& outer, int depth)
{
    for (const ItemPtr& item : items)
        dumpItem(out, *item, outer, depth);
}

void dumpPageInto(QStringList& out, const Page& page, const Document* document, int number)
{
    out << QStringLiteral("page %1 %2 x %3").arg(number).arg(dumpNumber(page.Width()), dumpNumber(page.Height()));
    // Without a document the chain ends in a null entry, and unset attributes fall to the pack's
    // defaults.
    dumpItems(out, page.Items(), { page.Style.get(), document ? document->Style.get() : nullptr }, 1);
}

} // namespace

QString dumpNumber(double value)
{
    QString text = QString::number(value, 'f', 3);
    // The decimal point stops this loop, so 100.000 becomes 100 and not 1; 12.500 becomes 12.5.
    while (text.endsWith(QLatin1Char('0')))
        text.chop(1);
    if (text.endsWith(QLatin1Char('.')))
        text.chop(1);
    // A small negative such as -0.0004 rounds to -0.000 and is trimmed to -0.
    if (text == QLatin1String("-0"))
        text = QStringLiteral("0");
    return text;
}

QString dumpPage(const Page& page, const Document* document)
{
    QStringList out;
    // A page dumped alone is numbered 1, whatever its place in the document.
    dumpPageInto(out, page, document, 1);
    return out.join(QLatin1Char('\n')) + QLatin1Char('\n');
}

QString dumpDocument(const Document& document)
{
    QStringList out;
    for (int i = 0; i < document.PageCount(); ++i)
        dumpPageInto(out, *document.Pages()[static_cast<size_t>(i)], &document, i + 1);
    // A document without pages gives an empty string, not a lone line break.
    return out.isEmpty() ? QString() : out.join(QLatin1Char('\n')) + QLatin1Char('\n');
}

} // namespace BKS_Shorts
