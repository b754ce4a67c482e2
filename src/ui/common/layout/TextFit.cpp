#include "ui/common/layout/TextFit.h"

#include <QAbstractButton>
#include <QAbstractScrollArea>
#include <QAbstractSpinBox>
#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QFontMetrics>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QResizeEvent>
#include <QStyle>
#include <QStyleOptionButton>
#include <QStyleOptionTab>
#include <QTabBar>
#include <QToolButton>

#include <algorithm>
#include <cmath>

namespace ui::layout {

namespace {

constexpr double kSmallestShare = 0.8; // of the control's own text size
constexpr int kSmallestPixels = 9;
const QChar kEllipsis(0x2026);

const QLabel* plainLabel(const QWidget* w)
{
    const auto* label = qobject_cast<const QLabel*>(w);
    if (!label || !label->pixmap().isNull())
        return nullptr;
    const bool rich = label->textFormat() == Qt::RichText
        || (label->textFormat() == Qt::AutoText && Qt::mightBeRichText(label->text()));
    return rich ? nullptr : label;
}

// Buttons that show their text beside the control's own parts; tool buttons
// are pictures.
const QAbstractButton* textButton(const QWidget* w)
{
    const auto* button = qobject_cast<const QAbstractButton*>(w);
    return button && !qobject_cast<const QToolButton*>(w) ? button : nullptr;
}

QString textOf(const QWidget* w)
{
    if (const QLabel* label = plainLabel(w))
        return label->text();
    if (const QAbstractButton* button = textButton(w))
        return button->text();
    return {};
}

void setTextOf(QWidget* w, const QString& text)
{
    if (auto* label = qobject_cast<QLabel*>(w))
        label->setText(text);
    else if (auto* button = qobject_cast<QAbstractButton*>(w))
        button->setText(text);
}

bool wraps(const QWidget* w)
{
    const QLabel* label = plainLabel(w);
    return label && label->wordWrap();
}

Qt::Alignment alignmentOf(const QWidget* w)
{
    if (const QLabel* label = plainLabel(w))
        return label->alignment();
    if (qobject_cast<const QCheckBox*>(w) || qobject_cast<const QRadioButton*>(w))
        return Qt::AlignLeft | Qt::AlignVCenter;
    return Qt::AlignCenter;
}

// The rectangle the control gives its text, in its own coordinates, within
// the part of the control that shows inside the controls that hold it.
QRect textRoom(const QWidget* w)
{
    QRect room;
    if (const QLabel* label = plainLabel(w)) {
        const int margin = label->margin();
        room = label->contentsRect().adjusted(margin, margin, -margin, -margin);
        int indent = label->indent();
        if (indent < 0 && label->frameWidth() > 0)
            indent = label->fontMetrics().horizontalAdvance(QLatin1Char('x')) / 2;
        room.setWidth(room.width() - std::max(indent, 0));
    } else if (const QAbstractButton* button = textButton(w)) {
        QStyleOptionButton opt;
        opt.initFrom(button);
        opt.text = button->text();
        opt.icon = button->icon();
        opt.iconSize = button->iconSize();
        QStyle::SubElement element = QStyle::SE_PushButtonContents;
        if (qobject_cast<const QCheckBox*>(w))
            element = QStyle::SE_CheckBoxContents;
        else if (qobject_cast<const QRadioButton*>(w))
            element = QStyle::SE_RadioButtonContents;
        room = button->style()->subElementRect(element, &opt, button);
    }
    QPoint offset;
    for (const QWidget* c = w; c->parentWidget() && !c->isWindow(); c = c->parentWidget()) {
        offset += c->pos();
        room &= c->parentWidget()->rect().translated(-offset);
    }
    return room;
}

// The room the text needs at the control's font, wrapped to the width where
// the control wraps. Buttons are measured across only: their one line stands
// centred in their height.
QSize textNeed(const QWidget* w, const QString& text, int width)
{
    const QFontMetrics fm(w->font());
    if (!plainLabel(w)) {
        QSize need(fm.size(Qt::TextShowMnemonic, text).width(), 0);
        if (const QAbstractButton* button = textButton(w); button && !button->icon().isNull())
            need.rwidth() += button->iconSize().width() + 4;
        return need;
    }
    const int flags = Qt::AlignLeft | Qt::AlignTop | Qt::TextExpandTabs | (wraps(w) ? Qt::TextWordWrap : 0);
    const QRect bounds = fm.boundingRect(QRect(0, 0, wraps(w) ? width : 1 << 20, 1 << 20), flags, text);
    const int lines = std::max(1, static_cast<int>(std::lround(double(bounds.height()) / fm.lineSpacing())));
    const int height = lines == 1 ? lineHeightNeeded(fm, text, alignmentOf(w))
                                  : (lines - 1) * fm.lineSpacing() + lineHeightNeeded(fm, text, Qt::AlignTop);
    return { bounds.width(), height };
}

bool fitsAsItStands(const QWidget* w, const QString& text)
{
    const QRect room = textRoom(w);
    const QSize need = textNeed(w, text, room.width());
    return need.width() <= room.width() && need.height() <= room.height();
}

// Controls that show something of their own; a control is never widened
// over one of them. Panels, canvases and frames that other controls stand
// on are not in the way of a control that already lies on them.
bool showsContent(const QWidget* w)
{
    return qobject_cast<const QLabel*>(w) || qobject_cast<const QAbstractButton*>(w)
        || qobject_cast<const QLineEdit*>(w) || qobject_cast<const QComboBox*>(w)
        || qobject_cast<const QAbstractSpinBox*>(w) || qobject_cast<const QAbstractScrollArea*>(w)
        || w->focusPolicy() != Qt::NoFocus;
}

QList<const QWidget*> obstaclesOf(const QWidget* w)
{
    QList<const QWidget*> in;
    for (const QObject* o : w->parentWidget()->children()) {
        const auto* other = qobject_cast<const QWidget*>(o);
        if (!other || other == w || other->isWindow() || other->isHidden())
            continue;
        if (other->geometry().intersects(w->geometry()) && !showsContent(other))
            continue;
        in << other;
    }
    return in;
}

// The room the control may grow in, in holder coordinates: its holder, or
// the inside of a box or line frame drawn around it there.
QRect enclosure(const QWidget* w)
{
    QRect room = w->parentWidget()->rect();
    for (const QObject* o : w->parentWidget()->children()) {
        const auto* frame = qobject_cast<const QFrame*>(o);
        if (!frame || frame == w || frame->isHidden() || frame->isWindow() || qobject_cast<const QLabel*>(frame)
            || frame->frameShape() == QFrame::NoFrame || !frame->geometry().contains(w->geometry()))
            continue;
        const int line = std::max(1, frame->frameWidth());
        room &= frame->geometry().adjusted(line, line, -line, -line);
    }
    return room;
}

// The widest span the control may take across its row: from `left` to
// `right` (holder coordinates, inclusive), keeping its anchor side.
QRect widest(const QWidget* w, const QList<const QWidget*>& obstacles)
{
    const QRect g = w->geometry();
    const QRect room = enclosure(w);
    int left = std::min(room.left(), g.left());
    int right = std::max(room.right(), g.right());
    for (const QWidget* other : obstacles) {
        const QRect o = other->geometry();
        if (o.bottom() < g.top() || o.top() > g.bottom())
            continue;
        if (o.left() > g.left())
            right = std::min(right, o.left() - 1);
        else if (o.right() < g.right())
            left = std::max(left, o.right() + 1);
    }
    const Qt::Alignment align = alignmentOf(w) & Qt::AlignHorizontal_Mask;
    if (align & Qt::AlignRight)
        return QRect(QPoint(std::min(left, g.left()), g.top()), QPoint(std::min(right, g.right()), g.bottom()));
    if (align & Qt::AlignHCenter) {
        const int grow = std::max(0, std::min(g.left() - left, right - g.right()));
        return QRect(QPoint(g.left() - grow, g.top()), QPoint(std::min(right, g.right() + grow), g.bottom()));
    }
    return QRect(g.topLeft(), QPoint(right, g.bottom()));
}

// The lowest the control may reach across the columns it takes.
int lowest(const QWidget* w, const QRect& span, const QList<const QWidget*>& obstacles)
{
    int bottom = std::max(enclosure(w).bottom(), span.bottom());
    for (const QWidget* other : obstacles) {
        const QRect o = other->geometry();
        if (o.right() < span.left() || o.left() > span.right() || o.top() <= span.bottom())
            continue;
        bottom = std::min(bottom, o.top() - 1);
    }
    return bottom;
}

// Step 1: the free room beside and below the control, only as much as the
// text needs.
void widen(QWidget* w, const QString& text)
{
    const QList<const QWidget*> obstacles = obstaclesOf(w);
    const QRect g = w->geometry();
    const QRect span = widest(w, obstacles);
    const QSize chrome = w->size() - textRoom(w).size();
    const int width = std::min(span.width(), std::max(g.width(), textNeed(w, text, 1 << 20).width() + chrome.width()));
    const Qt::Alignment align = alignmentOf(w);
    int left = g.left();
    if (align & Qt::AlignRight)
        left = std::min(g.right(), span.right()) - width + 1;
    else if (align & Qt::AlignHCenter)
        left = g.left() - (width - g.width()) / 2;
    QRect placed(std::clamp(left, span.left(), span.right() - width + 1), g.top(), width, g.height());
    w->setGeometry(placed);
    if (fitsAsItStands(w, text))
        return;
    const int height = textNeed(w, text, textRoom(w).width()).height() + chrome.height();
    if (height > placed.height()) {
        placed.setBottom(std::max(placed.bottom(), std::min(lowest(w, placed, obstacles), placed.top() + height - 1)));
        w->setGeometry(placed);
    }
}

// Step 2: a smaller font, down to the floor.
template <typename Fits> bool shrinkFont(QWidget* w, Fits fits)
{
    QFont font = w->font();
    const bool pixels = font.pixelSize() > 0;
    const double size = pixels ? font.pixelSize() : font.pointSizeF();
    if (size <= 0)
        return false;
    const double pixelsPerUnit = pixels ? 1.0 : w->logicalDpiY() / 72.0;
    const double floor = std::max(size * kSmallestShare, kSmallestPixels / pixelsPerUnit);
    const double step = pixels ? 1.0 : 0.5;
    for (double s = size - step; s >= floor - 1e-9; s -= step) {
        if (pixels)
            font.setPixelSize(static_cast<int>(std::lround(s)));
        else
            font.setPointSizeF(s);
        w->setFont(font);
        if (fits())
            return true;
    }
    return false;
}

// Step 3: the longest beginning of the text that fits with an ellipsis.
void elide(QWidget* w, const QString& text)
{
    QString plainText = text;
    if (textButton(w))
        plainText.remove(QLatin1Char('&'));
    qsizetype fitting = 0;
    qsizetype low = 0;
    qsizetype high = plainText.size();
    while (low <= high) {
        const qsizetype mid = (low + high) / 2;
        if (fitsAsItStands(w, plainText.left(mid).trimmed() + kEllipsis)) {
            fitting = mid;
            low = mid + 1;
        } else {
            high = mid - 1;
        }
    }
    setTextOf(w, plainText.left(fitting).trimmed() + kEllipsis);
    if (w->toolTip().isEmpty())
        w->setToolTip(plainText);
}

// A tab bar's captions share its width: the bar shortens them as soon as its
// tabs at their full size do not fit it, and each shows whole when its tab's
// text room holds it.
bool tabCaptionsFit(const QTabBar* bar)
{
    const QSize wanted = bar->sizeHint();
    const QTabBar::Shape shape = bar->shape();
    const bool upright = shape == QTabBar::RoundedWest || shape == QTabBar::RoundedEast
        || shape == QTabBar::TriangularWest || shape == QTabBar::TriangularEast;
    if (upright ? wanted.height() > bar->height() : wanted.width() > bar->width())
        return false;
    const QFontMetrics fm(bar->font());
    for (int i = 0; i < bar->count(); ++i) {
        QStyleOptionTab option;
        option.initFrom(bar);
        option.rect = bar->tabRect(i);
        option.text = bar->tabText(i);
        option.shape = bar->shape();
        const QRect room = bar->style()->subElementRect(QStyle::SE_TabBarTabText, &option, bar);
        if (fm.horizontalAdvance(QString(bar->tabText(i)).remove(QLatin1Char('&'))) > room.width())
            return false;
    }
    return true;
}

// A tab bar takes a smaller font before the bar shortens its captions; a
// caption still shortened keeps its whole text as the tab's tooltip.
void fitTabCaptionsNow(QTabBar* bar)
{
    // The fitting's own resize and font changes come back through the bar's
    // filter; they are part of this fitting, not a new one.
    static bool fitting = false;
    if (fitting || bar->isHidden() || bar->count() == 0)
        return;
    fitting = true;
    // A bar not yet on screen lays its tabs out again only when told of its size.
    QResizeEvent sized(bar->size(), bar->size());
    QCoreApplication::sendEvent(bar, &sized);
    const bool whole = tabCaptionsFit(bar) || shrinkFont(bar, [bar] { return tabCaptionsFit(bar); });
    for (int i = 0; i < bar->count(); ++i)
        bar->setTabToolTip(i, whole ? QString() : QString(bar->tabText(i)).remove(QLatin1Char('&')));
    fitting = false;
}

// Fits a bar's captions again whenever its size or font changes: the windows
// scale their controls and fonts after they were first fitted.
class TabCaptionFitter : public QObject
{
public:
    explicit TabCaptionFitter(QTabBar* bar)
        : QObject(bar)
    {
        bar->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Resize || event->type() == QEvent::FontChange)
            fitTabCaptionsNow(static_cast<QTabBar*>(watched));
        return false;
    }
};

void fitTabCaptions(QTabBar* bar)
{
    constexpr char kFitted[] = "tabCaptionsFitted";
    if (!bar->property(kFitted).toBool()) {
        bar->setProperty(kFitted, true);
        new TabCaptionFitter(bar);
    }
    fitTabCaptionsNow(bar);
}

} // namespace

