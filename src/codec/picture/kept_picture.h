// What every format's decoder hands back, and how it reports a fault.
//
// A decoder keeps only the top-left corner of a picture (`keep` pixels a
// side) and throws DecodeFault with a short text naming the fault; the entry
// points (picture_decoder, icon_reader) turn that into the error the user
// sees. Nothing of a decoder's own libraries shows through this header.
#pragma once

#include "surface/bitmap.h"

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

struct KeptPicture {
    int width = 0; // the natural size
    int height = 0;
    Bitmap colours;         // the kept min(width, keep) x min(height, keep) pixels as stored
    Bitmap mask;            // the same size: White where a pixel is transparent, else Black
    bool alphaUsed = false; // the format's own transparency decided the mask
    // Whenever alphaUsed: the kept pixels' straight alpha, 0 to 255, row by
    // row (0 or 255 for a format whose transparency is all or nothing). The
    // mask stays White where it is below 128. Empty otherwise.
    std::vector<std::uint8_t> alpha{};
};

// The alpha that the picture's mask gives: 0 where White, 255 elsewhere.
inline std::vector<std::uint8_t> alphaOfMask(const Bitmap& mask) {
    std::vector<std::uint8_t> alpha(mask.pixels().size());
    for (std::size_t i = 0; i < alpha.size(); ++i)
        alpha[i] = mask.pixels()[i] == White ? 0 : 255;
    return alpha;
}

// Where a decoder that streams a whole picture hands it: its size first, then
// its pixels as R, G, B, A (alpha not premultiplied, the format's own
// transparency applied), a row or part of one at a time. `rgba` holds the
// row's `width` pixels, of which those at x0, x0 + dx, ... are given. Rows
// come in any order, each pixel once; rows never given are transparent. A
// second begin() voids what came before: a decoder that learns the
// picture's transparency part-way (a BMP whose alpha bytes may all be 0)
// starts over, and the rows it gave before are transparent under the new
// reading.
class PictureRows {
public:
    virtual ~PictureRows() = default;
    virtual void begin(int width, int height) = 0;
    virtual void pixels(int y, const std::uint8_t* rgba, int x0, int dx) = 0;
    // The longest side the receiver makes of the picture, 0 for the picture's
    // own. A decoder that can reduce while it decodes (JPEG's scaled inverse
    // DCT) may then hand a smaller picture to begin(), one whose longer side
    // still has at least this many pixels.
    virtual int largestSideWanted() const { return 0; }
};

struct DecodeFault {
    std::string what;
};

[[noreturn]] inline void decodeFault(std::string what) {
    throw DecodeFault{std::move(what)};
}

// Refuses a size outside the bounds of picture_limits.h, with the same text
// whatever the size: a picture decoded whole (or its top-left corner kept)
// within MaxPictureSide and MaxPicturePixels; one streamed row by row to a
// PictureRows within MaxStreamedSide a side, whatever its area.
enum class SizeBound { Whole, Streamed };
void checkPictureSize(std::int64_t width, std::int64_t height, SizeBound bound = SizeBound::Whole);
[[noreturn]] void refuseTooLarge(SizeBound bound = SizeBound::Whole);

// How many of `side` pixels a decoder keeps.
inline int keptOf(std::int64_t side, int keep) {
    return static_cast<int>(std::clamp<std::int64_t>(side, 0, std::max(keep, 0)));
}

// A picture of the natural size whose kept pixels start opaque black.
inline KeptPicture keptPicture(std::int64_t width, std::int64_t height, int keep) {
    KeptPicture p;
    p.width = static_cast<int>(width);
    p.height = static_cast<int>(height);
    p.colours = Bitmap(keptOf(width, keep), keptOf(height, keep), Black);
    p.mask = Bitmap(p.colours.width(), p.colours.height(), Black);
    return p;
}
