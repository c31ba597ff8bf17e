// The document being edited: the file it came from or was last saved to and
// the type Save writes it in, whether it changed since, the window's caption
// naming it, the cell a cursor saved from it clicks at, and its pages.
#pragma once

#include "codec/icon/hot_spot.h"
#include "codec/icon/icon_type.h"
#include "image/pages.h"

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
    // With several pages, the current page's (image/page_current.h).
    std::optional<HotSpot> CursorHotSpot;
    // The pages (image/pages.h): the 32 alone until a file's pages are opened
    // or a size added.
    PageSet pages = designPages();
    // Save writes every page (as an icon, or a cursor when FileType is
    // Cursor): set by Open of an icon or cursor file of several images or
    // with alpha and by Save As with every size, cleared by Save As in a
    // one-image type. Save writes every page also whenever the document has
    // more than one page.
    bool KeepsEverySize = false;
};
