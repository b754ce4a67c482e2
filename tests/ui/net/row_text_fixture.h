#pragma once

#include "ui/net/activity/ActivityListItem.h"

#include <QImage>
#include <QPainter>
#include <QString>

// Where an activity row's texts leave ink, drawn as the list draws them: the
// label and the progress text must not share a pixel, and neither may reach
// outside the row.
struct RowTextCheck
{
    static constexpr int Margin = 40;

    static QImage ink(const ActivityViewer::TextShape& shape, const QSize& row)
    {
        QImage image(row + QSize(2 * Margin, 2 * Margin), QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::transparent);
        QPainter g(&image);
        shape.draw(g, QPointF(Margin, Margin));
        return image;
    }

    // Empty when the texts are apart and inside the row; otherwise what is wrong.
    static QString problem(const ActivityViewer_ActivityListItem& row)
    {
        const QSize size(int(row.Width()), int(row.height()));
        const QImage label = ink(row.mcProcessLabelText, size);
        const QImage progress = ink(row.mcProcessProgressLabelText, size);
        const QRect inside(Margin, Margin, size.width(), size.height());
        int shared = 0;
        int outside = 0;
        for (int y = 0; y < label.height(); ++y) {
            for (int x = 0; x < label.width(); ++x) {
                const bool a = qAlpha(label.pixel(x, y)) > 0;
                const bool b = qAlpha(progress.pixel(x, y)) > 0;
                shared += a && b;
                outside += (a || b) && !inside.contains(x, y);
            }
        }
        if (shared == 0 && outside == 0)
            return QString();
        return QStringLiteral("%1 pixels drawn by both texts, %2 outside the %3 x %4 row")
            .arg(shared)
            .arg(outside)
            .arg(size.width())
            .arg(size.height());
    }
};
