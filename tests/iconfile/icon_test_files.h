// Icon files built in code for the reader's and writer's tests: each record is
// a plain struct that a test changes one field of before laying the file out.
#pragma once

#include "codec/bytes/byte_writer.h"
#include "support/temp_folder.h"

#include "codec/icon/icon_format.h"
#include "surface/bitmap.h"

#include <QBuffer>
#include <QImage>

#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include <unistd.h>

namespace testicons {

// Named offsets of a one-image file.
namespace at {
constexpr std::size_t Reserved = 0;
constexpr std::size_t Type = 2;
constexpr std::size_t Count = 4;
constexpr std::size_t EntryWidth = 6;
constexpr std::size_t EntryHeight = 7;
constexpr std::size_t ColourCount = 8;
constexpr std::size_t EntryReserved = 9;
constexpr std::size_t EntryPlanes = 10;   // hot-spot x in a cursor
constexpr std::size_t EntryBitCount = 12; // hot-spot y in a cursor
constexpr std::size_t BytesInRes = 14;
constexpr std::size_t ImageOffset = 18;
constexpr std::size_t HeaderSize = 22;
constexpr std::size_t InfoWidth = 26;
constexpr std::size_t InfoHeight = 30;
constexpr std::size_t InfoPlanes = 34;
constexpr std::size_t InfoBitCount = 36;
constexpr std::size_t Compression = 38;
constexpr std::size_t ImageSize = 42;
constexpr std::size_t XPelsPerMeter = 46;
constexpr std::size_t YPelsPerMeter = 50;
constexpr std::size_t ClrUsed = 54;
constexpr std::size_t ClrImportant = 58;
constexpr std::size_t ColourTable = 62;
} // namespace at

inline std::uint16_t u16(const Bytes& b, std::size_t at) {
    return static_cast<std::uint16_t>(b.at(at) | b.at(at + 1) << 8);
}
inline std::uint32_t u32(const Bytes& b, std::size_t at) {
    return u16(b, at) | static_cast<std::uint32_t>(u16(b, at + 2)) << 16;
}

// Packs w x h pixels at a depth, bottom-up, rows padded to 4 bytes. `value`
// gives a table index at 1, 4 and 8 bits, a 0x00BBGGRR colour at 24, and the
// colour with alpha in the top byte at 32.
inline Bytes packRows(int w, int h, int bpp, const std::function<std::uint32_t(int, int)>& value) {
    const std::size_t stride =
        rowLength(static_cast<std::uint64_t>(w), static_cast<std::uint64_t>(bpp));
    Bytes rows(stride * static_cast<std::size_t>(h), 0);
    for (int row = 0; row < h; ++row) {
        const int y = h - 1 - row;
        std::uint8_t* p = rows.data() + static_cast<std::size_t>(row) * stride;
        for (int x = 0; x < w; ++x) {
            const std::uint32_t v = value(x, y);
            if (bpp <= 8) {
                const int perByte = 8 / bpp;
                p[x / perByte] |= static_cast<std::uint8_t>(v << (8 - bpp * (x % perByte + 1)));
            } else {
                std::uint8_t* px =
                    p + static_cast<std::size_t>(x) * static_cast<std::size_t>(bpp / 8);
                px[0] = static_cast<std::uint8_t>(v >> 16); // blue
                px[1] = static_cast<std::uint8_t>(v >> 8);  // green
                px[2] = static_cast<std::uint8_t>(v);       // red
                if (bpp == 32)
                    px[3] = static_cast<std::uint8_t>(v >> 24);
            }
        }
    }
    return rows;
}

inline Bytes packMask(int w, int h, const std::function<bool(int, int)>& transparent) {
    return packRows(w, h, 1, [&](int x, int y) { return transparent(x, y) ? 1u : 0u; });
}

inline RgbQuad quad(int r, int g, int b) {
    return {static_cast<std::uint8_t>(b), static_cast<std::uint8_t>(g),
            static_cast<std::uint8_t>(r), 0};
}

struct Image {
    IconDirEntry entry;
    BitmapInfoHeader info;
    Bytes headerTail; // the rest of a header longer than 40 bytes
    std::vector<RgbQuad> table;
    Bytes rows;
    Bytes mask;
    Bytes png; // when set, the entry's data is this PNG stream
    // Left unset, the entry's size and offset are those of the data as laid out.
    std::optional<std::uint32_t> bytesInRes;
    std::optional<std::uint32_t> imageOffset;

    Bytes data() const {
        if (!png.empty())
            return png;
        Bytes out;
        ByteWriter w(out);
        putBitmapInfoHeader(w, info);
        w.bytes(headerTail);
        putColourTable(w, table);
        w.bytes(rows);
        w.bytes(mask);
        return out;
    }
};

struct File {
    IconDirectory directory;
    std::vector<Image> images;
    Bytes trailing; // bytes after the last image

    Bytes bytes() const {
        std::vector<Bytes> datas;
        for (const Image& i : images)
            datas.push_back(i.data());
        Bytes out;
        ByteWriter w(out);
        putDirectory(w, directory);
        std::uint32_t offset =
            static_cast<std::uint32_t>(IconDirectory::Size + IconDirEntry::Size * images.size());
        for (std::size_t k = 0; k < images.size(); ++k) {
            IconDirEntry e = images[k].entry;
            e.bytesInRes =
                images[k].bytesInRes.value_or(static_cast<std::uint32_t>(datas[k].size()));
            e.imageOffset = images[k].imageOffset.value_or(offset);
            putDirEntry(w, e);
            offset += static_cast<std::uint32_t>(datas[k].size());
        }
        for (const Bytes& d : datas)
            w.bytes(d);
        w.bytes(trailing);
        return out;
    }
};

// A w x h bitmap image at a depth; `value` as for packRows, `transparent` for
// the mask. Tables of depths up to 8 get `table` (padded with grey up to
// `tableSize` entries when that is larger).
inline Image bitmapImage(int w, int h, int bpp, const std::function<std::uint32_t(int, int)>& value,
                         const std::function<bool(int, int)>& transparent,
                         std::vector<RgbQuad> table = {}) {
    Image i;
    i.entry.width = static_cast<std::uint8_t>(w >= 256 ? 0 : w);
    i.entry.height = static_cast<std::uint8_t>(h >= 256 ? 0 : h);
    i.entry.planes = 1;
    i.entry.bitCount = static_cast<std::uint16_t>(bpp);
    i.info.width = w;
    i.info.height = 2 * h;
    i.info.bitCount = static_cast<std::uint16_t>(bpp);
    i.info.clrUsed = static_cast<std::uint32_t>(table.size());
    i.table = std::move(table);
    i.rows = packRows(w, h, bpp, value);
    i.mask = packMask(w, h, transparent);
    return i;
}

inline File oneImage(Image i) {
    File f;
    f.images.push_back(std::move(i));
    return f;
}

inline Bytes pngOf(const QImage& img) {
    QByteArray data;
    QBuffer buffer(&data);
    buffer.open(QIODevice::WriteOnly);
    img.save(&buffer, "PNG");
    return Bytes(data.begin(), data.end());
}

inline Image pngImage(const QImage& img) {
    Image i;
    i.entry.width = static_cast<std::uint8_t>(img.width() >= 256 ? 0 : img.width());
    i.entry.height = static_cast<std::uint8_t>(img.height() >= 256 ? 0 : img.height());
    i.entry.planes = 1;
    i.entry.bitCount = 32;
    i.png = pngOf(img);
    return i;
}

using testfiles::readBytes;
using testfiles::TempFolder;
using testfiles::writeBytes;

} // namespace testicons
