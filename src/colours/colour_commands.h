// What the user does to choose colours: the palette, the more-colours button,
// the transparent swatch, the read-outs over the swatches, and the modal pixel
// pick by which a command asks for a pixel of the zoomed view.
#pragma once

#include "surface/colour.h"

#include <optional>

struct Editor;
class Dialogs;
class Host;
struct ColourSlots;
struct PixelPick;
struct ReadOuts;
struct Surfaces;

void picBasic_MouseDown(Editor& e, int button, double x, double y);
void picBasic_MouseMove(ReadOuts& readOuts, const Surfaces& surfaces, Host& host, double x,
                        double y);
void cmdMore_MouseDown(Editor& e, int button);
void picTransparent_MouseDown(ColourSlots& colours, Host& host, int button);
// The read-out over a swatch: the swatch's colour.
void swatch_MouseMove(ReadOuts& readOuts, Host& host, Colour swatchColour);

// Asks the user to click a pixel of the zoomed view and waits, keeping the
// window running. Returns the colour picked, or nothing when the window closed
// while waiting (the waiting command then ends).
std::optional<Colour> RequestPixelPick(Editor& e);

// While a pixel pick waits, says so ("Click on pixel in Expanded View") and
// returns true: a second command that wants the view's click would take it
// from under the first.
bool RefuseWhilePickPending(const PixelPick& pick, Dialogs& dialogs);

// The start of a command that asks for a pixel: refused while another pick
// waits, then `question` under `title` with OK and Cancel, then the pick.
// Nothing when refused, cancelled or the window closed while waiting.
std::optional<Colour> AskForPixel(Editor& e, const char* question, const char* title);
