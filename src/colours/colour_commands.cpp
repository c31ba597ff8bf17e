#include "colours/colour_commands.h"

#include "app/editor.h"
#include "colours/palette.h"
#include "tools/selectors.h"
#include "tools/tool_in_force.h"

namespace {

bool refuseWhilePickPending(Editor& e) {
    if (!e.pick.PixelPickPending)
        return false;
    e.dialogs.message({PickPendingText, app::Title, Buttons::Ok, MessageIcon::None});
    return true;
}

void setButtonColour(Editor& e, int button, Colour c) {
    if (button == 1)
        e.colours.PicMseColor = c;
    else
        e.colours.PicMseColorR = c;
}

Colour paletteColourAt(const Editor& e, double x, double y) {
    return e.picBasic.Point(palette::samplePoint(palette::cellOf(x)),
                            palette::samplePoint(palette::cellOf(y)));
}

} // namespace

void picBasic_MouseDown(Editor& e, int button, double x, double y) {
    if (refuseWhilePickPending(e))
        return;
    const Colour c = paletteColourAt(e, x, y);
    // A click in the palette's right or bottom margin samples outside it;
    // there is no colour there to take.
    if (c == OutsideColour)
        return;
    setButtonColour(e, button, c);
    e.host.redraw();
}

void picBasic_MouseMove(Editor& e, double x, double y) {
    showColour(e.readOuts, paletteColourAt(e, x, y));
    e.host.redraw();
}

void cmdMore_MouseDown(Editor& e, int button) {
    if (refuseWhilePickPending(e))
        return;
    const Colour initial = button == 1 ? e.colours.PicMseColor : e.colours.PicMseColorR;
    auto chosen = e.dialogs.chooseColour(initial);
    if (!chosen)
        return;
    Colour c = *chosen;
    if (c == TransparentColor)
        c = RGB(196, 196, 196);
    setButtonColour(e, button, c);
    dropEraser(e.tools);
    e.host.redraw();
}

void picTransparent_MouseDown(Editor& e, int button) {
    setButtonColour(e, button, e.colours.picTransparent);
    e.host.redraw();
}

void swatch_MouseMove(Editor& e, Colour swatchColour) {
    showColour(e.readOuts, swatchColour);
    e.host.redraw();
}

std::optional<Colour> RequestPixelPick(Editor& e) {
    e.pick.PixelPickPending = true;
    e.pickAbandoned = false;
    ResetTools(e);
    while (e.pick.PixelPickPending && !e.pickAbandoned)
        e.host.waitForEvents();
    std::optional<Colour> picked;
    if (!e.pickAbandoned)
        picked = e.pick.PickedColor;
    e.pick.PickedColor.reset();
    e.pick.PixelPickPending = false;
    return picked;
}
