#pragma once

// Walks a window's controls as a person reads them: every label, button,
// check box, radio button, pop-up, group box, tab caption and the text of a
// field the program fills (read-only, disabled or frameless), measured at its
// own font against the room the control gives its text. Labels are measured
// through a text layout of their own and the ink of its glyphs, apart from the
// measuring the program fits its texts with, so a fault both would share is
// still seen. A text is cut when it needs more room than it has (unless it is
// shortened with an ellipsis and the control's tooltip holds the whole text,
// or it is an amount abbreviated to millions or billions whose tooltip holds
// the whole figure), when a control above it covers it, or when the control
// reaches outside the control that holds it. A number shortened with an
// ellipsis is always cut: its digits are lost. A control with a text pushed
// wholly outside its window is lost from sight.

#include "ui/common/CustomButton.h"
#include "ui/common/fields/CustomGroupBox.h"
#include "ui/common/scaling/StretchWindow.h"
#include "ui/common/utility/roTextFieldCanvas.h"

#include <QAbstractScrollArea>
#include <QAbstractSpinBox>
#include <QCheckBox>
#include <QComboBox>
#include <QFontMetrics>
#include <QFrame>
#include <QGlyphRun>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QPushButton>
#include <QRadioButton>
#include <QRawFont>
#include <QRegularExpression>
#include <QStyle>
#include <QStyleOption>
#include <QTabBar>
#include <QTextDocument>
#include <QTextLayout>
#include <QToolBar>
#include <QToolButton>

#include <optional>
#include <vector>

namespace text_check {

struct Finding
{
    QString where; // window and control
    QString text;
    QString problem;
    QSize need;
    QSize given;

    QString line() const
    {
        return QStringLiteral("%1: \"%2\" %3 (needs %4 x %5, has %6 x %7)")
            .arg(where, text.left(80), problem)
            .arg(need.width())
            .arg(need.height())
            .arg(given.width())
            .arg(given.height());
    }
};

// One text of a control and the rectangle it may take, in the control's coordinates.
struct Caption
{
    QString text;
    QRect room;
    QSize need;
    Qt::Alignment align = Qt::AlignLeft | Qt::AlignVCenter;
    bool fits() const { return need.width() <= room.width() && need.height() <= room.height() + 1; }
};

inline QString plain(QString text)
{
    // A mnemonic's ampersand is not drawn; "&&" draws one.
    text.replace(QLatin1String("&&"), QString(QChar(0x1)));
    text.remove(QLatin1Char('&'));
    text.replace(QChar(0x1), QLatin1Char('&'));
    return text;
}

// The ink of the glyphs of a line laid out at the font: top and bottom below
// the line's top.
inline std::pair<double, double> inkOf(const QTextLine& line, const QTextLayout& layout)
{
    double top = line.height();
    double bottom = 0;
    // Each glyph's own outline box: a run's bounding rectangle is the line's box.
    for (const QGlyphRun& run : layout.glyphRuns(line.textStart(), line.textLength())) {
        const QRawFont font = run.rawFont();
        const QList<quint32> glyphs = run.glyphIndexes();
        const QList<QPointF> positions = run.positions();
        for (qsizetype i = 0; i < std::min(glyphs.size(), positions.size()); ++i) {
            const QRectF ink = font.boundingRect(glyphs.at(i)).translated(positions.at(i));
            if (ink.isEmpty())
                continue;
            top = std::min(top, ink.top() - line.y());
            bottom = std::max(bottom, ink.bottom() - line.y());
        }
    }
    return { std::min(top, bottom), bottom };
}

// The room a label's text takes, laid out by QTextLayout at the label's font:
// the widest line's advance across, and down to the ink of the last line as
// the label places its lines (one line is placed in the room by the vertical
// alignment; more lines start at the top). `wrapWidth` < 0: no wrapping.
inline QSize layoutNeed(const QFont& font, const QString& text, int wrapWidth, Qt::Alignment align)
{
    QString shown = text;
    shown.replace(QLatin1Char('\n'), QChar::LineSeparator);
    QTextLayout layout(shown, font);
    QTextOption option;
    option.setWrapMode(wrapWidth < 0 ? QTextOption::NoWrap : QTextOption::WordWrap);
    layout.setTextOption(option);
    layout.setCacheEnabled(true);
    layout.beginLayout();
    double y = 0;
    double widest = 0;
    const double lineHeight = QFontMetricsF(font).height();
    std::vector<QTextLine> lines;
    for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
        line.setLineWidth(wrapWidth < 0 ? 1e6 : wrapWidth);
        line.setPosition(QPointF(0, y));
        y += lineHeight;
        widest = std::max(widest, line.naturalTextWidth());
        lines.push_back(line);
    }
    layout.endLayout();
    if (lines.empty())
        return {};
    const auto [top, bottom] = inkOf(lines.back(), layout);
    double height = 0;
    if (lines.size() > 1 || (align & Qt::AlignTop))
        height = lineHeight * double(lines.size() - 1) + bottom;
    else if (align & Qt::AlignBottom)
        height = lineHeight - top;
    else // centred: the line's middle stays at the room's middle
        height = std::max(lineHeight - 2 * top, 2 * bottom - lineHeight);
    return { qCeil(widest - 0.01), qCeil(height - 0.01) };
}

