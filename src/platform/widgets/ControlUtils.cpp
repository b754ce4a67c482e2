#include "platform/widgets/ControlUtils.h"

#include "platform/Exceptions.h"
#include "platform/report/TextMeasurer.h"

#include <QLabel>
#include <QPainter>
#include <QWidget>

#include <algorithm>
#include <cmath>

namespace qvGlobalFunctions {

namespace {

// The first label of that name among the object's descendants, in the order
// findChildren lists them (each child before its own children), without
// listing them all.
QLabel* findLabelAmong(const QObject* parent, const QString& name)
{
    for (QObject* child : parent->children()) {
        auto* label = qobject_cast<QLabel*>(child);
        if (label && label->objectName().compare(name, Qt::CaseInsensitive) == 0)
            return label;
        if (QLabel* found = findLabelAmong(child, name))
            return found;
    }
    return nullptr;
}

} // namespace

QLabel* FindLabelControl(QWidget* window, const QString& name)
{
    if (!window)
        throw NilObjectException(QStringLiteral("FindLabelControl: no window."));
    return findLabelAmong(window, name);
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
