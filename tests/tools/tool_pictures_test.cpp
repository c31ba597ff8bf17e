// The toolbar pictures and the view cursors: the right sizes, something
// dark and something light in each (so each reads on light and dark
// toolbars), all twelve buttons told apart, and each hot spot on the part of
// the picture that does the work.
#include "resources/tool_pictures.h"

#include <gtest/gtest.h>

#include <ostream>
#include <set>

namespace {

int luminance(Colour c) {
    return (299 * redOf(c) + 587 * greenOf(c) + 114 * blueOf(c)) / 1000;
}

bool drawn(const Bitmap& b, int x, int y) {
    return b.contains(x, y) && b.at(x, y) != TransparentColor;
}

void expectDarkAndLight(const Bitmap& b) {
    int dark = 0, light = 0;
    for (Colour c : b.pixels()) {
        if (c == TransparentColor)
            continue;
        if (luminance(c) < 60)
            ++dark;
        else if (luminance(c) > 100)
            ++light;
    }
    EXPECT_GE(dark, 8) << "an outline that shows on a light toolbar";
    EXPECT_GE(light, 8) << "insides that show on a dark toolbar";
}

TEST(ToolbarPictures, AreSixteenSquareReadableAndAllDifferent) {
    std::set<std::vector<Colour>> seen;
    for (int i = 1; i <= 12; ++i) {
        SCOPED_TRACE("button " + std::to_string(i));
        const Bitmap b = toolbarPicture(i);
        ASSERT_EQ(b.width(), 16);
        ASSERT_EQ(b.height(), 16);
        expectDarkAndLight(b);
        seen.insert(b.pixels());
    }
    EXPECT_EQ(seen.size(), 12u);
}

// Where the hot spot must be, as a test on the picture.
enum class Spot {
    LowestLeftmost, // a tip or corner at the bottom left: nothing further down-left
    Lowest,         // where poured paint lands: nothing drawn below it
    Inside,         // in the middle of the picture's body: drawn all round
};

struct CursorCase {
    const char* name;
    ViewCursor cursor;
    Spot spot;
};

std::ostream& operator<<(std::ostream& os, const CursorCase& c) {
    return os << c.name;
}

const CursorCase Cursors[] = {
    {"pencil_tip", ViewCursor::Pencil, Spot::LowestLeftmost},
    {"eraser_corner", ViewCursor::Eraser, Spot::LowestLeftmost},
    {"bucket_pouring_point", ViewCursor::Flood, Spot::Lowest},
    {"picker_tip", ViewCursor::ColorPicker, Spot::LowestLeftmost},
    {"hand_palm", ViewCursor::Hand, Spot::Inside},
};

class CursorPictures : public ::testing::TestWithParam<CursorCase> {};

TEST_P(CursorPictures, HotSpotSitsWhereTheToolActs) {
    const CursorPicture c = cursorPicture(GetParam().cursor);
    ASSERT_EQ(c.picture.width(), 32);
    ASSERT_EQ(c.picture.height(), 32);
    expectDarkAndLight(c.picture);
    const Bitmap& b = c.picture;
    ASSERT_TRUE(drawn(b, c.hotX, c.hotY)) << "hot spot on a drawn pixel";
    for (int y = 0; y < 32; ++y)
        for (int x = 0; x < 32; ++x) {
            if (!drawn(b, x, y))
                continue;
            switch (GetParam().spot) {
            case Spot::LowestLeftmost:
                EXPECT_FALSE(y >= c.hotY && x <= c.hotX &&
                             std::pair(x, y) != std::pair(c.hotX, c.hotY))
                    << "drawn pixel (" << x << ", " << y << ") beyond the hot spot";
                break;
            case Spot::Lowest:
                EXPECT_LE(y, c.hotY);
                break;
            case Spot::Inside:
                break;
            }
        }
    if (GetParam().spot == Spot::Inside) {
        for (int d = 1; d <= 4; ++d)
            EXPECT_TRUE(drawn(b, c.hotX - d, c.hotY) && drawn(b, c.hotX + d, c.hotY) &&
                        drawn(b, c.hotX, c.hotY - d) && drawn(b, c.hotX, c.hotY + d));
    }
}

INSTANTIATE_TEST_SUITE_P(Five, CursorPictures, ::testing::ValuesIn(Cursors),
                         [](const auto& p) { return std::string(p.param.name); });

} // namespace
