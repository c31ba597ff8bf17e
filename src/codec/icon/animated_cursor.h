// Windows animated cursors (.ani): a RIFF file of form "ACON".
//
//   "anih"  36 bytes: header size 36, frame count, step count, width, height,
//           bit count, planes (0 when the frames are icon or cursor files),
//           display rate in jiffies (1/60 s), flags (1: frames are icon or
//           cursor files, 2: a "seq " chunk gives the order)
//   "rate"  optional: one rate in jiffies for each step
//   "seq "  optional: one frame index for each step
//   "LIST" of type "fram": one "icon" chunk a frame, each a whole .ico or
//           .cur file, which may hold several sizes
//
// Chunks are padded to even lengths. Readers are bounded: frame and step
// counts, chunk sizes and nesting are checked against the file and against
// picture_limits.h before anything is allocated.
#pragma once

#include "codec/bytes/byte_reader.h"
#include "codec/icon/icon_reader.h"
#include "files/bytes.h"
#include "platform/error.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

struct AnimatedCursor {
    std::vector<Bytes> frames;           // each a whole icon or cursor file
    std::vector<std::uint32_t> sequence; // frame index of each step; empty: frames in order
    std::vector<std::uint32_t> rates;    // jiffies of each step as stored; empty: displayRate each
    std::uint32_t displayRate = 6;       // jiffies
    // Each frame's headers, as ReadAnimatedCursor read them once for every
    // later read of the frame; the writer needs none.
    std::vector<IconHeaders> headers{};

    std::size_t steps() const { return sequence.empty() ? frames.size() : sequence.size(); }
    std::uint32_t frameOfStep(std::size_t step) const {
        return sequence.empty() ? static_cast<std::uint32_t>(step) : sequence[step];
    }
    // A rate of 0 is taken for 1 jiffy (17 ms), the shortest time a step can
    // be shown, so that every reader of the file gives a step the same delay.
    std::uint32_t jiffiesOfStep(std::size_t step) const {
        const std::uint32_t j = rates.empty() ? displayRate : rates[step];
        return j == 0 ? 1 : j;
    }
};

// A jiffy is 1/60 s: 6 jiffies are 100 ms. Rounded to the nearest
// millisecond; a rate beyond what 32 bits of milliseconds hold is their most.
constexpr std::uint32_t jiffiesToMilliseconds(std::uint32_t jiffies) {
    const std::uint64_t ms = (std::uint64_t{jiffies} * 1000 + 30) / 60;
    return ms > 0xFFFFFFFFu ? 0xFFFFFFFFu : static_cast<std::uint32_t>(ms);
}

// "RIFF" ... "ACON" at the start.
bool looksLikeAnimatedCursor(ByteView bytes);

// The file's frames and timing. Every frame must read as an icon or cursor
// file (icon_reader.h) and every sequence index name a frame. `name` is the
// file's name for the error text (481, "Invalid picture: <name>: <fault>").
std::optional<AnimatedCursor> ReadAnimatedCursor(ByteView bytes, const std::string& name,
                                                 KilnError& error);

// The pixels of the image the icon reader chooses in each frame of a cursor
// that ReadAnimatedCursor read, together, from the frames' headers alone.
std::int64_t chosenPixelsOfFrames(const AnimatedCursor& cursor);

// The file for `cursor` (at least one frame; a sequence's indices name
// frames; rates, when given, one a step). Writes "seq " only when the
// sequence is not the frames in order, "rate" only when the rates differ.
Bytes animatedCursorBytes(const AnimatedCursor& cursor);

// animatedCursorBytes written through fileio::replaceFile.
std::optional<KilnError> WriteAnimatedCursor(const std::string& path, const AnimatedCursor& cursor);
