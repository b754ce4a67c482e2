#include "ui/common/theme/ThemeResources.h"

#include <QHash>
#include <QPaintDevice>

#include <algorithm>

static void initThemeResources()
{
    Q_INIT_RESOURCE(themes);
}

namespace theme {

void ensureResources()
{
    static const bool loaded = (initThemeResources(), true);
    (void)loaded;
}

QString resourcePath(const QString& name)
{
    ensureResources();
    return QStringLiteral(":/themes/") + name;
}

QImage picture(const QString& name)
{
    // Read at first use, then shared by every user for the rest of the run.
    static QHash<QString, QImage> cache;
    const auto found = cache.constFind(name);
    if (found != cache.constEnd())
        return found.value();
    QImage image(resourcePath(name));
    cache.insert(name, image);
    return image;
}

QFont designFont(QFont font, double points, const QPaintDevice* device)
{
    const int dpi = device ? device->logicalDpiY() : 72;
    font.setPointSizeF(std::max(0.1, points * 72.0 / (dpi > 0 ? dpi : 72)));
    return font;
}

} // namespace theme
