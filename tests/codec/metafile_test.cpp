/*
 * Checks metafile support from header to icon: reading a file's size and records, drawing its
 * top-left corner in a helper process, and reaching both through picture decoding and the
 * converter program. Fixtures supply the bytes, and expectQuadrants tests the same four-quadrant
 * picture wherever it comes out. A failure shows as an empty optional with a fault text or a
 * KilnError, so the tests look at both. Two environment variables, set for one scope, steer the
 * helper: KILNWMF_TEST_FAULT makes it misbehave and PIXELKILN_KILNWMF says where it is.
 */
#include "codec/icon/icon_reader.h"
#include "codec/picture/metafile.h"
#include "codec/picture/metafile_renderer.h"
#include "codec/picture/picture_decoder.h"
#include "support/scoped_env.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <unistd.h>
#include <utility>
#include <vector>

namespace {

const std::string Data = std::string(KILN_TEST_DATA) + "/";

Bytes fileBytes(const std::string& name) {
    std::ifstream in(Data + name, std::ios::binary);
    // A missing fixture is only noted and yields empty bytes, because ASSERT cannot be used in a
    // function that returns a value.
    EXPECT_TRUE(in.good()) << name;
    return Bytes(std::istreambuf_iterator<char>(in), {});
}

constexpr Colour Red = RGB(255, 0, 0);

// The fixtures' quadrants, sampled away from their shared edges (where the
// renderer's rounding decides which quadrant a pixel joins).
void expectQuadrants(const Bitmap& b, const std::string& name) {
    for (int y = 0; y < b.height(); ++y)
        for (int x = 0; x < b.width(); ++x) {
            // Columns and rows 15 to 17 are skipped over their whole length: 16, 3 and 3, 16 are
            // both passed over, while 14, 18 is compared and must be black.
            const bool edge = x >= 15 && x <= 17 ? true : y >= 15 && y <= 17;
            if (edge)
                continue;
            const Colour want =
                y < 16 ? (x < 16 ? Red : White) : (x < 16 ? Black : TransparentColor);
            ASSERT_EQ(b.at(x, y), want) << name << " at " << x << ", " << y;
        }
}

// With a placeable header, pixels are units * 96 / units per inch: 1440 * 96 / 1440 = 96, or 100 *
// 96 / 2 = 4800. Without it the window extent counts as pixels, and with neither, both sides fall
// back to DefaultMetafileSide.
TEST(MetafileLayout, NaturalSizeFromTheFrameOrTheWindow) {
    const struct {
        const char* file;
        bool placeable;
        int width, height;
    } cases[] = {
        // 1440 x 960 units at 1440 an inch.
        {"valid/quadrants_placeable.wmf", true, 96, 64},
        // SETWINDOWEXT 40 x 24, one unit a pixel.
        {"valid/quadrants_window.wmf", false, 40, 24},
        {"valid/quadrants_no_extent.wmf", false, DefaultMetafileSide, DefaultMetafileSide},
        // 100 x 30 units at 2 an inch.
        {"valid/large_frame.wmf", true, 4800, 1440},
    };
    for (const auto& c : cases) {
        std::string fault;
        const Bytes bytes = fileBytes(c.file);
        const std::optional<MetafileLayout> m = readMetafileLayout(bytes, fault);
        ASSERT_TRUE(m) << c.file << ": " << fault;
        EXPECT_EQ(m->placeable, c.placeable) << c.file;
        EXPECT_EQ(m->width, c.width) << c.file;
        EXPECT_EQ(m->height, c.height) << c.file;
        EXPECT_TRUE(m->endRecord) << c.file;
        EXPECT_TRUE(looksLikeMetafile(bytes)) << c.file;
    }
}

// The texts are compared whole, so rewording a fault means changing it here. The area bound can
// bite first: 16384 x 16384 is 268435456 pixels, twice the 134217728 allowed, although neither
// side is too long.
TEST(MetafileLayout, HeaderFaultsAreNamed) {
    const struct {
        const char* file;
        const char* fault;
    } cases[] = {
        {"invalid/bad_checksum.wmf", "the metafile header's checksum is wrong"},
        {"invalid/zero_units.wmf", "the metafile header gives no units per inch"},
        {"invalid/empty_frame.wmf", "the metafile's frame is empty"},
        {"invalid/huge_frame.wmf", "the picture is too large (more than 16384 pixels a side or "
                                   "134217728 pixels in all)"},
        {"invalid/cut_in_record.wmf", "the metafile is cut short inside a record"},
        {"invalid/record_too_long.wmf", "the metafile is cut short inside a record"},
    };
    for (const auto& c : cases) {
        std::string fault;
        EXPECT_FALSE(readMetafileLayout(fileBytes(c.file), fault)) << c.file;
        EXPECT_EQ(fault, c.fault) << c.file;
    }
}

TEST(MetafileLayout, EveryCutOfAValidFileIsRefusedOrWhole) {
    // A cut between records still reads (the end record is then supplied);
    // a cut anywhere else is refused, never read past.
    const Bytes whole = fileBytes("valid/quadrants_placeable.wmf");
    for (std::size_t n = 0; n < whole.size(); ++n) {
        std::string fault;
        const Bytes cut(whole.begin(), whole.begin() + static_cast<std::ptrdiff_t>(n));
        const std::optional<MetafileLayout> m = readMetafileLayout(cut, fault);
        if (m) {
            // n stops short of the full size, so at least the last byte of the end record is gone.
            // recordsEnd must equal the cut, since the accepted records have to account for every
            // byte given.
            EXPECT_FALSE(m->endRecord) << n;
            EXPECT_EQ(m->recordsEnd, n) << n;
        } else {
            EXPECT_FALSE(fault.empty()) << n;
        }
    }
}

// Either the placeable key D7 CD C6 9A comes first or a plain header does: type 1 or 2, length 9
// and version 0x0100 or 0x0300, each a little-endian 16-bit number. Two bytes of the key alone are
// too few.
TEST(MetafileLayout, RecognisedByItsFirstBytes) {
    const struct {
        Bytes head;
        bool metafile;
    } cases[] = {
        {{0xD7, 0xCD, 0xC6, 0x9A}, true},
        {{1, 0, 9, 0, 0, 3}, true},
        {{2, 0, 9, 0, 0, 1}, true},
        {{1, 0, 9, 0, 0, 2}, false}, // no such version
        {{3, 0, 9, 0, 0, 3}, false}, // no such type
        {{1, 0, 8, 0, 0, 3}, false}, // header of another length
        {{0, 0, 1, 0, 1, 0}, false}, // an icon
        {{0xD7, 0xCD}, false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(looksLikeMetafile(c.head), c.metafile);
}

// Each side kept is the smaller of 32 and the picture's own: 40 x 24 gives 32 x 24, and 96 x 64
// gives 32 x 32.
TEST(MetafileDrawing, QuadrantsLandAtTheTopLeftWithTheUndrawnPartTransparent) {
    const struct {
        const char* file;
        int keptWidth, keptHeight;
    } cases[] = {
        // The frame starts at 720, 1440 units: that corner is pixel 0, 0.
        {"valid/quadrants_placeable.wmf", 32, 32},
        // Window origin -8, -8; only 24 rows.
        {"valid/quadrants_window.wmf", 32, 24},
        {"valid/quadrants_no_extent.wmf", 32, 32},
    };
    for (const auto& c : cases) {
        std::string fault;
        const std::optional<MetafilePicture> p = decodeMetafile(fileBytes(c.file), 32, fault);
        ASSERT_TRUE(p) << c.file << ": " << fault;
        EXPECT_EQ(p->topLeft.width(), c.keptWidth) << c.file;
        EXPECT_EQ(p->topLeft.height(), c.keptHeight) << c.file;
        expectQuadrants(p->topLeft, c.file);
    }
}

TEST(MetafileDrawing, EllipsesAreFilled) {
    std::string fault;
    const std::optional<MetafilePicture> p =
        decodeMetafile(fileBytes("valid/ellipse.wmf"), 32, fault);
    ASSERT_TRUE(p) << fault;
    const Bitmap& b = p->topLeft;
    EXPECT_EQ(b.at(20, 16), RGB(0, 255, 0));   // inside
    EXPECT_EQ(b.at(4, 16), RGB(0, 0, 255));    // on the left edge, 3 wide
    EXPECT_EQ(b.at(0, 0), TransparentColor);   // outside, in the corner
    EXPECT_EQ(b.at(1, 16), TransparentColor);  // outside, left of the edge
    EXPECT_EQ(b.at(20, 31), TransparentColor); // below it
}

// The reported size stays that of the whole picture while topLeft shrinks to keep x keep.
// Comparing whole bitmaps checks size and colour at once.
TEST(MetafileDrawing, OnlyTheKeptCornerIsDrawn) {
    for (int keep : {32, 7, 1}) {
        std::string fault;
        const std::optional<MetafilePicture> p =
            decodeMetafile(fileBytes("valid/large_frame.wmf"), keep, fault);
        ASSERT_TRUE(p) << fault;
        EXPECT_EQ(p->width, 4800);
        EXPECT_EQ(p->height, 1440);
        EXPECT_EQ(p->topLeft, Bitmap(keep, keep, Red)) << keep;
    }
    // Keeping nothing is a success with an empty bitmap, not a fault.
    std::string fault;
    const std::optional<MetafilePicture> none =
        decodeMetafile(fileBytes("valid/large_frame.wmf"), 0, fault);
    ASSERT_TRUE(none) << fault;
    EXPECT_TRUE(none->topLeft.empty());
}

// The same picture drawn on a white and on a black page tells how much of a pixel was covered:
// coverage a leaves a gap of 255 * (1 - a). Three quarters of red has a gap of 64, so a is about
// 0.749 and 191 / 0.749 restores 255. Coverage ends up all or nothing: the quarter, with a gap of
// 191, becomes transparent. A negative gap, from an inverted page, counts as drawn, with the
// colour seen on black.
TEST(MetafileDrawing, TwoDrawingsGiveColourAndCoverage) {
    const struct {
        const char* name;
        std::uint8_t white[3], black[3];
        Colour want;
    } cases[] = {
        {"page on both", {255, 255, 255}, {0, 0, 0}, TransparentColor},
        {"white drawn", {255, 255, 255}, {255, 255, 255}, White},
        {"black drawn", {0, 0, 0}, {0, 0, 0}, Black},
        {"colour drawn", {10, 200, 30}, {10, 200, 30}, RGB(10, 200, 30)},
        {"three quarters of red", {255, 64, 64}, {191, 0, 0}, RGB(255, 0, 0)},
        {"a quarter of red", {255, 191, 191}, {64, 0, 0}, TransparentColor},
        {"inverted page", {0, 0, 0}, {255, 255, 255}, White},
    };
    for (const auto& c : cases) {
        const Bitmap b = combineDrawings(c.white, c.black, 1, 1);
        EXPECT_EQ(b.at(0, 0), c.want) << c.name;
    }
}

// The caller must survive each kind of failure and name it. In the first two rows one limit lies
// well below the other, so it is clear which trips: 0.3 s elapsed against 4 s of processor time,
// then 1 s of processor time against 60 s elapsed. Empty limits take the type's defaults.
TEST(MetafileHelper, MisbehaviourIsAFaultAndNothingMore) {
    using namespace std::chrono_literals;
    const Bytes bytes = fileBytes("valid/ellipse.wmf");
    const struct {
        const char* fault;
        MetafileRenderLimits limits;
        std::string expected;
    } cases[] = {
        {"hang",
         {300ms, 4, 512u << 20},
         "drawing the metafile took longer than 0.3 s and was stopped"},
        {"spin",
         {60s, 1, 512u << 20},
         "drawing the metafile used more than 1 s of processor time and was stopped"},
        {"crash", {}, "the metafile helper crashed while drawing the file (signal 6)"},
        {"hog", {}, "the metafile could not be drawn"},
        {"file", {}, "the metafile helper tried to write a file and was stopped"},
        {"flood", {}, "the metafile helper gave more output than asked for"},
        {"garbage", {}, "the metafile helper gave a malformed answer"},
    };
    for (const auto& c : cases) {
        // Must be a named object inside the loop: the variable has to be set while the helper runs
        // and gone again before the undisturbed drawing after the loop.
        ScopedEnv misbehave("KILNWMF_TEST_FAULT", c.fault);
        std::string fault;
        EXPECT_FALSE(decodeMetafile(bytes, 32, fault, c.limits)) << c.fault;
        EXPECT_EQ(fault, c.expected) << c.fault;
    }
    // And the next drawing is unaffected.
    std::string fault;
    EXPECT_TRUE(decodeMetafile(bytes, 32, fault)) << fault;
}

TEST(MetafileHelper, AMissingHelperIsNamed) {
    ScopedEnv elsewhere("PIXELKILN_KILNWMF", "/nonexistent/kilnwmf");
    std::string fault;
    EXPECT_FALSE(decodeMetafile(fileBytes("valid/ellipse.wmf"), 32, fault));
    EXPECT_EQ(fault,
              "the metafile helper /nonexistent/kilnwmf is missing, so metafiles cannot be drawn");
}

// The build tree keeps the helper beside the programs; an installation keeps
// it in libexec/pixelkiln beside bin/. A file that is not executable is no
// helper.
TEST(MetafileHelper, FoundBesideTheProgramThenInItsLibexecFolder) {
    namespace fs = std::filesystem;
    const fs::path root =
        fs::temp_directory_path() / ("kilnwmf_lookup_" + std::to_string(::getpid()));
    // Only the permission bits matter, as the lookup never runs the file. They are set after
    // writing, since a file without write permission could not be opened for it.
    const auto place = [&](const std::string& relative, bool executable) {
        const fs::path p = root / relative;
        fs::create_directories(p.parent_path());
        std::ofstream(p) << "#!/bin/sh\n";
        fs::permissions(p, executable ? fs::perms::owner_all : fs::perms::owner_read);
    };
    const std::string bin = (root / "usr/bin").string() + "/";
    // With nothing installed the answer is still the path beside the program. Expected paths are
    // compared as text, so ../libexec stays unresolved.
    const struct {
        const char* name;
        std::vector<std::pair<const char*, bool>> files;
        std::string expected;
    } cases[] = {
        {"nothing installed", {}, bin + "kilnwmf"},
        {"beside", {{"usr/bin/kilnwmf", true}}, bin + "kilnwmf"},
        {"libexec",
         {{"usr/libexec/pixelkiln/kilnwmf", true}},
         bin + "../libexec/pixelkiln/kilnwmf"},
        {"both: beside wins",
         {{"usr/bin/kilnwmf", true}, {"usr/libexec/pixelkiln/kilnwmf", true}},
         bin + "kilnwmf"},
        {"beside not executable",
         {{"usr/bin/kilnwmf", false}, {"usr/libexec/pixelkiln/kilnwmf", true}},
         bin + "../libexec/pixelkiln/kilnwmf"},
    };
    for (const auto& c : cases) {
        // Clears the files of the row before. usr/bin is made even when no file goes there,
        // because usr/bin/../libexec can only be followed if usr/bin exists.
        fs::remove_all(root);
        fs::create_directories(root / "usr/bin");
        for (const auto& [relative, executable] : c.files)
            place(relative, executable);
        EXPECT_EQ(metafileHelperPathFor(bin + "kilnconv"), c.expected) << c.name;
    }
    EXPECT_EQ(metafileHelperPathFor("kilnconv"), "kilnwmf");
    fs::remove_all(root);
}

TEST(MetafilePicture, TheCodecRecognisesAndDecodesMetafilesByContent) {
    EXPECT_EQ(detectPictureFormat(std::vector<std::uint8_t>{0xD7, 0xCD, 0xC6, 0x9A, 0, 0}),
              PictureFormat::Wmf);
    EXPECT_EQ(detectPictureFormat(std::vector<std::uint8_t>{1, 0, 9, 0, 0, 3, 0x51, 0}),
              PictureFormat::Wmf);

    KilnError error;
    const std::optional<DecodedPicture> p =
        decodePictureFile(Data + "valid/quadrants_placeable.wmf", error);
    ASSERT_TRUE(p) << error.message();
    EXPECT_EQ(p->width, 96);
    EXPECT_EQ(p->height, 64);
    expectQuadrants(p->topLeft, "decodePictureFile");
}

// A fault from the header and one from the helper take the same route: the plain text is set
// behind the kind of error and the file's path, under number 481.
TEST(MetafilePicture, FaultsReachTheUserAsInvalidPictures) {
    const std::string path = Data + "valid/ellipse.wmf";
    const struct {
        const char* misbehaviour;
        const char* file;
        std::string description;
    } cases[] = {
        {"", "invalid/bad_checksum.wmf",
         "Invalid picture: " + Data +
             "invalid/bad_checksum.wmf: the metafile header's checksum "
             "is wrong"},
        {"crash", "valid/ellipse.wmf",
         "Invalid picture: " + path +
             ": the metafile helper crashed while drawing the file (signal 6)"},
        {"garbage", "valid/ellipse.wmf",
         "Invalid picture: " + path + ": the metafile helper gave a malformed answer"},
    };
    for (const auto& c : cases) {
        ScopedEnv misbehave("KILNWMF_TEST_FAULT", c.misbehaviour);
        KilnError error;
        EXPECT_FALSE(decodePictureFile(Data + c.file, error)) << c.file;
        EXPECT_EQ(error.number, 481) << c.file;
        EXPECT_EQ(error.description, c.description);
    }
}

TEST(MetafilePicture, TheConverterFindsTheHelperBesideItself) {
    const std::filesystem::path out =
        std::filesystem::temp_directory_path() / ("kilnwmf_conv_" + std::to_string(::getpid()));
    std::filesystem::create_directories(out);
    const std::string ico = (out / "q.ico").string();
    // Unsetting PIXELKILN_KILNWMF forces the converter to look for the helper itself; an inherited
    // value would hide a failing lookup.
    const std::string command = "env -u PIXELKILN_KILNWMF " + std::string(KILNCONV_PATH) + " '" +
                                Data + "valid/quadrants_no_extent.wmf' '" + ico + "'";
    ASSERT_EQ(std::system(command.c_str()), 0) << command;
    KilnError error;
    const std::optional<IconImage> icon = ReadIconFile(ico, error);
    ASSERT_TRUE(icon) << error.message();
    // The undrawn quadrant has to survive being stored as an icon and read back, still
    // transparent.
    expectQuadrants(icon->picture(), "converted");
    std::filesystem::remove_all(out);
}

} // namespace
