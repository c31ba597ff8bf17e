#include "codec/icon/icon_reader.h"

#include "codec/bytes/byte_reader.h"
#include "codec/bytes/byte_source.h"
#include "codec/picture/dib.h"
#include "codec/picture/kept_picture.h"
#include "codec/picture/masked_picture.h"
#include "codec/picture/picture_decoder.h"
#include "codec/picture/picture_limits.h"
#include "codec/picture/png_decoder.h"
#include "files/read.h"

#include <algorithm>
#include <cstdlib>
#include <map>
#include <vector>

namespace {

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
    ByteView data;
    bool png = false;
    int width = 0;
    int height = 0;
    int bitCount = 0;
    // Bitmap entries only
    dib::Header info;
    std::uint64_t tableEntries = 0;
    std::uint64_t colourAt = 0;
    std::uint64_t maskAt = 0;
    std::string maskCutShort; // the fault, if the image turns out to need its mask
};

std::string imageName(const Entry& e) {
    return "image " + std::to_string(e.number);
}

void checkDimensions(const Entry& e, std::int64_t w, std::int64_t h) {
    if (w <= 0 || h <= 0)
        fault(imageName(e) + " has an impossible size of " + std::to_string(w) + " x " +
              std::to_string(h));
    if (w > MaxIconDimension || h > MaxIconDimension)
        fault(imageName(e) + " is too large (" + std::to_string(w) + " x " + std::to_string(h) +
              "; at most " + std::to_string(MaxIconDimension) + " x " +
              std::to_string(MaxIconDimension) + ")");
}

std::uint32_t bigEndian32(const std::uint8_t* p) {
    return static_cast<std::uint32_t>(p[0]) << 24 | static_cast<std::uint32_t>(p[1]) << 16 |
           static_cast<std::uint32_t>(p[2]) << 8 | static_cast<std::uint32_t>(p[3]);
}

// The sample depths PNG allows for each colour type: grey, RGB, palette,
// grey with alpha, RGBA.
bool validPngDepth(int colourType, int depth) {
    switch (colourType) {
    case 0:
        return depth == 1 || depth == 2 || depth == 4 || depth == 8 || depth == 16;
    case 3:
        return depth == 1 || depth == 2 || depth == 4 || depth == 8;
    case 2:
    case 4:
    case 6:
        return depth == 8 || depth == 16;
    default:
        return false;
    }
}

void inspectPng(Entry& e) {
    // Signature, then the IHDR chunk: length, "IHDR", width, height, ...
    constexpr std::size_t IhdrEnd = 8 + 4 + 4 + 13 + 4;
    if (e.data.size() < IhdrEnd)
        fault("the PNG data of " + imageName(e) + " is cut short (" + str(e.data.size()) +
              " bytes)");
    const std::uint8_t* p = e.data.data();
    if (p[12] != 'I' || p[13] != 'H' || p[14] != 'D' || p[15] != 'R')
        fault("the PNG data of " + imageName(e) + " does not start with its header");
    const std::uint32_t w = bigEndian32(p + 16);
    const std::uint32_t h = bigEndian32(p + 20);
    checkDimensions(e, w > 0x7FFFFFFF ? -1 : w, h > 0x7FFFFFFF ? -1 : h);
    // The rest of the header decides how the rows are laid out; a header PNG
    // does not allow is refused here, before any row is inflated.
    const int depth = p[24], colourType = p[25];
    if (!validPngDepth(colourType, depth))
        fault("the PNG header of " + imageName(e) + " gives colour type " +
              std::to_string(colourType) + " at " + std::to_string(depth) +
              " bits a sample, which PNG does not allow");
    if (p[26] != 0 || p[27] != 0 || p[28] > 1)
        fault("the PNG header of " + imageName(e) + " gives an unknown compression (" +
              std::to_string(p[26]) + "), filter (" + std::to_string(p[27]) +
              ") or interlace method (" + std::to_string(p[28]) + ")");
    e.width = static_cast<int>(w);
    e.height = static_cast<int>(h);
    e.bitCount = 32;
}

