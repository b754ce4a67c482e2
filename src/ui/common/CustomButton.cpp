#include "ui/common/CustomButton.h"

#include "platform/SystemInfo.h"
#include "ui/common/scaling/StretchPDS.h"
#include "ui/common/theme/AppTheme.h"
#include "ui/common/theme/ThemeResources.h"

#include <QFontMetricsF>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPaintEngine>
#include <QPaintEvent>
#include <QPainter>
#include <QStyle>
#include <QStyleOptionFocusRect>

#include <algorithm>
#include <utility>

namespace {

// A transparency in percent (0 opaque, 100 invisible) as Qt's opacity; the
// pressed look in the dark appearance asks for 105, which stays invisible.
double opacityOf(double transparency)
{
    return std::clamp(1.0 - transparency / 100.0, 0.0, 1.0);
}

double wrappedHeight(const QFont& font, const QPaintDevice* device, double width, const QString& text)
{
    const QFontMetricsF metrics(font, const_cast<QPaintDevice*>(device));
    return metrics.boundingRect(QRectF(0, 0, std::max(1.0, width), 1e6), Qt::TextWordWrap, text).height();
}

} // namespace

const QColor CustomButton::DisabledTitleColour(0x99, 0x99, 0x99);

CustomButton::CustomButton(QWidget* parent)
    : QWidget(parent)
{
    setAttribute(Qt::WA_Hover);
    // A click takes the focus in mousePressEvent, once the field being edited
    // has stored its value; Qt must not move the focus before that.
    setFocusPolicy(Qt::TabFocus);
}

CustomButton::TitleLayout CustomButton::layoutTitle(const QPaintDevice* device) const
{
    const int h = height();
    const int w = width();
    TitleLayout t;
    const double left = Image.isNull() ? double(int(h * 0.2)) : double(h);
    t.area = QRectF(left, 0, w - left - 5, h);
    t.points = TextSize > 0 ? double(h * TextSize) / 52.0 : double(h * 13) / 52.0;

    QFont font = this->font();
    font.setBold(true);
    QFont sized = theme::designFont(font, t.points, device);
    t.oneLineWidth = QFontMetricsF(sized, const_cast<QPaintDevice*>(device)).horizontalAdvance(Title);
    t.wrappedHeight = wrappedHeight(sized, device, t.area.width(), Title);
    while (t.wrappedHeight > 0.95 * h && t.points > 9) {
        t.points -= 1;
        sized = theme::designFont(font, t.points, device);
        t.wrappedHeight = wrappedHeight(sized, device, t.area.width(), Title);
    }

    t.x = t.area.left();
    if (t.oneLineWidth <= t.area.width()) {
        if (Align == AlignCentre)
            t.x += (t.area.width() - t.oneLineWidth) / 2.0;
        else if (Align != AlignLeft)
            t.x += t.area.width() - t.oneLineWidth;
    }
    t.top = h / 2.0 - t.wrappedHeight / 2.0;
    return t;
}

void CustomButton::Event_Open()
{
    StretchPDS::guarded(QStringLiteral("CustomButton.Open"), [this] {
        if (onOpen)
            onOpen(*this);
    });
}

void CustomButton::Event_Paint(QPainter& g, const QVector<QRect>& areas)
{
    StretchPDS::guarded(QStringLiteral("CustomButton.Paint"), [&] { paintButton(g, areas); });
}

