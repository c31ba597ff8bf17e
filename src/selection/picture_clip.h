// The cut-out components picClip and PicClipMove: a source picture and a clip
// rectangle give the picture of that rectangle at 1:1.
#pragma once

#include "surface/bitmap.h"

// The w x h block of `source` whose top-left is (x, y). Parts of the block
// that lie outside the source come out black; the selection never asks for
// them, because its corners are clamped to the view.
Bitmap clipPicture(const Bitmap& source, int x, int y, int w, int h);
