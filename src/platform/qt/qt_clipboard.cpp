#include "platform/qt/qt_clipboard.h"

#include "app/ui/qt_convert.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>

bool QtClipboard::hasBitmap() const {
    const QMimeData* data = QGuiApplication::clipboard()->mimeData();
    return data != nullptr && data->hasImage();
}

std::optional<Bitmap> QtClipboard::getBitmap() const {
    const QImage img = QGuiApplication::clipboard()->image().convertToFormat(QImage::Format_ARGB32);
    if (img.isNull())
        return std::nullopt;
    Bitmap b(img.width(), img.height());
    for (int y = 0; y < img.height(); ++y) {
        const auto* line = reinterpret_cast<const QRgb*>(img.constScanLine(y));
        for (int x = 0; x < img.width(); ++x)
            b.at(x, y) = qAlpha(line[x]) < 128 ? TransparentColor
                                               : RGB(qRed(line[x]), qGreen(line[x]), qBlue(line[x]));
    }
    return b;
}

bool QtClipboard::setBitmap(const Bitmap& b) {
    QClipboard* cb = QGuiApplication::clipboard();
    if (cb == nullptr)
        return false;
    cb->setImage(toQImage(b));
    return true;
}
