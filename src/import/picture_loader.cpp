#include "import/picture_loader.h"

#include <QFileInfo>
#include <QImage>
#include <QImageReader>

std::optional<Bitmap> LoadPicture(const std::string& path, KilnError& error) {
    const QString file = QString::fromStdString(path);
    if (!QFileInfo::exists(file)) {
        error = {error_code::FileNotFound, "File not found: " + path};
        return std::nullopt;
    }
    QImageReader reader(file);
    reader.setAllocationLimit(64);
    QImage img = reader.read();
    if (img.isNull()) {
        error = {error_code::InvalidPicture,
                 "Invalid picture: " + path + " (" + reader.errorString().toStdString() + ")"};
        return std::nullopt;
    }
    img = img.convertToFormat(QImage::Format_ARGB32);
    Bitmap b(img.width(), img.height());
    for (int y = 0; y < img.height(); ++y) {
        const auto* line = reinterpret_cast<const QRgb*>(img.constScanLine(y));
        for (int x = 0; x < img.width(); ++x) {
            const QRgb p = line[x];
            b.at(x, y) = qAlpha(p) < 128 ? TransparentColor : RGB(qRed(p), qGreen(p), qBlue(p));
        }
    }
    return b;
}
