/*
 * Turns the pages of a document into the images of a set file, and puts into words what a
 * one-image save would lose. The text from oneImageLoss is also the test: savesEveryPage takes an
 * empty one to mean that the 32 page alone is enough. The page set passed in must contain the 32
 * page, which is looked up without a check.
 */
#include "iconfile/save_pages.h"

#include "app/editor.h"
#include "codec/scale/set_scaling.h"
#include "image/page_current.h"

#include <algorithm>

namespace {

constexpr HotSpot Centre{16, 16};

std::string sizeText(int side) {
    return std::to_string(side) + " x " + std::to_string(side);
}

// "a", "a and b", "a, b and c"
std::string listed(const std::vector<std::string>& items) {
    std::string text;
    for (std::size_t i = 0; i < items.size(); ++i) {
        if (i > 0)
            text += i + 1 == items.size() ? " and " : ", ";
        text += items[i];
    }
    return text;
}

std::string pixelsText(int n) {
    return std::to_string(n) + (n == 1 ? " pixel" : " pixels");
}

// Keeps a hot spot on the page: with side 16 the range is 0 to 15, so (16, 20) becomes (15, 15).
HotSpot inside(HotSpot h, int side) {
    return {std::clamp(h.x, 0, side - 1), std::clamp(h.y, 0, side - 1)};
}

} // namespace

OutputImages pageImages(const PageSet& whole, std::optional<HotSpot> designHotSpot) {
    OutputImages out;
    // Set even when no page has a hot spot, since the centre of the 32 then serves as the starting
    // point.
    out.hotSpotGiven = true;
    const HotSpot designSpot = designHotSpot.value_or(Centre);
    // Fetched before the loop, so the 32 page needs its picture even when no other page follows
    // it.
    const MaskedPicture& design = *findPage(whole, DesignSide)->picture;
    for (const Page& page : whole.pages) {
        // A page that follows the 32 shows the hot spot's pixel where the set
        // rule put it; one drawn by hand without its own takes it in scale.
        const HotSpot h = page.hotSpot         ? *page.hotSpot
                          : page.followsDesign ? scaledHotSpot(design, designSpot, page.side)
                                               : proportionalHotSpot(designSpot, page.side);
        out.images.push_back(SetImage{*page.picture, inside(h, page.side), page.side == 256});
    }
    return out;
}

std::string oneImageLoss(const PageSet& whole) {
    std::vector<std::string> sizes;
    for (const Page& page : whole.pages)
        if (page.side != DesignSide)
            sizes.push_back(sizeText(page.side));
    std::vector<std::string> lost;
    if (!sizes.empty())
        lost.push_back("the " + listed(sizes) + (sizes.size() == 1 ? " page" : " pages"));
    const Page* design = findPage(whole, DesignSide);
    // Without a picture there are no pixels to count, and only the other pages can be a loss.
    if (design->picture) {
        const MaskedPicture& p = *design->picture;
        int soft = 0, grey = 0;
        for (int y = 0; y < p.side(); ++y)
            for (int x = 0; x < p.side(); ++x) {
                const std::uint8_t a = alphaAt(p, x, y);
                // Fully clear (0) and fully opaque (255) pixels survive a one-image save; a value
                // between, such as 128, counts as lost.
                soft += a != 0 && a != 255;
                // An opaque pixel that happens to have the key colour would turn transparent in a
                // file keyed by that colour.
                grey += !p.transparent(x, y) && p.colours.at(x, y) == TransparentColor;
            }
        if (soft > 0)
            lost.push_back("the alpha of " + pixelsText(soft) + " of the 32 x 32 page");
        if (grey > 0)
            lost.push_back("the opacity of " + pixelsText(grey) +
                           " of RGB(197,197,197) on the 32 x 32 page");
    }
    // With pages of 16 and 48 and one soft pixel this gives "the 16 x 16 and 48 x 48 pages and the
    // alpha of 1 pixel of the 32 x 32 page".
    return listed(lost);
}

Message oneImageQuestion(const std::string& loss, const std::string& title) {
    return {"The saved file will hold the 32 x 32 page alone, without " + loss +
                ". To keep them, save as Icon with every size or Cursor with every size."
                "\n\nSave it?",
            title, Buttons::OkCancel, MessageIcon::Exclamation, Answer::Cancel};
}

bool savesEveryPage(const Editor& e) {
    const Document& d = e.document;
    // The pixels are scanned only when neither the flag nor another page has settled the answer.
    return d.KeepsEverySize || hasOtherPages(d.pages) || !oneImageLoss(wholePages(e)).empty();
}

std::optional<HotSpot> designHotSpot(const Editor& e) {
    const PageSet& set = e.document.pages;
    // CursorHotSpot belongs to the current page, so it is the 32's only while the 32 is current;
    // otherwise the page's own entry holds it.
    if (set.currentSide == DesignSide)
        return e.document.CursorHotSpot;
    return findPage(set, DesignSide)->hotSpot;
}
