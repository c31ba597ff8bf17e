// What the editor and its metafile helper, kilnwmf, say to each other.
//
//   kilnwmf WIDTH HEIGHT
//   stdin:  two play streams (metafile.h), each a 32-bit little-endian length
//           and its bytes: the first is drawn on white, the second on black.
//   stdout: "KWMF", WIDTH and HEIGHT as 32-bit little-endian values, then the
//           two drawings, WIDTH x HEIGHT pixels each, rows top down, 3 bytes
//           (red, green, blue) a pixel.
//   exit:   0 once all of it is written; anything else is a failure.
//
// The editor trusts none of it: the sizes must be the ones it asked for and
// the length exact.
#pragma once

#include <cstddef>
#include <cstdint>

namespace metafile_pipe {

inline constexpr char Magic[4] = {'K', 'W', 'M', 'F'};
inline constexpr std::size_t HeaderSize = 12;
// The largest side the helper draws; the editor keeps far less.
inline constexpr int MaxSide = 2048;
// The largest play stream the helper reads.
inline constexpr std::uint32_t MaxStream = 128u << 20;

inline constexpr std::size_t outputSize(int width, int height) {
    return HeaderSize + 2 * 3 * static_cast<std::size_t>(width) * static_cast<std::size_t>(height);
}

// Set in the helper's environment by tests only: "hang", "crash", "spin"
// (burn CPU), "hog" (take 768 MiB), "file" (write a file), "flood" (write
// without end) or "garbage" (a wrong header).
inline constexpr const char* FaultVariable = "KILNWMF_TEST_FAULT";

} // namespace metafile_pipe