void inspectBitmap(Entry& e) {
    if (e.data.size() < dib::InfoHeaderSize)
        fault(imageName(e) + " is too short for its bitmap header (" + str(e.data.size()) +
              " bytes)");
    const std::uint32_t size = le32(e.data, 0);
    if (size < dib::InfoHeaderSize || size > e.data.size())
        fault(imageName(e) + " has a bitmap header of unsupported size " + str(size));
    try {
        e.info = dib::readHeader(ByteSource(e.data), 0);
    } catch (const DecodeFault& f) {
        fault(imageName(e) + ": " + f.what);
    }
    const dib::Header& h = e.info;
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
        const std::uint64_t most = 1u << bpp;
        if (h.clrUsed > most)
            fault(imageName(e) + " declares " + str(h.clrUsed) + " colours used; " +
                  std::to_string(bpp) + " bits allow at most " + str(most));
        if (bpp < 8 && e.dir.colourCount > most)
            fault("the directory gives " + imageName(e) + " " + str(e.dir.colourCount) +
                  " colours; " + std::to_string(bpp) + " bits allow at most " + str(most));
    }
    // Above 8 bits the table is optional, and as long as colours used says.
    e.tableEntries = dib::tableEntries(h);
    const std::uint64_t rows = static_cast<std::uint64_t>(e.height);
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
    if (offset + size > file.size())
        fault(imageName(e) + " (offset " + str(offset) + ", " + str(size) +
              " bytes) runs past the end of the file (" + str(file.size()) + " bytes)");
    e.data = file.subspan(static_cast<std::size_t>(offset), static_cast<std::size_t>(size));
    e.png = detectPictureFormat(e.data) == PictureFormat::Png;
    if (e.png)
        inspectPng(e);
    else
        inspectBitmap(e);
    return e;
}

// The usable entries in the order they are tried for an image of `side` x
// `side`: the nearest to that size first (distance |w - side| + |h - side|),
// of equals the one with the most colours, then directory order. The one rule
// behind both the chosen image (side 32) and the image of a size.
std::vector<const Entry*> inOrderOfPreference(const std::vector<Entry>& entries, int side) {
    const auto distance = [side](const Entry* e) {
        return std::abs(e->width - side) + std::abs(e->height - side);
    };
    std::vector<const Entry*> order;
    for (const Entry& e : entries)
        order.push_back(&e);
    std::stable_sort(order.begin(), order.end(), [&](const Entry* a, const Entry* b) {
        const int da = distance(a), db = distance(b);
        return da != db ? da < db : a->bitCount > b->bitCount;
    });
    return order;
}

IconImage decodePngEntry(const Entry& e) {
    KeptPicture p = decodePng(ByteSource(e.data), MaxIconDimension, imageName(e));
    if (p.width != e.width || p.height != e.height)
        fault("the PNG data of " + imageName(e) + " is damaged or cut short");
    IconImage out;
    out.png = true;
    out.bitCount = 32;
    out.colours = std::move(p.colours);
    out.mask = std::move(p.mask);
    out.alpha = std::move(p.alpha);
    return out;
}

