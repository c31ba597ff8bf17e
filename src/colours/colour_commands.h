// What the user does to choose colours: the palette, the more-colours button,
// the transparent swatch, the read-outs over the swatches, and the modal pixel
// pick by which a command asks for a pixel of the zoomed view.
#pragma once

#include "surface/colour.h"

#include <optional>

struct Editor;

void picBasic_MouseDown(Editor& e, int button, double x, double y);
void picBasic_MouseMove(Editor& e, double x, double y);
void cmdMore_MouseDown(Editor& e, int button);
void picTransparent_MouseDown(Editor& e, int button);
// The read-out over a swatch: the swatch's colour.
void swatch_MouseMove(Editor& e, Colour swatchColour);

// Asks the user to click a pixel of the zoomed view and waits, keeping the
// window running. Returns the colour picked, or nothing when the window closed
// while waiting (the waiting command then ends).
std::optional<Colour> RequestPixelPick(Editor& e);
