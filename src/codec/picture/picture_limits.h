// Every bound on what the decoders accept, in one place below them. A picture
// or file beyond one is refused before anything of its size is allocated.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

// Any picture, of any format.
inline constexpr std::int64_t MaxPictureSide = 16384;
inline constexpr std::int64_t MaxPicturePixels = std::int64_t{1} << 27;

// A picture streamed row by row (fit_stream.h: PNG, BMP, JPEG, GIF) is never
// held: a row is, so its sides alone are bounded, whatever its area. 65,535 is
// GIF's own limit (JPEG's is 65,500); a row of it costs a few MB.
inline constexpr std::int64_t MaxStreamedSide = 65535;

// Whole files read into memory before they are decoded: every picture file
// (icons, cursors and animated cursors included) in both kilnconv and
// kilntheme.
inline constexpr std::uint64_t MaxIconFileBytes = 64u << 20;
inline constexpr std::uint64_t MaxMetafileFileBytes = 16u << 20;

// One image of an icon or cursor file, a side; and the pixels of one file's
// images decoded for one read, tries that fail included, and kept of one
// file's images together (icon_reader.h).
inline constexpr int MaxIconDimension = 1024;
inline constexpr std::int64_t MaxIconFilePixels =
    std::int64_t{4} * MaxIconDimension * MaxIconDimension;

// A JPEG: scans beyond this many are refused, since a progressive JPEG with
// thousands of tiny scans costs a full pass over the image each; and the most
// memory libjpeg may take for one picture.
inline constexpr int MaxJpegScans = 500;
inline constexpr long MaxJpegMemory = 64L << 20;

// A program's resources. The images of one icon group taken out of it,
// together; sections, the loader's own limit; names longer than MaxResourceNameUnits
// are compared (and shown) by their first units only; and more languages than
// any resource is translated into (every image of a group reads its language
// list, so a hostile list must stay short).
inline constexpr std::uint64_t MaxProgramIconBytes = 16u << 20;
inline constexpr std::size_t MaxProgramSections = 96;
inline constexpr std::size_t MaxResourceNameUnits = 256;
inline constexpr std::size_t MaxResourceLanguages = 1024;

// An animated cursor (.ani), read whole up to MaxIconFileBytes: its frames
// and steps, and the pixels of every image of every frame together, since
// each frame is decoded to check that it reads.
inline constexpr std::uint32_t MaxAnimatedCursorFrames = 4096;
inline constexpr std::uint32_t MaxAnimatedCursorSteps = 65536;
inline constexpr std::int64_t MaxAnimatedCursorPixels = std::int64_t{1} << 26;

inline bool pictureTooLarge(std::int64_t width, std::int64_t height) {
    return width > MaxPictureSide || height > MaxPictureSide || width * height > MaxPicturePixels;
}

// The reason given for a streamed picture beyond MaxStreamedSide.
inline std::string streamedTooLargeText() {
    return "the picture is too large (more than " + std::to_string(MaxStreamedSide) +
           " pixels a side)";
}

// The reason given for a picture beyond MaxPictureSide or MaxPicturePixels.
inline std::string pictureTooLargeText() {
    return "the picture is too large (more than " + std::to_string(MaxPictureSide) +
           " pixels a side or " + std::to_string(MaxPicturePixels) + " pixels in all)";
}
