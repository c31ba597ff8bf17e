// The picture formats the codec reads, one row each: how the first bytes of a
// file show it, how it decodes whole, how it hands its rows to the box filter
// (fit_stream.h) or that it does not, and which bound of picture_limits.h
// holds it. detectPictureFormat, the picture decoder, the streamed fit and
// kilnconv's choice of what an input is all read this table; a file is
// recognised once, from one read of its head.
#pragma once

#include "codec/bytes/byte_source.h"
#include "codec/picture/decoded_picture.h"
#include "codec/picture/kept_picture.h"
#include "files/bytes.h"

#include <cstddef>
#include <cstdint>
#include <span>

enum class PictureFormat { Unknown, Icon, AnimatedCursor, Bmp, Png, Jpeg, Gif, Wmf, Program };

// Which bound of picture_limits.h a format's files are held to.
enum class FormatBound {
    // Read through the decoder's own reads, never whole: a picture decoded
    // whole within MaxPictureSide and MaxPicturePixels, one streamed row by
    // row within MaxStreamedSide a side (SizeBound).
    Picture,
    // Read whole up to MaxIconFileBytes, each image within MaxIconDimension
    // (and an animated cursor's frames within MaxAnimatedCursorPixels).
    IconFile,
    // Read whole up to MaxMetafileFileBytes and drawn by the helper.
    Metafile,
    // Its resources read where they lie, an icon group within
    // MaxProgramIconBytes (pe_resources.h).
    Program,
};

// The most bytes a format of the bound is read whole with; 0 for the bounds
// whose files are never read whole.
std::uint64_t wholeFileBytes(FormatBound bound);

struct InputFormat {
    PictureFormat id;
    // From the first bytes of the file (FormatHeadSize of them, or fewer
    // when the file is shorter).
    bool (*recognise)(ByteView head);
    // The picture, its top-left `keep` pixels a side kept; throws DecodeFault.
    // Null for a program, which the editor opens as no picture (kilnconv
    // takes the icon the shell shows for it, pe_resources.h).
    DecodedPicture (*decode)(const ByteSource& source, int keep);
    // Its rows handed one at a time; null for a format decoded whole and
    // then fitted.
    void (*stream)(const ByteSource& source, PictureRows& rows);
    FormatBound bound;
    // What a file read whole is called when it is too large ("the icon
    // file is too large (more than ... bytes)"); null when never read whole.
    const char* wholeName;
};

// The rows in the order they are tried: no two formats' heads overlap, but
// the cheap checks of fixed signatures come first.
std::span<const InputFormat> inputFormats();

// The row of a format; null for Unknown.
const InputFormat* inputFormat(PictureFormat format);

// The format the bytes start like; Unknown when none. The first 12 bytes
// decide (an animated cursor's "RIFF" size "ACON"); 8 do for the others, and
// fewer may.
inline constexpr std::size_t FormatHeadSize = 12;
PictureFormat detectPictureFormat(std::span<const std::uint8_t> head);

// The format of the file in `source`, from one read of its head.
PictureFormat recognisedFormat(const ByteSource& source);

// The whole file of a format that is read whole, within its bound; throws
// DecodeFault when it is larger or cannot be read whole.
Bytes readWholeFile(const ByteSource& source, const InputFormat& format);
