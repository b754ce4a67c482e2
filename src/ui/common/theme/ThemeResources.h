#pragma once

#include <QFont>
#include <QImage>
#include <QString>

namespace theme {

// Loads the artwork compiled into the program (resources/themes.qrc and the
// command buttons' pictures, resources/buttons.qrc).
void ensureResources();
// A picture of the artwork by its resource name ("i2020bgmetal",
// "ScaleIcon.png", "i2020help", ...); a null image when there is none of that name.
QImage picture(const QString& name);
// The resource path of a file of the artwork, for readers that take a path.
QString resourcePath(const QString& name);

// A font of the given design size: the windows were laid out at 72 dots per
// inch, so a design point is one pixel whatever the screen's resolution.
QFont designFont(QFont font, double points, const QPaintDevice* device);

} // namespace theme
