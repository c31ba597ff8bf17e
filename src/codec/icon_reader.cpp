#include "codec/icon_reader.h"

#include "codec/file_io.h"

#include <QImage>

#include <array>
#include <cstdlib>
#include <limits>
#include <vector>

namespace {

// A fault in the file; becomes the KilnError at the reader's top.
struct Fault {
    std::string what;
};

[[noreturn]] void fault(std::string what) {
    throw Fault{std::move(what)};
}

std::string str(std::uint64_t v) {
    return std::to_string(v);
}

constexpr std::array<std::uint8_t, 8> PngSignature = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};

// What the directory and the image's own header say about one image.
struct Entry {
    int number = 0; // 1-based, for messages
    IconDirEntry dir;
    ByteView data;
    bool png = false;
    int width = 0;
    int height = 0;
    int bitCount = 0;
    // Bitmap entries only
    BitmapInfoHeader info;
    std::uint64_t tableEntries = 0;
    std::uint64_t colourAt = 0;
    std::uint64_t maskAt = 0;
};

std::string imageName(const Entry& e) {
    return "image " + std::to_string(e.number);
}

// A directory size byte (0 stands for 256 or more) against the image's size.
bool sizeMatches(std::uint8_t dirValue, int actual) {
    return dirValue == 0 ? actual >= 256 : dirValue == actual;
}

void checkDirectorySize(const Entry& e) {
    if (sizeMatches(e.dir.width, e.width) && sizeMatches(e.dir.height, e.height))
        return;
    auto dim = [](std::uint8_t v) { return v == 0 ? std::string("256") : std::to_string(v); };
    fault("the directory gives " + imageName(e) + " as " + dim(e.dir.width) + " x " +
          dim(e.dir.height) + " but its " + (e.png ? "PNG" : "bitmap") + " header as " +
          std::to_string(e.width) + " x " + std::to_string(e.height));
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
    e.width = static_cast<int>(w);
    e.height = static_cast<int>(h);
    e.bitCount = 32;
    checkDirectorySize(e);
}

void inspectBitmap(Entry& e) {
    if (e.data.size() < BitmapInfoHeader::Size)
        fault(imageName(e) + " is too short for its bitmap header (" + str(e.data.size()) +
              " bytes)");
    ByteReader r(e.data);
    e.info = getBitmapInfoHeader(r);
    const BitmapInfoHeader& h = e.info;
    if (h.size < BitmapInfoHeader::Size || h.size > e.data.size())
        fault(imageName(e) + " has a bitmap header of unsupported size " + str(h.size));
    if (h.height % 2 != 0 && h.height > 0)
        fault("the bitmap header height of " + imageName(e) + " (" + std::to_string(h.height) +
              ") is not twice the image height");
    checkDimensions(e, h.width, h.height / 2);
    e.width = h.width;
    e.height = h.height / 2;
    const int bpp = h.bitCount;
    if (bpp != 1 && bpp != 4 && bpp != 8 && bpp != 24 && bpp != 32)
        fault(imageName(e) + " has an unknown bit depth of " + std::to_string(bpp));
    e.bitCount = bpp;
    if (h.compression != 0)
        fault(imageName(e) + " is compressed (method " + str(h.compression) +
              "), which icons do not use");
    checkDirectorySize(e);

    if (bpp <= 8) {
        const std::uint64_t most = 1u << bpp;
        if (h.clrUsed > most)
            fault(imageName(e) + " declares " + str(h.clrUsed) + " colours used; " +
                  std::to_string(bpp) + " bits allow at most " + str(most));
        if (bpp < 8 && e.dir.colourCount > most)
            fault("the directory gives " + imageName(e) + " " + str(e.dir.colourCount) +
                  " colours; " + std::to_string(bpp) + " bits allow at most " + str(most));
        e.tableEntries = h.clrUsed ? h.clrUsed : most;
    } else {
        // Above 8 bits the table is optional, and as long as colours used says.
        e.tableEntries = h.clrUsed;
    }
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
        fault("the mask of " + imageName(e) + " is cut short (" + str(end) + " bytes needed, " +
              str(have) + " present)");
}

Entry inspect(ByteView file, ByteReader& dirReader, int number) {
    Entry e;
    e.number = number;
    e.dir = getDirEntry(dirReader);
    const std::uint64_t offset = e.dir.imageOffset;
    const std::uint64_t size = e.dir.bytesInRes;
    if (size == 0)
        fault(imageName(e) + " is empty");
    if (offset + size > file.size())
        fault(imageName(e) + " (offset " + str(offset) + ", " + str(size) +
              " bytes) runs past the end of the file (" + str(file.size()) + " bytes)");
    e.data = file.subspan(static_cast<std::size_t>(offset), static_cast<std::size_t>(size));
    e.png = e.data.size() >= PngSignature.size() &&
            std::equal(PngSignature.begin(), PngSignature.end(), e.data.begin());
    if (e.png)
        inspectPng(e);
    else
        inspectBitmap(e);
    return e;
}

// The 32 x 32 image with the most colours; failing that, the one nearest to
// 32 x 32 (then the one with more colours, then the first).
const Entry& choose(const std::vector<Entry>& entries) {
    const Entry* best = &entries.front();
    auto distance = [](const Entry& e) { return std::abs(e.width - 32) + std::abs(e.height - 32); };
    for (const Entry& e : entries) {
        const int d = distance(e), bd = distance(*best);
        if (d < bd || (d == bd && e.bitCount > best->bitCount))
            best = &e;
    }
    return *best;
}

