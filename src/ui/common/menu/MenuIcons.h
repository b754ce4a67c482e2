#pragma once

#include <QIcon>
#include <QString>

namespace menu {

// The file of a menu picture among the menu artwork: the picture's name
// followed by ".png", except for the few pictures whose files carry other names.
QString menuIconFile(const QString& iconName);
// The resource path of that file (":/menus/<file>").
QString menuIconPath(const QString& iconName);
// The picture, loaded on first use and kept; a null icon for an empty name
// or a picture that is not among the artwork.
QIcon menuIcon(const QString& iconName);

} // namespace menu
