// An animated cursor (.ani) as an animated X cursor (xcursor_writer.h): for
// each nominal size asked, in that order, one image a step in step order,
// each shown for its step's rate (jiffiesToMilliseconds).
//
// A frame's image at size n is
//   - the n x n image of the frame's own file, as it is (alpha included),
//     with its own hot spot, when the file holds one (of several, the one
//     with the most colours, the first of those);
//   - otherwise the frame's design (set_scaling.h's designOfImage: its
//     32 x 32 image, else the image the icon reader chooses scaled whole to
//     32 x 32 by block means, as kilntheme makes it) scaled as set_scaling.h
//     scales the design, its hot spot with it.
// Every image keeps the frame's own alpha (or mask): no pixel is transparent
// for its colour.
// A hot spot given in place of the frames' own is in the 32 x 32 design's
// pixels and scaled to every size, also for images used as they are.
//
// With fit, each frame's chosen image is fitted whole to every size
// (box_fit.h), its own hot spot with it (fittedHotSpot) unless one is given.
#pragma once

#include "codec/bytes/byte_source.h"
#include "codec/icon/animated_cursor.h"
#include "codec/icon/hot_spot.h"
#include "platform/error.h"

#include <cstdint>
#include <optional>
#include <span>
#include <string>

// libXcursor reads no file of more images than this; and the most pixels
// (steps times the sizes' areas) written, a bound on the converter's memory.
inline constexpr std::size_t MaxXCursorImages = 0x10000;
inline constexpr std::int64_t MaxAnimatedXCursorPixels = std::int64_t{1} << 23;

struct AnimatedXCursorTarget {
    std::span<const int> sizes; // 1 to 256 each, none twice; none: 32 alone
    std::optional<HotSpot> hotSpot;
    bool fit = false;
};

// The X cursor file of a cursor that ReadAnimatedCursor read. Nothing, with
// a 481 naming `name` and the bound, when it would pass either bound above.
std::optional<Bytes> animatedXCursorBytes(const AnimatedCursor& cursor,
                                          const AnimatedXCursorTarget& target,
                                          const std::string& name, KilnError& error);
