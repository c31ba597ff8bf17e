#include "codec/icon_type.h"
#include "codec/icon_writer.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

namespace {

// Colours from a fixed sequence, with TransparentColor and a colour one step
// from it among them.
Bitmap noise(int w, int h) {
    Bitmap b(w, h);
    std::uint32_t s = 12345;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            s = s * 1103515245u + 12345u;
            const std::uint32_t v = s >> 4;
            const Colour any = static_cast<Colour>(v & 0xFFFFFF);
            b.at(x, y) = v % 8 == 0 ? TransparentColor : v % 8 == 1 ? TransparentColor + 1 : any;
        }
    return b;
}

struct PictureCase {
    const char* name;
    Bitmap picture;
};

std::vector<PictureCase> pictures() {
    return {
        {"noise", noise(32, 32)},
        {"all transparent", Bitmap(32, 32, TransparentColor)},
        {"all black", Bitmap(32, 32, Black)},
        {"smaller than 32 x 32", noise(20, 9)},
        {"larger than 32 x 32", noise(40, 33)},
    };
}

// The 24-bit icon as the encoder made it before it kept its read-back: the
// first pass, read, and the second pass over it from what was read.
Bytes firstPassReadAndRewritten(const Bitmap& picture) {
    Bytes file = firstPassBytes(picture, 24);
    KilnError error;
    const std::optional<IconImage> back = ReadIcon(file, "", error);
    EXPECT_TRUE(back) << error.message();
    if (back)
        putSecondPass(file, back->colours, back->mask);
    return file;
}

TEST(EncodeIcon24, TheBytesAreTheFirstPassReadAndRewritten) {
    for (const PictureCase& c : pictures()) {
        const EncodedIcon icon = encodeIcon24(c.picture);
        EXPECT_EQ(icon.file, firstPassReadAndRewritten(c.picture)) << c.name;
        EXPECT_EQ(icon.file, savedFileBytes(c.picture, IconType::Icon24)) << c.name;
    }
}

// What lets the live preview skip reading its own bytes: they hold, to the
// last field, the picture the encoder read between its passes.
TEST(EncodeIcon24, ThePictureKeptIsWhatTheBytesHold) {
    for (const PictureCase& c : pictures()) {
        const EncodedIcon icon = encodeIcon24(c.picture);
        ASSERT_TRUE(icon.picture) << c.name;
        KilnError error;
        const std::optional<IconImage> read = ReadIcon(icon.file, "a.ico", error);
        ASSERT_TRUE(read) << c.name << ": " << error.message();
        EXPECT_EQ(read->bitCount, icon.picture->bitCount) << c.name;
        EXPECT_EQ(read->png, icon.picture->png) << c.name;
        EXPECT_EQ(read->colours, icon.picture->colours) << c.name;
        EXPECT_EQ(read->mask, icon.picture->mask) << c.name;
        EXPECT_EQ(read->hotSpot, icon.picture->hotSpot) << c.name;
    }
}

} // namespace
