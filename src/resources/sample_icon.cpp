/*
 * Paints the kiln from back to front on one Surface. Later shapes hide parts of earlier ones: the
 * dome covers the chimney's foot, and the mouth interrupts the mortar.
 */
#include "resources/sample_icon.h"

#include "surface/surface.h"

Bitmap sampleIcon() {
    constexpr Colour outline = RGB(64, 24, 16);
    constexpr Colour brick = RGB(176, 72, 40);
    constexpr Colour mortar = RGB(224, 168, 128);
    constexpr Colour mouth = RGB(40, 16, 8);
    constexpr Colour flameOuter = RGB(255, 96, 0);
    constexpr Colour flameInner = RGB(255, 208, 32);
    constexpr Colour smoke = RGB(128, 128, 136);

    Surface s(32, 32, TransparentColor);
    // Chimney and a puff of smoke.
    s.BoxFilled(21, 3, 25, 10, outline);
    s.BoxFilled(22, 4, 24, 10, brick);
    s.BoxFilled(23, 0, 25, 1, smoke);
    s.PSet(26, 1, smoke);
    s.PSet(22, 2, smoke);
    // The dome: an ellipse on a rectangular base.
    s.fillStyle = FillStyle::Solid;
    s.FillColor = brick;
    s.Ellipse(15.5, 14, 13.5, 9, outline);
    s.BoxFilled(2, 14, 29, 29, outline);
    // Starts at row 14 like the outline box, so no edge separates base and dome.
    s.BoxFilled(3, 14, 28, 28, brick);
    // Mortar courses, offset every other row.
    for (int y = 16; y <= 28; y += 4) {
        // Line leaves out its end point, so the course stops at x = 28 and spares the outline at
        // 29.
        s.Line(3, y, 29, y, mortar);
        // Row 16 gives 4, even, so joints start at 6; row 20 gives 5, odd, so they start at 3.
        const int offset = (y / 4) % 2 == 0 ? 6 : 3;
        for (int x = offset; x < 28; x += 6)
            s.Line(x, y - 3, x, y, mortar);
    }
    // The arched mouth with its fire.
    s.FillColor = mouth;
    s.Ellipse(15.5, 20, 6.5, 5, outline);
    s.BoxFilled(9, 20, 22, 28, outline);
    s.BoxFilled(10, 20, 21, 28, mouth);
    s.FillColor = flameOuter;
    s.Ellipse(15.5, 24, 4.5, 4, flameOuter);
    s.FillColor = flameInner;
    s.Ellipse(15.5, 25.5, 2.5, 2.5, flameInner);
    s.BoxFilled(10, 29, 21, 29, outline);
    return s.image();
}
