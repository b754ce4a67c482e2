#pragma once

#include <QFont>
#include <QImage>
#include <QString>

// The painted controls' artwork: pictures shipped in the program's resources,
// found by file name, loaded on first use and shared for the rest of the run.
// Mask pictures follow the controls' convention (black opaque, white
// transparent); they are turned into alpha layers and composed with
// composition modes.
namespace ControlArt {

// The picture of that file name ("tabBackground.png"). A picture that cannot
// be loaded raises NilObjectException; the next request tries the file again.
const QImage& picture(const QString& fileName);

// Where the pictures are looked up: ":/controls/" unless a test points it at
// a folder of its own (an empty prefix puts the default back). Clears the cache.
void setSearchPrefix(const QString& prefix);

// An alpha layer of the mask's size: black pixels opaque, white transparent.
QImage alphaFromMask(const QImage& mask);

// A copy of colour whose transparency comes from the mask picture.
QImage withMask(const QImage& colour, const QImage& mask);

// Made once from the pictures of those file names and kept with them until the
// pictures are looked up elsewhere: the alpha layer of a mask picture
// (alphaFromMask of it as ARGB32), and a colour picture with the transparency
// of a mask picture scaled to its size (withMask). A picture that cannot be
// loaded raises NilObjectException, as picture() does.
const QImage& maskAlpha(const QString& maskName);
const QImage& maskedPicture(const QString& colourName, const QString& maskName);

// A new transparent ARGB picture of the given size.
QImage newPicture(int width, int height);

// The painted controls' font: "System" is the platform's dialog font; sizes are
// 72-dpi design sizes, so one point is one drawing unit. Size 0 is the default size 12.
QFont designFont(const QString& family, qreal size);

} // namespace ControlArt
