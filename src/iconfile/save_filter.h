// The save dialog's filter list and the file type each of its entries stands for.
#pragma once

#include "codec/icon/icon_type.h"

#include <optional>

// The save dialog's filter list, exactly; its entries are the types in order.
inline constexpr const char* SaveFilter =
    "24-bit Icon (*.ico)|*.ico|256 Color Icon (*.ico)|*.ico|16 Color Icon (*.ico)|*.ico|"
    "Monochrome Icon (*.ico)|*.ico|Cursor (*.cur)|*.cur";

// The type of the filter entry at a 1-based index; nothing outside the list.
std::optional<IconType> iconTypeForFilterIndex(int index);