// The advance of one line of text at the font, laid out by QTextLayout.
inline int advanceOf(const QFont& font, const QString& text, const QPaintDevice* device = nullptr)
{
    QTextLayout layout(text, font, const_cast<QPaintDevice*>(device));
    layout.beginLayout();
    QTextLine line = layout.createLine();
    line.setLineWidth(1e6);
    layout.endLayout();
    return line.isValid() ? qCeil(line.naturalTextWidth() - 0.01) : 0;
}

// The figure of an amount text ("$351,000,000", "-$2,500", "12.5%"); none
// for a text that is no number.
inline std::optional<double> figureOf(const QString& text)
{
    static const QRegularExpression number(QStringLiteral("^\\(?-?\\$?-?[0-9][0-9,]*(\\.[0-9]+)?%?\\)?$"));
    const QString t = text.trimmed();
    if (!number.match(t).hasMatch())
        return std::nullopt;
    QString digits = t;
    digits.remove(QRegularExpression(QStringLiteral("[^0-9.]")));
    const double value = digits.toDouble();
    return t.contains(QLatin1Char('-')) || t.startsWith(QLatin1Char('(')) ? -value : value;
}

// Whether a shown text ends with an ellipsis after digits: a number whose
// digits were cut.
inline bool cutNumber(const QString& shown)
{
    static const QRegularExpression cut(QStringLiteral("^[-($]*[0-9][0-9,.]*\\x{2026}$"));
    return cut.match(shown.trimmed()).hasMatch();
}

// Whether the tooltip holds the whole of the text the control shows shortened:
// the shown beginning before the ellipsis, or the whole figure of an amount
// shown in millions ("$35.10M") or billions.
inline bool tooltipHoldsWhole(const QString& shown, const QString& tooltip)
{
    if (tooltip.isEmpty())
        return false;
    const QString t = shown.trimmed();
    static const QRegularExpression abbreviated(QStringLiteral("^(-?)\\$([0-9]+\\.[0-9][0-9])([MB])$"));
    if (const QRegularExpressionMatch m = abbreviated.match(t); m.hasMatch()) {
        const double unit = m.captured(3) == QLatin1String("M") ? 1e6 : 1e9;
        for (const QString& line : tooltip.split(QLatin1Char('\n'))) {
            const std::optional<double> whole = figureOf(line);
            if (!whole || std::abs(*whole) <= 1e6)
                continue;
            const double shownValue = m.captured(2).toDouble() * unit;
            if (std::abs(std::abs(*whole) - shownValue) <= 0.005 * unit && (*whole < 0) == !m.captured(1).isEmpty())
                return true;
        }
        return false;
    }
    const qsizetype ellipsis = t.indexOf(QChar(0x2026));
    if (ellipsis < 0)
        return false;
    const QString start = t.left(ellipsis).trimmed();
    return tooltip.contains(start) && tooltip.size() > start.size();
}

