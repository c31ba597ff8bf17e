/*
 * Works out which page rows can act, and carries out those rows and the steps between pages.
 * Remove and follow-again test pageMenuState themselves before acting, so a call does nothing when
 * its row does not apply. Adding a size loops over the dialog, and both step commands go through
 * stepPage.
 */
#include "app/page_menu.h"

#include "app/editor.h"
#include "image/page_commands.h"
#include "image/page_current.h"

#include <algorithm>
#include <vector>

PageMenuState pageMenuState(const Editor& e) {
    const PageSet& set = e.document.pages;
    const Page& current = currentPage(set);
    const bool other = current.side != DesignSide;
    // Previous and next compare the current side with the first and last pages, so the set must
    // not be empty and its order decides which page comes before which.
    return {other, other && !current.followsDesign, set.pages.front().side != current.side,
            set.pages.back().side != current.side};
}

std::string refusedSizeText(const std::string& typed) {
    return "\"" + typed +
           "\" is not a size. Type a whole number of pixels from 1 to 256, such as 24.";
}

std::string takenSizeText(int side) {
    const std::string n = std::to_string(side);
    return "The icon has a " + n + " x " + n + " page already.";
}

void mnuAddSize_Click(Editor& e) {
    SizeRequest request{{AddSizeChoices.begin(), AddSizeChoices.end()}, "24"};
    // Cancel gives no value and ends the loop with the document untouched.
    while (const std::optional<std::string> typed = e.dialogs.askSize(request)) {
        const std::optional<int> side = parsePageSide(*typed);
        if (!side) {
            e.dialogs.message(
                {refusedSizeText(*typed), AddSizeTitle, Buttons::Ok, MessageIcon::Exclamation});
        } else if (findPage(e.document.pages, *side) != nullptr) {
            e.dialogs.message(
                {takenSizeText(*side), AddSizeTitle, Buttons::Ok, MessageIcon::Exclamation});
        } else {
            // When AddSize reports failure the current page stays, and the command ends without
            // asking again.
            if (AddSize(e, *side))
                MakePageCurrent(e, *side);
            return;
        }
        // Both refusals reach this line, so the next dialog starts from the rejected text instead
        // of "24".
        request.offered = *typed;
    }
}

void mnuRemoveSize_Click(Editor& e) {
    if (pageMenuState(e).removeSize)
        RemoveSize(e, e.document.pages.currentSide);
}

void mnuFollowAgain_Click(Editor& e) {
    if (pageMenuState(e).followAgain)
        FollowThe32Again(e, e.document.pages.currentSide);
}

void stepPage(Editor& e, int by) {
    const std::vector<int> sides = pageSides(e.document.pages);
    const auto at = std::find(sides.begin(), sides.end(), e.document.pages.currentSide);
    if (at == sides.end())
        return;
    // The arithmetic is signed: from index 0 a step of -1 gives -1, which clamps to 0 rather than
    // wrapping round. With three pages, index 2 plus 1 clamps back to 2.
    const auto index =
        std::clamp<std::ptrdiff_t>((at - sides.begin()) + by, 0, std::ssize(sides) - 1);
    MakePageCurrent(e, sides[static_cast<std::size_t>(index)]);
}

void previousPage(Editor& e) {
    stepPage(e, -1);
}

void nextPage(Editor& e) {
    stepPage(e, 1);
}
