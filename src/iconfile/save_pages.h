// The pages as a file holds them: every page for the icon and cursor sets
// (Save of a document of several pages, Save As with every size), and what a
// one-image save type drops of them, for the question before it.
#pragma once

#include "codec/kinds/output_kinds.h"
#include "image/pages.h"
#include "platform/dialogs.h"

#include <optional>
#include <string>

struct Editor;

// Every page of `whole` (each with its picture, image/page_current.h's
// wholePages) in the set writer's images: the 256 page as a PNG, the others
// as 32-bit bitmaps with their masks; for a cursor each page's own hot spot,
// or the 32's (`designHotSpot`, else the centre) scaled to the page.
OutputImages pageImages(const PageSet& whole, std::optional<HotSpot> designHotSpot);

// What a one-image save type, which holds the 32 x 32 page alone, keyed by
// TransparentColor, drops of the pages: "the 16 x 16 and 48 x 48 pages",
// "the alpha of 40 pixels of the 32 x 32 page" (partly transparent ones),
// "the opacity of 3 pixels of RGB(197,197,197) on the 32 x 32 page", joined
// as a list; empty when it drops nothing.
std::string oneImageLoss(const PageSet& whole);

// The question before a one-image save that drops something, titled as the
// command ("Save As", "Save"), with OK and Cancel, Cancel the default.
Message oneImageQuestion(const std::string& loss, const std::string& title);

// Whether Save writes every page: the document was opened from or saved as
// a file of every size, or has more than one page, or its 32 page holds
// what a one-image type cannot.
bool savesEveryPage(const Editor& e);

// The 32 page's hot spot, whichever page is current.
std::optional<HotSpot> designHotSpot(const Editor& e);
