/*
 * Keeps a document's pages in one vector ordered by side, and turns the keyed edit image back into
 * a full picture. Lookups go through findPage, and placePage inserts so that the order by side
 * holds. storedPagePicture undoes the keying with the help of a baseline, which supplies what the
 * key colour cannot express; keyedHoldsWhole tells when a picture survives the keying without one.
 */
#include "image/pages.h"

#include "codec/scale/fit_picture.h"

#include <algorithm>
#include <utility>

PageSet designPages() {
    return {{Page{DesignSide, nullptr, std::nullopt, false}}, DesignSide};
}

const Page* findPage(const PageSet& set, int side) {
    const auto p = std::find_if(set.pages.begin(), set.pages.end(),
                                [&](const Page& page) { return page.side == side; });
    return p == set.pages.end() ? nullptr : &*p;
}

Page* findPage(PageSet& set, int side) {
    return const_cast<Page*>(findPage(std::as_const(set), side));
}

// Precondition: currentSide is the side of a page in the set.
Page& currentPage(PageSet& set) {
    return *findPage(set, set.currentSide);
}

const Page& currentPage(const PageSet& set) {
    return *findPage(set, set.currentSide);
}

void placePage(PageSet& set, Page page) {
    if (Page* same = findPage(set, page.side)) {
        *same = std::move(page);
        return;
    }
    // The first larger side marks the place: among 16, 32 and 48, a 24 goes in before 32. With
    // none larger this is end() and the page is appended.
    const auto after = std::find_if(set.pages.begin(), set.pages.end(),
                                    [&](const Page& p) { return p.side > page.side; });
    set.pages.insert(after, std::move(page));
}

bool hasOtherPages(const PageSet& set) {
    return set.pages.size() > 1;
}

std::vector<int> pageSides(const PageSet& set) {
    std::vector<int> sides;
    for (const Page& p : set.pages)
        sides.push_back(p.side);
    return sides;
}

MaskedPicture normalisedPicture(MaskedPicture picture) {
    if (!picture.alpha.empty() && !hasSoftAlpha(picture))
        picture.alpha.clear(); // the mask says it all
    for (int y = 0; y < picture.side(); ++y)
        for (int x = 0; x < picture.side(); ++x)
            if (alphaAt(picture, x, y) == 0)
                picture.colours.at(x, y) = Black;
    return picture;
}

bool keyedHoldsWhole(const MaskedPicture& picture) {
    // Tested by a round trip: an opaque pixel of TransparentColor comes back transparent, so the
    // two sides differ.
    return !hasSoftAlpha(picture) &&
           maskedPicture(keyedPicture(picture)) == normalisedPicture(picture);
}

MaskedPicture storedPagePicture(const Bitmap& editImage, const MaskedPicture* baseline) {
    MaskedPicture stored = maskedPicture(editImage);
    if (baseline == nullptr || baseline->side() != stored.side())
        return stored;
    // Compared in keyed form, as the edit image is keyed too. A pixel painted over and then
    // returned to its keyed colour therefore counts as untouched and regains its baseline alpha.
    const Bitmap keyedBaseline = keyedPicture(*baseline);
    std::vector<std::uint8_t> alpha = alphaOf(stored);
    for (int y = 0; y < stored.side(); ++y)
        for (int x = 0; x < stored.side(); ++x)
            if (editImage.at(x, y) == keyedBaseline.at(x, y)) {
                stored.colours.at(x, y) = baseline->colours.at(x, y);
                stored.mask.at(x, y) = baseline->mask.at(x, y);
                alpha[static_cast<std::size_t>(y * stored.side() + x)] = alphaAt(*baseline, x, y);
            }
    if (!baseline->alpha.empty())
        stored.alpha = std::move(alpha);
    // Not normalised: a file's colours under alpha 0 go back as they came.
    return stored;
}