IconImage decodeBitmapEntry(const Entry& e) {
    const ByteSource source(e.data);
    dib::Header rows = e.info;
    rows.height = e.height; // the colour rows alone, bottom-up
    const std::vector<Colour> table = dib::readTable(source, rows.size, e.tableEntries, rows);
    KeptPicture p = dib::decodeRows(source, e.colourAt, rows, table, MaxIconDimension,
                                    {.strictIndices = true, .name = imageName(e)});
    IconImage out;
    out.bitCount = e.bitCount;
    out.colours = std::move(p.colours);
    out.mask = std::move(p.mask);
    // An alpha channel rules; the AND mask is for readers without alpha.
    if (p.alphaUsed) {
        if (e.bitCount == 32)
            out.alpha = std::move(p.alpha);
        return out;
    }
    if (!e.maskCutShort.empty())
        fault(e.maskCutShort);
    const int w = e.width, h = e.height;
    const std::size_t maskStride = rowLength(static_cast<std::uint64_t>(w), 1);
    for (int row = 0; row < h; ++row) {
        const int y = h - 1 - row;
        const std::uint8_t* m =
            e.data.data() + e.maskAt + static_cast<std::size_t>(row) * maskStride;
        for (int x = 0; x < w; ++x)
            if (m[x / 8] & (0x80 >> (x % 8)))
                out.mask.at(x, y) = White;
    }
    return out;
}

} // namespace

// What the headers say: the usable images, and why each other one is not.
struct IconHeaders::Parsed {
    IconDirectory directory;
    std::vector<Entry> usable;
    std::map<int, std::string> faults; // by image number
};

namespace {

IconHeaders::Parsed parse(ByteView file) {
    if (file.size() < IconDirectory::Size)
        fault("the file is too short to be an icon (" + str(file.size()) + " bytes)");
    ByteReader r(file);
    IconHeaders::Parsed p;
    IconDirectory& d = p.directory;
    d = getDirectory(r);
    if (d.reserved != 0 || (d.type != 1 && d.type != 2))
        fault("not an icon or cursor file");
    if (d.count == 0)
        fault("the file holds no images");
    const std::uint64_t directoryEnd = IconDirectory::Size + IconDirEntry::Size * d.count;
    if (directoryEnd > file.size())
        fault("the image directory is cut short (" + str(directoryEnd) + " bytes needed, " +
              str(file.size()) + " present)");
    for (int i = 0; i < d.count; ++i) {
        const IconDirEntry dir = getDirEntry(r);
        try {
            p.usable.push_back(inspect(file, dir, i + 1));
        } catch (const DecodeFault& f) {
            p.faults.emplace(i + 1, f.what);
        }
    }
    return p;
}

thread_local std::int64_t pixelsDecodedHere = 0;

// What decoding an entry reads of its data: a PNG stream whole, a bitmap up
// to the end of its mask (or of its colour rows, when the mask is cut short).
std::uint64_t bytesRead(const Entry& e) {
    if (e.png)
        return e.data.size();
    const std::uint64_t maskEnd =
        e.maskAt + rowLength(static_cast<std::uint64_t>(e.width), 1) * e.height;
    return std::min<std::uint64_t>(maskEnd, e.data.size());
}

// One file's images read under one allowance. Entries whose data is the same
// bytes (the same offset and size) are decoded once: a fault found once is
// every such entry's, and an image read once is copied. An entry that would
// take more than is left of the allowance is passed over as though damaged.
class Reading {
public:
    // `file` is the bytes `parsed` was read from; its entries are laid on them.
    Reading(ByteView file, const IconHeaders::Parsed& parsed, DecodeAllowance& allowance)
        : file_(file), allowance_(allowance), d_(parsed.directory), faults_(parsed.faults),
          usable_(parsed.usable) {
        for (Entry& e : usable_) {
            e.data = file.subspan(e.dir.imageOffset, e.dir.bytesInRes);
            ++uses_[spanOf(e)];
        }
    }

    const std::vector<Entry>& usable() const { return usable_; }

