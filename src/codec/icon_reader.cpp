/*
 * Turns the bytes of an icon or cursor file into one IconImage or a list of them. A first stage
 * walks the directory and checks each image's header and lengths without decoding pixels; a second
 * decodes an image that passed, as PNG or as bitmap rows with a mask. The one-image path picks the
 * best candidate and falls back to the next when decoding fails, while the list path decodes the
 * usable ones in file order. Faults travel as DecodeFault: an image's own is filed under its
 * number, and one that concerns the whole file ends the read and becomes a KilnError at the public
 * functions.
 */
#include "codec/icon_reader.h"

#include "codec/byte_reader.h"
#include "codec/byte_source.h"
#include "codec/dib.h"
#include "codec/kept_picture.h"
#include "codec/picture_decoder.h"
#include "codec/picture_limits.h"
#include "codec/png_decoder.h"
#include "files/read.h"

#include <algorithm>
#include <cstdlib>
#include <map>
#include <vector>

namespace {

// Marked noreturn so that a check can end in it without a return after it; the DecodeFault is
// caught per image, or by the public functions below.
[[noreturn]] void fault(std::string what) {
    decodeFault(std::move(what));
}

std::string str(std::uint64_t v) {
    return std::to_string(v);
}

// What the directory and the image's own header say about one image. The
// header's size (the PNG's own, or the bitmap header's width and half its
// height) is the image's; the directory's size bytes are not consulted.
struct Entry {
    int number = 0; // 1-based, for messages
    IconDirEntry dir;
    // A view into the caller's file bytes, not a copy, so an Entry must not outlive them.
    ByteView data;
    bool png = false;
    int width = 0;
    int height = 0;
    int bitCount = 0;
    // Bitmap entries only
    dib::Header info;
    std::uint64_t tableEntries = 0;
    std::uint64_t colourAt = 0;
    // Offsets count from the start of this image's data, not of the file, and are 64-bit so that
    // sizes from the file cannot wrap them.
    std::uint64_t maskAt = 0;
    std::string maskCutShort; // the fault, if the image turns out to need its mask
};

std::string imageName(const Entry& e) {
    return "image " + std::to_string(e.number);
}

// Runs before the sizes are narrowed to int and used in length sums, so both always lie in 1 to
// MaxIconDimension afterwards. The 64-bit parameters let a header's raw value arrive unchanged.
void checkDimensions(const Entry& e, std::int64_t w, std::int64_t h) {
    if (w <= 0 || h <= 0)
        fault(imageName(e) + " has an impossible size of " + std::to_string(w) + " x " +
              std::to_string(h));
    if (w > MaxIconDimension || h > MaxIconDimension)
        fault(imageName(e) + " is too large (" + std::to_string(w) + " x " + std::to_string(h) +
              "; at most " + std::to_string(MaxIconDimension) + " x " +
              std::to_string(MaxIconDimension) + ")");
}

// PNG stores integers most significant byte first, unlike the bitmap fields read with le32: 00 00
// 01 00 is 256. Four readable bytes are needed at p.
std::uint32_t bigEndian32(const std::uint8_t* p) {
    return static_cast<std::uint32_t>(p[0]) << 24 | static_cast<std::uint32_t>(p[1]) << 16 |
           static_cast<std::uint32_t>(p[2]) << 8 | static_cast<std::uint32_t>(p[3]);
}

void inspectPng(Entry& e) {
    // Signature, then the IHDR chunk: length, "IHDR", width, height, ...
    constexpr std::size_t IhdrEnd = 8 + 4 + 4 + 13 + 4;
    // 33 bytes: signature 8, chunk length 4, chunk name 4, header fields 13, checksum 4. The fixed
    // offsets up to 23 used below rely on this check.
    if (e.data.size() < IhdrEnd)
        fault("the PNG data of " + imageName(e) + " is cut short (" + str(e.data.size()) +
              " bytes)");
    const std::uint8_t* p = e.data.data();
    // The chunk name follows the 8-byte signature and the 4-byte length, hence offset 12; width
    // and height come right after it, at 16 and 20.
    if (p[12] != 'I' || p[13] != 'H' || p[14] != 'D' || p[15] != 'R')
        fault("the PNG data of " + imageName(e) + " does not start with its header");
    const std::uint32_t w = bigEndian32(p + 16);
    const std::uint32_t h = bigEndian32(p + 20);
    checkDimensions(e, w > 0x7FFFFFFF ? -1 : w, h > 0x7FFFFFFF ? -1 : h);
    e.width = static_cast<int>(w);
    e.height = static_cast<int>(h);
    // Recorded as 32 whatever the PNG's own depth, so in choose a PNG outranks a bitmap of fewer
    // bits at the same distance.
    e.bitCount = 32;
}

void inspectBitmap(Entry& e) {
    if (e.data.size() < dib::InfoHeaderSize)
        fault(imageName(e) + " is too short for its bitmap header (" + str(e.data.size()) +
              " bytes)");
    const std::uint32_t size = le32(e.data, 0);
    // The header states its own length. Longer headers than the basic one are accepted as long as
    // they fit in the data, and the colour table is then looked for after that stated length.
    if (size < dib::InfoHeaderSize || size > e.data.size())
        fault(imageName(e) + " has a bitmap header of unsupported size " + str(size));
    try {
        e.info = dib::readHeader(ByteSource(e.data), 0);
    } catch (const DecodeFault& f) {
        // The fault is raised again with the image's number in front, since readHeader knows
        // nothing of the directory.
        fault(imageName(e) + ": " + f.what);
    }
    const dib::Header& h = e.info;
    // The header's height counts the colour rows and the mask rows together, so a 32 x 32 image
    // says 64. Zero and negative heights pass this test and are refused by checkDimensions: -64
    // halves to -32, and -1 halves to 0.
    if (h.height % 2 != 0 && h.height > 0)
        fault("the bitmap header height of " + imageName(e) + " (" + std::to_string(h.height) +
              ") is not twice the image height");
    checkDimensions(e, h.width, h.height / 2);
    e.width = static_cast<int>(h.width);
    e.height = static_cast<int>(h.height / 2);
    const int bpp = h.bitCount;
    if (bpp != 1 && bpp != 4 && bpp != 8 && bpp != 24 && bpp != 32)
        fault(imageName(e) + " has an unknown bit depth of " + std::to_string(bpp));
    e.bitCount = bpp;
    if (h.compression != 0)
        fault(imageName(e) + " is compressed (method " + str(h.compression) +
              "), which icons do not use");

    if (bpp <= 8) {
        // 2, 16 or 256 colours for 1, 4 or 8 bits.
        const std::uint64_t most = 1u << bpp;
        if (h.clrUsed > most)
            fault(imageName(e) + " declares " + str(h.clrUsed) + " colours used; " +
                  std::to_string(bpp) + " bits allow at most " + str(most));
        // The directory's count is a single byte and cannot exceed 256, so the test would be
        // pointless at 8 bits. A count of 0 passes, which the first pass's two-colour icons need.
        if (bpp < 8 && e.dir.colourCount > most)
            fault("the directory gives " + imageName(e) + " " + str(e.dir.colourCount) +
                  " colours; " + std::to_string(bpp) + " bits allow at most " + str(most));
    }
    // Above 8 bits the table is optional, and as long as colours used says.
    e.tableEntries = dib::tableEntries(h);
    const std::uint64_t rows = static_cast<std::uint64_t>(e.height);
    // The 24-bit first pass declares one table entry, so its colours start at 40 + 4 = 44. Its 32
    // rows of 96 bytes put the mask at 3116, and 32 mask rows of 4 bytes end at 3244. Ignoring the
    // entry would shift every pixel by four bytes.
    e.colourAt = h.size + 4 * e.tableEntries;
    e.maskAt = e.colourAt + rowLength(static_cast<std::uint64_t>(e.width), bpp) * rows;
    const std::uint64_t end = e.maskAt + rowLength(static_cast<std::uint64_t>(e.width), 1) * rows;
    const std::uint64_t have = e.data.size();
    if (e.colourAt > have)
        fault("the colour table of " + imageName(e) + " (" + str(e.tableEntries) +
              " entries) is cut short");
    if (e.maskAt > have)
        fault("the colour image of " + imageName(e) + " is cut short (" + str(e.maskAt) +
              " bytes needed, " + str(have) + " present)");
    // Only noted, not raised: an image whose alpha channel is used never needs its mask, and
    // decodeBitmapEntry knows that only after decoding the rows.
    if (end > have)
        e.maskCutShort = "the mask of " + imageName(e) + " is cut short (" + str(end) +
                         " bytes needed, " + str(have) + " present)";
}

Entry inspect(ByteView file, const IconDirEntry& dir, int number) {
    Entry e;
    e.number = number;
    e.dir = dir;
    const std::uint64_t offset = e.dir.imageOffset;
    const std::uint64_t size = e.dir.bytesInRes;
    if (size == 0)
        fault(imageName(e) + " is empty");
    // The sum is made in 64 bits, where two 32-bit fields cannot wrap round to a small value that
    // would pass.
    if (offset + size > file.size())
        fault(imageName(e) + " (offset " + str(offset) + ", " + str(size) +
              " bytes) runs past the end of the file (" + str(file.size()) + " bytes)");
    e.data = file.subspan(static_cast<std::size_t>(offset), static_cast<std::size_t>(size));
    // The content decides between PNG and bitmap; the directory has no field for it.
    e.png = detectPictureFormat(e.data) == PictureFormat::Png;
    if (e.png)
        inspectPng(e);
    else
        inspectBitmap(e);
    return e;
}

// The 32 x 32 image with the most colours; failing that, the one nearest to
// 32 x 32 (then the one with more colours, then the first).
std::vector<Entry>::const_iterator choose(const std::vector<Entry>& entries) {
    // The list must not be empty, as best is dereferenced at once.
    auto best = entries.begin();
    // The width and height differences are added: 48 x 48 and 16 x 16 are both 32 away, so the bit
    // count decides between them. Strict comparisons keep the earlier image on a full tie.
    auto distance = [](const Entry& e) { return std::abs(e.width - 32) + std::abs(e.height - 32); };
    for (auto e = entries.begin(); e != entries.end(); ++e) {
        const int d = distance(*e), bd = distance(*best);
        if (d < bd || (d == bd && e->bitCount > best->bitCount))
            best = e;
    }
    return best;
}

IconImage decodePngEntry(const Entry& e) {
    KeptPicture p = decodePng(ByteSource(e.data), MaxIconDimension, imageName(e));
    // inspectPng took the size from the raw header bytes; a decoder that arrives at another size
    // means the data cannot be relied on.
    if (p.width != e.width || p.height != e.height)
        fault("the PNG data of " + imageName(e) + " is damaged or cut short");
    IconImage out;
    out.png = true;
    out.bitCount = 32;
    out.colours = std::move(p.colours);
    out.mask = std::move(p.mask);
    return out;
}

IconImage decodeBitmapEntry(const Entry& e) {
    const ByteSource source(e.data);
    dib::Header rows = e.info;
    rows.height = e.height; // the colour rows alone, bottom-up
    const std::vector<Colour> table = dib::readTable(source, rows.size, e.tableEntries, rows);
    // The dimensions were checked against MaxIconDimension, so passing it as the limit keeps the
    // whole image.
    KeptPicture p = dib::decodeRows(source, e.colourAt, rows, table, MaxIconDimension,
                                    {.strictIndices = true, .name = imageName(e)});
    IconImage out;
    out.bitCount = e.bitCount;
    out.colours = std::move(p.colours);
    out.mask = std::move(p.mask);
    // An alpha channel rules; the AND mask is for readers without alpha.
    if (p.alphaUsed)
        return out;
    // Without alpha the mask is needed after all, so the fault put off by inspectBitmap is raised
    // before any mask byte is read.
    if (!e.maskCutShort.empty())
        fault(e.maskCutShort);
    const int w = e.width, h = e.height;
    const std::size_t maskStride = rowLength(static_cast<std::uint64_t>(w), 1);
    for (int row = 0; row < h; ++row) {
        // Mask rows are stored bottom-up like the colour rows: in an image 32 high, stored row 0
        // is y = 31.
        const int y = h - 1 - row;
        const std::uint8_t* m =
            e.data.data() + e.maskAt + static_cast<std::size_t>(row) * maskStride;
        for (int x = 0; x < w; ++x)
            if (m[x / 8] & (0x80 >> (x % 8)))
                out.mask.at(x, y) = White;
    }
    return out;
}

// Throws only for faults of the file as a whole. An image that fails inspection goes into faults
// under its 1-based number and the walk goes on.
std::vector<Entry> inspectAll(ByteView file, IconDirectory& d, std::map<int, std::string>& faults) {
    if (file.size() < IconDirectory::Size)
        fault("the file is too short to be an icon (" + str(file.size()) + " bytes)");
    ByteReader r(file);
    d = getDirectory(r);
    if (d.reserved != 0 || (d.type != 1 && d.type != 2))
        fault("not an icon or cursor file");
    // Refusing an empty directory also guarantees the callers a recorded fault whenever no image
    // is left.
    if (d.count == 0)
        fault("the file holds no images");
    // The directory takes 6 bytes and each entry 16, so three images need 54. The check lets the
    // loop read its entries without running out of data.
    const std::uint64_t directoryEnd = IconDirectory::Size + IconDirEntry::Size * d.count;
    if (directoryEnd > file.size())
        fault("the image directory is cut short (" + str(directoryEnd) + " bytes needed, " +
              str(file.size()) + " present)");
    std::vector<Entry> usable;
    for (int i = 0; i < d.count; ++i) {
        // Read outside the try and for every image, so the reader stays in step with the directory
        // whatever happens to the image itself.
        const IconDirEntry dir = getDirEntry(r);
        try {
            usable.push_back(inspect(file, dir, i + 1));
        } catch (const DecodeFault& f) {
            faults.emplace(i + 1, f.what);
        }
    }
    return usable;
}

IconImage decodeEntry(const Entry& e, const IconDirectory& d) {
    IconImage image = e.png ? decodePngEntry(e) : decodeBitmapEntry(e);
    // In a cursor's directory entry the planes and bit count fields hold the hot spot's x and y. A
    // file of type 1 gets no hot spot here, even one the first pass wrote as a cursor.
    if (d.type == 2)
        image.hotSpot = HotSpot{e.dir.planes, e.dir.bitCount};
    return image;
}

IconImage read(ByteView file) {
    // Images that fail are passed over while another remains; when none
    // reads, the fault of the first one is the file's.
    IconDirectory d;
    std::map<int, std::string> faults;
    std::vector<Entry> usable = inspectAll(file, d, faults);
    while (!usable.empty()) {
        const auto chosen = choose(usable);
        try {
            return decodeEntry(*chosen, d);
        } catch (const DecodeFault& f) {
            faults.emplace(chosen->number, f.what);
        }
        // Done last, because the handler above still reads the number through this iterator. Each
        // failure shortens the list, so the loop ends.
        usable.erase(chosen);
    }
    // The map is ordered by image number, so this is the fault of the lowest-numbered image, not
    // of the first one tried. Each image was either refused by inspectAll or failed to decode, so
    // there is at least one.
    fault(faults.begin()->second);
}

// Failing images are left out without notice unless none can be read, so a place in the result
// need not match the image's number in the file.
std::vector<IconImage> readAll(ByteView file) {
    IconDirectory d;
    std::map<int, std::string> faults;
    std::vector<IconImage> images;
    for (const Entry& e : inspectAll(file, d, faults)) {
        try {
            images.push_back(decodeEntry(e, d));
        } catch (const DecodeFault& f) {
            faults.emplace(e.number, f.what);
        }
    }
    if (images.empty())
        fault(faults.begin()->second);
    return images;
}

} // namespace

