// Conversions between Qt's images and bitmaps for pictures that come from
// outside (files read through Qt, the clipboard): a pixel whose alpha is below
// half counts as transparent, since other programs carry transparency as alpha.
#pragma once

#include "surface/bitmap.h"

#include <QImage>

Bitmap bitmapFromQImage(const QImage& image);
// An opaque image of the bitmap's colours.
QImage qimageFromBitmap(const Bitmap& b);