    // The entry's image with its own hot spot, or nothing (its fault kept).
    std::optional<IconImage> decode(const Entry& e) {
        const Span span = spanOf(e);
        if (const auto f = failed_.find(span); f != failed_.end()) {
            faults_.emplace(e.number, f->second);
            return std::nullopt;
        }
        std::optional<IconImage> image;
        if (const auto r = read_.find(span); r != read_.end()) {
            image = r->second;
        } else {
            const std::int64_t pixels = std::int64_t{e.width} * e.height;
            const std::uint64_t bytes = bytesRead(e);
            if (pixels > allowance_.pixels || bytes > allowance_.bytes) {
                faults_.emplace(e.number, imageName(e) +
                                              " is passed over: the file's images ask more "
                                              "decoding than is allowed for one file");
                return std::nullopt;
            }
            allowance_.pixels -= pixels;
            allowance_.bytes -= bytes;
            pixelsDecodedHere += pixels;
            try {
                image = e.png ? decodePngEntry(e) : decodeBitmapEntry(e);
            } catch (const DecodeFault& f) {
                failed_.emplace(span, f.what);
                faults_.emplace(e.number, f.what);
                return std::nullopt;
            }
            // Kept for the other entries that share its bytes.
            if (uses_[span] > 1)
                read_.emplace(span, *image);
        }
        image->hotSpot = std::nullopt;
        if (d_.type == 2)
            image->hotSpot = HotSpot{e.dir.planes, e.dir.bitCount};
        return image;
    }

    void fault(const Entry& e, std::string what) { faults_.emplace(e.number, std::move(what)); }

    // When none reads, the fault of the first image is the file's.
    [[noreturn]] void failFirst() const { ::fault(faults_.begin()->second); }

private:
    using Span = std::pair<std::uint64_t, std::uint64_t>;

    Span spanOf(const Entry& e) const {
        return {static_cast<std::uint64_t>(e.data.data() - file_.data()), e.data.size()};
    }

    ByteView file_;
    DecodeAllowance& allowance_;
    IconDirectory d_;
    std::map<int, std::string> faults_;
    std::vector<Entry> usable_;
    std::map<Span, std::string> failed_;
    std::map<Span, IconImage> read_;
    std::map<Span, int> uses_; // how many usable entries have each span
};

// The chosen image: the 32 x 32 one with the most colours, failing that the
// one nearest to 32 x 32. Images that fail are passed over while another
// remains, in that order.
IconImage readChosen(Reading& reading) {
    for (const Entry* e : inOrderOfPreference(reading.usable(), DesignSide))
        if (std::optional<IconImage> image = reading.decode(*e))
            return std::move(*image);
    reading.failFirst();
}

IconImage read(ByteView file, const IconHeaders::Parsed& parsed, DecodeAllowance& allowance) {
    Reading reading(file, parsed, allowance);
    return readChosen(reading);
}

std::vector<IconImage> readAll(ByteView file, DecodeAllowance& allowance) {
    Reading reading(file, parse(file), allowance);
    std::vector<IconImage> images;
    std::int64_t kept = 0;
    for (const Entry& e : reading.usable()) {
        const std::int64_t pixels = std::int64_t{e.width} * e.height;
        if (kept + pixels > MaxIconFilePixels) {
            reading.fault(e, imageName(e) + " is passed over: the images before it hold " +
                                 std::to_string(kept) + " pixels, and " +
                                 std::to_string(MaxIconFilePixels) + " are kept of one file");
            continue;
        }
        if (std::optional<IconImage> image = reading.decode(e)) {
            kept += pixels;
            images.push_back(std::move(*image));
        }
    }
    if (images.empty())
        reading.failFirst();
    return images;
}

IconSides readSides(ByteView file, const IconHeaders::Parsed& parsed, std::span<const int> sides,
                    DecodeAllowance& allowance) {
    Reading reading(file, parsed, allowance);
    IconSides out;
    out.chosen = readChosen(reading);
    for (const int side : sides) {
        // Of the images of exactly this side, the first that reads.
        std::optional<IconImage> found;
        for (const Entry* e : inOrderOfPreference(reading.usable(), side)) {
            if (e->width != side || e->height != side)
                break;
            if ((found = reading.decode(*e)))
                break;
        }
        out.ofSide.push_back(std::move(found));
    }
    return out;
}

} // namespace

