#include "platform/qt/qt_clipboard.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>

QImage clipboardImage(const Bitmap& b) {
    QImage img(b.width(), b.height(), QImage::Format_RGB32);
    for (int y = 0; y < b.height(); ++y) {
        auto* line = reinterpret_cast<QRgb*>(img.scanLine(y));
        for (int x = 0; x < b.width(); ++x) {
            const Colour c = b.at(x, y);
            line[x] = qRgb(redOf(c), greenOf(c), blueOf(c));
        }
    }
    return img;
}

Bitmap bitmapFromClipboardImage(const QImage& image) {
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

namespace {
// Null before a QGuiApplication exists.
QClipboard* systemClipboard() {
    return QGuiApplication::instance() != nullptr ? QGuiApplication::clipboard() : nullptr;
}
} // namespace

bool QtClipboard::hasBitmap() const {
    QClipboard* cb = systemClipboard();
    const QMimeData* data = cb != nullptr ? cb->mimeData() : nullptr;
    return data != nullptr && data->hasImage();
}

std::optional<Bitmap> QtClipboard::getBitmap() const {
    QClipboard* cb = systemClipboard();
    if (cb == nullptr)
        return std::nullopt;
    const QImage img = cb->image();
    if (img.isNull())
        return std::nullopt;
    return bitmapFromClipboardImage(img);
}

bool QtClipboard::setBitmap(const Bitmap& b) {
    QClipboard* cb = systemClipboard();
    if (cb == nullptr)
        return false;
    const QImage img = clipboardImage(b);
    cb->setImage(img);
    // QClipboard reports no failure; reading our own image back is the test.
    // While we own the clipboard this read does not leave the process.
    return cb->image().convertToFormat(QImage::Format_RGB32) == img;
}
