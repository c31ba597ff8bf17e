// The converter behind kilnconv: a picture loaded as the editor's Open places
// it, written as the editor's Save As writes the chosen type.
#pragma once

#include "codec/icon_type.h"
#include "platform/error.h"

#include <optional>
#include <string>
#include <string_view>

// "ico24", "ico8", "ico4", "ico1" or "cur".
std::optional<IconType> iconTypeForName(std::string_view name);
// .ico gives the 24-bit icon, .cur the cursor (any letter case); others nothing.
std::optional<IconType> iconTypeForExtension(const std::string& path);

// Loads `input` (placed at the top-left of a 32 x 32 image, clipped, with
// TransparentColor where nothing covers it) and writes it to `output` in the
// type, replacing an existing file only once the new one is whole.
std::optional<KilnError> ConvertPicture(const std::string& input, const std::string& output,
                                        IconType type);
