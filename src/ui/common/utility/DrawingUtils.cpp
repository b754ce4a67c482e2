#include "ui/common/utility/DrawingUtils.h"

#include "platform/Exceptions.h"

#include <QPainter>
#include <QWidget>

namespace DrawingUtils {

void deepDrawinto(QWidget* control, QPainter& g, qint64 x, qint64 y)
{
    if (!control)
        throw NilObjectException(QStringLiteral("No control to draw"));
    control->render(&g, QPoint(int(x), int(y)), QRegion(), QWidget::DrawWindowBackground | QWidget::DrawChildren);
}

} // namespace DrawingUtils