// A field's text: the fields the program fills with figures and results.
inline std::vector<Caption> fieldCaptions(const QLineEdit& field)
{
    if (field.text().trimmed().isEmpty() || field.echoMode() != QLineEdit::Normal
        || !(field.isReadOnly() || !field.isEnabled() || !field.hasFrame()))
        return {};
    QStyleOptionFrame opt;
    opt.initFrom(&field);
    opt.lineWidth = field.hasFrame() ? field.style()->pixelMetric(QStyle::PM_DefaultFrameWidth, &opt, &field) : 0;
    opt.features = QStyleOptionFrame::None;
    const QMargins margins = field.textMargins();
    // The field keeps two pixels of its own on either side of its text.
    const QRect room = field.style()
                           ->subElementRect(QStyle::SE_LineEditContents, &opt, &field)
                           .marginsRemoved(margins)
                           .adjusted(2, 0, -2, 0);
    return { Caption { field.text(), room, QSize(advanceOf(field.font(), field.text()), 0), field.alignment() } };
}

inline std::vector<Caption> labelCaptions(const QLabel& label)
{
    const QString text = label.text();
    if (text.trimmed().isEmpty() || !label.pixmap().isNull())
        return {};
    const int margin = label.margin();
    QRect room = label.contentsRect().adjusted(margin, margin, -margin, -margin);
    const QFontMetrics fm(label.font());
    int indent = label.indent();
    if (indent < 0 && label.frameWidth() > 0)
        indent = fm.horizontalAdvance(QLatin1Char('x')) / 2;
    if (indent > 0)
        room.setWidth(room.width() - indent);
    Caption c { text, room, {}, label.alignment() };
    const bool rich
        = label.textFormat() == Qt::RichText || (label.textFormat() == Qt::AutoText && Qt::mightBeRichText(text));
    if (rich) {
        QTextDocument doc;
        doc.setDocumentMargin(0);
        doc.setDefaultFont(label.font());
        doc.setHtml(text);
        if (label.wordWrap())
            doc.setTextWidth(room.width());
        c.need = QSize(qCeil(doc.idealWidth()), qCeil(doc.size().height()) - fm.descent());
        c.text = doc.toPlainText();
        return { c };
    }
    c.need = layoutNeed(label.font(), text, label.wordWrap() ? room.width() : -1, c.align);
    return { c };
}

inline std::vector<Caption> buttonCaptions(const QAbstractButton& button)
{
    const QString text = plain(button.text());
    if (text.trimmed().isEmpty())
        return {};
    QStyleOptionButton opt;
    opt.initFrom(&button);
    opt.text = button.text();
    opt.icon = button.icon();
    opt.iconSize = button.iconSize();
    QStyle::SubElement element = QStyle::SE_PushButtonContents;
    if (qobject_cast<const QCheckBox*>(&button))
        element = QStyle::SE_CheckBoxContents;
    else if (qobject_cast<const QRadioButton*>(&button))
        element = QStyle::SE_RadioButtonContents;
    const QRect room = button.style()->subElementRect(element, &opt, &button);
    // Buttons are measured across: their text is one line, centred in their height.
    QSize need(advanceOf(button.font(), text), 0);
    if (!button.icon().isNull() && element == QStyle::SE_PushButtonContents)
        need.rwidth() += button.iconSize().width() + 4;
    return { Caption { text, room, need, Qt::AlignCenter } };
}

// A pop-up's choices; an editable box is a text field with a list, and its
// text scrolls as a field's does.
inline std::vector<Caption> comboCaptions(const QComboBox& combo)
{
    if (combo.isEditable())
        return {};
    QStyleOptionComboBox opt;
    opt.initFrom(&combo);
    opt.editable = combo.isEditable();
    opt.frame = combo.hasFrame();
    opt.subControls = QStyle::SC_All;
    const QRect room = combo.style()->subControlRect(QStyle::CC_ComboBox, &opt, QStyle::SC_ComboBoxEditField, &combo);
    const QFontMetrics fm(combo.font());
    std::vector<Caption> out;
    for (int i = 0; i < combo.count(); ++i) {
        const QString text = combo.itemText(i);
        if (text.trimmed().isEmpty())
            continue;
        QSize need(fm.horizontalAdvance(text), 0);
        if (!combo.itemIcon(i).isNull())
            need.rwidth() += combo.iconSize().width() + 4;
        out.push_back(Caption { text, room, need });
    }
    return out;
}