int lineHeightNeeded(const QFontMetrics& fm, const QString& text, Qt::Alignment align)
{
    const QRect ink = fm.tightBoundingRect(text);
    const int top = fm.ascent() + ink.top(); // the ink's top below the line's top
    const int bottom = fm.ascent() + ink.bottom() + 1;
    if (align & Qt::AlignTop)
        return bottom;
    if (align & Qt::AlignBottom)
        return fm.height() - top;
    return std::max(fm.height() - 2 * top, 2 * bottom - fm.height());
}

bool textFits(const QWidget* control)
{
    const QString text = textOf(control);
    return text.trimmed().isEmpty() || fitsAsItStands(control, text);
}

void fitText(QWidget* control)
{
    if (auto* bar = qobject_cast<QTabBar*>(control)) {
        fitTabCaptions(bar);
        return;
    }
    const QString text = control ? textOf(control) : QString();
    if (text.trimmed().isEmpty() || control->isHidden() || !control->parentWidget())
        return;
    // A control that reaches outside its holder keeps the part that shows.
    const QRect shown = control->geometry().intersected(control->parentWidget()->rect());
    if (!shown.isEmpty())
        control->setGeometry(shown);
    if (fitsAsItStands(control, text))
        return;
    widen(control, text);
    if (fitsAsItStands(control, text) || shrinkFont(control, [&] { return fitsAsItStands(control, text); }))
        return;
    elide(control, text);
}

void fitTexts(const QList<QWidget*>& controls)
{
    for (QWidget* control : controls)
        fitText(control);
}

} // namespace ui::layout
