/*
 * Runs repaints through PaintDown and checks what they leave behind: the preview icon on disk, the
 * mask and colour surfaces in readBack, and the 16 x 16 view in picReal16. The picture set on
 * picReal is the input, and the folder and name in the editor's paths decide where the file goes.
 * Other tests call the path, folder, averaging and claim functions without a repaint. A claim is
 * made before its name goes into an editor's paths, and it holds that name until it goes out of
 * scope.
 */
#include "codec/icon/icon_reader.h"
#include "codec/icon/icon_type.h"
#include "codec/icon/icon_writer.h"
#include "iconfile/icon_test_files.h"
#include "iconfile/live_preview.h"
#include "image/paint_down.h"
#include "support/editor_in_folder.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

using namespace testicons;

namespace {

// The background that shows where the small view is transparent. Tests compare PaintDown's own
// view against it, so it must equal the colour PaintDown uses.
constexpr Colour Grey = 0xC0C0C0;

// The transparent pixel sits in a corner off the diagonal, so a flipped or transposed image puts
// it elsewhere. From i = 1 the diagonal's three channels differ, so swapped red and blue show too.
Bitmap sample() {
    Bitmap b(32, 32, RGB(200, 40, 40));
    for (int i = 0; i < 32; ++i)
        b.at(i, i) = RGB(i, 2 * i, 3 * i);
    b.at(0, 31) = TransparentColor;
    return b;
}

struct PreviewTest : EditorInFolderTest<> {
    // The base class is built before this member, so dir is ready here. The constructor then
    // points programFolder at the same folder, which makes temp the file PaintDown writes.
    std::string temp = dir.file("temp.ico");
    PreviewTest() { e.paths.programFolder = dir.path.string(); }
    void show(const Bitmap& b) {
        e.surfaces.picReal.setPicture(b);
        PaintDown(e);
    }
};

TEST_F(PreviewTest, EveryRepaintWritesTheImageInTheSecondPassLayout) {
    writeBytes(temp, Bytes(10000, 0xEE)); // a longer file from before is not kept
    show(sample());
    const Bytes f = readBytes(temp);
    // 22 bytes of header and entry, a resource of 40 + 3072 + 128 = 3240, and 4 bytes after it.
    ASSERT_EQ(f.size(), 3266u);
    // The directory entry gives 1 plane and 1 bit per pixel, although the info header checked
    // below says 24.
    EXPECT_EQ(Bytes(f.begin() + at::EntryPlanes, f.begin() + 14), Bytes({1, 0, 1, 0}));
    EXPECT_EQ(u32(f, at::BytesInRes), 3240u);
    EXPECT_EQ(u32(f, at::ImageOffset), 22u);
    EXPECT_EQ(u16(f, at::InfoBitCount), 24);
    EXPECT_EQ(u32(f, at::ClrUsed), 0u);
    // Pixels start at 22 + 40 = 62, bottom row first, each as blue, green, red. So 65 to 67 are
    // pixel (1, 31), RGB(200, 40, 40).
    EXPECT_EQ(Bytes(f.begin() + 62, f.begin() + 65), Bytes({0, 0, 0})); // (0, 31) transparent
    EXPECT_EQ(Bytes(f.begin() + 65, f.begin() + 68), Bytes({40, 40, 200}));
    // The mask follows the colours at 62 + 3072 = 3134. Its top bit is the leftmost pixel of the
    // bottom row, and a set bit means transparent.
    EXPECT_EQ(f[3134], 0x80);
    // The four bytes after the resource are those the first pass left there.
    const Bytes first = firstPassBytes(sample(), 24);
    EXPECT_EQ(Bytes(f.end() - 4, f.end()), Bytes(first.end() - 4, first.end()));
    KilnError error;
    const auto back = ReadIconFile(temp, error);
    ASSERT_TRUE(back) << error.message();
    EXPECT_EQ(back->picture(), sample());
    EXPECT_TRUE(t.dialogs.shown.empty());
}

TEST_F(PreviewTest, TheFileFollowsTheImageAndTwoRepaintsLeaveTheSameFile) {
    show(sample());
    Bitmap changed = sample();
    // The sample has RGB(5, 10, 15) here, so reading back RGB(1, 2, 3) proves that the second
    // image replaced the first.
    changed.at(5, 5) = RGB(1, 2, 3);
    show(changed);
    const Bytes once = readBytes(temp);
    PaintDown(e);
    EXPECT_EQ(readBytes(temp), once);
    KilnError error;
    EXPECT_EQ(ReadIconFile(temp, error)->picture().at(5, 5), RGB(1, 2, 3));
}

TEST_F(PreviewTest, ReadBackFillsTheHiddenSurfaces) {
    show(sample());
    // White in the mask is transparent and black is opaque. The colour surface is black under a
    // transparent pixel.
    EXPECT_EQ(e.readBack.picMask.Point(0, 31), White);
    EXPECT_EQ(e.readBack.picMask.Point(1, 31), Black);
    EXPECT_EQ(e.readBack.PicImage.Point(0, 31), Black);
    EXPECT_EQ(e.readBack.PicImage.Point(3, 3), RGB(3, 6, 9));
}

// The hidden surfaces and the 16 x 16 view come from the picture the encoder
// kept, not from reading the file: they must be exactly what the file holds.
TEST_F(PreviewTest, TheSurfacesAndTheSmallViewAreThoseOfTheFileWritten) {
    Bitmap b = sample();
    // Two steps share each row, so blocks along this line mix transparent, new and old pixels: the
    // top right one has (31, 0) transparent, (30, 0) RGB(7, 254, 3) and two red pixels below.
    for (int i = 0; i < 32; ++i)
        b.at(31 - i, i / 2) = i % 3 == 0 ? TransparentColor : RGB(7 * i, 255 - i, 3 * i);
    show(b);
    KilnError error;
    const auto file = ReadIconFile(temp, error);
    ASSERT_TRUE(file) << error.message();
    EXPECT_EQ(e.readBack.picMask.image(), file->mask);
    EXPECT_EQ(e.readBack.PicImage.image(), file->colours);
    EXPECT_EQ(e.surfaces.picReal16.image(), smallIconView(*file, Grey));
}

TEST_F(PreviewTest, SmallViewOfAFullyTransparentImageIsOnlyTheBackground) {
    show(Bitmap(32, 32, TransparentColor));
    EXPECT_EQ(e.surfaces.picReal16.image(), Bitmap(16, 16, Grey));
}

TEST_F(PreviewTest, SmallViewFollowsTheImage) {
    show(Bitmap(32, 32, RGB(10, 20, 30)));
    EXPECT_EQ(e.surfaces.picReal16.image(), Bitmap(16, 16, RGB(10, 20, 30)));
    EXPECT_EQ(e.surfaces.picReal16.picture(), e.surfaces.picReal16.image()); // kept as its picture
}

TEST_F(PreviewTest, AFolderThatCannotBeWrittenStillUpdatesTheSmallViewSilently) {
    e.paths.programFolder = dir.file("no such folder");
    show(Bitmap(32, 32, RGB(10, 20, 30)));
    EXPECT_EQ(e.surfaces.picReal16.image(), Bitmap(16, 16, RGB(10, 20, 30)));
    EXPECT_TRUE(t.dialogs.shown.empty());
    // An empty folder gives an empty preview path. The view and the surfaces must still follow the
    // picture, which is opaque at (0, 0) and so black in the mask.
    e.paths.programFolder.clear();
    show(Bitmap(32, 32, RGB(1, 2, 3)));
    EXPECT_EQ(e.surfaces.picReal16.image(), Bitmap(16, 16, RGB(1, 2, 3)));
    EXPECT_EQ(e.readBack.picMask.Point(0, 0), Black);
}

TEST_F(PreviewTest, DeleteTempRemovesTheFileAndTheNextRepaintBringsItBack) {
    show(sample());
    DeleteTemp(e.paths);
    EXPECT_FALSE(std::filesystem::exists(temp));
    DeleteTemp(e.paths); // nothing to delete: no error
    PaintDown(e);
    EXPECT_TRUE(std::filesystem::exists(temp));
}

TEST(PreviewPath, JoinsFolderAndNameWithOneSlash) {
    EXPECT_EQ(PreviewPath("/opt/kiln"), "/opt/kiln/temp.ico");
    EXPECT_EQ(PreviewPath("/"), "/temp.ico");
    EXPECT_EQ(PreviewPath("/opt/kiln/"), "/opt/kiln/temp.ico");
    // Empty stays empty: adding the slash and name would give a file in the root folder.
    EXPECT_EQ(PreviewPath(""), "");
}

TEST(PreviewFolderFor, FallsBackToTheUsersCacheWhenTheProgramFolderIsNotWritable) {
    TempFolder dir;
    EXPECT_EQ(PreviewFolderFor(dir.path.string()), dir.path.string());
    // Where the cache lies depends on the user's environment, so just the last part of the path is
    // checked. The folder must exist by the time the call returns.
    const std::string fallback = PreviewFolderFor(dir.file("missing"));
    EXPECT_TRUE(fallback.ends_with("/pixelkiln")) << fallback;
    EXPECT_TRUE(std::filesystem::is_directory(fallback));
}

// Even where the user may write (root), an installed bin/ folder with its
// share/pixelkiln beside it is left alone.
TEST(PreviewFolderFor, AnInstalledProgramUsesTheUsersCache) {
    TempFolder dir;
    std::filesystem::create_directories(dir.path / "usr/bin");
    std::filesystem::create_directories(dir.path / "usr/share/pixelkiln");
    std::filesystem::create_directories(dir.path / "build/src");
    const std::string cache = dir.file("cache");
    const char* saved = std::getenv("XDG_CACHE_HOME");
    // Copied before setenv, which may invalidate the pointer from getenv; afterwards saved is
    // tested for null alone. The checks are EXPECT, so a failed one still reaches the restore
    // below.
    const std::string before = saved ? saved : "";
    ::setenv("XDG_CACHE_HOME", cache.c_str(), 1);
    EXPECT_EQ(PreviewFolderFor(dir.file("usr/bin")), cache + "/pixelkiln");
    EXPECT_TRUE(std::filesystem::is_directory(cache + "/pixelkiln"));
    // There is no build/share/pixelkiln beside build/src, so this writable folder does not count
    // as installed and comes back unchanged.
    EXPECT_EQ(PreviewFolderFor(dir.file("build/src")), dir.file("build/src"));
    if (saved)
        ::setenv("XDG_CACHE_HOME", before.c_str(), 1);
    else
        ::unsetenv("XDG_CACHE_HOME");
}

// One 2 x 2 block of the 32 x 32 image at a time, in the block at (0, 0).
TEST(SmallIconView, EachBlockIsTheAverageOfItsOpaquePixels) {
    const Colour T = TransparentColor;
    // Halves round up: red 2 / 4 = 0.5 gives 1, blue 255 / 4 = 63.75 gives 64, and 51 / 2 = 25.5
    // gives 26. Transparent pixels count neither in the sum nor in the divisor.
    const struct {
        const char* name;
        Colour px[4]; // (0,0) (1,0) (0,1) (1,1)
        Colour expected;
    } rows[] = {
        {"four opaque average with rounding",
         {RGB(0, 0, 0), RGB(1, 0, 0), RGB(1, 0, 0), RGB(0, 4, 255)},
         RGB(1, 1, 64)},
        {"two of four opaque: the two averaged",
         {RGB(10, 10, 10), T, T, RGB(20, 30, 41)},
         RGB(15, 20, 26)},
        {"one of four opaque: transparent", {RGB(10, 10, 10), T, T, T}, Grey},
        {"three of four opaque", {T, RGB(3, 3, 3), RGB(6, 6, 6), RGB(9, 9, 9)}, RGB(6, 6, 6)},
        {"none opaque", {T, T, T, T}, Grey},
    };
    for (const auto& r : rows) {
        Bitmap b(32, 32, White);
        b.at(0, 0) = r.px[0];
        b.at(1, 0) = r.px[1];
        b.at(0, 1) = r.px[2];
        b.at(1, 1) = r.px[3];
        KilnError error;
        // Going through the encoder and reader turns T into mask bits, which is what smallIconView
        // looks at.
        const auto icon = ReadIcon(firstPassBytes(b, 24), "b.ico", error);
        ASSERT_TRUE(icon);
        const Bitmap small = smallIconView(*icon, Grey);
        EXPECT_EQ(small.at(0, 0), r.expected) << r.name;
        EXPECT_EQ(small.at(1, 0), White) << r.name;
    }
}

// Here a block is a single pixel, so one opaque pixel is enough to show its colour, unlike one of
// four above.
TEST(SmallIconView, AnIconOfAnotherSizeIsDividedIntoSixteenBlocks) {
    IconImage icon;
    icon.colours = Bitmap(16, 16, RGB(5, 6, 7));
    icon.mask = Bitmap(16, 16, Black);
    icon.mask.at(3, 4) = White;
    const Bitmap small = smallIconView(icon, Grey);
    EXPECT_EQ(small.at(0, 0), RGB(5, 6, 7));
    EXPECT_EQ(small.at(3, 4), Grey);
}

} // namespace

