// A directory size of 0, or one that disagrees, with an image of any size:
// the image's own header decides, within the bounds of the file. The files are laid out byte by
// byte in support/hand_made_icon.h; icon_set_interop_test.cpp checks that icotool and Pillow read
// them the same way.
#include "codec/icon/icon_reader.h"
#include "support/hand_made_icon.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using namespace hand_made;

TEST(IconReaderSizes, TheHeadersSizeRulesOverTheDirectorys) {
    const struct {
        int w, h, bpp, dirW, dirH;
    } rows[] = {
        {194, 313, 32, 0, 0}, // "256" in the directory
        {40, 20, 24, 0, 0},   {20, 32, 32, 0, 32},      {32, 300, 24, 32, 0},
        {256, 256, 32, 0, 0}, {64, 64, 32, 64, 32}, // as in cursors of real systems
        {40, 20, 24, 40, 40}, {194, 313, 24, 255, 255},
    };
    for (const auto& r : rows) {
        const std::string name = std::to_string(r.w) + "x" + std::to_string(r.h);
        KilnError error;
        const auto icon = ReadIcon(iconFile(r.w, r.h, r.bpp, r.dirW, r.dirH), "sized.ico", error);
        ASSERT_TRUE(icon) << name << ": " << error.message();
        ASSERT_EQ(icon->width(), r.w) << name;
        ASSERT_EQ(icon->height(), r.h) << name;
        int wrong = 0;
        for (int y = 0; y < r.h; ++y)
            for (int x = 0; x < r.w; ++x) {
                const bool clear = clearAt(x, y);
                wrong += (icon->mask.at(x, y) == White) != clear;
                if (!clear)
                    wrong += icon->colours.at(x, y) != colourAt(x, y);
            }
        EXPECT_EQ(wrong, 0) << name;
    }
}

TEST(IconReaderSizes, TheHeadersSizeStillHasToFitInTheFile) {
    // 194 x 313 at 32 bits needs 40 + 242,888 bytes of colour rows.
    KilnError error;
    EXPECT_FALSE(ReadIcon(iconFile(194, 313, 32, 0, 0, 40 + 1000), "short.ico", error));
    EXPECT_NE(error.message().find("the colour image of image 1 is cut short"), std::string::npos)
        << error.message();
    // So does a size the directory misstates.
    EXPECT_FALSE(ReadIcon(iconFile(64, 64, 32, 64, 32, 40 + 64 * 32 * 4), "short.ico", error));
    EXPECT_NE(error.message().find("the colour image of image 1 is cut short"), std::string::npos)
        << error.message();
}

} // namespace
