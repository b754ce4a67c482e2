/*
 * Turns a menu item's icon name into an icon from the program's built-in resources, loading each
 * name once and answering later requests from a cache.
 */
#include "ui/common/menu/MenuIcons.h"

#include <QFile>
#include <QHash>

// Stands outside the namespace because Q_INIT_RESOURCE declares a function that must be found at
// global scope.
static void initMenuResources()
{
    Q_INIT_RESOURCE(menus);
}

namespace menu {

QString menuIconFile(const QString& iconName)
{
    static const struct
    {
        const char* name;
        const char* file;
    } renamed[] = {
        { "iconSavingsGraph16x161", "iconSavingsGraph-16x16.png" },
        { "iconIncomeGraph216x161", "iconIncomeGraph2-16x16.png" },
        { "Excel00116x16256", "Excel001-16x16-256.png" },
        { "GoToMeeting16x16", "GoToMeeting-16x16.png" },
    };
    // An exact, case-sensitive match wins: "Excel00116x16256" gives "Excel001-16x16-256.png",
    // while an unlisted "abc" gives "abc.png".
    for (const auto& row : renamed) {
        if (iconName == QLatin1String(row.name))
            return QString::fromLatin1(row.file);
    }
    return iconName + QStringLiteral(".png");
}

QString menuIconPath(const QString& iconName)
{
    return QStringLiteral(":/menus/") + menuIconFile(iconName);
}

QIcon menuIcon(const QString& iconName)
{
    if (iconName.isEmpty())
        return {};
    // Registration comes before the first lookup, since a file not found then would leave its name
    // without an icon for the whole run.
    static bool resourcesReady = false;
    if (!resourcesReady) {
        initMenuResources();
        resourcesReady = true;
    }
    static QHash<QString, QIcon> kept;
    auto it = kept.constFind(iconName);
    if (it != kept.constEnd())
        return *it;
    const QString path = menuIconPath(iconName);
    // QIcon picks up the "@2x" file beside it for high-density screens.
    const QIcon icon = QFile::exists(path) ? QIcon(path) : QIcon();
    // Empty icons are kept too, so a missing file is looked for once.
    kept.insert(iconName, icon);
    return icon;
}

} // namespace menu
