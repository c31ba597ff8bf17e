#include "colours/colour_state.h"

void showColour(ReadOuts& r, Colour c) {
    r.MouseColor = c;
    // C++ integer division and % truncate toward zero, as the read-out wants.
    r.MouseRed = static_cast<std::int16_t>(c % 256);
    r.MouseGreen = static_cast<std::int16_t>((c / 256) % 256);
    r.MouseBlue = static_cast<std::int16_t>(c / 256 / 256);
    r.TextR = std::to_string(r.MouseRed);
    r.TextG = std::to_string(r.MouseGreen);
    r.TextB = std::to_string(r.MouseBlue);
}
