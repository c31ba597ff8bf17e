#include "platform/qt/qt_clipboard.h"

#include "app/ui/qt_convert.h"
#include "import/qimage_bitmap.h"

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
    cb->setImage(img);
    // QClipboard reports no failure; reading our own image back is the test.
    // While we own the clipboard this read does not leave the process.
    return cb->image().convertToFormat(QImage::Format_RGB32) == img;
}
