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
// without end) or "garbage" (a wrong header); or, once the helper has read its
// input and confined itself, "write:PATH" (create PATH), "read:PATH" (read
// PATH and send it back), "connect:PORT" (a TCP connection to 127.0.0.1),
// "exec:PATH" (a shell that creates PATH) or "crash-confined" (abort).
inline constexpr const char* FaultVariable = "KILNWMF_TEST_FAULT";

// The exit status of a helper whose sandbox refused what it tried (a file
// outside the font and library folders, a connection).
inline constexpr int RefusedExit = 7;

} // namespace metafile_pipe
