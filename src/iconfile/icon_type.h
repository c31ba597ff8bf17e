// The five file types of the save dialog, numbered as its filter list.
#pragma once

#include "iconfile/icon_format.h"
#include "surface/bitmap.h"

#include <optional>
#include <string>

enum class IconType { Icon24 = 1, Icon256 = 2, Icon16 = 3, Monochrome = 4, Cursor = 5 };

// The save dialog's filter list, exactly; its entries are the types in order.
inline constexpr const char* SaveFilter =
    "24-bit Icon (*.ico)|*.ico|256 Color Icon (*.ico)|*.ico|16 Color Icon (*.ico)|*.ico|"
    "Monochrome Icon (*.ico)|*.ico|Cursor (*.cur)|*.cur";

std::optional<IconType> iconTypeForFilterIndex(int index);
// The first pass's depth: 24, 8, 4, 1, and 24 for a cursor.
int depthOf(IconType type);

// The bytes that Save As leaves on disk for an edit image: the first pass,
// and for a 24-bit icon the second pass written over its start.
Bytes savedFileBytes(const Bitmap& image, IconType type);
