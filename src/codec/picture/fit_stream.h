// The picture formats whose decoders hand their rows one at a time (PNG, BMP,
// JPEG, GIF), fitted into squares (box_fit.h) as the rows come: what is held
// is a row and the squares' sums, never the picture.
#pragma once

#include "codec/bytes/byte_source.h"
#include "codec/kinds/input_formats.h"
#include "codec/picture/masked_picture.h"

#include <optional>
#include <span>
#include <vector>

// The picture in `source` at each of `sizes`, in their order, when its
// format streams; nothing for any other format. A damaged picture throws
// DecodeFault (kept_picture.h), as its decoder does.
std::optional<std::vector<MaskedPicture>> fitStreamed(const ByteSource& source,
                                                      std::span<const int> sizes);
// The same for a source whose format is already recognised.
std::optional<std::vector<MaskedPicture>>
fitStreamed(const ByteSource& source, PictureFormat format, std::span<const int> sizes);
