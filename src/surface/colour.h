// Colour values as the editor stores them: a signed 32-bit 0x00BBGGRR.
// A read outside a surface yields -1. Conversion to Qt's colours happens only
// at the widget boundary (see toQColor in the ui layer).
#pragma once

#include <cstdint>

using Colour = std::int32_t;

constexpr Colour RGB(int r, int g, int b) {
    return r + 256 * g + 65536 * b;
}
constexpr int redOf(Colour c) {
    return c & 0xFF;
}
constexpr int greenOf(Colour c) {
    return (c >> 8) & 0xFF;
}
constexpr int blueOf(Colour c) {
    return (c >> 16) & 0xFF;
}

constexpr Colour OutsideColour = -1;
constexpr Colour TransparentColor = RGB(197, 197, 197); // 0xC5C5C5
constexpr Colour GridColor = 0x004040;
constexpr Colour AltGridColor = 0xFFC0FF;
constexpr Colour Black = 0x000000;
constexpr Colour White = 0xFFFFFF;
