// The two button colours, the transparent swatch, the read-outs and the modal
// pixel pick.
#pragma once

#include "surface/colour.h"

#include <cstdint>
#include <optional>
#include <string>

struct ColourSlots {
    Colour PicMseColor = Black;  // left-button colour
    Colour PicMseColorR = White; // right-button colour
    Colour picTransparent = TransparentColor;
};

// The button colour: the left slot when the button value is exactly 1,
// otherwise the right slot (so the middle button and combinations take it).
inline Colour buttonColour(const ColourSlots& s, int button) {
    return button == 1 ? s.PicMseColor : s.PicMseColorR;
}

struct ReadOuts {
    Colour MouseColor = 0;
    std::int16_t MouseRed = 0, MouseGreen = 0, MouseBlue = 0;
    std::string TextR, TextG, TextB, TextX, TextY;
};

// Read-out of a colour: red = MouseColor mod 256 and green = (MouseColor \ 256)
// mod 256 with the sign of the dividend; blue = MouseColor \ 256 \ 256. So -1
// shows as -1, 0, 0.
void showColour(ReadOuts& r, Colour c);

struct PixelPick {
    bool PixelPickPending = false;
    std::optional<Colour> PickedColor;
    // The zero-based cell of the last pick (floor of the view position / 10),
    // for a command that asks for a pixel rather than its colour.
    int PickedColumn = 0, PickedRow = 0;
};

constexpr const char* PickPendingText = "Click on pixel in Expanded View";
