// What an existing icon or cursor file holds beyond the one 32 x 32 image the
// editor writes: how many images, the largest side, and whether any carries
// an alpha channel (32 bits or PNG). Read from the directory and the images'
// first bytes only.
#pragma once

#include "codec/bytes/byte_reader.h"

#include <optional>
#include <string>

struct IconFileSummary {
    int images = 0;
    int largestSide = 0;
    bool alpha = false;

    // More than the editor's own files hold: several images, a side other
    // than 32, or alpha.
    bool richerThanOneImage() const { return images > 1 || largestSide != 32 || alpha; }
};

// Nothing when the bytes are not an icon or cursor file with a whole
// directory.
std::optional<IconFileSummary> summariseIconFile(ByteView file);

// "holds 4 images up to 256 x 256 with alpha", "holds one 48 x 48 image".
std::string describeIconFile(const IconFileSummary& s);
