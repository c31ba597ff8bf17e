#include "tools/figures.h"

#include "platform/error.h"
#include "surface/surface.h"

namespace {

// The runtime's number for a division by zero.
constexpr int DivisionByZero = 11;

} // namespace

void drawLine(Surface& image, const Figure& f, Colour c, bool) {
    // The surface's line leaves out its last point.
    image.Line(f.anchorX, f.anchorY, f.endX, f.endY, c);
    image.PSet(f.endX, f.endY, c);
}

void drawBox(Surface& image, const Figure& f, Colour c, bool filled) {
    if (filled)
        image.BoxFilled(f.anchorX, f.anchorY, f.endX, f.endY, c);
    else
        image.Box(f.anchorX, f.anchorY, f.endX, f.endY, c);
}

void drawOval(Surface& image, const Figure& f, Colour c, bool filled) {
    if (f.width == 0)
        throw KilnError{DivisionByZero, "Division by zero"};
    image.fillStyle = filled ? FillStyle::Solid : FillStyle::Hollow;
    image.FillColor = c;
    image.Ellipse(f.anchorX, f.anchorY, f.width / 2.0, f.height / 2.0, c);
}