inline std::vector<Caption> groupBoxCaptions(const QGroupBox& box)
{
    if (box.title().isEmpty())
        return {};
    QStyleOptionGroupBox opt;
    opt.initFrom(&box);
    opt.text = box.title();
    opt.lineWidth = 1;
    opt.textAlignment = box.alignment();
    opt.subControls = QStyle::SC_GroupBoxFrame | QStyle::SC_GroupBoxLabel;
    if (box.isCheckable())
        opt.subControls |= QStyle::SC_GroupBoxCheckBox;
    const QRect label = box.style()->subControlRect(QStyle::CC_GroupBox, &opt, QStyle::SC_GroupBoxLabel, &box);
    const QRect room(label.left(), label.top(), std::max(0, box.width() - label.left() * 2), label.height());
    return { Caption { plain(box.title()), room, QSize(label.width(), 0) } };
}

inline std::vector<Caption> tabCaptions(const QTabBar& bar)
{
    std::vector<Caption> out;
    const QFontMetrics fm(bar.font());
    for (int i = 0; i < bar.count(); ++i) {
        const QRect tab = bar.tabRect(i);
        QStyleOptionTab opt;
        opt.initFrom(&bar);
        opt.rect = tab;
        opt.text = bar.tabText(i);
        opt.shape = bar.shape();
        opt.iconSize = bar.iconSize();
        QRect room = bar.style()->subElementRect(QStyle::SE_TabBarTabText, &opt, &bar);
        if (tab.left() < 0 || tab.right() >= bar.width())
            room = QRect(); // scrolled out of sight
        QSize need(fm.horizontalAdvance(plain(bar.tabText(i))), 0);
        // The bar shortens a caption itself; whole in the tab's tooltip, that is a fit.
        if (bar.elideMode() != Qt::ElideNone && bar.tabToolTip(i) == bar.tabText(i) && room.isValid())
            need.setWidth(std::min(need.width(), room.width()));
        out.push_back(Caption { plain(bar.tabText(i)), room, need });
    }
    return out;
}

inline std::vector<Caption> customButtonCaptions(const CustomButton& button)
{
    if (button.Title.trimmed().isEmpty())
        return {};
    const CustomButton::TitleLayout t = button.layoutTitle(&button);
    const QRect room = t.area.toAlignedRect();
    const QSize need(qCeil(std::min(t.oneLineWidth, t.area.width())), qCeil(t.wrappedHeight));
    return { Caption { button.Title, room, need, Qt::AlignLeft | Qt::AlignTop } };
}

inline std::vector<Caption> groupHeaderCaptions(const CustomGroupBox& box)
{
    if (box.Caption.isEmpty())
        return {};
    const CustomGroupBox::Geometry g = box.headerGeometry();
    const QRect room(g.captionLeft, g.header.top(), g.header.right() - g.captionLeft + 1, g.header.height());
    // The box shortens its caption itself; whole in its tooltip, that is a fit.
    const int need = box.toolTip() == box.Caption ? std::min(g.captionWidth, room.width()) : g.captionWidth;
    return { Caption { box.Caption, room, QSize(need, 0) } };
}

inline std::vector<Caption> canvasLabelCaptions(const roTextFieldCanvas& label)
{
    if (label.Text().trimmed().isEmpty())
        return {};
    // The label draws one point in from its left or right edge, its text as it draws it.
    const QRect room = label.rect().adjusted(1, 0, -1, 0);
    const roTextFieldCanvas::ShownLine shown = label.shownLine(&label);
    return { Caption { shown.text, room, QSize(advanceOf(shown.font, shown.text, &label), 0) } };
}

// Controls whose insides are their own business: not walked into.
inline bool isComposite(const QWidget* w)
{
    return qobject_cast<const QComboBox*>(w) || qobject_cast<const QAbstractScrollArea*>(w)
        || qobject_cast<const QAbstractSpinBox*>(w) || qobject_cast<const QLineEdit*>(w)
        || qobject_cast<const QTabBar*>(w) || qobject_cast<const QAbstractButton*>(w) || qobject_cast<const QLabel*>(w)
        || qobject_cast<const QMenuBar*>(w) || qobject_cast<const QToolBar*>(w) || dynamic_cast<const CustomButton*>(w)
        || dynamic_cast<const roTextFieldCanvas*>(w);
}

// Controls that hide what lies under them.
inline bool isOpaque(const QWidget* w)
{
    return qobject_cast<const QComboBox*>(w) || qobject_cast<const QAbstractScrollArea*>(w)
        || qobject_cast<const QAbstractSpinBox*>(w) || qobject_cast<const QLineEdit*>(w)
        || qobject_cast<const QAbstractButton*>(w) || dynamic_cast<const CustomButton*>(w) || w->autoFillBackground();
}

