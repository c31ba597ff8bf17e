// The zoom's arithmetic: its steps, the fit to a room, and which view unit
// each screen pixel shows.
#include "app/ui/view_zoom.h"

#include <gtest/gtest.h>

namespace {

TEST(ViewZoom, StepsGoToTheNextStepAndStopAtTheEnds) {
    EXPECT_EQ(zoom::stepIn(10), 12);
    EXPECT_EQ(zoom::stepOut(10), 8);
    EXPECT_EQ(zoom::stepIn(11), 12) << "a fitted zoom between steps";
    EXPECT_EQ(zoom::stepOut(11), 10);
    EXPECT_EQ(zoom::stepIn(40), 40);
    EXPECT_EQ(zoom::stepOut(2), 2);
}

TEST(ViewZoom, FittingIsTheLargestWholeCellThatLeavesRoomForTheLastLine) {
    const struct {
        int side, room;
        bool grid;
        int cellPx;
    } cases[] = {
        {32, 321, true, 10}, {32, 320, true, 9},  {32, 320, false, 10}, {16, 321, true, 20},
        {48, 321, true, 6},  {256, 321, true, 2}, {1, 5000, true, 40},  {32, 641, true, 20},
    };
    for (const auto& c : cases)
        EXPECT_EQ(zoom::fitting(c.side, c.room, c.grid), c.cellPx) << c.side << " in " << c.room;
}

TEST(ViewZoom, EachScreenPixelShowsTheUnitOfItsPlaceInTheCell) {
    // At 10 a cell with the grid, pixel p is unit p.
    for (int p = 0; p <= 320; ++p)
        ASSERT_EQ(zoom::unitAt(p, {}), p);
    // At 4: the grid line, then three interior pixels over the nine units.
    const zoom::Look four{4, true, false};
    const int units[] = {0, 1, 4, 7, 10, 11, 14, 17, 20};
    for (int p = 0; p < 9; ++p)
        EXPECT_EQ(zoom::unitAt(p, four), units[p]) << p;
    // Without the grid the cell's first pixel shows its interior too.
    const zoom::Look noGrid{10, false, false};
    EXPECT_EQ(zoom::unitAt(0, noGrid), 1);
    EXPECT_EQ(zoom::unitAt(9, noGrid), 9);
    EXPECT_EQ(zoom::unitAt(10, noGrid), 11);
    EXPECT_EQ(zoom::extent(32, noGrid), 320);
    EXPECT_EQ(zoom::extent(256, {16, true, false}), 4097);
}

TEST(ViewZoom, APaintedCellIsRedrawnWithTheGridLinesRoundIt) {
    const zoom::Look sixteen{16, true, false};
    // The 9 x 9 interior of cell (2, 3), as the pencil reports it.
    EXPECT_EQ(zoom::screenRect(QRect(21, 31, 9, 9), sixteen), QRect(32, 48, 17, 17));
    EXPECT_EQ(zoom::screenRect(QRect(21, 31, 9, 9), {}), QRect(20, 30, 11, 11));
    EXPECT_TRUE(zoom::screenRect(QRect(), sixteen).isEmpty());
}

} // namespace
