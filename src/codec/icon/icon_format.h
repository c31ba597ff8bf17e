// The on-disk records of icon and cursor files, with one little-endian put per
// record and a get for the directory and its entries (bitmap headers of every
// size are read by dib.h). The writer and the reader share them, so a field is
// laid out in exactly one place.
//
// File: directory (6 bytes), one entry per image (16 bytes each), then for each
// image a 40-byte bitmap information header, its colour table, the colour rows
// and the mask rows (or a PNG stream in place of all of those).
#pragma once

#include "codec/bytes/byte_reader.h"
#include "codec/bytes/byte_writer.h"

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

struct IconDirectory {
    std::uint16_t reserved = 0;
    std::uint16_t type = 1; // 1 icon, 2 cursor
    std::uint16_t count = 1;
    static constexpr std::size_t Size = 6;
};

struct IconDirEntry {
    std::uint8_t width = 32; // 0 stands for 256
    std::uint8_t height = 32;
    std::uint8_t colourCount = 0;
    std::uint8_t reserved = 0;
    std::uint16_t planes = 0;   // the hot spot's x in a cursor
    std::uint16_t bitCount = 0; // the hot spot's y in a cursor
    std::uint32_t bytesInRes = 0;
    std::uint32_t imageOffset = 0;
    static constexpr std::size_t Size = 16;
};

struct BitmapInfoHeader {
    std::uint32_t size = 40;
    std::int32_t width = 32;
    std::int32_t height = 64; // colour rows and mask rows together
    std::uint16_t planes = 1;
    std::uint16_t bitCount = 0;
    std::uint32_t compression = 0;
    std::uint32_t imageSize = 0;
    std::int32_t xPelsPerMeter = 0;
    std::int32_t yPelsPerMeter = 0;
    std::uint32_t clrUsed = 0;
    std::uint32_t clrImportant = 0;
    static constexpr std::size_t Size = 40;
};

// One colour-table entry as stored: blue, green, red, 0.
struct RgbQuad {
    std::uint8_t blue = 0, green = 0, red = 0, reserved = 0;
    friend bool operator==(const RgbQuad&, const RgbQuad&) = default;
};

// Bytes of one row of `width` pixels at `bitCount` bits, padded to 4 bytes.
constexpr std::uint64_t rowLength(std::uint64_t width, std::uint64_t bitCount) {
    return (width * bitCount + 31) / 32 * 4;
}

void putDirectory(ByteWriter& w, const IconDirectory& d);
void putDirEntry(ByteWriter& w, const IconDirEntry& e);
void putBitmapInfoHeader(ByteWriter& w, const BitmapInfoHeader& h);
void putColourTable(ByteWriter& w, std::span<const RgbQuad> table);

// Each get reads the record's Size bytes; with fewer left, the reader fails.
IconDirectory getDirectory(ByteReader& r);
IconDirEntry getDirEntry(ByteReader& r);