class WindowTextCheck
{
public:
    void check(QWidget& window, const QString& name)
    {
        m_window = &window;
        m_name = name;
        m_controls.clear();
        collect(&window);
        for (QWidget* w : m_controls)
            inspect(w);
    }

    const std::vector<Finding>& findings() const { return m_findings; }
    QString report() const
    {
        QStringList lines;
        for (const Finding& f : m_findings)
            lines << f.line();
        return lines.join(QLatin1Char('\n'));
    }

private:
    void collect(QWidget* parent)
    {
        for (QObject* o : parent->children()) {
            auto* w = qobject_cast<QWidget*>(o);
            if (!w || w->isWindow() || !w->isVisibleTo(m_window))
                continue;
            // A control wholly outside its window is never seen: its text is
            // lost, unless its design puts it there (a few leftovers do).
            if (!QRect(w->mapTo(m_window, QPoint(0, 0)), w->size()).intersects(m_window->rect())) {
                if (designedOutside(w))
                    continue;
                for (const Caption& c : captionsOf(w))
                    m_findings.push_back({ pathOf(w),
                        c.text,
                        QStringLiteral("is pushed wholly outside its window at (%1, %2)")
                            .arg(w->mapTo(m_window, QPoint(0, 0)).x())
                            .arg(w->mapTo(m_window, QPoint(0, 0)).y()),
                        c.need,
                        {} });
                continue;
            }
            m_controls.push_back(w);
            if (!isComposite(w))
                collect(w);
        }
    }

    // Whether the window's design places the control wholly outside it.
    bool designedOutside(QWidget* w) const
    {
        auto* scaling = dynamic_cast<StretchPDS::StretchWindow*>(m_window);
        if (!scaling || w->parentWidget() != m_window || !scaling->Stretch_OriginalSize)
            return false;
        const std::optional<QRect> design = scaling->designRect(w);
        return design && !design->intersects(QRect(QPoint(0, 0), *scaling->Stretch_OriginalSize));
    }

    static std::vector<Caption> captionsOf(const QWidget* w)
    {
        if (auto* label = qobject_cast<const QLabel*>(w))
            return labelCaptions(*label);
        if (auto* button = qobject_cast<const QAbstractButton*>(w))
            return qobject_cast<const QToolButton*>(w) ? std::vector<Caption> {} : buttonCaptions(*button);
        if (auto* combo = qobject_cast<const QComboBox*>(w))
            return comboCaptions(*combo);
        if (auto* box = qobject_cast<const QGroupBox*>(w))
            return groupBoxCaptions(*box);
        if (auto* bar = qobject_cast<const QTabBar*>(w))
            return tabCaptions(*bar);
        if (auto* custom = dynamic_cast<const CustomButton*>(w))
            return customButtonCaptions(*custom);
        if (auto* header = dynamic_cast<const CustomGroupBox*>(w))
            return groupHeaderCaptions(*header);
        if (auto* canvasLabel = dynamic_cast<const roTextFieldCanvas*>(w))
            return canvasLabelCaptions(*canvasLabel);
        if (auto* field = qobject_cast<const QLineEdit*>(w))
            return fieldCaptions(*field);
        return {};
    }

    QString pathOf(const QWidget* w) const
    {
        QStringList parts;
        for (const QWidget* p = w; p && p != m_window; p = p->parentWidget())
            parts.prepend(
                p->objectName().isEmpty() ? QString::fromLatin1(p->metaObject()->className()) : p->objectName());
        return m_name + QStringLiteral(" > ") + parts.join(QLatin1Char('/'));
    }

    // Whether `above` is painted after `w` (it lies in front of it).
    static bool paintsAbove(const QWidget* above, const QWidget* w)
    {
        for (const QWidget* a = above; a; a = a->parentWidget()) {
            for (const QWidget* b = w; b; b = b->parentWidget()) {
                if (a->parentWidget() && a->parentWidget() == b->parentWidget() && a != b) {
                    const QObjectList& siblings = a->parentWidget()->children();
                    return siblings.indexOf(const_cast<QWidget*>(a)) > siblings.indexOf(const_cast<QWidget*>(b));
                }
            }
        }
        return false;
    }

