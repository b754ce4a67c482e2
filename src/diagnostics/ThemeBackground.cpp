/*
 * Draws with the caller's painter and keeps no state; the window overload forwards its whole
 * rectangle to the area overload, where the theme is checked.
 */
#include "diagnostics/ThemeBackground.h"

#include "data/settings/App.h"
#include "ui/common/theme/AppTheme.h"

#include <QApplication>
#include <QPainter>
#include <QStyle>
#include <QWidget>

void paintThemeBackground(QWidget& window, QPainter& painter)
{
    paintThemeBackground(painter, window.rect());
}

void paintThemeBackground(QPainter& painter, const QRect& area)
{
    if (app().CurrentTheme().compare(QStringLiteral("metal"), Qt::CaseInsensitive) != 0)
        return;
    const QImage& background = theme::appTheme().GradientBG;
    if (!background.isNull())
        painter.drawImage(area, background);
    painter.setPen(QColor(192, 192, 192));
    // A one-pixel outline reaches one pixel past the rectangle's width and height, so a 100 by 50
    // area is outlined as 99 by 49 to keep the right and bottom edges inside.
    painter.drawRect(area.adjusted(0, 0, -1, -1));
}

void paintApplicationIcon(QWidget& canvas, QPainter& painter)
{
    QIcon icon = QApplication::windowIcon();
    if (icon.isNull())
        icon = canvas.style()->standardIcon(QStyle::SP_MessageBoxWarning);
    const QPixmap source = icon.pixmap(128, 128);
    if (source.isNull() || source.width() == 0 || source.height() == 0)
        return;
    // The smaller ratio keeps the whole icon visible: 128 by 128 on a 64 by 96 canvas gives 0.5,
    // drawn 64 by 64. The zero-size check above protects these divisions.
    const double factor = std::min(
        static_cast<double>(canvas.width()) / source.width(), static_cast<double>(canvas.height()) / source.height());
    const QSize scaled(static_cast<int>(source.width() * factor), static_cast<int>(source.height() * factor));
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.drawPixmap(QRect(QPoint(0, 0), scaled), source);
}
