// The document being edited: the file it came from or was last saved to and
// the type Save writes it in, whether it changed since, the window's caption
// naming it, and the cell a cursor saved from it clicks at.
#pragma once

#include "codec/icon/hot_spot.h"
#include "codec/icon/icon_type.h"

#include <optional>
#include <string>

struct Document {
    std::string CurrentFile;
    // The type Save writes CurrentFile in: the one Save As last wrote it as,
    // or the one an opened icon or cursor file holds. Nothing where no such
    // type belongs to the document (start-up, New, an extracted icon, a
    // picture of another format): Save then asks as Save As does.
    std::optional<IconType> FileType;
    bool ImageModified = false;
    std::string Caption;
    // None after start-up, New, capture and Open of a file without one. Drawn
    // over the views, never into the pixels; the history does not hold it.
    std::optional<HotSpot> CursorHotSpot;
};
