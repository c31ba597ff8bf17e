// A whole picture file fitted into squares (box_fit.h), for kilnconv --fit.
//
// PNG, BMP, JPEG and GIF stream through the filter row by row, so memory stays
// the same whatever the picture's size (but for a progressive JPEG, which
// libjpeg holds whole, within MaxJpegMemory). Icons and cursors, at most
// MaxIconDimension a side, and metafiles are decoded whole and then fitted.
// A cursor's own hot spot goes with it to each size.
#pragma once

#include "codec/bytes/byte_source.h"
#include "codec/icon/hot_spot.h"
#include "codec/kinds/input_formats.h"
#include "codec/picture/masked_picture.h"
#include "platform/error.h"

#include <optional>
#include <span>
#include <string>
#include <vector>

struct FittedPicture {
    std::vector<MaskedPicture> squares; // in the order of the sizes
    // A cursor file's own hot spot in each square (fittedHotSpot); empty for
    // any other picture and for a hot spot that lies outside the cursor.
    std::vector<HotSpot> hotSpots;
    // A metafile's helper's lines for the layers of its sandbox it drew
    // without (DecodedPicture::sandboxWarning).
    std::string sandboxWarning;
};

// The picture in `source` (named `name` in error texts) at each of `sizes`;
// errors as decodePictureSource's.
std::optional<FittedPicture> fitPictureSource(const ByteSource& source, const std::string& name,
                                              std::span<const int> sizes, KilnError& error);
// The same for a source whose format is already recognised (input_formats.h).
std::optional<FittedPicture> fitRecognised(const ByteSource& source, PictureFormat format,
                                           const std::string& name, std::span<const int> sizes,
                                           KilnError& error);

// A fitted square as the editor's image holds it: transparent pixels
// TransparentColor.
Bitmap keyedPicture(const MaskedPicture& picture);