Bitmap IconImage::picture() const {
    Bitmap p = colours;
    for (int y = 0; y < p.height(); ++y)
        for (int x = 0; x < p.width(); ++x)
            if (mask.at(x, y) == White)
                p.at(x, y) = TransparentColor;
    return p;
}

DecodeAllowance iconFileAllowance(std::size_t fileBytes, std::int64_t outputPixels) {
    return {MaxIconFilePixels + 2 * outputPixels,
            2 * static_cast<std::uint64_t>(fileBytes) + (std::uint64_t{1} << 20)};
}

std::int64_t iconPixelsDecoded() {
    return pixelsDecodedHere;
}

std::optional<IconImage> ReadIcon(ByteView bytes, const std::string& name, KilnError& error) {
    DecodeAllowance allowance = iconFileAllowance(bytes.size());
    return ReadIcon(bytes, name, error, allowance);
}

std::optional<IconImage> ReadIcon(ByteView bytes, const std::string& name, KilnError& error,
                                  DecodeAllowance& allowance) {
    try {
        return read(bytes, parse(bytes), allowance);
    } catch (const DecodeFault& f) {
        error = invalidPicture(name, f.what);
    }
    return std::nullopt;
}

std::optional<IconImage> ReadIcon(ByteView bytes, const IconHeaders& headers,
                                  const std::string& name, KilnError& error,
                                  DecodeAllowance& allowance) {
    try {
        return read(bytes, headers.parsed(), allowance);
    } catch (const DecodeFault& f) {
        error = invalidPicture(name, f.what);
    }
    return std::nullopt;
}

std::optional<std::vector<IconImage>> ReadIconImages(ByteView bytes, const std::string& name,
                                                     KilnError& error) {
    DecodeAllowance allowance = iconFileAllowance(bytes.size(), MaxIconFilePixels);
    try {
        return readAll(bytes, allowance);
    } catch (const DecodeFault& f) {
        error = invalidPicture(name, f.what);
    }
    return std::nullopt;
}

std::optional<IconSides> ReadIconSides(ByteView bytes, std::span<const int> sides,
                                       const std::string& name, KilnError& error,
                                       DecodeAllowance& allowance) {
    try {
        return readSides(bytes, parse(bytes), sides, allowance);
    } catch (const DecodeFault& f) {
        error = invalidPicture(name, f.what);
    }
    return std::nullopt;
}

std::optional<IconSides> ReadIconSides(ByteView bytes, const IconHeaders& headers,
                                       std::span<const int> sides, const std::string& name,
                                       KilnError& error, DecodeAllowance& allowance) {
    try {
        return readSides(bytes, headers.parsed(), sides, allowance);
    } catch (const DecodeFault& f) {
        error = invalidPicture(name, f.what);
    }
    return std::nullopt;
}

std::optional<ChosenSize> ChosenIconSize(ByteView bytes, const std::string& name,
                                         KilnError& error) {
    const std::optional<IconHeaders> headers = IconHeaders::read(bytes, name, error);
    if (!headers)
        return std::nullopt;
    return headers->chosenSize();
}

std::optional<IconHeaders> IconHeaders::read(ByteView bytes, const std::string& name,
                                             KilnError& error) {
    try {
        auto parsed = std::make_shared<Parsed>(parse(bytes));
        if (parsed->usable.empty())
            fault(parsed->faults.begin()->second);
        return IconHeaders(std::move(parsed));
    } catch (const DecodeFault& f) {
        error = invalidPicture(name, f.what);
    }
    return std::nullopt;
}

ChosenSize IconHeaders::chosenSize() const {
    const Entry* chosen = inOrderOfPreference(parsed_->usable, DesignSide).front();
    return {chosen->width, chosen->height};
}

std::optional<IconImage> ReadIconFile(const std::string& path, KilnError& error) {
    auto bytes = fileio::readFile(path, error, MaxIconFileBytes);
    if (!bytes)
        return std::nullopt;
    return ReadIcon(*bytes, path, error);
}
