#pragma once

#include <QImage>
#include <QString>

// Shared helpers of the painted tabs: the edge pictures, one pair per look,
// and caption measuring.
namespace CustomTabGlobals {

// The left edge picture for a facing: one picture for facings 0, 2 and 3 and
// another for facing 1, made once and taken on every call from its colour and
// mask pictures as composed for the pictures in use (ControlArt::maskedPicture);
// nullptr for any other facing. A missing resource picture raises NilObjectException.
const QImage* leftTabImg(int facing);
const QImage* rightTabImg(int facing);

// Width of text in the font at the size (design units), truncated; 0 for an empty text.
int stringWidth(const QString& text, int size, const QString& font);

} // namespace CustomTabGlobals
