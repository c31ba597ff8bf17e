#include "image/paint_down.h"

#include "app/editor.h"
#include "iconfile/live_preview.h"
#include "image/view_geometry.h"

void PaintDown(Editor& e) {
    const int side = e.surfaces.picReal.width();
    const int size = view::sizeFor(side);
    Surface& v = e.surfaces.picContainer;
    const Colour before = v.Point(0, 0);
    // An edit image of another side gets a view of its own size; the grid
    // colour carries over from the old view's corner.
    if (v.width() != size || v.height() != size)
        v = Surface(size, size, TransparentColor);
    v.PaintPicture(e.surfaces.picReal.image(), 0, 0, size, size);
    const bool alt = before == AltGridColor;
    const Colour grid = alt ? AltGridColor : GridColor;
    e.surfaces.frameColour = alt ? White : Black;
    for (int y = 0; y <= view::lastGridLine(side); y += view::Pitch)
        v.Line(0, y, size, y, grid);
    for (int x = 0; x <= view::lastGridLine(side); x += view::Pitch)
        v.Line(x, 0, x, size, grid);
    SaveTemp(e);
}
