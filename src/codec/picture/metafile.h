// Windows metafiles (.wmf), the part we read ourselves: the header check, the
// frame and natural size, and the stream handed to the renderer. Plain bounded
// C++ over bytes; the drawing itself happens in a child process (see
// metafile_renderer.h), so nothing here trusts the records beyond their sizes.
//
// A file is either placeable (a 22-byte header with key 0x9AC6CDD7, a frame in
// logical units, the units per inch and a checksum, then the standard header)
// or starts with the standard 18-byte header. Then come records: a 32-bit size
// in 16-bit words (at least 3, header included), a 16-bit function, parameters.
// The record of size 3 and function 0 ends the file.
//
// Natural size, at 96 pixels per inch:
// - placeable: the frame (right - left, bottom - top) over the units per inch;
// - otherwise: the window extent of the first SETWINDOWEXT record, one logical
//   unit taken as one pixel (the meaning of the default text mapping on a
//   96 dpi screen), the window origin from the first SETWINDOWORG (else 0, 0);
//   a file that sets no extent is drawn one unit to the pixel and counts as
//   DefaultMetafileSide pixels square.
#pragma once

#include "codec/icon/icon_format.h"
#include "codec/picture/picture_limits.h"

#include <cstdint>
#include <optional>
#include <string>

inline constexpr int DefaultMetafileSide = 32;

struct MetafileLayout {
    bool placeable = false;
    // The frame in logical units: its origin and its signed extent.
    int left = 0, top = 0;
    int extentX = DefaultMetafileSide, extentY = DefaultMetafileSide;
    // The natural size in pixels.
    int width = DefaultMetafileSide, height = DefaultMetafileSide;
    std::uint16_t objects = 0;       // object slots the file declares
    std::size_t recordsStart = 0;    // offset of the first record
    std::size_t recordsEnd = 0;      // just after the end record, or the last whole record
    bool endRecord = false;          // the file has its end record
    std::uint32_t largestRecord = 0; // in words
};

// Whether the bytes start like a metafile (placeable key, or a standard header
// of type 1 or 2, 9 words long, version 0x0100 or 0x0300).
bool looksLikeMetafile(ByteView head);

// Checks the headers and walks the record sizes. On a fault returns nullopt
// and says what is wrong in `fault` ("the metafile header's checksum is
// wrong", ...). A natural size beyond the bounds of picture_limits.h is
// refused with the same text as any other picture's.
std::optional<MetafileLayout> readMetafileLayout(ByteView bytes, std::string& fault);

// The stream the renderer plays for the top-left `keptWidth` x `keptHeight`
// pixels: a standard header and our own records that map the frame onto the
// natural size (so one logical unit of the device is one pixel, whatever the
// renderer assumes of an unmapped file), then the file's records, then the end
// record. With `onBlack` the records first paint the kept pixels black; played
// once on the renderer's white page and once so, a pixel the metafile does not
// draw is the one that differs.
Bytes metafilePlayStream(ByteView bytes, const MetafileLayout& layout, int keptWidth,
                         int keptHeight, bool onBlack);
