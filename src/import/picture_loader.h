// The picture loader: reads .ico, .cur, .bmp, .png, .gif and .jpg files into
// a bitmap at the picture's natural size. Transparent pixels come back as
// TransparentColor.
#pragma once

#include "platform/error.h"
#include "surface/bitmap.h"

#include <optional>
#include <string>

std::optional<Bitmap> LoadPicture(const std::string& path, KilnError& error);
