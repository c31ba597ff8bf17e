// The Wine harness itself: the loader on files laid out by other programs or
// by hand, an .inf installed through setupapi and read back with reg; and,
// with a stand-in for Wine's programs, a failed start-up tried once more and
// a failed run said with Wine's reason and never tried again.
#include "support/argb.h"
#include "support/hand_made_icon.h"
#include "support/pattern.h"
#include "support/scoped_env.h"
#include "support/temp_folder.h"
#include "support/wine_suite.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <sstream>
#include <string>
#include <string_view>
#include <sys/stat.h>

namespace {

using testfiles::TempFolder;
using testfiles::writeBytes;

// A hand-made icon file turned into a cursor with its hot spot.
Bytes handMadeCursor(int w, int h, int bpp, int hotX, int hotY) {
    Bytes file = hand_made::iconFile(w, h, bpp, w & 0xFF, h & 0xFF);
    file[2] = 2;
    file[10] = static_cast<std::uint8_t>(hotX);
    file[12] = static_cast<std::uint8_t>(hotY);
    return file;
}

void appendChunk(hand_made::Le& out, const char* id, const Bytes& data) {
    for (int i = 0; i < 4; ++i)
        out.u8(static_cast<unsigned char>(id[i]));
    out.u32(static_cast<std::uint32_t>(data.size()));
    out.b.insert(out.b.end(), data.begin(), data.end());
    if (data.size() % 2)
        out.u8(0);
}

// An animated cursor: RIFF "ACON", its anih header and the frames as whole
// cursor files in LIST "fram", shown in order at 10 jiffies each.
Bytes animatedCursor(const std::vector<Bytes>& frames) {
    hand_made::Le anih;
    anih.u32(36)
        .u32(static_cast<std::uint32_t>(frames.size()))
        .u32(static_cast<std::uint32_t>(frames.size()));
    anih.u32(0).u32(0).u32(0).u32(0).u32(10).u32(1); // AF_ICON: frames are cursor files
    hand_made::Le list;
    for (const char c : std::string("fram"))
        list.u8(static_cast<unsigned char>(c));
    for (const Bytes& f : frames)
        appendChunk(list, "icon", f);
    hand_made::Le body;
    for (const char c : std::string("ACON"))
        body.u8(static_cast<unsigned char>(c));
    appendChunk(body, "anih", anih.b);
    appendChunk(body, "LIST", list.b);
    hand_made::Le riff;
    appendChunk(riff, "RIFF", body.b);
    return riff.b;
}

// Pixels that differ from `want(x, y)` (0xAARRGGBB), transparent ones
// compared by their alpha alone.
template <class Want> int wrongPixels(const WineImage& image, Want want) {
    int wrong = 0;
    for (int y = 0; y < image.height; ++y)
        for (int x = 0; x < image.width; ++x) {
            const std::uint32_t w = want(x, y), got = image.argb(x, y);
            wrong += (w >> 24) == 0 ? (got >> 24) != 0 : got != w;
        }
    return wrong;
}

class WineHarness : public WineSuite {};

TEST_F(WineHarness, LoaderReadsOtherProgramsIcons) {
    const struct {
        const char* file;
        int size;
        Colour clear; // the bottom-right quadrant
    } rows[] = {
        {"magick_32bit.ico", 32, TransparentColor},
        {"magick_palette.ico", 32, Black}, // no transparency: see tests/data/README.md
        {"pillow_png_entries.ico", 32, TransparentColor},
        {"favicon_masks_left_out.ico", 32, TransparentColor},
        {"magick_three_sizes.ico", 32, TransparentColor},
    };
    for (const auto& r : rows) {
        std::string error;
        const auto image = loadImageInWine(*wine, std::string(KILN_TEST_DATA "/valid/") + r.file,
                                           WineImageKind::Icon, r.size, error);
        ASSERT_TRUE(image) << r.file << ": " << error;
        EXPECT_EQ(image->width, r.size) << r.file;
        EXPECT_EQ(image->height, r.size) << r.file;
        EXPECT_EQ(wrongPixels(*image, [&](int x, int y) { return argbOf(pattern(x, y, r.clear)); }),
                  0)
            << r.file;
    }
}

TEST_F(WineHarness, LoaderTakesTheAskedSizeOfSeveral) {
    std::string error;
    const std::string file = KILN_TEST_DATA "/valid/magick_three_sizes.ico";
    for (const int n : {16, 32, 48}) {
        const auto image = loadImageInWine(*wine, file, WineImageKind::Icon, n, error);
        ASSERT_TRUE(image) << error;
        EXPECT_EQ(image->width, n);
        EXPECT_EQ(image->hotX, n / 2); // an icon's hot spot is its centre
    }
    // Size 0: the first image as it is.
    const auto first = loadImageInWine(*wine, file, WineImageKind::Icon, 0, error);
    ASSERT_TRUE(first) << error;
    EXPECT_EQ(first->width, 48);
}

TEST_F(WineHarness, LoaderGivesACursorsHotSpotAndPixels) {
    TempFolder dir;
    for (const int bpp : {32, 24}) {
        const std::string path = dir.file("hand" + std::to_string(bpp) + ".cur");
        writeBytes(path, handMadeCursor(32, 32, bpp, 5, 27));
        std::string error;
        const auto image = loadImageInWine(*wine, path, WineImageKind::Cursor, 32, error);
        ASSERT_TRUE(image) << error;
        EXPECT_EQ(image->hotX, 5);
        EXPECT_EQ(image->hotY, 27);
        EXPECT_EQ(wrongPixels(*image,
                              [](int x, int y) {
                                  return hand_made::clearAt(x, y)
                                             ? 0u
                                             : argbOf(hand_made::colourAt(x, y));
                              }),
                  0)
            << bpp;
    }
}

TEST_F(WineHarness, LoaderTakesAnAnimatedCursorsFirstFrame) {
    TempFolder dir;
    const std::string path = dir.file("busy.ani");
    writeBytes(path, animatedCursor(
                         {handMadeCursor(32, 32, 32, 5, 27), handMadeCursor(32, 32, 32, 20, 2)}));
    std::string error;
    const auto image = loadImageInWine(*wine, path, WineImageKind::Cursor, 32, error);
    ASSERT_TRUE(image) << error;
    EXPECT_EQ(image->width, 32);
    EXPECT_EQ(image->hotX, 5);
    EXPECT_EQ(image->hotY, 27);
}

TEST_F(WineHarness, LoaderRefusalIsAnError) {
    TempFolder dir;
    const std::string path = dir.file("empty.ico");
    writeBytes(path, Bytes{0, 0, 1, 0, 0, 0});
    std::string error;
    EXPECT_FALSE(loadImageInWine(*wine, path, WineImageKind::Icon, 32, error));
    // The helper's exit code and what it said.
    EXPECT_EQ(error.rfind("wine_load_image exit code 1: ", 0), 0u) << error;
    EXPECT_NE(error.find("error LoadImageW"), std::string::npos) << error;
}

TEST_F(WineHarness, AFailedRegQuerySaysWhy) {
    std::string error;
    EXPECT_FALSE(regQueryInWine(*wine, "HKCU\\No Such Key Of Ours", error));
    EXPECT_NE(error.find("reg query HKCU\\No Such Key Of Ours: exit code 1"), std::string::npos)
        << error;
}

TEST_F(WineHarness, InfSetsRegistryValues) {
    TempFolder dir;
    const std::string inf = dir.file("kiln test.inf");
    const std::string text = "[Version]\r\n"
                             "Signature=\"$CHICAGO$\"\r\n"
                             "\r\n"
                             "[DefaultInstall]\r\n"
                             "AddReg=Test.Reg\r\n"
                             "\r\n"
                             "[Test.Reg]\r\n"
                             "HKCU,\"Control Panel\\Cursors\",Arrow,0x00020000,"
                             "\"%10%\\Cursors\\kiln\\arrow.cur\"\r\n"
                             "HKCU,\"Control Panel\\Cursors\",\"Kiln Scheme\",,\"one,two\"\r\n";
    writeBytes(inf, Bytes(text.begin(), text.end()));
    const std::string key = "HKCU\\Control Panel\\Cursors";
    ASSERT_FALSE(regQueryInWine(*wine, key)); // a fresh prefix has no such key
    const ProgramRun run = installInfInWine(*wine, inf);
    ASSERT_EQ(run.exitCode, 0) << run.err;
    const auto values = regQueryInWine(*wine, key);
    ASSERT_TRUE(values);
    ASSERT_EQ(values->size(), 2u);
    EXPECT_EQ((*values)[0].name, "Arrow");
    EXPECT_EQ((*values)[0].type, "REG_EXPAND_SZ");
    EXPECT_EQ((*values)[0].data, "C:\\windows\\Cursors\\kiln\\arrow.cur");
    EXPECT_EQ((*values)[1].name, "Kiln Scheme");
    EXPECT_EQ((*values)[1].type, "REG_SZ");
    EXPECT_EQ((*values)[1].data, "one,two");
    EXPECT_TRUE(std::filesystem::is_directory(wine->driveC() / "windows"));
}

// Stand-ins for wineserver and wine64 that log each call (to $FAKE_WINE_CALLS)
// and fail as $FAKE_WINE_FAIL asks: "server-once" (the first server start),
// "boot" (every wineboot), "empty-boot" (wineboot makes no system32) or "run"
// (every other program, as a loader that fails).
constexpr const char* FakeServer = R"sh(#!/bin/sh
echo "wineserver $*" >> "$FAKE_WINE_CALLS"
[ "$1" = -k ] && exit 0
if [ "$FAKE_WINE_FAIL" = server-once ] && [ "$(grep -c 'wineserver -p' "$FAKE_WINE_CALLS")" = 1 ]; then
    echo "fake: the server lost a race" >&2
    exit 1
fi
exit 0
)sh";
constexpr const char* FakeWine = R"sh(#!/bin/sh
echo "wine64 $*" >> "$FAKE_WINE_CALLS"
if [ "$1" = wineboot ]; then
    [ "$FAKE_WINE_FAIL" = boot ] && { echo "err:fake:wineboot timed out" >&2; exit 3; }
    [ "$FAKE_WINE_FAIL" = empty-boot ] && exit 0
    mkdir -p "$WINEPREFIX/drive_c/windows/system32" &&
        : > "$WINEPREFIX/drive_c/windows/system32/user32.dll"
    exit 0