    // The part of the control that shows: its rectangle within every control
    // that holds it, in its own coordinates.
    QRect visiblePart(const QWidget* w) const
    {
        QRect shown = w->rect();
        QPoint offset;
        for (const QWidget* c = w; c != m_window && c->parentWidget(); c = c->parentWidget()) {
            offset += c->pos();
            shown &= c->parentWidget()->rect().translated(-offset);
        }
        return shown;
    }

    // The frame (a box or line drawn by a QFrame) whose line runs through
    // the text drawn at `text` (window coordinates), if any.
    QString frameLineThrough(const QRect& text, const QWidget* w) const
    {
        for (const QWidget* other : m_controls) {
            const auto* frame = qobject_cast<const QFrame*>(other);
            if (!frame || frame->frameShape() == QFrame::NoFrame || frame->isAncestorOf(w) || frame == w
                || qobject_cast<const QLabel*>(frame) || qobject_cast<const QAbstractScrollArea*>(frame))
                continue;
            const QRect box(frame->mapTo(m_window, QPoint(0, 0)), frame->size());
            const int line = std::max(1, frame->frameWidth());
            const QRect edges[] = { QRect(box.left(), box.top(), box.width(), line),
                QRect(box.left(), box.bottom() - line + 1, box.width(), line),
                QRect(box.left(), box.top(), line, box.height()),
                QRect(box.right() - line + 1, box.top(), line, box.height()) };
            for (const QRect& edge : edges)
                if (edge.intersects(text))
                    return pathOf(frame);
        }
        return {};
    }

    void inspect(QWidget* w)
    {
        const QRect shown = visiblePart(w);
        for (Caption c : captionsOf(w)) {
            const bool shortenedWhole = tooltipHoldsWhole(c.text, w->toolTip());
            if (c.room.isValid())
                c.room &= shown;
            if (cutNumber(c.text))
                m_findings.push_back(
                    { pathOf(w), c.text, QStringLiteral("is a number with its digits cut"), c.need, c.room.size() });
            else if (!c.fits() && !shortenedWhole)
                m_findings.push_back({ pathOf(w),
                    c.text,
                    w->toolTip().isEmpty() ? QStringLiteral("is cut off")
                                           : QStringLiteral("is cut off (its tooltip \"%1\" lacks the whole text)")
                                                 .arg(w->toolTip().left(40)),
                    c.need,
                    c.room.size() });
            // The part of the room the text is drawn in, in window coordinates.
            const QRect drawn = QStyle::alignedRect(Qt::LeftToRight, c.align, c.need.boundedTo(c.room.size()), c.room);
            const QRect onWindow(w->mapTo(m_window, drawn.topLeft()), drawn.size());
            if (const QString frame = frameLineThrough(onWindow, w); !frame.isEmpty())
                m_findings.push_back({ pathOf(w), c.text, QStringLiteral("is crossed by %1").arg(frame), c.need, {} });
            for (QWidget* other : m_controls) {
                if (other == w || other->isAncestorOf(w) || w->isAncestorOf(other) || !isOpaque(other)
                    || !paintsAbove(other, w))
                    continue;
                const QRect otherOnWindow(other->mapTo(m_window, QPoint(0, 0)), other->size());
                if (otherOnWindow.intersects(onWindow)) {
                    m_findings.push_back({ pathOf(w),
                        c.text,
                        QStringLiteral("is covered by %1").arg(pathOf(other)),
                        c.need,
                        onWindow.intersected(otherOnWindow).size() });
                    break;
                }
            }
        }
        // The scaled layout rounds every edge up, so a control at the window's
        // edge may end one pixel past it: that pixel hides no text.
        const QRect onWindow(w->mapTo(m_window, QPoint(0, 0)), w->size());
        if (!m_window->rect().adjusted(0, 0, 1, 1).contains(onWindow))
            m_findings.push_back({ pathOf(w),
                QString(),
                QStringLiteral("reaches outside its window at (%1, %2)").arg(onWindow.x()).arg(onWindow.y()),
                onWindow.size(),
                m_window->rect().intersected(onWindow).size() });
    }

    QWidget* m_window = nullptr;
    QString m_name;
    std::vector<QWidget*> m_controls;
    std::vector<Finding> m_findings;
};

} // namespace text_check
