#include "ui/common/layout/TextFit.h"

#include "calc/engine/WorksheetFigures.h"

#include <QAbstractButton>
#include <QAbstractScrollArea>
#include <QAbstractSpinBox>
#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QFontInfo>
#include <QFontMetrics>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QRegularExpression>
#include <QResizeEvent>
#include <QStyle>
#include <QStyleOptionButton>
#include <QStyleOptionFrame>
#include <QStyleOptionTab>
#include <QTabBar>
#include <QToolButton>

#include <algorithm>
#include <cmath>
#include <optional>
#include <vector>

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

// A field the program fills rather than one typed into: read-only, disabled
// or without a frame (a result box). Its text is its value, so it is never
// shortened: it takes room and a smaller font only.
const QLineEdit* filledField(const QWidget* w)
{
    const auto* field = qobject_cast<const QLineEdit*>(w);
    if (!field || field->echoMode() != QLineEdit::Normal)
        return nullptr;
    return field->isReadOnly() || !field->isEnabled() || !field->hasFrame() ? field : nullptr;
}

QString textOf(const QWidget* w)
{
    if (const QLabel* label = plainLabel(w))
        return label->text();
    if (const QAbstractButton* button = textButton(w))
        return button->text();
    if (const QLineEdit* field = filledField(w))
        return field->text();
    return {};
}

// The text the control shows, whatever it is.
QString shownTextOf(const QWidget* w)
{
    if (const auto* label = qobject_cast<const QLabel*>(w))
        return label->text();
    if (const auto* button = qobject_cast<const QAbstractButton*>(w))
        return button->text();
    if (const auto* field = qobject_cast<const QLineEdit*>(w))
        return field->text();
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
    if (const QLineEdit* field = filledField(w))
        return field->alignment();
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
    } else if (const QLineEdit* field = filledField(w)) {
        room = fieldTextRoom(*field);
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
    if (filledField(w))
        return { fm.horizontalAdvance(text), 0 };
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
}

// The control's tooltip once its text is shown shortened: the whole text,
// before the tooltip the control had of its own.
QString tooltipWithWhole(const QString& own, QString whole, const QWidget* w)
{
    if (textButton(w))
        whole.remove(QLatin1Char('&'));
    return ui::layout::tooltipWithWhole(own, whole);
}

// An amount too wide for its room: "$35,100,000", "-$2,500,000", "1,234,567".
bool isAmount(const QString& text)
{
    static const QRegularExpression amount(QStringLiteral("^-?\\$?[0-9]{1,3}(,[0-9]{3})+(\\.[0-9]+)?$"));
    return amount.match(text.trimmed()).hasMatch();
}

bool fitsWidth(const QString& text, const QFont& font, double width, const QPaintDevice* device)
{
    return QFontMetricsF(font, device).horizontalAdvance(text) <= width;
}

// The smallest font a line painted by its control may take: four fifths of
// its size in whole pixels, not below 9 pixels (nor above its own size).
QFont smallestFont(const QFont& font)
{
    const int pixels = QFontInfo(font).pixelSize();
    QFont smallest = font;
    smallest.setPixelSize(
        std::min(pixels, std::max(kSmallestPixels, static_cast<int>(std::ceil(pixels * kSmallestShare)))));
    return smallest;
}

// The largest font in whole pixels, from the font's own size down to the
// smallest, at which the text fits the width; none when even that is too wide.
std::optional<QFont> largestFitting(const QString& text, const QFont& font, double width, const QPaintDevice* device)
{
    const int floor = smallestFont(font).pixelSize();
    for (int size = QFontInfo(font).pixelSize(); size >= floor; --size) {
        QFont f = font;
        f.setPixelSize(size);
        if (fitsWidth(text, f, width, device))
            return f;
    }
    return std::nullopt;
}

// Fits the control's whole text from the place, font and tooltip it was
// given: room beside and below, a smaller font, and then, for a label or
// button, an amount in millions or billions or the text cut short with an
// ellipsis, the whole text in the tooltip. A filled field keeps its text,
// which is its value: what does not fit at the smallest font takes the
// tooltip and shows from its start.
void fitNow(QWidget* control, const QString& text, const QString& ownTooltip)
{
    const QFont given = control->font();
    // A control that reaches outside its holder keeps the part that shows;
    // one wholly outside shows nothing to fit.
    const QRect shown = control->geometry().intersected(control->parentWidget()->rect());
    if (shown.isEmpty())
        return;
    control->setGeometry(shown);
    if (fitsAsItStands(control, text))
        return;
    widen(control, text);
    if (fitsAsItStands(control, text) || shrinkFont(control, [&] { return fitsAsItStands(control, text); }))
        return;
    control->setToolTip(tooltipWithWhole(ownTooltip, text, control));
    if (auto* field = qobject_cast<QLineEdit*>(control)) {
        field->setCursorPosition(0);
        return;
    }
    // A number is never cut: it is shown in millions or billions, as the reports show it.
    if (const QString amount = abbreviatedAmount(text); amount != text) {
        setTextOf(control, amount);
        control->setFont(given);
        if (fitsAsItStands(control, amount) || shrinkFont(control, [&] { return fitsAsItStands(control, amount); }))
            return;
    }
    elide(control, textOf(control));
}

