// The picture loader: reads a picture file into a bitmap at the picture's
// natural size, deciding the format by the file's content, not its name.
// Icons and cursors (.ico, .cur) go through our own reader (iconfile/), which
// chooses among several images; .bmp, .png, .gif (first frame) and .jpg go
// through Qt's image readers. Transparent pixels (icon mask, alpha below 128)
// come back as TransparentColor.
//
// Errors: 53 when the file does not exist, 70/75/76 when it cannot be read,
// 481 "Invalid picture" naming the file and the fault otherwise.
#pragma once

#include "platform/error.h"
#include "surface/bitmap.h"

#include <optional>
#include <string>

std::optional<Bitmap> LoadPicture(const std::string& path, KilnError& error);

// A picture as the edit image shows it: 32 x 32 of TransparentColor with the
// picture's top-left corner at (0, 0), at its natural size, clipped.
Bitmap PlaceInEditImage(const Bitmap& picture);