// Folds the mask into the edit image's convention, where TransparentColor itself marks a
// transparent pixel. The mask must be as large as the colours.
Bitmap IconImage::picture() const {
    Bitmap p = colours;
    for (int y = 0; y < p.height(); ++y)
        for (int x = 0; x < p.width(); ++x)
            if (mask.at(x, y) == White)
                p.at(x, y) = TransparentColor;
    return p;
}

// On success error is left untouched, so callers must test the returned optional and not the
// error.
std::optional<IconImage> ReadIcon(ByteView bytes, const std::string& name, KilnError& error) {
    try {
        return read(bytes);
    } catch (const DecodeFault& f) {
        error = {error_code::InvalidPicture, "Invalid picture: " + name + ": " + f.what};
    }
    return std::nullopt;
}

std::optional<std::vector<IconImage>> ReadIconImages(ByteView bytes, const std::string& name,
                                                     KilnError& error) {
    try {
        return readAll(bytes);
    } catch (const DecodeFault& f) {
        error = {error_code::InvalidPicture, "Invalid picture: " + name + ": " + f.what};
    }
    return std::nullopt;
}

std::optional<IconImage> ReadIconFile(const std::string& path, KilnError& error) {
    auto bytes = fileio::readFile(path, error);
    if (!bytes)
        return std::nullopt;
    return ReadIcon(*bytes, path, error);
}