void CustomButton::paintButton(QPainter& g, const QVector<QRect>& areas)
{
    g.setRenderHint(QPainter::Antialiasing);
    g.setRenderHint(QPainter::TextAntialiasing);
    // The canvas's backdrop lies under everything, the owner's drawing included.
    if (!Backdrop.isNull())
        g.drawImage(QPointF(0, 0), Backdrop);
    if (onPaint)
        onPaint(*this, g, areas);

    const bool dark = platform::systemInfo().darkAppearance();
    // A disabled button is drawn greyed: faded, in its normal state, with a grey title.
    const bool enabled = isEnabled();
    const qint64 state = enabled ? State : 0;
    // On the screen the face is drawn once into a picture and kept while
    // nothing it depends on changes: the rounded, antialiased border and the
    // scaled pictures cost more than the rest of the window's paint. Printing
    // and PDF output draw it directly, so it stays sharp there.
    const QPaintEngine* engine = g.paintEngine();
    if (g.device() == this && engine && engine->type() == QPaintEngine::Raster) {
        const FaceKey key = faceKey(dark, enabled, state);
        if (m_face.isNull() || !(key == m_faceKey)) {
            QImage face((QSizeF(size()) * key.pixelRatio).toSize(), QImage::Format_ARGB32_Premultiplied);
            face.setDevicePixelRatio(key.pixelRatio);
            face.fill(Qt::transparent);
            QPainter p(&face);
            p.setRenderHint(QPainter::Antialiasing);
            p.setRenderHint(QPainter::TextAntialiasing);
            paintFace(p, QSizeF(size()), dark, enabled, state);
            p.end();
            m_face = std::move(face);
            m_faceKey = key;
        }
        g.drawImage(QPointF(0, 0), m_face);
    } else {
        paintFace(g, QSizeF(g.device()->width(), g.device()->height()), dark, enabled, state);
    }

    // The platform's focus ring, while the button has the keyboard focus.
    if (hasFocus()) {
        QStyleOptionFocusRect ring;
        ring.initFrom(this);
        ring.rect = rect().adjusted(1, 1, -1, -1);
        style()->drawPrimitive(QStyle::PE_FrameFocusRect, &ring, &g, this);
    }
}

CustomButton::FaceKey CustomButton::faceKey(bool dark, bool enabled, qint64 state) const
{
    const Themer& look = theme::appTheme().UIThemer();
    const auto colourOf = [](const std::shared_ptr<theme::ColorGroup>& group) { return group ? group->current() : 0u; };
    FaceKey key;
    key.size = size();
    key.pixelRatio = devicePixelRatioF();
    key.state = state;
    key.enabled = enabled;
    key.dark = dark;
    key.title = Title;
    key.font = font().key();
    key.align = Align;
    key.textSize = TextSize;
    key.image = Image.isNull() ? 0 : Image.cacheKey();
    key.look = &look;
    key.lookImage = look.ButtonBGImage.isNull() ? 0 : look.ButtonBGImage.cacheKey();
    key.colours[0] = colourOf(look.ButtonBGColor);
    key.colours[1] = colourOf(look.ButtonBorderColor);
    key.colours[2] = colourOf(look.ButtonTextColor);
    key.colours[3] = colourOf(look.ButtonTextHoverColor);
    key.colours[4] = colourOf(look.ButtonTextPressedColor);
    key.corner = look.ButtonBorderCornerRadius;
    key.border = look.ButtonBorderThickness;
    return key;
}

void CustomButton::paintFace(QPainter& g, const QSizeF& size, bool dark, bool enabled, qint64 state)
{
    const TitleLayout t = layoutTitle(g.device());
    double transparency = 0;
    if (dark) {
        g.fillRect(QRectF(QPointF(0, 0), size), Qt::black);
        transparency = 80;
    }
    if (state == 2)
        transparency += 25;
    if (!enabled)
        transparency += 55;
    g.setOpacity(opacityOf(transparency));
    const Themer& look = theme::appTheme().UIThemer();
    look.PaintButtonBG(g, QRectF(QPointF(0, 0), size));
    g.setOpacity(1.0);

    if (!Image.isNull()) {
        double imageTransparency = state == 1 ? 25 : 0;
        if (dark)
            imageTransparency += 10;
        if (!enabled)
            imageTransparency += 60;
        g.setOpacity(opacityOf(imageTransparency));
        const double h = height();
        g.drawImage(QRectF(0.1 * h, 0.1 * h, 0.8 * h, 0.8 * h), Image, QRectF(Image.rect()));
        g.setOpacity(1.0);
    }

    const auto& colour = state == 1 ? look.ButtonTextHoverColor
        : state == 2                ? look.ButtonTextPressedColor
                                    : look.ButtonTextColor;
    if (!colour)
        throw NilObjectException(QStringLiteral("The button look has no text colour"));
    QFont font = this->font();
    font.setBold(true);
    g.setFont(theme::designFont(font, t.points, g.device()));
    g.setPen(enabled ? theme::fromAARRGGBB(colour->current()) : DisabledTitleColour);
    g.drawText(QRectF(t.x, t.top, t.area.width(), std::max(t.wrappedHeight, 1.0) + 1),
        Qt::TextWordWrap | Qt::AlignLeft | Qt::AlignTop,
        Title);
}