fi
[ "$FAKE_WINE_FAIL" = run ] && { printf 'err:fake:load \033]0;title\007 broke\r\n' >&2; exit 1; }
exit 0
)sh";

class StandInWine : public testing::Test {
protected:
    StandInWine() {
        const auto install = [this](const char* name, std::string_view text) {
            const std::string path = programs.file(name);
            writeBytes(path, Bytes(text.begin(), text.end()));
            ::chmod(path.c_str(), 0755);
        };
        install("wineserver", FakeServer);
        install("wine64", FakeWine);
    }
    // Each call, "wineserver -p" or "wine64 wineboot -i", in order.
    std::vector<std::string> calls() const {
        const Bytes text = testfiles::readBytes(log);
        std::istringstream in(std::string(text.begin(), text.end()));
        std::vector<std::string> lines;
        for (std::string line; std::getline(in, line);)
            lines.push_back(line);
        return lines;
    }

    TempFolder programs;
    TempFolder logs;
    std::string log = (logs.path / "calls").string();
    ScopedEnv logged{"FAKE_WINE_CALLS", log};
};

TEST_F(StandInWine, AFailedStartUpIsTriedOnceMore) {
    const std::string server = "wineserver -p", boot = "wine64 wineboot -i", stop = "wineserver -k";
    const struct {
        const char* fail;
        bool ready;
        std::string problem;      // how it starts, when not ready
        std::string firstFailure; // how it starts; empty: not retried
        std::vector<std::string> calls;
    } cases[] = {
        {"", true, "", "", {server, boot}},
        {"server-once",
         true,
         "",
         "wineserver did not start, exit code 1: fake: the server lost a race",
         {server, stop, server, boot}},
        {"boot",
         false,
         "wineboot failed, exit code 3: err:fake:wineboot timed out",
         "wineboot failed, exit code 3: err:fake:wineboot timed out",
         {server, boot, stop, server, boot}},
        {"empty-boot",
         false,
         "wineboot made no C:\\windows\\system32",
         "wineboot made no C:\\windows\\system32",
         {server, boot, stop, server, boot}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.fail);
        std::filesystem::remove(log);
        ScopedEnv fail("FAKE_WINE_FAIL", c.fail);
        {
            const Wine wine(programs.path.string());
            EXPECT_EQ(wine.ready(), c.ready) << wine.problem();
            EXPECT_EQ(wine.problem().rfind(c.problem, 0), 0u) << wine.problem();
            if (!c.ready) { // the second failure, and the first beside it
                EXPECT_NE(wine.problem().find("(the first try failed too: " + c.firstFailure),
                          std::string::npos)
                    << wine.problem();
            }
            EXPECT_EQ(wine.firstFailure().rfind(c.firstFailure, 0), 0u) << wine.firstFailure();
            EXPECT_EQ(wine.firstFailure().empty(), c.firstFailure.empty()) << wine.firstFailure();
            EXPECT_EQ(calls(), c.calls);
        }
        // The server is stopped when the object goes.
        EXPECT_EQ(calls().back(), stop);
    }
}

