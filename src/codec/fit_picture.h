// A whole picture file fitted into squares (box_fit.h), for kilnconv --fit.
//
// A PNG streams through the filter row by row, so memory stays the same
// whatever its size. The other formats are decoded whole (within the bounds of
// picture_decoder.h) and then fitted; a cursor's own hot spot is not kept.
#pragma once

#include "codec/byte_source.h"
#include "codec/set_scaling.h"
#include "platform/error.h"

#include <optional>
#include <span>
#include <string>
#include <vector>

// The picture in `source` (named `name` in error texts) at each of `sizes`,
// in their order; errors as decodePictureSource's.
std::optional<std::vector<MaskedPicture>> fitPictureSource(const ByteSource& source,
                                                           const std::string& name,
                                                           std::span<const int> sizes,
                                                           KilnError& error);

// A fitted square as the editor's image holds it: transparent pixels
// TransparentColor.
Bitmap keyedPicture(const MaskedPicture& picture);
