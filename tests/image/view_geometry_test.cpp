/*
 * Pins the arithmetic from view coordinates, ten to a pixel, to pixel indices. cellFloor takes the
 * floor of v / 10, while imageCoord behaves as rounding half to even and then dividing with
 * truncation, so the two part just below a grid line and at small negatives.
 */
#include "image/view_geometry.h"

#include <gtest/gtest.h>

namespace {

struct Case {
    double v;
    int cell; // floor(v / 10): read-outs and colour picks
};

TEST(ViewGeometry, TheTwoRulesDifferNearGridLines) {
    const Case cases[] = {
        {0.0, 0},    {4.9, 0},    {9.5, 0},    {9.7, 0},   {10.0, 1},  {19.5, 1},
        {319.9, 31}, {320.0, 32}, {320.4, 32}, {-0.1, -1}, {-9.5, -1}, {-10.5, -2},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(view::cellFloor(c.v), c.cell) << "cell of " << c.v;
    }
    EXPECT_EQ(view::imageCoord(0.0), 0);
    EXPECT_EQ(view::imageCoord(9.4), 0);
    // 9.5 is a tie that rounds to the even 10, giving pixel 1, where cellFloor still gives 0.
    EXPECT_EQ(view::imageCoord(9.5), 1);
    EXPECT_EQ(view::imageCoord(9.7), 1);
    EXPECT_EQ(view::imageCoord(10.0), 1);
    EXPECT_EQ(view::imageCoord(15.5), 1);
    EXPECT_EQ(view::imageCoord(19.5), 2);
    EXPECT_EQ(view::imageCoord(319.9), 32);
    EXPECT_EQ(view::imageCoord(320.4), 32);
    // Strictly between -9.5 and 9.5 the image coordinate is 0; truncation
    // toward zero keeps small negatives at 0 as well.
    EXPECT_EQ(view::imageCoord(-0.1), 0);
    EXPECT_EQ(view::imageCoord(-9.4), 0);
    EXPECT_EQ(view::imageCoord(-9.5), -1);
    EXPECT_EQ(view::imageCoord(-10.5), -1);
    EXPECT_EQ(view::imageCoord(-19.4), -1);
}

TEST(ViewGeometry, RoundHalfToEven) {
    EXPECT_EQ(view::roundHalfEven(0.5), 0);
    EXPECT_EQ(view::roundHalfEven(1.5), 2);
    EXPECT_EQ(view::roundHalfEven(2.5), 2);
    EXPECT_EQ(view::roundHalfEven(-2.5), -2);
    EXPECT_EQ(view::roundHalfEven(-3.5), -4);
    EXPECT_EQ(view::roundHalfEven(2.4999), 2);
    EXPECT_EQ(view::roundHalfEven(2.5001), 3);
}

TEST(ViewGeometry, ReadOutCellAndCentre) {
    // The read-out counts from 1: floor(9.7 / 10) is 0, shown as 1.
    EXPECT_EQ(view::readoutCell(9.7), 1);
    EXPECT_EQ(view::readoutCell(10.0), 2);
    EXPECT_EQ(view::readoutCell(320.4), 33);
    // The centre is ten times the floored cell plus 5, so -0.5, in cell -1, gives -5.
    EXPECT_EQ(view::cellCentre(9.7), 5);
    EXPECT_EQ(view::cellCentre(315.0), 315);
    EXPECT_EQ(view::cellCentre(-0.5), -5);
}

} // namespace
