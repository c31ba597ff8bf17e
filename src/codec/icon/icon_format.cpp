/*
 * Writes and reads the records field by field, so struct padding and host byte order never reach
 * the file. The order of the calls is the disk layout, and each get must mirror its put.
 */
#include "codec/icon/icon_format.h"

#include "codec/bytes/byte_writer.h"

void putDirectory(ByteWriter& w, const IconDirectory& d) {
    w.u16(d.reserved);
    w.u16(d.type);
    w.u16(d.count);
}

void putDirEntry(ByteWriter& w, const IconDirEntry& e) {
    w.u8(e.width);
    w.u8(e.height);
    w.u8(e.colourCount);
    w.u8(e.reserved);
    w.u16(e.planes);
    w.u16(e.bitCount);
    w.u32(e.bytesInRes);
    w.u32(e.imageOffset);
}

// Width, height and resolution are signed on disk, hence i32; the fields add up to 40 bytes.
void putBitmapInfoHeader(ByteWriter& w, const BitmapInfoHeader& h) {
    w.u32(h.size);
    w.i32(h.width);
    w.i32(h.height);
    w.u16(h.planes);
    w.u16(h.bitCount);
    w.u32(h.compression);
    w.u32(h.imageSize);
    w.i32(h.xPelsPerMeter);
    w.i32(h.yPelsPerMeter);
    w.u32(h.clrUsed);
    w.u32(h.clrImportant);
}

void putColourTable(ByteWriter& w, std::span<const RgbQuad> table) {
    for (const RgbQuad& q : table) {
        w.u8(q.blue);
        w.u8(q.green);
        w.u8(q.red);
        w.u8(q.reserved);
    }
}

IconDirectory getDirectory(ByteReader& r) {
    IconDirectory d;
    d.reserved = r.u16();
    d.type = r.u16();
    d.count = r.u16();
    return d;
}

// Fields come back raw: a width of 0 is not turned into 256 here, and planes and bitCount are not
// interpreted.
IconDirEntry getDirEntry(ByteReader& r) {
    IconDirEntry e;
    e.width = r.u8();
    e.height = r.u8();
    e.colourCount = r.u8();
    e.reserved = r.u8();
    e.planes = r.u16();
    e.bitCount = r.u16();
    e.bytesInRes = r.u32();
    e.imageOffset = r.u32();
    return e;
}
