// The document as a set of pages: one square picture a size (1 to 256), each
// with its transparency and, for a cursor, its own hot spot. The 32 page is
// the editor's design and is always there; a new document has it alone, and
// with it alone the editor is the one-picture editor it always was.
//
// A page either follows the 32 (made from it by the set rules,
// codec/scale/set_scaling.h, and made again whenever the 32 changes) or is
// drawn by hand (the artist's own, or a file's own image, kept as it is).
//
// One page is current: its pixels live in the edit image picReal (keyed by
// TransparentColor), not here, so that every tool acts on it unchanged.
// Pages are values; their pictures are shared, never changed in place, so a
// history state holding a set costs a vector of small records.
#pragma once

#include "codec/icon/hot_spot.h"
#include "codec/picture/masked_picture.h"
#include "surface/bitmap.h"

#include <memory>
#include <optional>
#include <vector>

struct Page {
    int side = DesignSide;
    // The page's pixels. For the current page, what the edit image stood for
    // when the page was last made current or stored: the baseline that keeps
    // what a keyed picture cannot hold (see storedPagePicture); nothing for a
    // current page whose pixels the edit image holds whole.
    std::shared_ptr<const MaskedPicture> picture;
    // A cursor page's own hot spot; nothing for one that takes the 32's,
    // scaled (a page that follows, an icon's page).
    std::optional<HotSpot> hotSpot;
    bool followsDesign = false;
    friend bool operator==(const Page&, const Page&) = default;
};

struct PageSet {
    std::vector<Page> pages; // by side, smallest first; one of them is the 32
    int currentSide = DesignSide;
    friend bool operator==(const PageSet&, const PageSet&) = default;
};

// A new document's pages: the 32 alone, current.
PageSet designPages();

// The page of a side, or null.
const Page* findPage(const PageSet& set, int side);
Page* findPage(PageSet& set, int side);
Page& currentPage(PageSet& set);
const Page& currentPage(const PageSet& set);
// Puts a page in its place by side (a page of that side is replaced).
void placePage(PageSet& set, Page page);

bool hasOtherPages(const PageSet& set);
// The sides of the pages, smallest first.
std::vector<int> pageSides(const PageSet& set);

// Whether the edit image, keyed by TransparentColor, holds the picture whole:
// no opaque pixel of exactly TransparentColor, no alpha between 0 and 255.
bool keyedHoldsWhole(const MaskedPicture& picture);

// A picture with its fully transparent pixels made Black, as the set writer
// writes them, and an alpha plane that says no more than the mask dropped,
// so that two pictures that show the same compare equal.
MaskedPicture normalisedPicture(MaskedPicture picture);

// The page's picture from the edit image: a pixel the edit left as the
// baseline shows it keeps the baseline's (its alpha, an opaque pixel of
// TransparentColor's colour), alpha included; any other is opaque, or
// transparent where it is TransparentColor.
MaskedPicture storedPagePicture(const Bitmap& editImage, const MaskedPicture* baseline);
