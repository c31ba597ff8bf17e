#include "transforms/rotate_flip.h"

#include "app/editor.h"
#include "history/undo_commands.h"
#include "image/paint_down.h"
#include "selection/paste.h"
#include "surface/blit.h"

#include <new>

namespace {

// The closing steps shared by the four commands: the turned image becomes the
// edit image's picture, one history state, the repaint, the changed flag.
void showTransformed(Editor& e, const Bitmap& transformed, Turn turn) {
    e.surfaces.picReal.setPicture(Bitmap());
    e.surfaces.picReal.setPicture(transformed);
    PushUndo(e);
    PaintDown(e);
    // PaintDown drew the new image over a floating pasted picture; bake the
    // view so a later drag of the picture clears back to the turned image,
    // and put the picture back where it floats.
    if (e.paste.PasteFloating) {
        e.surfaces.picContainer.commit();
        drawFloatingPicture(e);
    }
    if (e.document.CursorHotSpot)
        e.document.CursorHotSpot =
            followPixel(*e.document.CursorHotSpot, turn, transformed.width());
    e.host.redraw();
    e.document.ImageModified = true;
}

// The mirror through the platform's block transfer: a negative extent runs to
// the left of (or above) its origin, exclusive of it, so the mirrored block
// starts at W (or H) to cover columns W - 1 down to 0.
Bitmap mirrored(const Bitmap& image, bool horizontal) {
    const int w = image.width(), h = image.height();
    Bitmap picTemp(w, h, White);
    if (horizontal)
        StretchBlt(picTemp, w, 0, -w, h, image, 0, 0, w, h, RasterOp::SrcCopy);
    else
        StretchBlt(picTemp, 0, h, w, -h, image, 0, 0, w, h, RasterOp::SrcCopy);
    return picTemp;
}

// The flips' trap covers the whole command; a failure before the history
// step leaves the edit image as it was and records nothing.
void flip(Editor& e, bool horizontal) {
    try {
        showTransformed(e, mirrored(e.surfaces.picReal.image(), horizontal),
                        horizontal ? Turn::Horizontal : Turn::Vertical);
    } catch (const KilnError& error) {
        e.dialogs.message({flipErrorText(error), app::Title, Buttons::Ok, MessageIcon::None});
    } catch (const std::bad_alloc&) {
        e.dialogs.message({flipErrorText({error_code::OutOfMemory, "Out of memory"}), app::Title,
                           Buttons::Ok, MessageIcon::None});
    }
}

} // namespace

Bitmap RotateLeft(const Bitmap& image) {
    const int w = image.width(), h = image.height();
    Bitmap Picture2(h, w, White);
    for (int x = 0; x < w; ++x)
        for (int y = 0; y < h; ++y)
            Picture2.at(y, w - 1 - x) = image.at(x, y);
    return Picture2;
}

Bitmap RotateRight(const Bitmap& image) {
    const int w = image.width(), h = image.height();
    Bitmap Picture2(h, w, White);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            Picture2.at(h - 1 - y, x) = image.at(x, y);
    return Picture2;
}

Bitmap FlipHorizontal(const Bitmap& image) {
    return mirrored(image, true);
}

Bitmap FlipVertical(const Bitmap& image) {
    return mirrored(image, false);
}

HotSpot followPixel(HotSpot h, Turn turn, int side) {
    const int last = side - 1;
    switch (turn) {
    case Turn::Left:
        return {h.y, last - h.x};
    case Turn::Right:
        return {last - h.y, h.x};
    case Turn::Horizontal:
        return {last - h.x, h.y};
    case Turn::Vertical:
        break;
    }
    return {h.x, last - h.y};
}

void mnuRotateLeft_Click(Editor& e) {
    showTransformed(e, RotateLeft(e.surfaces.picReal.image()), Turn::Left);
}

void mnuRotateRight_Click(Editor& e) {
    showTransformed(e, RotateRight(e.surfaces.picReal.image()), Turn::Right);
}

void mnuHorz_Click(Editor& e) {
    flip(e, true);
}

void mnuVert_Click(Editor& e) {
    flip(e, false);
}

std::string flipErrorText(const KilnError& error) {
    return "Error # " + std::to_string(error.number) + " " + error.description;
}