namespace {

// Two editors running at once, each with its own claim: each writes, shows
// and deletes only its own preview file.
TEST(PreviewClaim, EachRunningEditorKeepsToItsOwnPreviewFile) {
    TempFolder dir;
    const std::string folder = dir.path.string();
    {
        PreviewClaim first(folder);
        EXPECT_EQ(first.name(), "temp.ico");
        TestEditor a, b;
        a.e.paths.programFolder = folder;
        a.e.paths.previewName = first.name();
        {
            PreviewClaim second(folder);
            EXPECT_EQ(second.name(), "temp-2.ico");
            b.e.paths.programFolder = folder;
            b.e.paths.previewName = second.name();
            // Different pictures, so an editor writing to the other's file would change the bytes
            // compared below.
            a.e.surfaces.picReal.setPicture(Bitmap(32, 32, Black));
            b.e.surfaces.picReal.setPicture(Bitmap(32, 32, White));
            SaveTemp(a.e);
            SaveTemp(b.e);
            EXPECT_EQ(readBytes(folder + "/temp.ico"),
                      savedFileBytes(a.e.surfaces.picReal.image(), PreviewFileType));
            EXPECT_EQ(readBytes(folder + "/temp-2.ico"),
                      savedFileBytes(b.e.surfaces.picReal.image(), PreviewFileType));
            DeleteTemp(b.e.paths); // the second editor closes
            EXPECT_FALSE(std::filesystem::exists(folder + "/temp-2.ico"));
            EXPECT_TRUE(std::filesystem::exists(folder + "/temp.ico"));
        }
        // The second name is free again once its editor has ended.
        PreviewClaim third(folder);
        // The first claim is still alive, so temp.ico stays taken.
        EXPECT_EQ(third.name(), "temp-2.ico");
    }
    // This unnamed claim ends with the statement, so its lock is gone before the checks that
    // follow.
    EXPECT_EQ(PreviewClaim(folder).name(), "temp.ico");
    // No lock is left behind by an editor that ended.
    EXPECT_FALSE(std::filesystem::exists(folder + "/temp.ico.lock"));
    EXPECT_FALSE(std::filesystem::exists(folder + "/temp-2.ico.lock"));
    // A folder that takes no files: the usual name, as before there were claims.
    EXPECT_EQ(PreviewClaim(folder + "/missing").name(), "temp.ico");
}

} // namespace
