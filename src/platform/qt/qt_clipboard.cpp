#include "platform/qt/qt_clipboard.h"

#include "app/ui/qt_convert.h"
#include "import/qimage_bitmap.h"

#include <QBuffer>
#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>

QImage clipboardImage(const Bitmap& b) {
    return toQImage(b);
}

Bitmap bitmapFromClipboardImage(const QImage& image) {
    return bitmapFromQImage(image);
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
    auto* data = new QMimeData;
    // The plain bitmap, in every image format the system offers; and as PNG
    // with alpha 0 where the picture is transparent, since a plain bitmap
    // would show other programs our transparent grey as a colour. Given
    // explicitly, the PNG is offered in place of one made from the bitmap.
    data->setImageData(img);
    QByteArray png;
    QBuffer buffer(&png);
    if (buffer.open(QIODevice::WriteOnly) && toQImage(b, true).save(&buffer, "PNG"))
        data->setData("image/png", png);
    cb->setMimeData(data);
    // QClipboard reports no failure; reading our own image back is the test.
    // While we own the clipboard this read does not leave the process.
    return cb->image().convertToFormat(QImage::Format_RGB32) == img;
}
