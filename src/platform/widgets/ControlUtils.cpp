#include "platform/widgets/ControlUtils.h"

#include "platform/Exceptions.h"
#include "platform/report/TextMeasurer.h"

#include <QLabel>
#include <QPainter>
#include <QWidget>

#include <algorithm>
#include <cmath>

namespace qvGlobalFunctions {

QLabel* FindLabelControl(QWidget* window, const QString& name)
{
    if (!window)
        throw NilObjectException(QStringLiteral("FindLabelControl: no window."));
    const QList<QWidget*> controls = window->findChildren<QWidget*>();
    for (QWidget* control : controls) {
        auto* label = qobject_cast<QLabel*>(control);
        if (label && label->objectName().compare(name, Qt::CaseInsensitive) == 0)
            return label;
    }
    return nullptr;
}

QImage ProportionalScaled(const QImage& picture, qint64 width, qint64 height)
{
    if (picture.isNull())
        throw NilObjectException(QStringLiteral("ProportionalScaled: no picture."));
    const double factor
        = std::min(static_cast<double>(height) / picture.height(), static_cast<double>(width) / picture.width());
    const int newWidth = static_cast<int>(std::trunc(picture.width() * factor));
    const int newHeight = static_cast<int>(std::trunc(picture.height() * factor));
    if (newWidth <= 0 || newHeight <= 0)
        return QImage();
    QImage scaled(newWidth, newHeight, QImage::Format_ARGB32_Premultiplied);
    scaled.fill(Qt::transparent);
    QPainter painter(&scaled);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.drawImage(QRectF(0, 0, newWidth, newHeight), picture, QRectF(0, 0, picture.width(), picture.height()));
    return scaled;
}

double MeasureStringWidth(const QString& text, const QString& font, qint64 size)
{
    // The report pack's measurer: the same 72-dpi widths the report pages lay out with.
    return BKS_Shorts::measurer()->textWidth(text, { font, static_cast<double>(size) });
}

} // namespace qvGlobalFunctions
