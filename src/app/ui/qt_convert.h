// Conversions between the core's colours and bitmaps and Qt's, used only at
// the widget boundary.
#pragma once

#include "surface/bitmap.h"

#include <QColor>
#include <QImage>
#include <QRect>

inline QColor toQColor(Colour c) {
    return QColor(redOf(c), greenOf(c), blueOf(c));
}
inline Colour fromQColor(const QColor& q) {
    return RGB(q.red(), q.green(), q.blue());
}

// The bitmap as an opaque image; with `transparentKey`, pixels of
// TransparentColor become fully transparent (for icons and cursors).
QImage toQImage(const Bitmap& b, bool transparentKey = false);
// Copies the rectangle r of b into the same place of an existing image of the
// same size.
void updateQImage(QImage& img, const Bitmap& b, const QRect& r);
