/*
 * Flattens a page with alpha into an opaque bitmap, pixel by pixel.
 */
#include "app/ui/page_look.h"

namespace {

// Adding 127 rounds to the nearest: 255 over 0 at alpha 128 is (32640 + 127) / 255 = 128. Alpha
// 255 gives `over` exactly, alpha 0 `under`.
int blend(int over, int under, int alpha) {
    return (over * alpha + under * (255 - alpha) + 127) / 255;
}

} // namespace

Bitmap shownPage(const MaskedPicture& page) {
    const int side = page.side();
    Bitmap shown(side, page.colours.height());
    for (int y = 0; y < shown.height(); ++y)
        for (int x = 0; x < side; ++x) {
            const int a = alphaAt(page, x, y);
            const Colour c = page.colours.at(x, y);
            shown.set(x, y,
                      RGB(blend(redOf(c), redOf(TransparentColor), a),
                          blend(greenOf(c), greenOf(TransparentColor), a),
                          blend(blueOf(c), blueOf(TransparentColor), a)));
        }
    return shown;
}
