// The document being edited: the file it came from or was last saved to,
// whether it changed since, the window's caption naming it, and the cell a
// cursor saved from it clicks at.
#pragma once

#include "codec/hot_spot.h"

#include <optional>
#include <string>

struct Document {
    std::string CurrentFile;
    bool ImageModified = false;
    std::string Caption;
    // None after start-up, New, capture and Open of a file without one. Drawn
    // over the views, never into the pixels; the history does not hold it.
    std::optional<HotSpot> CursorHotSpot;
};
