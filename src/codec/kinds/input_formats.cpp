/*
 * Recognises a picture's format from its first bytes and holds the table that leads from a format
 * to its decoders. Detection tries the rows in order, and the row found supplies the decoder, a
 * row streamer where there is one, and the size bound. The decoders all end in a DecodedPicture:
 * the size of the whole picture, but pixels only for the top-left part the caller wants kept.
 * Icons, animated cursors and metafiles are first read whole into memory under their row's limit;
 * the others work from the ByteSource.
 */
#include "codec/kinds/input_formats.h"

#include "codec/icon/animated_cursor.h"
#include "codec/icon/icon_reader.h"
#include "codec/picture/bmp_decoder.h"
#include "codec/picture/gif_decoder.h"
#include "codec/picture/jpeg_decoder.h"
#include "codec/picture/metafile.h"
#include "codec/picture/metafile_renderer.h"
#include "codec/picture/picture_limits.h"
#include "codec/picture/png_decoder.h"

#include <algorithm>
#include <array>
#include <initializer_list>

namespace {

// The wanted bytes are ints so that values such as 0x89 compare as 137 and not as a negative char.
// A head shorter than the signature does not match.
bool startsWith(ByteView head, std::initializer_list<int> bytes) {
    if (head.size() < bytes.size())
        return false;
    return std::equal(bytes.begin(), bytes.end(), head.begin(),
                      [](int want, std::uint8_t have) { return want == have; });
}

bool looksLikePng(ByteView head) {
    return startsWith(head, {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'});
}

bool looksLikeJpeg(ByteView head) {
    return startsWith(head, {0xFF, 0xD8, 0xFF});
}

bool looksLikeGif(ByteView head) {
    return startsWith(head, {'G', 'I', 'F', '8', '7', 'a'}) ||
           startsWith(head, {'G', 'I', 'F', '8', '9', 'a'});
}

bool looksLikeBmp(ByteView head) {
    return startsWith(head, {'B', 'M'});
}

// Reserved 0, then resource type 1 (icon) or 2 (cursor).
bool looksLikeIcon(ByteView head) {
    return startsWith(head, {0, 0, 1, 0}) || startsWith(head, {0, 0, 2, 0});
}

// A program or library: the "MZ" of its DOS header.
bool looksLikeProgram(ByteView head) {
    return startsWith(head, {'M', 'Z'});
}

// Works on the kept pixels, which may be fewer than the picture's stated size, and needs a mask as
// large as they are.
Bitmap visible(const KeptPicture& p) {
    Bitmap b = p.colours;
    for (int y = 0; y < b.height(); ++y)
        for (int x = 0; x < b.width(); ++x)
            if (p.mask.at(x, y) == White)
                b.at(x, y) = TransparentColor;
    return b;
}

Bitmap topLeftOf(const Bitmap& b, int keep) {
    // Each side is limited on its own and never enlarged: with keep 32, a 20 x 48 bitmap becomes
    // 20 x 32.
    const int w = std::min(b.width(), keep), h = std::min(b.height(), keep);
    if (w == b.width() && h == b.height())
        return b;
    Bitmap out(w, h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            out.at(x, y) = b.at(x, y);
    return out;
}

// The picture's top-left keep x keep pixels, alpha included.
MaskedPicture topLeftOf(const MaskedPicture& p, int keep) {
    MaskedPicture out{topLeftOf(p.colours, keep), topLeftOf(p.mask, keep)};
    // An empty alpha means the picture has none, and it stays empty so that the result says the
    // same.
    if (p.alpha.empty())
        return out;
    const int w = out.colours.width(), h = out.colours.height();
    out.alpha.resize(static_cast<std::size_t>(w) * static_cast<std::size_t>(h));
    // The two sides have different row widths. When a picture 48 wide is cut to 32, pixel (5, 2)
    // moves from index 2 * 48 + 5 = 101 to 2 * 32 + 5 = 69.
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            out.alpha[static_cast<std::size_t>(y) * w + x] =
                p.alpha[static_cast<std::size_t>(y) * p.colours.width() + x];
    return out;
}

// The decoder is a template argument, so each instance is an ordinary function with the signature
// the table's decode column takes.
template <KeptPicture (*Decode)(const ByteSource&, int)>
DecodedPicture kept(const ByteSource& source, int keep) {
    KeptPicture p = Decode(source, keep);
    // Built before the colours and mask are moved into the result below.
    Bitmap shown = visible(p);
    return DecodedPicture{p.width,
                          p.height,
                          std::move(shown),
                          std::nullopt,
                          std::nullopt,
                          {},
                          {std::move(p.colours), std::move(p.mask), std::move(p.alpha)}};
}

KeptPicture keptPng(const ByteSource& source, int keep) {
    return decodePng(source, keep);
}

void streamPngRows(const ByteSource& source, PictureRows& rows) {
    streamPng(source, rows);
}

// The readers below name no file: the fault they give is handed on, and the
// caller names the file.
DecodedPicture decodeIcon(const ByteSource& source, int keep) {
    // The lookup can be dereferenced unchecked because Formats has a row for icons; removing that
    // row would break this.
    const Bytes bytes = readWholeFile(source, *inputFormat(PictureFormat::Icon));
    KilnError error;
    const std::optional<IconImage> icon = ReadIcon(bytes, "", error);
    if (!icon)
        decodeFault(error.fault);
    // Width and height are those of the chosen image, even where keep cuts the two pictures beside
    // them.
    return DecodedPicture{icon->width(),
                          icon->height(),
                          topLeftOf(icon->picture(), keep),
                          icon->hotSpot,
                          iconTypeOf(bytes, *icon),
                          {},
                          topLeftOf(icon->masked(), keep)};
}

// The frame of the first step, its image chosen as an icon file's.
DecodedPicture decodeAnimatedCursor(const ByteSource& source, int keep) {
    const Bytes bytes = readWholeFile(source, *inputFormat(PictureFormat::AnimatedCursor));
    KilnError error;
    const std::optional<AnimatedCursor> cursor = ReadAnimatedCursor(bytes, "", error);
    if (!cursor)
        decodeFault(error.fault);
    // The step table is asked for the first step's frame, as that need not be frame 0. The frame
    // is a complete icon file, so ReadIcon picks the image and supplies the hot spot.
    const std::optional<IconImage> icon =
        ReadIcon(cursor->frames[cursor->frameOfStep(0)], "", error);
    if (!icon)
        decodeFault(error.fault);
    return DecodedPicture{icon->width(),
                          icon->height(),
                          topLeftOf(icon->picture(), keep),
                          icon->hotSpot,
                          std::nullopt,
                          {},
                          topLeftOf(icon->masked(), keep)};
}

DecodedPicture decodeWmf(const ByteSource& source, int keep) {
    const Bytes bytes = readWholeFile(source, *inputFormat(PictureFormat::Wmf));
    std::string fault;
    std::optional<MetafilePicture> m = decodeMetafile(bytes, keep, fault);
    if (!m)
        decodeFault(fault);
    // Must come before the return, which moves topLeft away.
    MaskedPicture masked = maskedPicture(m->topLeft);
    return DecodedPicture{m->width,         m->height,    std::move(m->topLeft),
                          std::nullopt,     std::nullopt, std::move(m->sandboxWarning),
                          std::move(masked)};
}

// A null decoder means the format is recognised but not decoded through this table, as for
// programs; a null streamer means there is no row-by-row reading. Rows read with readWholeFile
// need both a bound with a limit and a name for its message.
constexpr std::array<InputFormat, 8> Formats{{
    {PictureFormat::Png, looksLikePng, kept<keptPng>, streamPngRows, FormatBound::Picture, nullptr},
    {PictureFormat::Jpeg, looksLikeJpeg, kept<decodeJpeg>, streamJpeg, FormatBound::Picture,
     nullptr},
    {PictureFormat::Gif, looksLikeGif, kept<decodeGif>, streamGif, FormatBound::Picture, nullptr},
    {PictureFormat::Bmp, looksLikeBmp, kept<decodeBmp>, streamBmp, FormatBound::Picture, nullptr},
    {PictureFormat::Icon, looksLikeIcon, decodeIcon, nullptr, FormatBound::IconFile,
     "the icon file"},
    {PictureFormat::AnimatedCursor, looksLikeAnimatedCursor, decodeAnimatedCursor, nullptr,
     FormatBound::IconFile, "the animated cursor"},
    {PictureFormat::Wmf, looksLikeMetafile, decodeWmf, nullptr, FormatBound::Metafile,
     "the metafile"},
    {PictureFormat::Program, looksLikeProgram, nullptr, nullptr, FormatBound::Program, nullptr},
}};

} // namespace

// 0 stands for a format that is not read whole, not for an absence of limit.
std::uint64_t wholeFileBytes(FormatBound bound) {
    switch (bound) {
    case FormatBound::IconFile:
        return MaxIconFileBytes;
    case FormatBound::Metafile:
        return MaxMetafileFileBytes;
    case FormatBound::Picture:
    case FormatBound::Program:
        break;
    }
    return 0;
}

std::span<const InputFormat> inputFormats() {
    return Formats;
}

// Points into the static table, so the result stays valid for the whole run. It is null for a
// format without a row, such as Unknown.
const InputFormat* inputFormat(PictureFormat format) {
    const auto row = std::find_if(Formats.begin(), Formats.end(),
                                  [&](const InputFormat& f) { return f.id == format; });
    return row == Formats.end() ? nullptr : &*row;
}

// The first matching row wins, so a new signature that overlaps another must be placed with care.
PictureFormat detectPictureFormat(std::span<const std::uint8_t> head) {
    for (const InputFormat& format : Formats)
        if (format.recognise(head))
            return format.id;
    return PictureFormat::Unknown;
}

PictureFormat recognisedFormat(const ByteSource& source) {
    std::array<std::uint8_t, FormatHeadSize> head{};
    const std::size_t got = source.read(0, head);
    // Only the bytes actually read are examined. With the zero padding included, a three-byte file
    // 00 00 01 would pass for an icon.
    return detectPictureFormat(std::span(head).first(got));
}

// Only for formats whose row has a wholeName: the others have a limit of 0, and the message would
// be built from a null pointer.
Bytes readWholeFile(const ByteSource& source, const InputFormat& format) {
    const std::uint64_t most = wholeFileBytes(format.bound);
    // Checked before the buffer is allocated, so an oversized file costs no memory.
    if (source.size() > most)
        decodeFault(std::string(format.wholeName) + " is too large (more than " +
                    std::to_string(most) + " bytes)");
    Bytes bytes(static_cast<std::size_t>(source.size()));
    if (source.read(0, bytes) != bytes.size())
        decodeFault("the file could not be read whole");
    return bytes;
}