// A program that fails in a ready prefix is said with Wine's reason, its
// control characters escaped, and run once: only a start-up is tried again.
TEST_F(StandInWine, AFailedRunIsSaidAndNotTriedAgain) {
    ScopedEnv fail("FAKE_WINE_FAIL", "run");
    const Wine wine(programs.path.string());
    ASSERT_TRUE(wine.ready()) << wine.problem();
    const std::size_t before = calls().size();
    TempFolder dir;
    const std::string path = dir.file("any.cur");
    writeBytes(path, Bytes{0, 0, 2, 0, 0, 0});
    std::string error;
    EXPECT_FALSE(loadImageInWine(wine, path, WineImageKind::Cursor, 128, error));
    if (error.find("was not built") != std::string::npos)
        GTEST_SKIP() << error;
    EXPECT_EQ(error, "wine_load_image exit code 1: err:fake:load \\x1b]0;title\\x07 broke");
    EXPECT_EQ(calls().size(), before + 1);

    EXPECT_FALSE(regQueryInWine(wine, "HKCU\\Kiln", error));
    EXPECT_EQ(error, "reg query HKCU\\Kiln: exit code 1: err:fake:load \\x1b]0;title\\x07 broke");
    EXPECT_EQ(calls().size(), before + 2);
}

} // namespace
