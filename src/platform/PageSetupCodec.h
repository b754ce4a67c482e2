#pragma once

#include <QPageLayout>
#include <QString>

#include <optional>

// The printer setup string: the program's own text form of a page layout
// (paper size, orientation, margins), kept in the application object as it
// stands and in "Plan.ini" Base64-encoded on one line. Reading never trusts
// what it is given: a damaged or foreign string reads as nothing.
namespace PageSetupCodec {

// The text form, one "key value" line each:
//   AmbervalePageSetup 1
//   paper <name>            (informational)
//   size <width> <height>   (points, portrait)
//   orientation portrait|landscape
//   margins <left> <top> <right> <bottom>   (points)
QString setupString(const QPageLayout& layout);
// The layout a setup string describes; nothing when it is not one.
std::optional<QPageLayout> parseSetupString(const QString& text);

// The setup string Base64-encoded (standard alphabet, no line breaks).
QString toBase64(const QString& setupString);
// The setup string a stored value holds; nothing unless it decodes and parses.
std::optional<QString> setupStringFromBase64(const QString& stored);

// The two steps together: the stored value of a layout, and back.
QString encode(const QPageLayout& layout);
std::optional<QPageLayout> decode(const QString& stored);

} // namespace PageSetupCodec
