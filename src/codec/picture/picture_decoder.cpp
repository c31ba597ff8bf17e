#include "codec/picture/picture_decoder.h"

#include "codec/icon/animated_cursor.h"
#include "codec/picture/bmp_decoder.h"
#include "codec/bytes/byte_source.h"
#include "codec/picture/gif_decoder.h"
#include "codec/icon/icon_reader.h"
#include "codec/picture/jpeg_decoder.h"
#include "codec/picture/kept_picture.h"
#include "codec/picture/metafile_renderer.h"
#include "codec/picture/png_decoder.h"
#include "files/errors.h"

#include <algorithm>
#include <array>

namespace {

Bitmap visible(const KeptPicture& p) {
    Bitmap b = p.colours;
    for (int y = 0; y < b.height(); ++y)
        for (int x = 0; x < b.width(); ++x)
            if (p.mask.at(x, y) == White)
                b.at(x, y) = TransparentColor;
    return b;
}

Bitmap topLeftOf(const Bitmap& b, int keep) {
    const int w = std::min(b.width(), keep), h = std::min(b.height(), keep);
    if (w == b.width() && h == b.height())
        return b;
    Bitmap out(w, h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            out.at(x, y) = b.at(x, y);
    return out;
}

Bytes wholeIconFile(const ByteSource& source, const char* what) {
    if (source.size() > MaxIconFileBytes)
        decodeFault(std::string(what) + " is too large (more than " +
                    std::to_string(MaxIconFileBytes) + " bytes)");
    Bytes bytes(static_cast<std::size_t>(source.size()));
    if (source.read(0, bytes) != bytes.size())
        decodeFault("the file could not be read whole");
    return bytes;
}

std::optional<DecodedPicture> decodeIcon(const ByteSource& source, const std::string& name,
                                         KilnError& error, int keep) {
    const Bytes bytes = wholeIconFile(source, "the icon file");
    const std::optional<IconImage> icon = ReadIcon(bytes, name, error);
    if (!icon)
        return std::nullopt;
    return DecodedPicture{icon->width(), icon->height(),           topLeftOf(icon->picture(), keep),
                          icon->hotSpot, iconTypeOf(bytes, *icon), {}};
}

// The frame of the first step, its image chosen as an icon file's.
std::optional<DecodedPicture> decodeAnimatedCursor(const ByteSource& source,
                                                   const std::string& name, KilnError& error,
                                                   int keep) {
    const Bytes bytes = wholeIconFile(source, "the animated cursor");
    const std::optional<AnimatedCursor> cursor = ReadAnimatedCursor(bytes, name, error);
    if (!cursor)
        return std::nullopt;
    const std::optional<IconImage> icon =
        ReadIcon(cursor->frames[cursor->frameOfStep(0)], name, error);
    if (!icon)
        return std::nullopt;
    return DecodedPicture{icon->width(), icon->height(), topLeftOf(icon->picture(), keep),
                          icon->hotSpot, std::nullopt,   {}};
}

DecodedPicture decodeWmf(const ByteSource& source, int keep) {
    if (source.size() > MaxMetafileFileBytes)
        decodeFault("the metafile is too large (more than " + std::to_string(MaxMetafileFileBytes) +
                    " bytes)");
    Bytes bytes(static_cast<std::size_t>(source.size()));
    if (source.read(0, bytes) != bytes.size())
        decodeFault("the file could not be read whole");
    std::string fault;
    std::optional<MetafilePicture> m = decodeMetafile(bytes, keep, fault);
    if (!m)
        decodeFault(fault);
    return DecodedPicture{m->width,     m->height,    std::move(m->topLeft),
                          std::nullopt, std::nullopt, std::move(m->sandboxWarning)};
}

std::optional<DecodedPicture> decode(const ByteSource& source, const std::string& name,
                                     KilnError& error, int keep) {
    keep = static_cast<int>(std::clamp<std::int64_t>(keep, 0, MaxPictureSide));
    std::array<std::uint8_t, FormatHeadSize> head{};
    const std::size_t got = source.read(0, head);
    try {
        KeptPicture p;
        switch (detectPictureFormat(std::span(head).first(got))) {
        case PictureFormat::Icon:
            return decodeIcon(source, name, error, keep);
        case PictureFormat::AnimatedCursor:
            return decodeAnimatedCursor(source, name, error, keep);
        case PictureFormat::Bmp:
            p = decodeBmp(source, keep);
            break;
        case PictureFormat::Png:
            p = decodePng(source, keep);
            break;
        case PictureFormat::Jpeg:
            p = decodeJpeg(source, keep);
            break;
        case PictureFormat::Gif:
            p = decodeGif(source, keep);
            break;
        case PictureFormat::Wmf:
            return decodeWmf(source, keep);
        case PictureFormat::Unknown:
            decodeFault("not a picture format the editor reads");
        }
        return DecodedPicture{p.width, p.height, visible(p), std::nullopt, std::nullopt, {}};
    } catch (const DecodeFault& f) {
        error = {error_code::InvalidPicture, "Invalid picture: " + name + ": " + f.what};
    }
    return std::nullopt;
}

} // namespace

std::optional<DecodedPicture> decodePicture(std::span<const std::uint8_t> bytes,
                                            const std::string& name, KilnError& error, int keep) {
    const ByteSource source(bytes);
    return decode(source, name, error, keep);
}

std::optional<DecodedPicture> decodePictureSource(const ByteSource& source, const std::string& name,
                                                  KilnError& error, int keep) {
    std::optional<DecodedPicture> picture = decode(source, name, error, keep);
    // A read the file system refused is the file's fault, not the picture's.
    if (source.failed()) {
        error = fileio::errorFromErrno(source.failed(), name);
        return std::nullopt;
    }
    return picture;
}

std::optional<DecodedPicture> decodePictureFile(const std::string& path, KilnError& error,
                                                int keep) {
    const std::optional<ByteSource> source = ByteSource::openFile(path, error);
    if (!source)
        return std::nullopt;
    return decodePictureSource(*source, path, error, keep);
}
