/*
 * Reads the front of a .bmp file in readBmp, which settles the header, the colour table and where
 * the rows start, then leaves the rows to dib. decodeBmp and streamBmp share that step and differ
 * in the size bound they pass and in the dib function they end in.
 */
#include "codec/picture/bmp_decoder.h"

#include "codec/bytes/byte_reader.h"
#include "codec/picture/dib.h"

#include <array>

namespace {

constexpr std::uint64_t FileHeaderSize = 14;

// Hands back the offset as the file declares it; readBmp decides whether to believe it.
std::uint64_t offBits(const ByteSource& source) {
    std::array<std::uint8_t, FileHeaderSize> b{};
    if (source.read(0, b) != b.size())
        decodeFault("the file header is cut short");
    if (b[0] != 'B' || b[1] != 'M')
        decodeFault("not a BMP file");
    return le32(b, 10);
}

// The header, the colour table and where the rows start.
struct Bmp {
    dib::Header header;
    std::vector<Colour> table;
    std::uint64_t pixelsAt = 0;
};

Bmp readBmp(const ByteSource& source, SizeBound bound) {
    const std::uint64_t declaredPixels = offBits(source);
    Bmp b;
    const dib::Header& h = b.header = dib::readHeader(source, FileHeaderSize);
    if (h.width <= 0 || h.height == 0)
        decodeFault("the bitmap has an impossible size of " + std::to_string(h.width) + " x " +
                    std::to_string(h.height));
    // Run-length rows cost their whole width for two bytes each (a run and
    // an end of line), so a run-length bitmap keeps the whole-picture bound
    // even when it is streamed.
    const bool runLength = h.compression == dib::Rle8 || h.compression == dib::Rle4;
    checkPictureSize(h.width, h.rows(), runLength ? SizeBound::Whole : bound);

    const std::uint64_t tableAt = FileHeaderSize + h.tableOffset();
    // Above 8 bits pixels hold their own colours, so no table is read even if the header counts
    // one.
    std::uint64_t entries = h.bitCount <= 8 ? dib::tableEntries(h) : 0;
    const std::uint64_t entryBytes = static_cast<std::uint64_t>(h.entryBytes());
    b.pixelsAt = tableAt + entries * entryBytes;
    // An offset before the table is ignored. Otherwise it wins over the computed place: with the
    // table at 54, 256 entries of 4 bytes and an offset of 118, only (118 - 54) / 4 = 16 entries
    // are read.
    if (declaredPixels >= tableAt) {
        if (declaredPixels < b.pixelsAt)
            entries = (declaredPixels - tableAt) / entryBytes;
        b.pixelsAt = declaredPixels;
    }
    // readTable returns fewer colours without complaint when the source ends, so a short table
    // must be caught here.
    if (tableAt + entries * entryBytes > source.size())
        decodeFault("the colour table (" + std::to_string(entries) + " entries) is cut short");
    b.table = dib::readTable(source, tableAt, entries, h);
    return b;
}

} // namespace

KeptPicture decodeBmp(const ByteSource& source, int keep) {
    const Bmp b = readBmp(source, SizeBound::Whole);
    return dib::decodeRows(source, b.pixelsAt, b.header, b.table, keep, {});
}

void streamBmp(const ByteSource& source, PictureRows& rows) {
    const Bmp b = readBmp(source, SizeBound::Streamed);
    dib::streamRows(source, b.pixelsAt, b.header, b.table, rows, {});
}
