#include "import/picture_loader.h"

#include "import/qimage_bitmap.h"

#include "codec/file_io.h"
#include "codec/icon_reader.h"
#include "surface/surface.h"

#include <QBuffer>
#include <QByteArray>
#include <QImage>
#include <QImageReader>

namespace {

constexpr std::size_t MaxPictureFile = 64u << 20;
constexpr int MaxPictureSide = 16384;

KilnError invalid(const std::string& path, const std::string& fault) {
    return {error_code::InvalidPicture, "Invalid picture: " + path + ": " + fault};
}

std::optional<Bitmap> readWithQt(const Bytes& bytes, const std::string& path, KilnError& error) {
    QByteArray data = QByteArray::fromRawData(reinterpret_cast<const char*>(bytes.data()),
                                              static_cast<qsizetype>(bytes.size()));
    QBuffer buffer(&data);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer);
    reader.setDecideFormatFromContent(true);
    const QByteArray format = reader.format();
    if (format != "bmp" && format != "png" && format != "gif" && format != "jpeg" &&
        format != "jpg") {
        error = invalid(path, "not a picture format the editor reads");
        return std::nullopt;
    }
    const QSize size = reader.size();
    if (size.width() > MaxPictureSide || size.height() > MaxPictureSide) {
        error = invalid(path, "the picture is too large");
        return std::nullopt;
    }
    reader.setAllocationLimit(256);
    QImage img = reader.read();
    if (img.isNull()) {
        error = invalid(path, reader.errorString().toStdString());
        return std::nullopt;
    }
    return bitmapFromQImage(img);
}

} // namespace

std::optional<Bitmap> LoadPicture(const std::string& path, KilnError& error) {
    const std::optional<Bytes> bytes = fileio::readFile(path, error, MaxPictureFile);
    if (!bytes)
        return std::nullopt;
    if (looksLikeIconFile(*bytes)) {
        const std::optional<IconImage> icon = ReadIcon(*bytes, path, error);
        if (!icon)
            return std::nullopt;
        return icon->picture();
    }
    return readWithQt(*bytes, path, error);
}

Bitmap PlaceInEditImage(const Bitmap& picture) {
    Surface image(32, 32, TransparentColor);
    image.setPicture(picture);
    return image.image();
}
