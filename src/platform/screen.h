// What the start-up checks read of the primary screen: its size in device
// pixels and its colour depth in bits per pixel.
#pragma once

struct ScreenInfo {
    int width = 0;
    int height = 0;
    int bitsPerPixel = 0;
    friend bool operator==(const ScreenInfo&, const ScreenInfo&) = default;
};