bool CustomButton::Event_MouseDown(int x, int y)
{
    // A disabled button takes no clicks and raises no Action.
    if (!isEnabled())
        return false;
    bool accepted = false;
    StretchPDS::guarded(QStringLiteral("CustomButton.MouseDown"), [&] {
        State = 2;
        update();
        if (onMouseDown)
            onMouseDown(*this, x, y);
        accepted = true;
    });
    return accepted;
}

void CustomButton::Event_MouseUp(int x, int y)
{
    if (!isEnabled())
        return;
    State = 0;
    update();
    if (x > 0 && x < width() && y > 0 && y < height() && onAction)
        onAction(*this);
}

void CustomButton::Event_MouseEnter()
{
    if (!isEnabled())
        return;
    StretchPDS::guarded(QStringLiteral("CustomButton.MouseEnter"), [this] {
        State = 1;
        update();
        if (onMouseEnter)
            onMouseEnter(*this);
    });
}

void CustomButton::Event_MouseExit()
{
    StretchPDS::guarded(QStringLiteral("CustomButton.MouseExit"), [this] {
        State = 0;
        update();
        if (onMouseExit)
            onMouseExit(*this);
    });
}

bool CustomButton::pressesButton(const QString& key)
{
    // Return and line feed as the button was designed with; Space as every push button of the platform.
    return key == QLatin1String("\r") || key == QLatin1String("\n") || key == QLatin1String(" ");
}

bool CustomButton::Event_KeyDown(const QString& key)
{
    if (!isEnabled())
        return false;
    if (onKeyDown && onKeyDown(*this, key))
        return true;
    if (pressesButton(key) && onAction)
        onAction(*this);
    return false;
}

void CustomButton::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    if (!m_opened) {
        m_opened = true;
        Event_Open();
    }
}

void CustomButton::changeEvent(QEvent* event)
{
    QWidget::changeEvent(event);
    if (event->type() == QEvent::EnabledChange) {
        if (!isEnabled())
            State = 0;
        update();
    }
}

void CustomButton::paintEvent(QPaintEvent* event)
{
    QPainter g(this);
    const QVector<QRect> areas(event->region().begin(), event->region().end());
    Event_Paint(g, areas);
}

void CustomButton::mousePressEvent(QMouseEvent* event)
{
    // A click is a command of the window: it works on what the window
    // shows, so the field still being edited stores its value first.
    if (!m_click.press(*this)) {
        event->accept();
        return;
    }
    if (isEnabled())
        setFocus(Qt::MouseFocusReason);
    const QPoint at = event->position().toPoint();
    event->setAccepted(Event_MouseDown(at.x(), at.y()));
}

void CustomButton::mouseReleaseEvent(QMouseEvent* event)
{
    if (!m_click.release())
        return;
    const QPoint at = event->position().toPoint();
    Event_MouseUp(at.x(), at.y());
}

void CustomButton::enterEvent(QEnterEvent*)
{
    Event_MouseEnter();
}

void CustomButton::leaveEvent(QEvent*)
{
    Event_MouseExit();
}

void CustomButton::keyPressEvent(QKeyEvent* event)
{
    // Held down, a key that presses the button has pressed it once already:
    // its repeats do nothing, here or in the window.
    if (event->isAutoRepeat() && pressesButton(event->text())) {
        event->accept();
        return;
    }
    Event_KeyDown(event->text());
    event->ignore(); // the key is reported as not handled
}
