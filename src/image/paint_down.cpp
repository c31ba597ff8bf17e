#include "image/paint_down.h"

#include "app/editor.h"
#include "iconfile/live_preview.h"
#include "image/view_geometry.h"

void PaintDown(Editor& e) {
    Surface& v = e.surfaces.picContainer;
    const Colour before = v.Point(0, 0);
    v.PaintPicture(e.surfaces.picReal.image(), 0, 0, view::Size, view::Size);
    const bool alt = before == AltGridColor;
    const Colour grid = alt ? AltGridColor : GridColor;
    e.surfaces.frameColour = alt ? White : Black;
    for (int y = 0; y <= 320; y += view::Pitch)
        v.Line(0, y, view::Size, y, grid);
    for (int x = 0; x <= 320; x += view::Pitch)
        v.Line(x, 0, x, view::Size, grid);
    SaveTemp(e);
}
