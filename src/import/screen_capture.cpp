/*
 * Runs the screen capture on a GrabState, from the moving square to the block copied into the edit
 * image. Moves place Shape1, a release copies the snapshot pixels under it into Picture1, and
 * mnuPopupSave_Click hands that block to the editor. shape1Outline works out the outline's pixels
 * from the state without changing it.
 */
#include "import/screen_capture.h"

#include "app/editor.h"
#include "history/undo_commands.h"
#include "image/paint_down.h"

#include <cmath>

namespace {

// Rounded, not truncated: a scaled screen reports positions such as 66.666
// for its pixel 100 at 1.5.
int toPixels(double logical, double logicalExtent, int pixels) {
    // At 1.5, position 66.666 gives 99.999, which truncation would make pixel 99.
    return static_cast<int>(std::lround(logical * pixels / logicalExtent));
}

} // namespace

int SnapshotMapping::toSnapshotX(double x) const {
    return toPixels(x, logicalWidth, snapshotWidth);
}
int SnapshotMapping::toSnapshotY(double y) const {
    return toPixels(y, logicalHeight, snapshotHeight);
}
double SnapshotMapping::toLogicalX(double px) const {
    // Not rounded, so that toSnapshotX gets the same pixel back: at 1.5, pixel 100 lies at 66.667
    // and maps to 100 again.
    return px * logicalWidth / snapshotWidth;
}
double SnapshotMapping::toLogicalY(double py) const {
    return py * logicalHeight / snapshotHeight;
}

GrabState GrabIcon(Bitmap snapshot) {
    GrabState g;
    g.snapshot = std::move(snapshot);
    g.Shape1.inverted = true;
    g.Shape1.borderWidth = 1;
    g.Shape1.borderStyle = BorderStyle::Dotted;
    g.Shape1.width = GrabSide;
    g.Shape1.height = GrabSide;
    g.Shape1.visible = false;
    g.Picture1.visible = false;
    return g;
}

void frmGrab_MouseMove(GrabState& g, int x, int y) {
    // The square ends just above and left of the pointer: at (100, 80) it covers columns 68 to 99
    // and rows 48 to 79.
    g.Shape1.left = x - GrabSide;
    g.Shape1.top = y - GrabSide;
    g.Shape1.visible = true;
    g.Shape1.borderStyle = BorderStyle::Dotted;
}

void frmGrab_MouseDown(GrabState& g) {
    // A release leaves Shape1 at 34 x 34, so the size must be put back before the next block is
    // taken.
    g.Shape1.width = GrabSide;
    g.Shape1.height = GrabSide;
}

void frmGrab_MouseUp(GrabState& g) {
    // The block's place comes from Shape1, so the last move decides it, and it must be read before
    // the frame is enlarged below.
    const int left = static_cast<int>(std::lround(g.Shape1.left));
    const int top = static_cast<int>(std::lround(g.Shape1.top));
    g.Picture1.pixels = Bitmap(GrabSide, GrabSide, GrabBackground);
    g.Picture1.left = left;
    g.Picture1.top = top;
    g.Picture1.visible = true;
    g.Picture1.pixels = snapshotBlock(g.snapshot, left, top);
    // One pixel out on each side keeps the frame off the block: columns 68 to 99 get a frame from
    // 67 to 100.
    g.Shape1.left = left - 1;
    g.Shape1.top = top - 1;
    g.Shape1.width = GrabSide + 2;
    g.Shape1.height = GrabSide + 2;
    g.Shape1.borderStyle = BorderStyle::Solid;
}

Bitmap snapshotBlock(const Bitmap& snapshot, int left, int top) {
    Bitmap block(GrabSide, GrabSide, GrabBackground);
    for (int y = 0; y < GrabSide; ++y)
        for (int x = 0; x < GrabSide; ++x)
            if (snapshot.contains(left + x, top + y))
                block.at(x, y) = snapshot.at(left + x, top + y);
    return block;
}

std::vector<OutlinePixel> shape1Outline(const GrabState& g) {
    std::vector<OutlinePixel> out;
    const ShapeOverlay& s = g.Shape1;
    if (!s.visible)
        return out;
    const int left = static_cast<int>(std::lround(s.left));
    const int top = static_cast<int>(std::lround(s.top));
    const int w = static_cast<int>(std::lround(s.width));
    const int h = static_cast<int>(std::lround(s.height));
    if (w <= 0 || h <= 0)
        return out;
    // Picture1 lies over the snapshot, so it is asked first.
    auto beneath = [&](int x, int y) {
        const GrabPicture& p = g.Picture1;
        if (p.visible && p.pixels.contains(x - p.left, y - p.top))
            return p.pixels.at(x - p.left, y - p.top);
        return g.snapshot.get(x, y);
    };
    // Clockwise from the top-left corner, so "every other pixel" runs on
    // round the corners.
    std::vector<std::pair<int, int>> ring;
    // Each side leaves out corners already listed, giving 2w + 2h - 4 pixels: 124 for a 32 x 32
    // square. That is even, so the dots still alternate where the ring closes. The tests on h and
    // w keep a square one pixel thick from being listed twice.
    for (int x = 0; x < w; ++x)
        ring.emplace_back(left + x, top);
    for (int y = 1; y < h; ++y)
        ring.emplace_back(left + w - 1, top + y);
    for (int x = w - 2; x >= 0 && h > 1; --x)
        ring.emplace_back(left + x, top + h - 1);
    for (int y = h - 2; y >= 1 && w > 1; --y)
        ring.emplace_back(left, top + y);
    const bool dotted = s.borderStyle == BorderStyle::Dotted;
    for (std::size_t i = 0; i < ring.size(); ++i) {
        if (dotted && i % 2 == 1)
            continue;
        const auto [x, y] = ring[i];
        const Colour under = beneath(x, y);
        // Left out only after the dot test, so pixels skipped here do not shift the pattern.
        if (under == OutsideColour)
            continue;
        // Flips the 24 colour bits: 0x808080 shows as 0x7F7F7F.
        out.push_back({x, y, under ^ 0xFFFFFF});
    }
    return out;
}

void mnuPopupSave_Click(Editor& e, GrabState& g) {
    // A block of the screen is a new picture: no pixel of it is the old one's
    // hot spot.
    e.document.CursorHotSpot.reset();
    e.surfaces.picReal.setPicture(g.Picture1.pixels);
    // Pushed once picReal holds the block, so that the new history state is the captured picture.
    PushUndo(e);
    PaintDown(e);
    e.document.ImageModified = true;
    e.host.processEvents();
}

void mnuPopupReselect_Click(GrabState& g) {
    // The snapshot stays, and the next frmGrab_MouseMove shows Shape1 again.
    g.Picture1.visible = false;
    g.Shape1.visible = false;
}
