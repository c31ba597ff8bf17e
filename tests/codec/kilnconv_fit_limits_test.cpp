// The bounds of kilnconv --fit: a streamed PNG (read row by row, never held)
// may be as large as MaxStreamedSide a side whatever its area, while the same
// picture without --fit, decoded into the kept corner, keeps the whole-picture
// bound. The pictures are solid PNGs deflated row by row with zlib, a few
// hundred KB on disk.
#include "codec/icon/icon_reader.h"
#include "codec/picture/picture_limits.h"
#include "support/amplifying_icons.h"
#include "support/kilnconv.h"
#include "support/temp_folder.h"

#include <zlib.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

namespace {

using testfiles::TempFolder;
using testfiles::writeBytes;

// A width x height 8-bit grey PNG, every sample `grey`, deflated a row at a
// time so that the picture is never held.
Bytes greyPng(std::uint32_t width, std::uint32_t height, std::uint8_t grey) {
    Bytes packed;
    z_stream z{};
    deflateInit(&z, 1);
    Bytes row(width + 1, grey);
    row[0] = 0; // filter: none
    Bytes chunk(1 << 16);
    for (std::uint32_t y = 0; y < height; ++y) {
        z.next_in = row.data();
        z.avail_in = static_cast<uInt>(row.size());
        const int flush = y + 1 == height ? Z_FINISH : Z_NO_FLUSH;
        do {
            z.next_out = chunk.data();
            z.avail_out = static_cast<uInt>(chunk.size());
            deflate(&z, flush);
            packed.insert(packed.end(), chunk.data(), z.next_out);
        } while (z.avail_out == 0);
    }
    deflateEnd(&z);
    Bytes out{0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    Bytes ihdr;
    amplifying::putBig32(ihdr, width);
    amplifying::putBig32(ihdr, height);
    ihdr.insert(ihdr.end(), {8, 0, 0, 0, 0});
    amplifying::pngChunk(out, "IHDR", ihdr);
    amplifying::pngChunk(out, "IDAT", packed);
    amplifying::pngChunk(out, "IEND", {});
    return out;
}

TEST(KilnconvFitLimits, AStreamedPictureMayPassTheWholePictureBound) {
    TempFolder dir;
    const std::string in = (dir.path / "big.png").string();
    const std::string out = (dir.path / "big.ico").string();
    // 16,000 x 16,000: 256,000,000 pixels, more than MaxPicturePixels.
    writeBytes(in, greyPng(16000, 16000, 90));
    static_assert(std::int64_t{16000} * 16000 > MaxPicturePixels);

    const ProgramRun fitted = kilnconv({"--fit", in, out});
    ASSERT_EQ(fitted.exitCode, 0) << fitted.err;
    KilnError error;
    const std::optional<IconImage> icon = ReadIconFile(out, error);
    ASSERT_TRUE(icon) << error.message();
    ASSERT_EQ(icon->width(), 32);
    int wrong = 0;
    for (int y = 0; y < 32; ++y)
        for (int x = 0; x < 32; ++x)
            wrong += icon->picture().at(x, y) != RGB(90, 90, 90);
    EXPECT_EQ(wrong, 0);

    // Without --fit the picture is decoded into its kept corner, under the
    // whole-picture bound.
    const ProgramRun corner = kilnconv({in, out});
    EXPECT_EQ(corner.exitCode, 1);
    EXPECT_NE(corner.err.find(pictureTooLargeText()), std::string::npos) << corner.err;
}

TEST(KilnconvFitLimits, AStreamedPictureIsBoundedBySideAlone) {
    const struct {
        std::uint32_t width, height;
        bool reads;
    } rows[] = {
        {65535, 2, true},
        {2, 65535, true},
        {65536, 2, false},
        {2, 65536, false},
    };
    for (const auto& r : rows) {
        TempFolder dir;
        const std::string in = (dir.path / "long.png").string();
        writeBytes(in, greyPng(r.width, r.height, 200));
        const ProgramRun run =
            kilnconv({"--fit", "--sizes", "16,32", in, (dir.path / "long.ico").string()});
        if (r.reads) {
            EXPECT_EQ(run.exitCode, 0) << r.width << " x " << r.height << ": " << run.err;
        } else {
            EXPECT_EQ(run.exitCode, 1) << r.width << " x " << r.height;
            EXPECT_NE(run.err.find(streamedTooLargeText()), std::string::npos) << run.err;
        }
    }
}

// A width x 2 BMP at 8 bits of palette index 0 (black), uncompressed or as
// RLE8 runs of 255 with an end of line after each row.
Bytes bmp8(std::uint32_t width, bool runLength) {
    Bytes pixels;
    for (int row = 0; row < 2; ++row) {
        if (!runLength) {
            pixels.insert(pixels.end(), (width + 3) / 4 * 4, 0);
            continue;
        }
        for (std::uint32_t left = width; left > 0;) {
            const std::uint32_t run = std::min<std::uint32_t>(left, 255);
            pixels.insert(pixels.end(), {static_cast<std::uint8_t>(run), 0});
            left -= run;
        }
        pixels.insert(pixels.end(), {0, 0});
    }
    pixels.insert(pixels.end(), {0, 1});
    const std::uint32_t at = 14 + 40 + 4 * 256;
    Bytes out{'B', 'M'};
    amplifying::putLittle(out, at + static_cast<std::uint32_t>(pixels.size()), 4);
    amplifying::putLittle(out, 0, 4);
    amplifying::putLittle(out, at, 4);
    for (const std::uint32_t v : {40u, width, 2u})
        amplifying::putLittle(out, v, 4);
    amplifying::putLittle(out, 1, 2);
    amplifying::putLittle(out, 8, 2);
    for (const std::uint32_t v :
         {runLength ? 1u : 0u, static_cast<std::uint32_t>(pixels.size()), 0u, 0u, 256u, 0u})
        amplifying::putLittle(out, v, 4);
    out.insert(out.end(), 4 * 256, 0);
    out.insert(out.end(), pixels.begin(), pixels.end());
    return out;
}

// A run-length BMP keeps the whole-picture bound when streamed: two bytes of
// it can make a row of any width.
TEST(KilnconvFitLimits, ARunLengthBitmapKeepsTheWholePictureBound) {
    for (const bool runLength : {false, true}) {
        TempFolder dir;
        const std::string in = (dir.path / "wide.bmp").string();
        writeBytes(in, bmp8(20000, runLength));
        const ProgramRun run = kilnconv({"--fit", in, (dir.path / "wide.ico").string()});
        if (!runLength) {
            EXPECT_EQ(run.exitCode, 0) << run.err;
        } else {
            EXPECT_EQ(run.exitCode, 1);
            EXPECT_NE(run.err.find(pictureTooLargeText()), std::string::npos) << run.err;
        }
    }
}

// A JPEG whose header claims 60,000 x 60,000 and whose data ends at once:
// libjpeg would pad every row, so beyond the whole-picture bound the data's
// end is a fault, in milliseconds.
TEST(KilnconvFitLimits, AJpegCutShortBeyondTheWholePictureBoundStopsAtItsEnd) {
    TempFolder dir;
    const std::string in = std::string(KILN_TEST_DATA) + "/invalid/jpeg_huge.jpg";
    const ProgramRun run = kilnconv({"--fit", in, (dir.path / "huge.ico").string()});
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_NE(run.err.find("the JPEG data is damaged (its data is cut short or damaged before row"),
              std::string::npos)
        << run.err;
}

TEST(KilnconvFitLimits, HelpSaysTheLimits) {
    const ProgramRun help = kilnconv({"--help"});
    for (const char* limit : {"16,384 pixels a side and 134,217,728", "65,535 pixels a side",
                              "67,108,864 bytes", "8,388,608 pixels"})
        EXPECT_NE(help.out.find(limit), std::string::npos) << limit;
}

} // namespace
