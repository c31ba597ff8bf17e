// Qt's images as bitmaps, for pictures that come from outside (files read
// through Qt, the clipboard): a pixel whose alpha is below half counts as
// transparent, since other programs carry transparency as alpha. The other
// way, at the widget boundary, is toQImage (app/ui/qt_convert.h).
#pragma once

#include "surface/bitmap.h"

#include <QImage>

Bitmap bitmapFromQImage(const QImage& image);
