/*
 * Copies bitmaps into 32-bit QImages a row at a time, either whole or just a changed rectangle.
 */
#include "app/ui/qt_convert.h"

namespace {
// The key is an exact colour match, so a pixel painted in TransparentColor itself also turns
// transparent.
QRgb toQRgb(Colour c, bool transparentKey) {
    if (transparentKey && c == TransparentColor)
        return qRgba(0, 0, 0, 0);
    return qRgb(redOf(c), greenOf(c), blueOf(c));
}
} // namespace

QImage toQImage(const Bitmap& b, bool transparentKey) {
    QImage img(b.width(), b.height(),
               transparentKey ? QImage::Format_ARGB32 : QImage::Format_RGB32);
    for (int y = 0; y < b.height(); ++y) {
        // Both formats used hold one QRgb a pixel, which makes this cast valid.
        auto* line = reinterpret_cast<QRgb*>(img.scanLine(y));
        for (int x = 0; x < b.width(); ++x)
            line[x] = toQRgb(b.at(x, y), transparentKey);
    }
    return img;
}

void updateQImage(QImage& img, const Bitmap& b, const QRect& r) {
    // A rectangle wholly outside the bitmap leaves an empty one, and the loops do not run.
    const QRect clipped = r.intersected(QRect(0, 0, b.width(), b.height()));
    for (int y = clipped.top(); y <= clipped.bottom(); ++y) {
        auto* line = reinterpret_cast<QRgb*>(img.scanLine(y));
        for (int x = clipped.left(); x <= clipped.right(); ++x)
            line[x] = toQRgb(b.at(x, y), false);
    }
}
