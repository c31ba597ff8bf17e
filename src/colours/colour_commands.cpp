/*
 * Sets the two drawing colours from the palette, the colour dialog or the transparent swatch,
 * shows the colour under the pointer, and runs the picking of a pixel's colour. A pick is a
 * blocking wait inside the caller: events handled meanwhile end it through the shared pick state.
 * Commands that must not run during that wait ask RefuseWhilePickPending first and return when it
 * says true.
 */
#include "colours/colour_commands.h"

#include "app/editor.h"
#include "colours/palette.h"
#include "tools/selectors.h"
#include "tools/tool_in_force.h"

namespace {

// Button 1 sets PicMseColor; any other button value sets PicMseColorR.
void setButtonColour(ColourSlots& colours, int button, Colour c) {
    if (button == 1)
        colours.PicMseColor = c;
    else
        colours.PicMseColorR = c;
}

// Both coordinates are reduced to a cell and then to that cell's sample point, so every position
// within a cell reads the same pixel.
Colour paletteColourAt(const Surface& picBasic, double x, double y) {
    return picBasic.Point(palette::samplePoint(palette::cellOf(x)),
                          palette::samplePoint(palette::cellOf(y)));
}

} // namespace

void picBasic_MouseDown(Editor& e, int button, double x, double y) {
    if (RefuseWhilePickPending(e.pick, e.dialogs))
        return;
    const Colour c = paletteColourAt(e.surfaces.picBasic, x, y);
    // A click in the palette's right or bottom margin samples outside it;
    // there is no colour there to take.
    if (c == OutsideColour)
        return;
    setButtonColour(e.colours, button, c);
    e.host.redraw();
}

void picBasic_MouseMove(ReadOuts& readOuts, const Surfaces& surfaces, Host& host, double x,
                        double y) {
    showColour(readOuts, paletteColourAt(surfaces.picBasic, x, y));
    host.redraw();
}

void cmdMore_MouseDown(Editor& e, int button) {
    if (RefuseWhilePickPending(e.pick, e.dialogs))
        return;
    const Colour initial = button == 1 ? e.colours.PicMseColor : e.colours.PicMseColorR;
    auto chosen = e.dialogs.chooseColour(initial);
    if (!chosen)
        return;
    // TransparentColor stands for transparency in a picture, so a dialog choice of exactly that
    // colour is swapped for a grey that can be drawn as opaque.
    Colour c = *chosen;
    if (c == TransparentColor)
        c = RGB(196, 196, 196);
    setButtonColour(e.colours, button, c);
    dropEraser(e.tools);
    e.host.redraw();
}

void picTransparent_MouseDown(ColourSlots& colours, Host& host, int button) {
    setButtonColour(colours, button, colours.picTransparent);
    host.redraw();
}

void swatch_MouseMove(ReadOuts& readOuts, Host& host, Colour swatchColour) {
    showColour(readOuts, swatchColour);
    host.redraw();
}

std::optional<Colour> RequestPixelPick(Editor& e) {
    e.pick.PixelPickPending = true;
    // Cleared before the wait, or an earlier abandoned pick would end this one at once.
    e.pickAbandoned = false;
    ResetTools(e);
    // Returns to the caller only when an event handler clears PixelPickPending or sets
    // pickAbandoned.
    while (e.pick.PixelPickPending && !e.pickAbandoned)
        e.host.waitForEvents();
    std::optional<Colour> picked;
    if (!e.pickAbandoned)
        picked = e.pick.PickedColor;
    // An abandoned pick returns nothing, and clearing both fields keeps a leftover colour from
    // reaching the next pick and lets the refused commands work again.
    e.pick.PickedColor.reset();
    e.pick.PixelPickPending = false;
    return picked;
}

// Returns true after telling the user, and the caller must then stop. A second pick started here
// would nest its wait in the first and share its flags.
bool RefuseWhilePickPending(const PixelPick& pick, Dialogs& dialogs) {
    if (!pick.PixelPickPending)
        return false;
    dialogs.message({PickPendingText, app::Title, Buttons::Ok, MessageIcon::None});
    return true;
}

std::optional<Colour> AskForPixel(Editor& e, const char* question, const char* title) {
    if (RefuseWhilePickPending(e.pick, e.dialogs))
        return std::nullopt;
    if (e.dialogs.message({question, title, Buttons::OkCancel, MessageIcon::None}) ==
        Answer::Cancel)
        return std::nullopt;
    return RequestPixelPick(e);
}
