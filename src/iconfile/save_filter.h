// The save dialog's filter list and the file type each of its entries stands for.
#pragma once

#include "codec/icon/icon_type.h"
#include "codec/kinds/output_kinds.h"

#include <optional>
#include <string>

// The save dialog's filter list: the save types' entries of the table of
// kinds in their order, then "Icon with every size" and "Cursor with every
// size".
inline const std::string SaveFilter = saveDialogFilter();

// The type of the filter entry at a 1-based index; nothing outside the list
// and for the every-size entries.
std::optional<IconType> iconTypeForFilterIndex(int index);
// The set kind of an every-size entry; nothing for any other index.
std::optional<OutputKind> everySizeKindForFilterIndex(int index);
