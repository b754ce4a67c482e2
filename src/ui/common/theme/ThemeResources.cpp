#include "ui/common/theme/ThemeResources.h"

#include <QFile>
#include <QHash>
#include <QPaintDevice>

#include <algorithm>

static void initThemeResources()
{
    Q_INIT_RESOURCE(themes);
    Q_INIT_RESOURCE(buttons);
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
    // The pictures are known by name alone, wherever the artwork keeps them.
    static const char* const folders[] = { ":/themes/", ":/buttons/" };
    for (const char* folder : folders) {
        const QString path = QLatin1String(folder) + name;
        if (!name.isEmpty() && QFile::exists(path))
            return path;
    }
    return QLatin1String(folders[0]) + name;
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
