// Our cursor files as other programs read them: icotool lists the standard
// cursor's hot spot and extracts its pixels; libXcursor loads the X cursor
// file; an X server shows the exported cursor with its hot spot, read back
// through XFixes.
#include "codec/icon/icon_type.h"
#include "codec/picture/picture_decoder.h"
#include "codec/xcursor/xcursor_writer.h"

#include "support/argb.h"
#include "support/run_program.h"
#include "support/temp_folder.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include <unistd.h>

// Last: Xlib's macros (None, Bool, Status) would clash with the headers above.
#include <X11/Xcursor/Xcursor.h>
#include <X11/Xlib.h>
#include <X11/extensions/Xfixes.h>

namespace {

namespace fs = std::filesystem;

// Colours that differ by place, a transparent column at x = 2 and a
// transparent top-right corner.
Bitmap picture() {
    Bitmap b(32, 32);
    for (int y = 0; y < 32; ++y)
        for (int x = 0; x < 32; ++x)
            b.at(x, y) = RGB(8 * x, 255 - 8 * y, 40 + 3 * ((x + y) % 50));
    for (int y = 0; y < 32; ++y)
        b.at(2, y) = TransparentColor;
    b.at(31, 0) = TransparentColor;
    return b;
}

using testfiles::TempFolder;
using testfiles::writeBytes;

const HotSpot Corners[] = {{0, 0}, {31, 0}, {0, 31}, {31, 31}, {16, 15}};

std::string name(HotSpot h) {
    return std::to_string(h.x) + "," + std::to_string(h.y);
}

TEST(CursorReaders, IcotoolListsTheHotSpotAndExtractsThePixels) {
    TempFolder dir;
    for (const HotSpot h : Corners) {
        const std::string cur = dir.file("pointer.cur");
        writeBytes(cur, savedFileBytes(picture(), IconType::Cursor, h));
        const std::string listed = commandOutput("icotool -l '" + cur + "' 2>&1");
        EXPECT_EQ(listed, "--cursor --index=1 --width=32 --height=32 --bit-depth=24 "
                          "--palette-size=0 --hotspot-x=" +
                              std::to_string(h.x) + " --hotspot-y=" + std::to_string(h.y) + "\n")
            << name(h);

        const std::string png = dir.file("pointer.png");
        fs::remove(png);
        commandOutput("icotool -x -o '" + png + "' '" + cur + "' 2>&1");
        KilnError error;
        const std::optional<DecodedPicture> extracted = decodePictureFile(png, error);
        ASSERT_TRUE(extracted) << name(h) << ": " << error.message();
        EXPECT_EQ(extracted->topLeft, picture()) << name(h);
    }
    // Without a hot spot the cursor is still the icon resource it always was.
    const std::string plain = dir.file("plain.cur");
    writeBytes(plain, savedFileBytes(picture(), IconType::Cursor));
    EXPECT_EQ(commandOutput("icotool -l '" + plain + "' 2>&1").rfind("--icon --index=1", 0), 0u);
}

TEST(CursorReaders, LibXcursorLoadsTheHotSpotAndThePixels) {
    TempFolder dir;
    const Bitmap image = picture();
    for (const HotSpot h : Corners) {
        const std::string path = dir.file("pointer");
        ASSERT_FALSE(WriteXCursorFile(path, image, h));
        XcursorImage* loaded = XcursorFilenameLoadImage(path.c_str(), 32);
        ASSERT_NE(loaded, nullptr) << name(h);
        EXPECT_EQ(loaded->size, 32u);
        EXPECT_EQ(loaded->width, 32u);
        EXPECT_EQ(loaded->height, 32u);
        EXPECT_EQ(loaded->xhot, static_cast<XcursorDim>(h.x));
        EXPECT_EQ(loaded->yhot, static_cast<XcursorDim>(h.y));
        EXPECT_EQ(loaded->delay, 0u);
        int wrong = 0;
        for (int y = 0; y < 32; ++y)
            for (int x = 0; x < 32; ++x)
                wrong += loaded->pixels[y * 32 + x] != argbOf(image.at(x, y));
        EXPECT_EQ(wrong, 0) << name(h);
        XcursorImageDestroy(loaded);
    }
}

// Needs an X server (with_xvfb.sh).
TEST(XServer, ShowsTheExportedCursorWithItsHotSpot) {
    Display* display = XOpenDisplay(nullptr);
    if (display == nullptr)
        GTEST_SKIP() << "no X server";
    int eventBase = 0, errorBase = 0;
    ASSERT_TRUE(XFixesQueryExtension(display, &eventBase, &errorBase));
    TempFolder dir;
    const Bitmap image = picture();
    const Window root = DefaultRootWindow(display);
    for (const HotSpot h : Corners) {
        const std::string path = dir.file("pointer");
        ASSERT_FALSE(WriteXCursorFile(path, image, h));
        const Cursor cursor = XcursorFilenameLoadCursor(display, path.c_str());
        ASSERT_NE(cursor, None) << name(h);
        // The pointer rests on the root window, so its cursor is the one
        // shown.
        XDefineCursor(display, root, cursor);
        XSync(display, False);
        XFixesCursorImage* shown = XFixesGetCursorImage(display);
        ASSERT_NE(shown, nullptr);
        EXPECT_EQ(shown->width, 32);
        EXPECT_EQ(shown->height, 32);
        EXPECT_EQ(shown->xhot, h.x) << name(h);
        EXPECT_EQ(shown->yhot, h.y) << name(h);
        int wrong = 0;
        for (int y = 0; y < 32; ++y)
            for (int x = 0; x < 32; ++x)
                wrong += (shown->pixels[y * 32 + x] & 0xFFFFFFFFu) != argbOf(image.at(x, y));
        EXPECT_EQ(wrong, 0) << name(h);
        XFree(shown);
        XUndefineCursor(display, root);
        XFreeCursor(display, cursor);
    }
    XCloseDisplay(display);
}

} // namespace
