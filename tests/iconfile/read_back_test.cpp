/*
 * Checks the second pass over a 24-bit icon file: ReadBack loads the file into the readBack
 * surfaces, and Rewrite24BitIcon writes it again from them. The result must match the bytes
 * savedFileBytes gives for the same picture. Failures must leave the old file whole and show one
 * warning.
 */
#include "codec/icon/icon_type.h"
#include "codec/icon/icon_writer.h"
#include "iconfile/icon_test_files.h"
#include "iconfile/live_preview.h"
#include "iconfile/read_back.h"
#include "image/paint_down.h"
#include "support/editor_in_folder.h"

#include <gtest/gtest.h>

#include <csignal>
#include <sys/resource.h>

using namespace testicons;

namespace {

Bitmap sample() {
    Bitmap b(32, 32, RGB(10, 200, 30));
    for (int i = 0; i < 32; ++i)
        b.at(i, 31 - i) = RGB(i, 4 * i, 255 - i);
    // Replaces the diagonal's first pixel, so the diagonal proper starts at (1, 30) with RGB(1, 4,
    // 254).
    b.at(0, 31) = TransparentColor;
    b.at(5, 0) = TransparentColor;
    return b;
}

struct ReadBackTest : EditorInFolderTest<> {
    std::string path = dir.file("a.ico");
};

TEST_F(ReadBackTest, TheSecondPassOfAFirstPassFileGivesTheOneEncodersBytes) {
    writeBytes(path, firstPassBytes(sample(), 24));
    ASSERT_TRUE(ReadBackAndRewrite(e, path));
    EXPECT_EQ(readBytes(path), savedFileBytes(sample(), IconType::Icon24));
    EXPECT_EQ(e.readBack.picMask.Point(5, 0), White);
    EXPECT_EQ(e.readBack.PicImage.Point(5, 0), Black);
    EXPECT_EQ(e.readBack.PicImage.Point(1, 30), RGB(1, 4, 254));
    EXPECT_TRUE(t.dialogs.shown.empty());
}

TEST_F(ReadBackTest, ARewriteThatFailsPartWayLeavesTheFileAsItWas) {
    const Bytes first = firstPassBytes(sample(), 24);
    writeBytes(path, first);
    // A false result is success here, the reverse of ReadBackAndRewrite above.
    ASSERT_FALSE(ReadBack(e.readBack, path));
    e.readBack.PicImage.pixels().fill(RGB(1, 2, 3)); // a rewrite that changes every colour byte

    rlimit saved{};
    getrlimit(RLIMIT_FSIZE, &saved);
    // With the signal ignored, a write past the limit fails with an error instead of ending the
    // process. Only the soft limit is lowered, to 1000 of the 3266 bytes, so it can be raised
    // again without privileges.
    auto handler = std::signal(SIGXFSZ, SIG_IGN);
    rlimit small = saved;
    small.rlim_cur = 1000;
    setrlimit(RLIMIT_FSIZE, &small);
    const bool done = Rewrite24BitIcon(e, path);
    setrlimit(RLIMIT_FSIZE, &saved);
    std::signal(SIGXFSZ, handler);

    EXPECT_FALSE(done);
    EXPECT_EQ(readBytes(path), first); // not 1,000 new bytes over the old ones
    ASSERT_EQ(t.dialogs.shown.size(), 1u);
    EXPECT_EQ(t.dialogs.shown[0],
              (Message{"Disk full: " + path + ".\n\nUnable to save " + path, "Pixelkiln - Error",
                       Buttons::Ok, MessageIcon::Exclamation}));
}

TEST_F(ReadBackTest, AMissingFileIsReportedInTheWarningBox) {
    EXPECT_FALSE(Rewrite24BitIcon(e, path));
    ASSERT_EQ(t.dialogs.shown.size(), 1u);
    EXPECT_EQ(t.dialogs.shown[0].text, "File not found: " + path + ".\n\nUnable to save " + path);
}

TEST_F(ReadBackTest, ThePreviewFileHoldsTheOneEncodersBytes) {
    e.paths.programFolder = dir.path.string();
    e.surfaces.picReal.setPicture(sample());
    PaintDown(e);
    EXPECT_EQ(readBytes(dir.file("temp.ico")), savedFileBytes(sample(), PreviewFileType));
}

} // namespace
