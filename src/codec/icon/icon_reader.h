// Our own reader of .ico and .cur files, used for the read-back of the writer,
// the reload after Save As, the 16 x 16 view and Open.
//
// Follows the published icon, cursor and bitmap rules: resource type 1 or 2;
// 1, 4, 8, 24 and 32 bits per pixel; a colour table of the size the
// colours-used count gives at every depth (which our own 24-bit first pass
// needs); the AND mask; PNG-compressed entries through the PNG decoder. The
// bitmap entries are read by the same DIB code as .bmp files.
//
// An image's size is what its own header says (the bitmap header's width and
// half its height, or the PNG's size), whatever the directory's size bytes
// say: 0 (meant for 256), or a size that disagrees (64 x 32 for a 64 x 64
// bitmap, 256 for 194 x 313, as real files have). The system's loader reads
// such files so too. The image's bytes must still lie within its entry, which
// lies within the file: a header whose size runs past them is a fault, as
// the system's loader refuses one that runs past the file. A file with
// several images yields the one that is truly 32 x 32 with the most colours,
// otherwise the one truly nearest to 32 x 32 (the system's loader picks by
// the directory's sizes instead, and stretches what it picked).
//
// Tolerant where the system's own loader is: an image that is damaged is
// passed over when the file holds another that reads, and a 32-bit image whose
// alpha carries the transparency needs no AND mask, so a mask cut short or
// left out is no fault there.
//
// Damaged input gives a KilnError (481, "Invalid picture") naming the file and
// the fault (that of the first image when none reads); the reader never
// allocates more than a MaxIconDimension-square image.
//
// What a read costs is bounded by what it hands back, whatever the directory
// claims: every image's header is read (for a PNG its IHDR, whose size,
// colour type, depth and interlace method must be valid) and the images
// needed are chosen before any is decoded; entries whose data is the same
// bytes are decoded once; and every image decoded, passed over or not, takes
// its pixels and the bytes of its data from one allowance for the file
// (DecodeAllowance). An image the allowance cannot pay for is passed over as
// a damaged one is.
#pragma once

#include "codec/icon/hot_spot.h"
#include "codec/icon/icon_format.h"
#include "codec/picture/masked_picture.h"
#include "codec/picture/picture_limits.h"
#include "platform/error.h"
#include "surface/bitmap.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <vector>

struct IconImage {
    int bitCount = 0; // 1, 4, 8, 24 or 32; 32 for a PNG entry
    bool png = false;
    // The colour image as stored, transparent pixels included (black in our
    // files); what drawing the icon's image alone shows.
    Bitmap colours;
    // White where the pixel is transparent, black where it is opaque: what
    // drawing the icon's mask alone shows. At 32 bits and in PNG entries a
    // pixel with alpha below 128 is transparent.
    Bitmap mask;
    // The image's own straight alpha, 0 to 255 a pixel row by row, for a
    // 32-bit bitmap entry whose alpha is used and for a PNG entry; empty for
    // every other image, whose mask alone says what is transparent. The
    // colours of pixels whose alpha is 0 stay as stored.
    std::vector<std::uint8_t> alpha{};
    // A cursor's (resource type 2) hot spot from the chosen image's directory
    // entry; nothing for an icon.
    std::optional<HotSpot> hotSpot;

    int width() const { return colours.width(); }
    int height() const { return colours.height(); }
    // The picture as the editor shows it: TransparentColor where transparent.
    Bitmap picture() const;
    // The image with its mask and alpha (masked_picture.h), colours as stored.
    MaskedPicture masked() const { return {colours, mask, alpha}; }
};

// What the reader may still decode: pixels (each image's width times height;
// the bytes a PNG inflates are at most 8 a pixel and one a row) and bytes of
// the images' data read. One allowance serves one file, or every frame of an
// animated cursor together.
struct DecodeAllowance {
    std::int64_t pixels = 0;
    std::uint64_t bytes = 0;
};

// The allowance for a file of `fileBytes` whose output needs `outputPixels`
// beyond the chosen image: MaxIconFilePixels and twice the output's pixels;
// twice the file's bytes and a MiB.
DecodeAllowance iconFileAllowance(std::size_t fileBytes, std::int64_t outputPixels = 0);

// Decodes the chosen image of an icon or cursor file held in memory. `name`
// is the file's name for the error text.
std::optional<IconImage> ReadIcon(ByteView bytes, const std::string& name, KilnError& error);
std::optional<IconImage> ReadIcon(ByteView bytes, const std::string& name, KilnError& error,
                                  DecodeAllowance& allowance);
// Every image of the file that reads, in directory order, each with its own
// hot spot in a cursor, up to MaxIconFilePixels in all (images past that are
// passed over); a fault only when none reads.
std::optional<std::vector<IconImage>> ReadIconImages(ByteView bytes, const std::string& name,
                                                     KilnError& error);

// The chosen image (as ReadIcon) and, for each of `sides` in turn, of the
// images exactly that many pixels square the one with the most colours that
// reads (the first of equals), or nothing. Only these images are decoded.
struct IconSides {
    IconImage chosen;
    std::vector<std::optional<IconImage>> ofSide;
};
std::optional<IconSides> ReadIconSides(ByteView bytes, std::span<const int> sides,
                                       const std::string& name, KilnError& error,
                                       DecodeAllowance& allowance);

// The size of the image ReadIcon chooses first, from the headers alone:
// nothing is decoded. A fault as ReadIcon's when no image's header reads.
struct ChosenSize {
    int width = 0;
    int height = 0;
};
std::optional<ChosenSize> ChosenIconSize(ByteView bytes, const std::string& name, KilnError& error);

// A file's directory and every image's header, read and checked once with
// nothing decoded, for a file that is read more than once (each frame of an
// animated cursor): the reads below that take it start from it instead of
// reading the headers again. It is handed back with the bytes it was read
// from. Copies share one reading.
class IconHeaders {
public:
    struct Parsed;

    // Nothing, with a fault as ChosenIconSize's, when no image's header reads.
    static std::optional<IconHeaders> read(ByteView bytes, const std::string& name,
                                           KilnError& error);
    ChosenSize chosenSize() const;
    const Parsed& parsed() const { return *parsed_; }

private:
    explicit IconHeaders(std::shared_ptr<const Parsed> parsed) : parsed_(std::move(parsed)) {}
    std::shared_ptr<const Parsed> parsed_;
};

// ReadIcon and ReadIconSides of `bytes` whose headers are `headers`.
std::optional<IconImage> ReadIcon(ByteView bytes, const IconHeaders& headers,
                                  const std::string& name, KilnError& error,
                                  DecodeAllowance& allowance);
std::optional<IconSides> ReadIconSides(ByteView bytes, const IconHeaders& headers,
                                       std::span<const int> sides, const std::string& name,
                                       KilnError& error, DecodeAllowance& allowance);

// The pixels of every image the reader has decoded on this thread so far: a
// count for tests and benchmarks to bound a read's work by.
std::int64_t iconPixelsDecoded();
std::optional<IconImage> ReadIconFile(const std::string& path, KilnError& error);
