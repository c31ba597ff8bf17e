#include "selection/marquee.h"

#include "app/editor.h"
#include "image/view_geometry.h"
#include "selection/picture_clip.h"
#include "tools/selectors.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace {

// The left or top edge of the cell that the rounding rule gives for v.
int cellEdge(double v) {
    return view::Pitch * view::imageCoord(v);
}

// Corners end on grid lines 0..10 N: the view is 10 N + 1 units wide, so its
// last unit is the last grid line.
int clampToView(int v, int side) {
    return std::clamp(v, 0, view::lastGridLine(side));
}

void setCorners(SelectionState& s, int fixedX, int fixedY, int movingX, int movingY) {
    s.MarqueeFixedX = fixedX;
    s.MarqueeFixedY = fixedY;
    s.MarqueeMovingX = movingX;
    s.MarqueeMovingY = movingY;
}

} // namespace

void startMarquee(SelectionState& s, Overlays& o, double x, double y) {
    s.MarqueeDragging = true;
    const int a = cellEdge(x), b = cellEdge(y);
    s.MarqueeAnchorX = s.MarqueeFixedX = s.MarqueeMovingX = a;
    s.MarqueeAnchorY = s.MarqueeFixedY = s.MarqueeMovingY = b;
    // The marquee inverts what lies under its border; it stays hidden until
    // the first move.
    o.shRect.inverted = true;
    o.shRect.width = 0;
    o.shRect.height = 0;
}

void trackMarquee(SelectionState& s, Overlays& o, int side, double x, double y) {
    const int ax = s.MarqueeAnchorX, ay = s.MarqueeAnchorY;
    // The fixed corner sits on the far side of the anchor cell and the moving
    // corner on the far side of the pointer's cell, so both cells are always
    // inside. The comparisons use the unrounded pointer; on the anchor's own
    // grid line none applies and the corners stay.
    const int gx = cellEdge(x), gy = cellEdge(y);
    if (x < ax && y < ay)
        setCorners(s, ax + 10, ay + 10, gx, gy); // up and left
    else if (x > ax && y > ay)
        setCorners(s, ax, ay, gx + 10, gy + 10); // down and right
    else if (x > ax && y < ay)
        setCorners(s, ax, ay + 10, gx + 10, gy); // up and right
    else if (x < ax && y > ay)
        setCorners(s, ax + 10, ay, gx, gy + 10); // down and left
    s.MarqueeMovingX = clampToView(s.MarqueeMovingX, side);
    s.MarqueeMovingY = clampToView(s.MarqueeMovingY, side);
    s.MarqueeFixedX = clampToView(s.MarqueeFixedX, side);
    s.MarqueeFixedY = clampToView(s.MarqueeFixedY, side);

    if (!s.MarqueeDragging)
        return;
    ShapeOverlay& m = o.shRect;
    m.width = std::abs(s.MarqueeMovingX - s.MarqueeFixedX);
    m.height = std::abs(s.MarqueeMovingY - s.MarqueeFixedY);
    m.visible = true;
    if (s.MarqueeMovingX != s.MarqueeFixedX && s.MarqueeMovingY != s.MarqueeFixedY) {
        m.left = std::min(s.MarqueeMovingX, s.MarqueeFixedX);
        m.top = std::min(s.MarqueeMovingY, s.MarqueeFixedY);
    }
}

void completeMarquee(Editor& e) {
    SelectionState& s = e.selection;
    if (!s.MarqueeDragging)
        return; // a release after the selection is complete
    ShapeOverlay& m = e.overlays.shRect;

    e.surfaces.picReal.commit();
    s.clipSource = e.surfaces.picReal.picture();
    e.surfaces.picContainer.commit();
    s.viewClipSource = e.surfaces.picContainer.picture();
    e.host.processEvents();

    // The marquee lies on grid lines, so its edges are whole view units.
    const int left = static_cast<int>(std::lround(m.left));
    const int top = static_cast<int>(std::lround(m.top));
    const int width = static_cast<int>(std::lround(m.width));
    const int height = static_cast<int>(std::lround(m.height));
    const int clipX = view::imageCoord(left), clipY = view::imageCoord(top);
    const int clipW = std::abs(s.MarqueeMovingX / view::Pitch - s.MarqueeFixedX / view::Pitch);
    const int clipH = std::abs(s.MarqueeMovingY / view::Pitch - s.MarqueeFixedY / view::Pitch);

    if (width < 2 || height < 2) {
        e.dialogs.message({ClickWithoutDragText, app::Title, Buttons::Ok, MessageIcon::None});
        ChooseSelectArea(e);
        s.MarqueeDragging = false;
        return;
    }

    e.overlays.picMove.width = width;
    e.overlays.picMove.height = height;
    e.overlays.picMove.picture = clipPicture(s.viewClipSource, left, top, width, height);
    e.overlays.picMove.left = left;
    e.overlays.picMove.top = top;
    e.overlays.picMove.visible = true;

    s.SelLeft = clipX;
    s.SelTop = clipY;
    s.SelRight = clipX + clipW - 1;
    s.SelBottom = clipY + clipH - 1;
    s.MarqueeReady = false;
    s.MarqueeDragging = false;

    // One unit outside picMove on every side, so the border stays visible.
    m.left -= 1;
    m.top -= 1;
    m.width += 2;
    m.height += 2;
    e.host.redraw();
}

bool selectionCompleted(const Editor& e) {
    return e.tools.SelectTool && !e.selection.MarqueeReady && !e.selection.MarqueeDragging &&
           !e.paste.PasteFloating && e.overlays.picMove.visible;
}

void selectWholeImage(Editor& e) {
    if (e.pick.PixelPickPending)
        return;
    ChooseSelectArea(e);
    // The marquee's own press, move and release, from the centre of the first
    // cell to the centre of the last, so the result is a drag's in every way.
    const double first = view::Pitch / 2.0;
    const double last = view::Pitch * (e.surfaces.side() - 1) + first;
    startMarquee(e.selection, e.overlays, first, first);
    trackMarquee(e.selection, e.overlays, e.surfaces.side(), last, last);
    completeMarquee(e);
}

void picMove_MouseDown(Editor& e, int button, double x, double y) {
    if (button == 2)
        e.host.showSelectionMenu(e.overlays.picMove.left + x, e.overlays.picMove.top + y);
    else
        e.dialogs.message({PicMoveHintText, app::Title, Buttons::Ok, MessageIcon::None});
}

void Timer1_Timer(Overlays& o) {
    BorderStyle& b = o.shRect.borderStyle;
    b = b == BorderStyle::Dotted ? BorderStyle::DashDot : BorderStyle::Dotted;
}
