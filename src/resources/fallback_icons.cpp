/*
 * Draws three 32 x 32 icons in code and picks one by kind. The page is set pixel by pixel in a
 * Bitmap, while the folder and the window are layered on a Surface, where later shapes cover
 * earlier ones, so the order of those calls matters.
 */
#include "resources/fallback_icons.h"

#include "surface/surface.h"

namespace {

constexpr Colour Outline = RGB(64, 64, 72);
constexpr Colour Paper = RGB(250, 250, 250);
constexpr Colour Fold = RGB(208, 208, 216);
constexpr Colour TextLine = RGB(150, 150, 160);

// A page with its top-right corner folded over and lines of text.
Bitmap document() {
    Bitmap b(32, 32, TransparentColor);
    for (int y = 2; y <= 29; ++y)
        for (int x = 6; x <= 25; ++x) {
            Colour c = x == 6 || x == 25 || y == 2 || y == 29 ? Outline : Paper;
            if (x >= 19 && y <= 8) {
                // Zero on the diagonal from (19, 2) to (25, 8), positive above it. At (23, 4) it
                // is 4 - 2 = 2, so the corner is cut away; at (21, 6) it is 2 - 4 = -2, part of
                // the folded flap.
                const int aboveFold = (x - 19) - (y - 2);
                if (aboveFold > 0)
                    c = TransparentColor;
                else if (aboveFold == 0 || x == 19 || y == 8)
                    c = Outline;
                else
                    c = Fold;
            }
            b.at(x, y) = c;
        }
    for (int y = 12; y <= 24; y += 3)
        for (int x = 10; x <= (y == 24 ? 17 : 21); ++x)
            b.at(x, y) = TextLine;
    return b;
}

// A folder: a tab at the back and the front flap.
Bitmap folder() {
    constexpr Colour back = RGB(196, 148, 40);
    constexpr Colour front = RGB(240, 196, 72);
    Surface s(32, 32, TransparentColor);
    s.BoxFilled(2, 5, 13, 9, Outline);
    s.BoxFilled(3, 6, 12, 9, back);
    s.BoxFilled(2, 8, 29, 27, Outline);
    s.BoxFilled(3, 9, 28, 26, back);
    // Starting at row 12 leaves rows 9 to 11 of the back visible above the flap.
    s.BoxFilled(2, 12, 29, 27, Outline);
    s.BoxFilled(3, 13, 28, 26, front);
    return s.image();
}

// A program window: title bar, client area and a cog-like mark.
Bitmap programWindow() {
    constexpr Colour title = RGB(48, 96, 176);
    constexpr Colour client = RGB(236, 236, 240);
    constexpr Colour mark = RGB(96, 160, 64);
    Surface s(32, 32, TransparentColor);
    s.BoxFilled(2, 4, 29, 27, Outline);
    s.BoxFilled(3, 5, 28, 9, title);
    s.BoxFilled(3, 10, 28, 26, client);
    s.BoxFilled(24, 6, 27, 8, Paper);
    // Ellipse takes its inside from fillStyle and FillColor, unlike BoxFilled, which is handed its
    // colour.
    s.fillStyle = FillStyle::Solid;
    s.FillColor = mark;
    s.Ellipse(15.5, 18, 5, 5, Outline);
    s.FillColor = client;
    s.Ellipse(15.5, 18, 1.5, 1.5, Outline);
    return s.image();
}

} // namespace

Bitmap fallbackIcon(FallbackIcon which) {
    switch (which) {
    case FallbackIcon::Folder:
        return folder();
    case FallbackIcon::Program:
        return programWindow();
    case FallbackIcon::Document:
        break;
    }
    // Also the answer for a value outside the enum.
    return document();
}

const char* fallbackIconName(FallbackIcon which) {
    switch (which) {
    case FallbackIcon::Folder:
        return "folder";
    case FallbackIcon::Program:
        return "program";
    case FallbackIcon::Document:
        break;
    }
    return "document";
}
