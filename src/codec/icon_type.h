// The five file types an image is saved as, numbered as the save dialog's
// filter list, and the bytes each type leaves on disk.
#pragma once

#include "codec/icon_format.h"
#include "surface/bitmap.h"

enum class IconType { Icon24 = 1, Icon256 = 2, Icon16 = 3, Monochrome = 4, Cursor = 5 };

// The first pass's depth: 24, 8, 4, 1, and 24 for a cursor.
int depthOf(IconType type);

// The bytes that Save As leaves on disk for an edit image: the first pass,
// and for a 24-bit icon the second pass written over its start.
Bytes savedFileBytes(const Bitmap& image, IconType type);
