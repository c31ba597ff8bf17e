/*
 * Blits onto a black bitmap, so pixels BitBlt skips outside the source stay black.
 */
#include "selection/picture_clip.h"

#include "surface/blit.h"

Bitmap clipPicture(const Bitmap& source, int x, int y, int w, int h) {
    Bitmap clip(w, h, Black);
    BitBlt(clip, 0, 0, clip.width(), clip.height(), source, x, y, RasterOp::SrcCopy);
    return clip;
}