bool verticalTabs(QTabBar::Shape shape)
{
    return shape == QTabBar::RoundedWest || shape == QTabBar::RoundedEast || shape == QTabBar::TriangularWest
        || shape == QTabBar::TriangularEast;
}

// Whether tab i shows its caption whole in the room the bar gives it.
bool tabCaptionWhole(const QTabBar* bar, int i)
{
    QStyleOptionTab option;
    option.initFrom(bar);
    option.rect = bar->tabRect(i);
    option.text = bar->tabText(i);
    option.shape = bar->shape();
    const QRect room = bar->style()->subElementRect(QStyle::SE_TabBarTabText, &option, bar);
    return QFontMetrics(bar->font()).horizontalAdvance(QString(bar->tabText(i)).remove(QLatin1Char('&')))
        <= room.width();
}

// A tab bar's captions share its width: the bar shortens them as soon as its
// tabs at their full size do not fit it, and each shows whole when its tab's
// text room holds it.
bool tabCaptionsFit(const QTabBar* bar)
{
    const QSize wanted = bar->sizeHint();
    const bool upright = verticalTabs(bar->shape());
    if (upright ? wanted.height() > bar->height() : wanted.width() > bar->width())
        return false;
    for (int i = 0; i < bar->count(); ++i) {
        if (!tabCaptionWhole(bar, i))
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
    // A shortened caption keeps its whole text as its tab's tooltip.
    for (int i = 0; i < bar->count(); ++i) {
        const bool shown = whole || tabCaptionWhole(bar, i);
        bar->setTabToolTip(i, shown ? QString() : QString(bar->tabText(i)).remove(QLatin1Char('&')));
    }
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

// Keeps a control's text fitted whenever it changes after the window was
// built: a total, a result or a name set at run time gets the same room,
// font and shortening as a design text. The control as its window last gave
// it (place, font, tooltip, text) is kept; each change of any of them, by
// the program or by the window's scaling, fits the whole text again from
// there. A label or button announces a new text to its holder with a layout
// request, a field with its text signal; a control out of sight is fitted
// when it shows.
class Refitter : public QObject
{
public:
    explicit Refitter(QWidget* control)
        : QObject(control)
        , m_control(control)
    {
        control->installEventFilter(this);
        if (control->parentWidget())
            control->parentWidget()->installEventFilter(this);
        if (auto* field = qobject_cast<QLineEdit*>(control)) {
            // Typing is no new value: the field's text is fitted as the program sets it.
            connect(field, &QLineEdit::textChanged, this, [this, field] {
                if (!field->isModified())
                    refit();
            });
        }
    }

    void refit()
    {
        QWidget* w = m_control;
        if (m_busy || !w->parentWidget())
            return;
        const QString text = shownTextOf(w);
        const bool newText = !m_known || text != m_shown.text;
        const bool newPlace = !m_known || w->geometry() != m_shown.geometry;
        const bool newFont = !m_known || w->font() != m_shown.font;
        const bool newTooltip = !m_known || w->toolTip() != m_shown.tooltip;
        if (!newText && !newPlace && !newFont && !newTooltip && !(m_pending && !w->isHidden()))
            return;
        if (newText)
            m_given.text = text;
        if (newPlace)
            m_given.geometry = w->geometry();
        if (newFont)
            m_given.font = w->font();
        if (newTooltip)
            m_given.tooltip = w->toolTip();
        m_busy = true;
        if (w->geometry() != m_given.geometry)
            w->setGeometry(m_given.geometry);
        if (w->font() != m_given.font)
            w->setFont(m_given.font);
        if (w->toolTip() != m_given.tooltip)
            w->setToolTip(m_given.tooltip);
        if (shownTextOf(w) != m_given.text)
            setTextOf(w, m_given.text);
        const QString whole = textOf(w);
        // A control out of sight is fitted when it shows.
        m_pending = w->isHidden();
        if (!m_pending && !whole.trimmed().isEmpty())
            fitNow(w, whole, m_given.tooltip);
        m_shown = { shownTextOf(w), w->geometry(), w->font(), w->toolTip() };
        m_known = true;
        m_busy = false;
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (watched == m_control) {
            switch (event->type()) {
            case QEvent::Show:
            case QEvent::Move:
            case QEvent::Resize:
            case QEvent::FontChange:
            case QEvent::ToolTipChange:
            case QEvent::EnabledChange:
                refit();
                break;
            default:
                break;
            }
        } else if (event->type() == QEvent::LayoutRequest) {
            refit();
        }
        return false;
    }

private:
    struct State
    {
        QString text;
        QRect geometry;
        QFont font;
        QString tooltip;
    };
    QWidget* m_control;
    State m_given; // as the window gave it
    State m_shown; // as fitted
    bool m_known = false; // m_given and m_shown hold the control's states
    bool m_pending = false; // hidden when last seen: fitted when it shows
    bool m_busy = false;
};

} // namespace

QString tooltipWithWhole(const QString& own, const QString& whole)
{
    if (own.contains(whole))
        return own;
    return own.isEmpty() ? whole : whole + QLatin1Char('\n') + own;
}

QString abbreviatedAmount(const QString& text)
{
    QString t = text.trimmed();
    if (!isAmount(t))
        return text;
    const bool negative = t.startsWith(QLatin1Char('-'));
    const bool dollars = t.contains(QLatin1Char('$'));
    if (negative)
        t.remove(0, 1);
    const QString money = dollars ? t : QLatin1Char('$') + t;
    QString shown = calc::abbreviatedDollars(money);
    if (shown == money)
        return text;
    if (!dollars)
        shown.remove(QLatin1Char('$'));
    return negative ? QLatin1Char('-') + shown : shown;
}

FittedLine fitLineWhole(const QString& text, const QFont& font, double width, const QPaintDevice* device)
{
    if (fitsWidth(text, font, width, device))
        return { text, font, true };
    if (const std::optional<QFont> f = largestFitting(text, font, width, device))
        return { text, *f, true };
    return { text, smallestFont(font), false };
}

FittedLine fitLine(const QString& text, const QFont& font, double width, const QPaintDevice* device)
{
    const FittedLine whole = fitLineWhole(text, font, width, device);
    if (whole.whole)
        return whole;
    const QString amount = abbreviatedAmount(text);
    if (amount != text) {
        if (const std::optional<QFont> f = largestFitting(amount, font, width, device))
            return { amount, *f, false };
    }
    QString shown = amount;
    while (!shown.isEmpty() && !fitsWidth(shown.trimmed() + kEllipsis, whole.font, width, device))
        shown.chop(1);
    return { shown.trimmed() + kEllipsis, whole.font, false };
}

QRect fieldTextRoom(const QLineEdit& field)
{
    QStyleOptionFrame opt;
    opt.initFrom(&field);
    opt.lineWidth = field.hasFrame() ? field.style()->pixelMetric(QStyle::PM_DefaultFrameWidth, &opt, &field) : 0;
    // The field keeps two pixels of its own on either side of its text.
    return field.style()
        ->subElementRect(QStyle::SE_LineEditContents, &opt, &field)
        .marginsRemoved(field.textMargins())
        .adjusted(2, 0, -2, 0);
}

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
    if (!control || !(qobject_cast<QLabel*>(control) || textButton(control) || qobject_cast<QLineEdit*>(control)))
        return;
    Refitter* refitter = nullptr;
    for (QObject* child : control->children())
        if ((refitter = dynamic_cast<Refitter*>(child)))
            break;
    if (!refitter)
        refitter = new Refitter(control);
    refitter->refit();
}
void fitTexts(const QList<QWidget*>& controls)
{
    for (QWidget* control : controls)
        fitText(control);
}

QSize FairTabBar::minimumTabSizeHint(int index) const
{
    const QSize least = QTabBar::minimumTabSizeHint(index);
    const bool upright = verticalTabs(shape());
    const auto along = [upright](const QSize& size) { return upright ? size.height() : size.width(); };
    // The equal share of the room once every tab narrower than it has its
    // whole width: the tabs from the narrowest up take theirs while they fit.
    std::vector<int> wanted;
    wanted.reserve(static_cast<std::size_t>(count()));
    for (int i = 0; i < count(); ++i)
        wanted.push_back(along(tabSizeHint(i)));
    std::vector<int> sorted = wanted;
    std::sort(sorted.begin(), sorted.end());
    int room = upright ? height() : width();
    auto left = static_cast<int>(sorted.size());
    int share = room;
    for (const int w : sorted) {
        if (static_cast<qint64>(w) * left > room) {
            share = room / left;
            break;
        }
        room -= w;
        --left;
    }
    if (left == 0 || wanted[static_cast<std::size_t>(index)] > share)
        return least;
    // Narrower than the share: as small as it may get is its whole caption.
    const QSize whole = tabSizeHint(index);
    return upright ? QSize(least.width(), whole.height()) : QSize(whole.width(), least.height());
}

} // namespace ui::layout
