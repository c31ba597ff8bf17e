/*
 * Adds and removes pages of the document and ties a page to the 32 again, with the 32 as the
 * source of every page made here. Each command makes its refusal tests before it changes anything
 * and ends in recordStep, so a refused command leaves no history step and no unsaved mark.
 */
#include "image/page_commands.h"

#include "app/editor.h"
#include "codec/scale/fit_picture.h"
#include "codec/scale/set_scaling.h"
#include "codec/scale/set_sizes.h"
#include "history/undo_commands.h"
#include "image/page_current.h"
#include "image/paint_down.h"
#include "tools/selectors.h"

#include <charconv>

namespace {

std::shared_ptr<const MaskedPicture> followedPicture(const Editor& e, int side) {
    return std::make_shared<const MaskedPicture>(
        normalisedPicture(scaledPicture(designPicture(e), side, designPageHotSpot(e))));
}

// The end of every page command: one history step, the view repainted.
void recordStep(Editor& e) {
    PushUndo(e);
    e.document.ImageModified = true;
    PaintDown(e);
    e.host.redraw();
}

} // namespace

std::optional<int> parsePageSide(std::string_view text) {
    const auto first = text.find_first_not_of(' ');
    if (first == std::string_view::npos)
        return std::nullopt;
    // Cuts the blanks at both ends: for " 24 " the first digit is at 1 and the last at 2, which
    // leaves two characters. A non-blank is known to exist here, so the search from the end finds
    // one.
    text = text.substr(first, text.find_last_not_of(' ') - first + 1);
    int side = 0;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), side);
    // Parsing stops at the first character that is not a digit, so "24x" fails the end test; a
    // number too large for int sets ec, and "-5" parses but falls below the range.
    if (ec != std::errc() || end != text.data() + text.size() || text.front() == '+' ||
        side < SmallestSetSize || side > LargestSetSize)
        return std::nullopt;
    return side;
}

bool AddSize(Editor& e, int side) {
    if (side < SmallestSetSize || side > LargestSetSize ||
        findPage(e.document.pages, side) != nullptr)
        return false;
    // The new page starts without a hot spot of its own, and the final true marks it as following
    // the 32.
    placePage(e.document.pages, Page{side, followedPicture(e, side), std::nullopt, true});
    recordStep(e);
    return true;
}

bool RemoveSize(Editor& e, int side) {
    if (side == DesignSide || findPage(e.document.pages, side) == nullptr)
        return false;
    // The switch comes before the erase, so currentSide does not name a page that is gone.
    if (side == e.document.pages.currentSide)
        MakePageCurrent(e, DesignSide);
    std::erase_if(e.document.pages.pages, [&](const Page& p) { return p.side == side; });
    recordStep(e);
    return true;
}

bool FollowThe32Again(Editor& e, int side) {
    Page* page = findPage(e.document.pages, side);
    if (side == DesignSide || page == nullptr || page->followsDesign)
        return false;
    page->followsDesign = true;
    page->picture = followedPicture(e, side);
    page->hotSpot.reset();
    // The page being edited is also held in picReal and CursorHotSpot, so both must be replaced
    // too, or the view would keep the old drawing; for another page its entry is enough.
    if (side == e.document.pages.currentSide) {
        if (const std::optional<ToolId> tool = e.tools.inForce)
            chooseTool(e, *tool); // drops the selection, keeps the tool
        else
            ResetTools(e);
        e.surfaces.picReal.setPicture(keyedPicture(*page->picture));
        e.document.CursorHotSpot.reset();
    }
    recordStep(e);
    return true;
}
