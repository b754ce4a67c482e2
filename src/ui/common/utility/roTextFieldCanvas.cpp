/*
 * Paints the label as background, text and frame from the values its setters store. Each setter
 * asks for a repaint; those that change the text, its font or its size first run updateFit, as a
 * resize does, since they can change whether the text fits. The tooltip and the painting both take
 * their line from shownLine and so follow the same fitting, one measured on the widget, the other
 * on the painter's device.
 */
#include "ui/common/utility/roTextFieldCanvas.h"

#include "ui/common/layout/TextFit.h"
#include "ui/common/theme/ThemeResources.h"
#include "ui/common/theme/Themer.h"

#include <QFontMetricsF>
#include <QPainter>

roTextFieldCanvas::roTextFieldCanvas(QWidget* parent)
    : QWidget(parent)
{
    setAttribute(Qt::WA_TranslucentBackground);
}

void roTextFieldCanvas::setAlignment(qint64 value)
{
    mAlignment = value;
    update();
}

void roTextFieldCanvas::setBackColor(quint32 value)
{
    mBackColor = value;
    update();
}

void roTextFieldCanvas::setText(const QString& value)
{
    mTextValue = value;
    updateFit();
    update();
}

void roTextFieldCanvas::setTextColor(quint32 value)
{
    mTextColor = value;
    update();
}

void roTextFieldCanvas::setTextFont(const QString& value)
{
    mTextFont = value;
    updateFit();
    update();
}

void roTextFieldCanvas::setTextSize(float value)
{
    mTextSize = value;
    updateFit();
    update();
}

void roTextFieldCanvas::setTransparent(bool value)
{
    mTransparent = value;
    update();
}

void roTextFieldCanvas::setScale(double value)
{
    scale = value;
    updateFit();
    update();
}

// In a label 100 wide, a text 40 wide starts at 1 for left, 30 for centre and 59 for right.
// Justified text goes to the right edge too; where this gives none, Event_Paint draws no text.
std::optional<double> roTextFieldCanvas::textLeft(double textWidth) const
{
    switch (mAlignment) {
    case AlignDefault:
    case AlignLeft:
        return 1.0;
    case AlignCenter:
        return width() / 2.0 - textWidth / 2.0;
    case AlignRight:
    case AlignJustify:
        return width() - textWidth - 1.0;
    default:
        return std::nullopt;
    }
}

QFont roTextFieldCanvas::paintFont(const QPaintDevice* device) const
{
    QFont font = this->font();
    if (!mTextFont.isEmpty())
        font.setFamily(mTextFont);
    // A size of 0 leaves the widget's own size, as the graphics' default.
    if (TextSize() > 0)
        font = theme::designFont(font, TextSize(), device);
    font.setBold(Bold);
    font.setItalic(Itaic);
    font.setUnderline(Underline);
    return font;
}

roTextFieldCanvas::ShownLine roTextFieldCanvas::shownLine(const QPaintDevice* device) const
{
    // The text stands one pixel in from either edge.
    const ui::layout::FittedLine line = ui::layout::fitLine(mTextValue, paintFont(device), width() - 2.0, device);
    return { line.text, line.font, line.whole };
}

// A tooltip that differs from the one last set here came from outside, so it becomes the label's
// own and returns once the text fits again. Without the comparison, the tooltip made for a
// shortened text would be taken for the label's own.
void roTextFieldCanvas::updateFit()
{
    if (toolTip() != mFitToolTip)
        mOwnToolTip = toolTip();
    const ShownLine line = shownLine(this);
    mFitToolTip = line.whole ? mOwnToolTip : ui::layout::tooltipWithWhole(mOwnToolTip, mTextValue);
    if (toolTip() != mFitToolTip)
        setToolTip(mFitToolTip);
}

void roTextFieldCanvas::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    updateFit();
}

void roTextFieldCanvas::Event_Paint(QPainter& g)
{
    const double w = width();
    const double h = height();
    if (!mTransparent)
        g.fillRect(QRectF(0, 0, w, h), theme::fromAARRGGBB(mBackColor));

    const ShownLine line = shownLine(g.device());
    const QFont& font = line.font;
    g.setFont(font);
    g.setPen(theme::fromAARRGGBB(mTextColor));
    g.setRenderHint(QPainter::Antialiasing);
    g.setRenderHint(QPainter::TextAntialiasing);

    const QFontMetricsF metrics(font, g.device());
    const double lineHeight = metrics.height();
    // Centres the line's box: with h 20, line height 16 and ascent 12 the baseline is 8 + 10 - 4 =
    // 14, so the line spans 2 to 18.
    const double baseline = lineHeight / 2.0 + h / 2.0 - (lineHeight - metrics.ascent());
    if (const std::optional<double> x = textLeft(metrics.horizontalAdvance(line.text)))
        g.drawText(QPointF(*x, baseline), line.text);

    if (Bordered) {
        g.setRenderHint(QPainter::Antialiasing, false); // one-pixel lines on the pixel grid
        g.setBrush(Qt::NoBrush);
        g.setPen(QColor(0xAA, 0xAA, 0xAA));
        g.drawRect(QRectF(0, 0, w - 1, h - 1));
        g.setPen(QColor(0xEE, 0xEE, 0xEE));
        // Its right and bottom edges fall on those of the darker rectangle (w - 1 and h - 1), so
        // the darker line stays only at the top and left.
        g.drawRect(QRectF(1, 1, w - 2, h - 2));
    }
}

void roTextFieldCanvas::paintEvent(QPaintEvent*)
{
    QPainter g(this);
    Event_Paint(g);
}
