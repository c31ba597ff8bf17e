// The two coordinate rules of the zoomed view, driven through the tools that
// use them. A stroke paints the cell that strictly contains the pointer; a
// fill takes "v div 10" (rounded half to even, then truncated toward zero);
// the read-out and Pick Color take the cell floor. Each row is one pointer
// position along one axis, with what each rule makes of it.
#include "tools/selectors.h"
#include "tools/tools_fixture.h"

#include <optional>
#include <ostream>

namespace {

constexpr std::optional<int> None = std::nullopt;

struct AxisCase {
    const char* name;
    double v;
    std::optional<int> strokeCell; // the cell a stroke paints, if any
    std::optional<int> fillCell;   // the image pixel a fill starts from, if inside
    int readout;                   // the 1-based read-out
    std::optional<int> pickCell;   // the cell whose colour Pick Color takes, if inside
};

std::ostream& operator<<(std::ostream& os, const AxisCase& c) {
    return os << c.name;
}

const AxisCase Cases[] = {
    {"on_first_grid_line", 0.0, None, 0, 1, 0},
    {"just_inside_first_cell", 0.3, 0, 0, 1, 0},
    {"cell_middle", 4.5, 0, 0, 1, 0},
    {"under_half_before_line", 9.4, 0, 0, 1, 0},
    {"half_before_line_rounds_up", 9.5, 0, 1, 1, 0},
    {"nine_point_seven", 9.7, 0, 1, 1, 0},
    {"on_grid_line_ten", 10.0, None, 1, 2, 1},
    {"half_after_line_rounds_to_even", 10.5, 1, 1, 2, 1},
    {"last_cell", 315.2, 31, 31, 32, 31},
    {"near_right_edge_fills_beyond", 319.6, 31, None, 32, 31},
    {"on_last_grid_line", 320.0, None, None, 33, None},
    {"beyond_last_grid_line", 320.4, None, None, 33, None},
    {"just_before_view", -0.4, None, 0, 0, None},
    {"negative_truncates_toward_zero", -9.4, None, 0, 0, None},
    {"negative_half_rounds_away", -9.5, None, None, 0, None},
};

enum class Axis { X, Y };

// One colour per cell along the axis, so that every pixel tells which cell it
// is in and a fill from a cell stays in that cell's stripe.
Colour stripeColour(int i) {
    return RGB(10 + 7 * i, 60, 120);
}

class CoordinateRules : public ToolsTest,
                        public ::testing::WithParamInterface<std::tuple<Axis, AxisCase>> {
protected:
    Axis axis() const { return std::get<0>(GetParam()); }
    const AxisCase& param() const { return std::get<1>(GetParam()); }
    // The pointer at the case's coordinate on the tested axis, and in the
    // middle of cell 1 on the other.
    ViewPoint at() const {
        return axis() == Axis::X ? ViewPoint{param().v, 15.0} : ViewPoint{15.0, param().v};
    }
    // The cell along the tested axis of an image pixel.
    int along(const Pixel& p) const { return axis() == Axis::X ? p.first : p.second; }

    void loadStripes() {
        Bitmap b(32, 32);
        for (int y = 0; y < 32; ++y)
            for (int x = 0; x < 32; ++x)
                b.set(x, y, stripeColour(axis() == Axis::X ? x : y));
        load(b);
    }
};

TEST_P(CoordinateRules, StrokePaintsOnlyTheCellStrictlyContainingThePointer) {
    loadStripes();
    const Bitmap before = image();
    drag(e, mouse::Left, {at(), at()});
    const Pixels changed = changedPixels(before, image());
    if (!param().strokeCell) {
        EXPECT_TRUE(changed.empty()) << ::testing::PrintToString(changed);
        return;
    }
    ASSERT_EQ(changed.size(), 1u);
    EXPECT_EQ(along(*changed.begin()), *param().strokeCell);
    EXPECT_EQ(image().get(changed.begin()->first, changed.begin()->second), Red);
}

TEST_P(CoordinateRules, FillStartsFromTheRoundedImagePixel) {
    loadStripes();
    ChooseFill(e);
    const Bitmap before = image();
    click(e, at());
    const Pixels changed = changedPixels(before, image());
    if (!param().fillCell) {
        EXPECT_TRUE(changed.empty()) << ::testing::PrintToString(changed);
        return;
    }
    // The fill covers exactly the stripe of the start pixel.
    ASSERT_EQ(changed.size(), 32u);
    for (const Pixel& p : changed)
        EXPECT_EQ(along(p), *param().fillCell);
}

TEST_P(CoordinateRules, ReadOutAndPickTakeTheCellFloor) {
    loadStripes();
    move(e, at(), 0);
    const std::string& shown = axis() == Axis::X ? e.readOuts.TextX : e.readOuts.TextY;
    EXPECT_EQ(shown, std::to_string(param().readout));

    const Colour before = e.colours.PicMseColor;
    ChoosePickColor(e);
    click(e, at());
    EXPECT_FALSE(e.tools.PickColorTool);
    if (param().pickCell)
        EXPECT_EQ(e.colours.PicMseColor, stripeColour(*param().pickCell));
    else
        EXPECT_EQ(e.colours.PicMseColor, before) << "a pick off the image keeps the slot";
}

std::string caseName(const ::testing::TestParamInfo<std::tuple<Axis, AxisCase>>& p) {
    return std::string(std::get<0>(p.param) == Axis::X ? "x_" : "y_") + std::get<1>(p.param).name;
}

INSTANTIATE_TEST_SUITE_P(BothAxes, CoordinateRules,
                         ::testing::Combine(::testing::Values(Axis::X, Axis::Y),
                                            ::testing::ValuesIn(Cases)),
                         caseName);

} // namespace
