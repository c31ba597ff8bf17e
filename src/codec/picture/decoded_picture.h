// What decoding a picture file hands back, whatever its format.
#pragma once

#include "codec/icon/hot_spot.h"
#include "codec/icon/icon_type.h"
#include "codec/picture/masked_picture.h"
#include "surface/bitmap.h"

#include <optional>
#include <string>

struct DecodedPicture {
    int width = 0; // the picture's natural size
    int height = 0;
    Bitmap topLeft;                 // its top-left min(width, keep) x min(height, keep) pixels
    std::optional<HotSpot> hotSpot; // a cursor's, as the file gives it
    // An icon or cursor file's kind as a save type (iconTypeOf); nothing for
    // the other formats, which no save type writes. An animated cursor has
    // none either: Save must not put one frame in the place of the animation.
    std::optional<IconType> iconType;
    // A metafile's: the helper's lines for the layers of its sandbox it drew
    // without (MetafilePicture::sandboxWarning); empty for the other formats.
    std::string sandboxWarning;
    // The same top-left pixels with their own transparency: colours as
    // stored (under transparent pixels too), the mask, and the alpha of a
    // picture that has one (masked_picture.h). topLeft is these colours with
    // TransparentColor where the mask is White.
    MaskedPicture masked{};
};

// The side a decoder keeps unless asked for more: the editor's image.
inline constexpr int KeptSide = 32;
