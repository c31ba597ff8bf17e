// Set Transparent: every pixel of the colour the user picks in the zoomed view
// becomes TransparentColor, the colour the writer saves as transparent.
#pragma once

#include "surface/bitmap.h"

struct Editor;

// Replaces every pixel of exactly `picked` by TransparentColor, in column
// order (x outer, y inner). Returns how many pixels changed.
int ReplaceWithTransparent(Bitmap& image, Colour picked);

// The command: asks, waits for the pixel pick, replaces, records one history
// state (even when nothing matched), repaints, chooses Draw. LineTool is
// cleared first, so it is cleared even when the user cancels.
void mnuChgPix_Click(Editor& e);

constexpr const char* ChgPixQuestion =
    "Click On Pixel Color In Expanded View To Be Made Transparent. ";
constexpr const char* ChgPixTitle = "Change Pixel Color";
