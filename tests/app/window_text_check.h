#pragma once

// Walks a window's controls as a person reads them: every label, button,
// check box, radio button, pop-up, group box and tab caption, measured at its
// own font with QFontMetrics (word-wrapped where the control wraps) against
// the room the control gives its text. A text is cut when it needs more room
// than it has (unless it is shortened with an ellipsis and the whole text is
// the control's tooltip), when a control above it covers it, or when the
// control reaches outside the control that holds it.

#include "ui/common/CustomButton.h"
#include "ui/common/fields/CustomGroupBox.h"
#include "ui/common/layout/TextFit.h"
#include "ui/common/utility/roTextFieldCanvas.h"

#include <QAbstractScrollArea>
#include <QAbstractSpinBox>
#include <QCheckBox>
#include <QComboBox>
#include <QFontMetrics>
#include <QFrame>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QPushButton>
#include <QRadioButton>
#include <QStyle>
#include <QStyleOption>
#include <QTabBar>
#include <QTextDocument>
#include <QToolBar>
#include <QToolButton>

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
    const int flags = Qt::AlignLeft | Qt::AlignTop | Qt::TextExpandTabs | (label.wordWrap() ? Qt::TextWordWrap : 0);
    const QRect bounds = fm.boundingRect(QRect(0, 0, label.wordWrap() ? room.width() : 100000, 100000), flags, text);
    const int lines = std::max(1, qRound(double(bounds.height()) / fm.lineSpacing()));
    const QString last = text.section(QLatin1Char('\n'), -1);
    c.need.setWidth(bounds.width());
    c.need.setHeight(lines == 1
            ? ui::layout::lineHeightNeeded(fm, text, c.align)
            : (lines - 1) * fm.lineSpacing() + ui::layout::lineHeightNeeded(fm, last, Qt::AlignTop));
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
    QSize need(QFontMetrics(button.font()).size(Qt::TextShowMnemonic, button.text()).width(), 0);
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
    const QFontMetrics fm(label.paintFont(&label), const_cast<roTextFieldCanvas*>(&label));
    // The label draws one point in from its left or right edge.
    const QRect room = label.rect().adjusted(1, 0, -1, 0);
    return { Caption { label.Text(), room, QSize(fm.horizontalAdvance(label.Text()), 0) } };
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
            // A control wholly outside its window is never seen, like a hidden
            // one (the designs keep a few such leftovers).
            if (!QRect(w->mapTo(m_window, QPoint(0, 0)), w->size()).intersects(m_window->rect()))
                continue;
            m_controls.push_back(w);
            if (!isComposite(w))
                collect(w);
        }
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
        const bool tooltipHoldsWhole = !w->toolTip().isEmpty();
        const QRect shown = visiblePart(w);
        for (Caption c : captionsOf(w)) {
            const bool elided = c.text.contains(QChar(0x2026)) && tooltipHoldsWhole;
            if (c.room.isValid())
                c.room &= shown;
            if (!c.fits() && !elided)
                m_findings.push_back({ pathOf(w), c.text, QStringLiteral("is cut off"), c.need, c.room.size() });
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
