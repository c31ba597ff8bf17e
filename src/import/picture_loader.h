// The picture loader: reads a picture file by its content, not its name, for
// the editor, which shows a picture at the top-left of its 32 x 32 image at
// its natural size and clips it. The decoding is the codec library's
// (codec/picture/picture_decoder.h): icons and cursors (the reader chooses among
// several images), animated cursors (the first step's frame), .bmp, .png,
// .gif (first frame) and .jpg. Transparent pixels (icon mask, alpha below
// 128, a GIF's transparent index) come back as TransparentColor.
//
// Errors: 53 when the file does not exist, 70/75/76 when it cannot be read,
// 481 "Invalid picture" naming the file and the fault otherwise.
#pragma once

#include "codec/icon/hot_spot.h"
#include "codec/icon/icon_type.h"
#include "platform/error.h"
#include "surface/bitmap.h"

#include <optional>
#include <string>

// The picture's top-left corner: at most 32 x 32 pixels, fewer when the
// picture is smaller. Only that corner is ever decoded and held.
std::optional<Bitmap> LoadPicture(const std::string& path, KilnError& error);

// The same with a cursor's hot spot, kept only when it marks a pixel of the
// kept corner (a larger cursor's may lie in the part clipped away), and the
// save type of an icon or cursor file's kind (iconTypeOf), which Save writes
// the file in again; nothing for the other picture formats.
struct LoadedPicture {
    Bitmap picture;
    std::optional<HotSpot> hotSpot;
    std::optional<IconType> fileType;
    // A metafile drawn without part of the helper's sandbox: its lines
    // (DecodedPicture::sandboxWarning), for TellSandboxWarning.
    std::string sandboxWarning;
};
std::optional<LoadedPicture> LoadPictureWithHotSpot(const std::string& path, KilnError& error);

// A picture as the edit image shows it: 32 x 32 of TransparentColor with the
// picture's top-left corner at (0, 0), at its natural size, clipped.
Bitmap PlaceInEditImage(const Bitmap& picture);