IconImage decodePng(const Entry& e) {
    if (e.data.size() > static_cast<std::size_t>(std::numeric_limits<int>::max()))
        fault("the PNG data of " + imageName(e) + " is too long");
    QImage img;
    if (!img.loadFromData(e.data.data(), static_cast<int>(e.data.size()), "PNG") ||
        img.width() != e.width || img.height() != e.height)
        fault("the PNG data of " + imageName(e) + " is damaged or cut short");
    img = img.convertToFormat(QImage::Format_ARGB32);
    IconImage out;
    out.png = true;
    out.bitCount = 32;
    out.colours = Bitmap(e.width, e.height, Black);
    out.mask = Bitmap(e.width, e.height, Black);
    for (int y = 0; y < e.height; ++y) {
        const auto* line = reinterpret_cast<const QRgb*>(img.constScanLine(y));
        for (int x = 0; x < e.width; ++x) {
            out.colours.at(x, y) = RGB(qRed(line[x]), qGreen(line[x]), qBlue(line[x]));
            if (qAlpha(line[x]) < 128)
                out.mask.at(x, y) = White;
        }
    }
    return out;
}

IconImage decodeBitmap(const Entry& e) {
    const int w = e.width, h = e.height, bpp = e.bitCount;
    IconImage out;
    out.bitCount = bpp;
    out.colours = Bitmap(w, h, Black);
    out.mask = Bitmap(w, h, Black);

    std::vector<Colour> table;
    if (bpp <= 8) {
        ByteReader r(e.data.subspan(e.info.size));
        table.reserve(static_cast<std::size_t>(e.tableEntries));
        for (std::uint64_t i = 0; i < e.tableEntries; ++i) {
            const RgbQuad q = getRgbQuad(r);
            table.push_back(RGB(q.red, q.green, q.blue));
        }
    }

    const std::size_t stride = rowLength(static_cast<std::uint64_t>(w), bpp);
    bool anyAlpha = false;
    for (int row = 0; row < h; ++row) {
        const int y = h - 1 - row;
        const std::uint8_t* p = e.data.data() + e.colourAt + static_cast<std::size_t>(row) * stride;
        for (int x = 0; x < w; ++x) {
            Colour c = Black;
            if (bpp <= 8) {
                const int perByte = 8 / bpp;
                const int shift = 8 - bpp * (x % perByte + 1);
                const unsigned index = (p[x / perByte] >> shift) & ((1u << bpp) - 1);
                if (index >= table.size())
                    fault("pixel (" + std::to_string(x) + ", " + std::to_string(y) + ") of " +
                          imageName(e) + " uses colour " + std::to_string(index) +
                          " of a table of " + std::to_string(table.size()));
                c = table[index];
            } else {
                const std::uint8_t* px = p + static_cast<std::size_t>(x) * (bpp / 8);
                c = RGB(px[2], px[1], px[0]);
                if (bpp == 32 && px[3] != 0)
                    anyAlpha = true;
            }
            out.colours.at(x, y) = c;
        }
    }

    if (anyAlpha) {
        // An alpha channel rules; the AND mask is for readers without alpha.
        for (int row = 0; row < h; ++row) {
            const int y = h - 1 - row;
            const std::uint8_t* p =
                e.data.data() + e.colourAt + static_cast<std::size_t>(row) * stride;
            for (int x = 0; x < w; ++x)
                if (p[static_cast<std::size_t>(x) * 4 + 3] < 128)
                    out.mask.at(x, y) = White;
        }
        return out;
    }
    const std::size_t maskStride = rowLength(static_cast<std::uint64_t>(w), 1);
    for (int row = 0; row < h; ++row) {
        const int y = h - 1 - row;
        const std::uint8_t* p =
            e.data.data() + e.maskAt + static_cast<std::size_t>(row) * maskStride;
        for (int x = 0; x < w; ++x)
            if (p[x / 8] & (0x80 >> (x % 8)))
                out.mask.at(x, y) = White;
    }
    return out;
}

IconImage read(ByteView file) {
    if (file.size() < IconDirectory::Size)
        fault("the file is too short to be an icon (" + str(file.size()) + " bytes)");
    ByteReader r(file);
    const IconDirectory d = getDirectory(r);
    if (d.reserved != 0 || (d.type != 1 && d.type != 2))
        fault("not an icon or cursor file");
    if (d.count == 0)
        fault("the file holds no images");
    const std::uint64_t directoryEnd = IconDirectory::Size + IconDirEntry::Size * d.count;
    if (directoryEnd > file.size())
        fault("the image directory is cut short (" + str(directoryEnd) + " bytes needed, " +
              str(file.size()) + " present)");
    std::vector<Entry> entries;
    entries.reserve(d.count);
    for (int i = 0; i < d.count; ++i)
        entries.push_back(inspect(file, r, i + 1));
    const Entry& chosen = choose(entries);
    return chosen.png ? decodePng(chosen) : decodeBitmap(chosen);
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

bool looksLikeIconFile(ByteView bytes) {
    return bytes.size() >= 4 && bytes[0] == 0 && bytes[1] == 0 &&
           (bytes[2] == 1 || bytes[2] == 2) && bytes[3] == 0;
}

std::optional<IconImage> ReadIcon(ByteView bytes, const std::string& name, KilnError& error) {
    try {
        return read(bytes);
    } catch (const Fault& f) {
        error = {error_code::InvalidPicture, "Invalid picture: " + name + ": " + f.what};
        return std::nullopt;
    }
}

std::optional<IconImage> ReadIconFile(const std::string& path, KilnError& error) {
    auto bytes = fileio::readFile(path, error);
    if (!bytes)
        return std::nullopt;
    return ReadIcon(*bytes, path, error);
}
