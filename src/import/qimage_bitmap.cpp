/*
 * Copies a QImage into a Bitmap, reducing alpha to transparent or opaque.
 */
#include "import/qimage_bitmap.h"

Bitmap bitmapFromQImage(const QImage& image) {
    // This format holds one QRgb a pixel, its colours not multiplied by alpha; the cast below
    // relies on that.
    const QImage img = image.convertToFormat(QImage::Format_ARGB32);
    Bitmap b(img.width(), img.height());
    for (int y = 0; y < img.height(); ++y) {
        const auto* line = reinterpret_cast<const QRgb*>(img.constScanLine(y));
        for (int x = 0; x < img.width(); ++x) {
            const QRgb p = line[x];
            // 255 / 2 = 127.5: alpha 127 and below is less than half opaque.
            b.at(x, y) = qAlpha(p) < 128 ? TransparentColor : RGB(qRed(p), qGreen(p), qBlue(p));
        }
    }
    return b;
}
