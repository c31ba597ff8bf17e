// The Rotate menu: quarter turns and mirrors of the whole edit image. Each
// command records one history state, repaints and marks the image changed; a
// selection marquee or a floating pasted picture stays where it is and is not
// turned with the image.
#pragma once

#include "codec/icon/hot_spot.h"
#include "platform/error.h"
#include "surface/bitmap.h"

#include <string>

struct Editor;

// The turned or mirrored copy of an image, for any width W and height H
// (the editor's is 32 x 32). Pixel (x, y) moves to:
//   RotateLeft      (y, W - 1 - x)   a quarter turn counter-clockwise
//   RotateRight     (H - 1 - y, x)   a quarter turn clockwise
//   FlipHorizontal  (W - 1 - x, y)
//   FlipVertical    (x, H - 1 - y)
// Colours are copied exactly, TransparentColor included.
Bitmap RotateLeft(const Bitmap& image);
Bitmap RotateRight(const Bitmap& image);
Bitmap FlipHorizontal(const Bitmap& image);
Bitmap FlipVertical(const Bitmap& image);

// The four commands move the cursor hot spot with the pixel it marks, by the
// same table in a side x side image: a cursor drawn pointing up-left still
// clicks at its tip after a turn.
enum class Turn { Left, Right, Horizontal, Vertical };
HotSpot followPixel(HotSpot h, Turn turn, int side = 32);

void mnuRotateLeft_Click(Editor& e);
void mnuRotateRight_Click(Editor& e);
// The flips run under a trap: a failure shows "Error # <n> <description>"
// (one blank, no dash) and records no history state.
void mnuHorz_Click(Editor& e);
void mnuVert_Click(Editor& e);

// The flips' message for a failure.
std::string flipErrorText(const KilnError& error);
