// What a theme's source costs and the bounds it shares with kilnconv: a
// cursor whose directory amplifies is decoded once and only at the sizes the
// theme is made at; the scheme kilntheme writes from a 4,096-frame .ani reads
// back as a source; and a rate of 0 is the same delay from both programs.
#include "codec/icon/icon_reader.h"
#include "codec/picture/picture_limits.h"
#include "files/read.h"
#include "theme/cursor_roles.h"
#include "theme/theme_source.h"

#include "support/amplifying_icons.h"
#include "support/kilnconv.h"
#include "support/run_program.h"
#include "support/temp_folder.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace {

namespace fs = std::filesystem;
using namespace amplifying;
using testfiles::readBytes;
using testfiles::TempFolder;
using testfiles::writeBytes;

ProgramRun kilntheme(const std::vector<std::string>& args) {
    return runProgram(KILNTHEME_PATH, args);
}

std::uint32_t little32(const Bytes& b, std::size_t at) {
    return std::uint32_t{b.at(at)} | std::uint32_t{b.at(at + 1)} << 8 |
           std::uint32_t{b.at(at + 2)} << 16 | std::uint32_t{b.at(at + 3)} << 24;
}

// The delay of every image of an X cursor file, read from its table of
// contents: "Xcur", header size, version, entries; each entry type, size,
// position; an image's delay is the ninth word of its chunk.
std::vector<std::uint32_t> xcursorDelays(const Bytes& file) {
    std::vector<std::uint32_t> delays;
    const std::uint32_t entries = little32(file, 12);
    for (std::uint32_t i = 0; i < entries; ++i) {
        const std::size_t entry = 16 + 12 * std::size_t{i};
        if (little32(file, entry) == 0xFFFD0002)
            delays.push_back(little32(file, little32(file, entry + 8) + 32));
    }
    return delays;
}

Bytes everySizeFrame() {
    std::vector<Bytes> blocks;
    std::vector<std::size_t> refs;
    for (int n = 1; n <= 256; ++n) {
        blocks.push_back(solidPng(n));
        refs.push_back(static_cast<std::size_t>(n - 1));
    }
    return iconFile(blocks, refs);
}

TEST(ThemeBounds, AmplifyingCursorsAreDecodedAtTheThemesSizesAlone) {
    const int sizes[] = {24, 32, 48};
    // 4,000 entries at one 1024 x 1024 stream (the 68 KB cursor): the stream
    // is decoded once, and the cursor refused for its size.
    {
        TempFolder source;
        writeBytes(source.path / "Arrow.cur", sharedEntries(solidPng(1024), 4000));
        KilnError error;
        const std::int64_t before = iconPixelsDecoded();
        EXPECT_FALSE(readThemeSource(source.path.string(), sizes, error));
        EXPECT_LE(iconPixelsDecoded() - before, 1024 * 1024);
        EXPECT_NE(error.description.find("Arrow.cur: its image is 1024 x 1024 pixels"),
                  std::string::npos)
            << error.description;
    }
    // An .ani of three frames that hold every size from 1 to 256: each
    // frame's 32 x 32 image for the check and for the design, and its images
    // of the sizes asked.
    TempFolder source;
    const Bytes frame = everySizeFrame();
    writeBytes(source.path / "Wait.ani", aniFile({frame, frame, frame}));
    KilnError error;
    const std::int64_t before = iconPixelsDecoded();
    const std::optional<ThemeSource> theme = readThemeSource(source.path.string(), sizes, error);
    const std::int64_t decoded = iconPixelsDecoded() - before;
    ASSERT_TRUE(theme) << error.message();
    EXPECT_EQ(decoded, 3 * (32 * 32 + 32 * 32 + 24 * 24 + 48 * 48));
    const RoleCursor& wait = *theme->roles[static_cast<std::size_t>(Role::Wait)];
    ASSERT_EQ(wait.frames.size(), 3u);
    for (const CursorFrame& f : wait.frames) {
        ASSERT_EQ(f.ownSizes.size(), 2u);
        EXPECT_EQ(f.ownSizes[0].picture.side(), 24);
        EXPECT_EQ(f.ownSizes[1].picture.side(), 48);
    }
}

TEST(ThemeBounds, TheSchemeOfA4096FrameAniReadsBackAsASource) {
    TempFolder source, out, again;
    const Bytes frame = sharedEntries(solidPng(32), 1);
    writeBytes(source.path / "Wait.ani", aniFile(std::vector<Bytes>(4096, frame)));
    const ProgramRun made = kilntheme({source.path.string(), "--name", "T", "--out-dir",
                                       out.path.string(), "--sizes", "32", "--windows"});
    ASSERT_EQ(made.exitCode, 0) << made.err;
    const fs::path written = out.path / "T-windows" / "Wait.ani";
    ASSERT_GT(fs::file_size(written), fileio::MaxReadBytes); // past the old 16 MiB bound
    const ProgramRun back = kilntheme({(out.path / "T-windows").string(), "--name", "U",
                                       "--out-dir", again.path.string(), "--sizes", "32"});
    EXPECT_EQ(back.exitCode, 0) << back.err;
    EXPECT_EQ(xcursorDelays(readBytes(again.path / "U" / "cursors" / "wait")).size(), 4096u);
}

TEST(ThemeBounds, ARateOfZeroIsOneJiffyInBothPrograms) {
    TempFolder source, out;
    const Bytes frame = sharedEntries(solidPng(32), 1);
    writeBytes(source.path / "Wait.ani", aniFile({frame, frame, frame}, 0));
    const ProgramRun theme = kilntheme(
        {source.path.string(), "--name", "T", "--out-dir", out.path.string(), "--sizes", "32"});
    ASSERT_EQ(theme.exitCode, 0) << theme.err;
    const std::string converted = (out.path / "wait.x").string();
    const ProgramRun conv =
        kilnconv({(source.path / "Wait.ani").string(), converted, "--type", "xcursor"});
    ASSERT_EQ(conv.exitCode, 0) << conv.err;
    const std::vector<std::uint32_t> expected(3, 17);
    EXPECT_EQ(xcursorDelays(readBytes(out.path / "T" / "cursors" / "wait")), expected);
    EXPECT_EQ(xcursorDelays(readBytes(converted)), expected);
}

} // namespace
