#include "codec/icon/cursor_writer.h"
#include "codec/icon/icon_type.h"
#include "codec/icon/icon_writer.h"
#include "iconfile/icon_test_files.h"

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

// Colours that carry bits above their 24, the outside colour's among them:
// none of those bits may reach the file.
Bitmap highBits() {
    Bitmap b = noise(32, 31);
    b.at(0, 0) = OutsideColour;
    b.at(1, 0) = static_cast<Colour>(0xFF000000u | TransparentColor);
    b.at(2, 0) = static_cast<Colour>(0x80123456u);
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
        {"empty", Bitmap()},
        {"bits above the colour's 24 set", highBits()},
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

TEST(EncodeIcon24, ThePictureKeptIsTheFirstPassReadBack) {
    for (const PictureCase& c : pictures()) {
        KilnError error;
        const std::optional<IconImage> back = ReadIcon(firstPassBytes(c.picture, 24), "", error);
        ASSERT_TRUE(back) << c.name << ": " << error.message();
        const EncodedIcon icon = encodeIcon24(c.picture);
        ASSERT_TRUE(icon.picture) << c.name;
        EXPECT_EQ(icon.picture->bitCount, back->bitCount) << c.name;
        EXPECT_EQ(icon.picture->png, back->png) << c.name;
        EXPECT_EQ(icon.picture->colours, back->colours) << c.name;
        EXPECT_EQ(icon.picture->mask, back->mask) << c.name;
        EXPECT_EQ(icon.picture->hotSpot, back->hotSpot) << c.name;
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

// The type a file's content holds, as Save writes it again.
std::optional<IconType> typeOf(const Bytes& file) {
    KilnError error;
    const std::optional<IconImage> chosen = ReadIcon(file, "", error);
    EXPECT_TRUE(chosen) << error.message();
    if (!chosen)
        return std::nullopt;
    return iconTypeOf(file, *chosen);
}

Bytes fixture(const char* name) {
    return testicons::readBytes(std::string(KILN_TEST_DATA) + "/valid/" + name);
}

TEST(IconTypeOf, EverySavedTypeIsKnownAgainFromItsBytes) {
    for (const IconType type : {IconType::Icon24, IconType::Icon256, IconType::Icon16,
                                IconType::Monochrome, IconType::Cursor})
        for (const PictureCase& c : pictures())
            EXPECT_EQ(typeOf(savedFileBytes(c.picture, type)), type)
                << static_cast<int>(type) << " " << c.name;
}

TEST(IconTypeOf, CursorsIconsOfOtherWritersAndLookAlikes) {
    using namespace testicons;
    // A 24-bit icon as other writers leave it: planes and bit count 0 in
    // the entry too, but no colour table.
    Bytes zeroEntry = savedFileBytes(noise(32, 32), IconType::Icon24);
    zeroEntry[at::EntryPlanes] = 0;
    zeroEntry[at::EntryBitCount] = 0;
    // The editor's cursor layout holding a hot spot: resource type 2.
    const Bytes standard = standardCursorBytes(noise(32, 32), {7, 12});
    // A monochrome cursor of resource type 2.
    File mono = oneImage(bitmapImage(
        32, 32, 1, [](int x, int) { return x % 2 == 0 ? 1u : 0u; },
        [](int, int y) { return y < 4; }, {quad(0, 0, 0), quad(255, 255, 255)}));
    mono.directory.type = 2;
    const struct {
        const char* name;
        Bytes file;
        IconType type;
    } rows[] = {
        {"24-bit icon with a zeroed entry is no cursor", zeroEntry, IconType::Icon24},
        {"standard cursor with a hot spot", standard, IconType::Cursor},
        {"1-bit image under resource type 2 is a cursor", mono.bytes(), IconType::Cursor},
        {"1-bit icon",
         [] {
             File f = oneImage(bitmapImage(
                 32, 32, 1, [](int, int) { return 0u; }, [](int, int) { return false; },
                 {quad(0, 0, 0), quad(255, 255, 255)}));
             return f.bytes();
         }(),
         IconType::Monochrome},
        {"4-bit icon (ImageMagick)", fixture("magick_palette.ico"), IconType::Icon16},
        {"32-bit icon with alpha saves at 24 bits", fixture("magick_32bit.ico"), IconType::Icon24},
        {"PNG entries save at 24 bits", fixture("pillow_png_entries.ico"), IconType::Icon24},
        {"several sizes at 32 bits", fixture("magick_three_sizes.ico"), IconType::Icon24},
    };
    for (const auto& r : rows)
        EXPECT_EQ(typeOf(r.file), r.type) << r.name;
}

} // namespace
