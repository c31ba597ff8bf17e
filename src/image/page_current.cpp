#include "image/page_current.h"

#include "app/editor.h"
#include "codec/scale/fit_picture.h"
#include "codec/scale/set_scaling.h"
#include "image/paint_down.h"
#include "tools/selectors.h"

namespace {

std::shared_ptr<const MaskedPicture> share(MaskedPicture picture) {
    return std::make_shared<const MaskedPicture>(std::move(picture));
}

// What the current page keeps beside picReal: the picture it was made current
// with, where picReal cannot hold it whole or where the first edit must be
// seen (a following page); otherwise nothing, so the 32 page of a design is
// held once, in picReal.
std::shared_ptr<const MaskedPicture> baselineFor(const Page& page) {
    if (!page.picture || page.followsDesign || !keyedHoldsWhole(*page.picture))
        return page.picture;
    return nullptr;
}

// picReal at a new side, blank; the tool in force keeps its pen and fill.
void resizeEditImage(Surface& real, int side) {
    if (real.width() == side && real.height() == side)
        return;
    Surface resized(side, side, TransparentColor);
    resized.DrawWidth = real.DrawWidth;
    resized.fillStyle = real.fillStyle;
    resized.FillColor = real.FillColor;
    real = std::move(resized);
}

// picReal holds the page: its side, its pixels keyed.
void showPage(Editor& e, Page& page) {
    resizeEditImage(e.surfaces.picReal, page.side);
    e.surfaces.picReal.setBackColor(TransparentColor);
    e.surfaces.picReal.setPicture(page.picture ? keyedPicture(*page.picture) : Bitmap());
    page.picture = baselineFor(page);
    e.document.CursorHotSpot = page.hotSpot;
}

// The current page's pixels and hot spot stored back into the set.
void storeCurrent(const Editor& e, PageSet& set) {
    Page& page = currentPage(set);
    page.picture = share(storedPagePicture(e.surfaces.picReal.image(), page.picture.get()));
    page.hotSpot = e.document.CursorHotSpot;
}

void remakeFollowers(PageSet& set, const MaskedPicture& design,
                     std::optional<HotSpot> designHotSpot) {
    for (Page& page : set.pages) {
        if (!page.followsDesign)
            continue;
        MaskedPicture made = normalisedPicture(scaledPicture(design, page.side, designHotSpot));
        if (!page.picture || *page.picture != made)
            page.picture = share(std::move(made));
    }
}

} // namespace

void MakePageCurrent(Editor& e, int side) {
    PageSet& set = e.document.pages;
    if (side == set.currentSide || findPage(set, side) == nullptr)
        return;
    // The selection and a paste go; the tool in force stays, to draw on.
    if (const std::optional<ToolId> tool = e.tools.inForce)
        chooseTool(e, *tool);
    else
        ResetTools(e);
    storeCurrent(e, set);
    set.currentSide = side;
    showPage(e, currentPage(set));
    PaintDown(e);
    e.host.redraw();
}

void ResetToDesignPage(Editor& e) {
    e.document.pages = designPages();
    resizeEditImage(e.surfaces.picReal, DesignSide);
}

void KeepPagesInStep(Editor& e) {
    PageSet& set = e.document.pages;
    if (!hasOtherPages(set))
        return;
    Page& current = currentPage(set);
    const Bitmap& image = e.surfaces.picReal.image();
    if (current.followsDesign && current.picture && keyedPicture(*current.picture) != image) {
        current.followsDesign = false;
        current.picture = baselineFor(current);
    }
    if (set.currentSide == DesignSide)
        remakeFollowers(set, storedPagePicture(image, current.picture.get()),
                        e.document.CursorHotSpot);
}

Bitmap designImage(const Editor& e) {
    const PageSet& set = e.document.pages;
    if (set.currentSide == DesignSide)
        return e.surfaces.picReal.image();
    return keyedPicture(*findPage(set, DesignSide)->picture);
}

std::optional<HotSpot> designPageHotSpot(const Editor& e) {
    if (e.document.pages.currentSide == DesignSide)
        return e.document.CursorHotSpot;
    return findPage(e.document.pages, DesignSide)->hotSpot;
}

MaskedPicture designPicture(const Editor& e) {
    const Page& design = *findPage(e.document.pages, DesignSide);
    if (e.document.pages.currentSide == DesignSide)
        return storedPagePicture(e.surfaces.picReal.image(), design.picture.get());
    return *design.picture;
}

PageSet wholePages(const Editor& e) {
    PageSet set = e.document.pages;
    storeCurrent(e, set);
    return set;
}

void restorePages(Editor& e, const PageSet& pages, const Bitmap& current) {
    const int keepSide = e.document.pages.currentSide;
    const std::optional<HotSpot> keepHotSpot = e.document.CursorHotSpot;
    e.document.pages = pages;
    Page& page = currentPage(e.document.pages);
    resizeEditImage(e.surfaces.picReal, page.side);
    e.surfaces.picReal.setPicture(current);
    if (page.side == keepSide)
        return;
    e.document.CursorHotSpot = page.hotSpot;
    if (findPage(e.document.pages, keepSide) == nullptr)
        return;
    storeCurrent(e, e.document.pages);
    e.document.pages.currentSide = keepSide;
    showPage(e, currentPage(e.document.pages));
    e.document.CursorHotSpot = keepHotSpot;
}
