/*
 * Reads an icon or cursor file again after Open has loaded it and turns its images into pages of
 * the document. readFilePages picks the images without touching the editor; AddFilePages then
 * merges them into the page set and settles KeepsEverySize. A failed read or decode returns before
 * the document is changed.
 */
#include "import/file_pages.h"

#include "app/editor.h"
#include "codec/icon/icon_reader.h"
#include "codec/picture/picture_limits.h"
#include "codec/scale/fit_picture.h"
#include "codec/scale/set_sizes.h"
#include "files/read.h"

#include <map>

namespace {

// More colours first: a PNG entry holds what a 32-bit one holds.
int colourDepth(const IconImage& image) {
    return image.png ? 32 : image.bitCount;
}

} // namespace

std::optional<FilePages> readFilePages(ByteView bytes, const std::string& name) {
    KilnError error;
    const std::optional<std::vector<IconImage>> images = ReadIconImages(bytes, name, error);
    if (!images)
        return std::nullopt;
    std::map<int, const IconImage*> bySide;
    for (const IconImage& image : *images) {
        const int side = image.width();
        if (image.height() != side || side < SmallestSetSize || side > LargestSetSize)
            continue;
        // The reference points at the map's own slot, null for a new side, so assigning to it
        // records the choice. The strict comparison lets the first of equals stay: of three 16 x
        // 16 images at 4, 32 and 32 bits, the second is kept.
        const IconImage*& chosen = bySide[side];
        if (chosen == nullptr || colourDepth(image) > colourDepth(*chosen))
            chosen = &image;
    }
    FilePages file;
    // Counts images skipped above too, so a file with a 32 x 32 and a 48 x 32 image still holds
    // several.
    file.severalImages = images->size() > 1;
    // bySide points into images, which must outlive this loop. The map runs in rising order, so
    // the pages come out sorted by side.
    for (const auto& [side, image] : bySide) {
        MaskedPicture picture = image->masked();
        if (side == DesignSide) {
            file.designImage = std::move(picture);
            continue;
        }
        file.pages.push_back(Page{side, std::make_shared<const MaskedPicture>(std::move(picture)),
                                  image->hotSpot, false});
    }
    return file;
}

void AddFilePages(Editor& e, const std::string& path) {
    KilnError error;
    const std::optional<Bytes> bytes = fileio::readFile(path, error, MaxIconFileBytes);
    if (!bytes)
        return;
    const std::optional<FilePages> file = readFilePages(*bytes, path);
    if (!file)
        return;
    PageSet& set = e.document.pages;
    for (const Page& page : file->pages)
        placePage(set, page);
    bool richer32 = false;
    // The fuller picture replaces the page's own only when its keyed form equals what picReal
    // shows; otherwise the page stays as loaded.
    if (file->designImage && !keyedHoldsWhole(*file->designImage) &&
        keyedPicture(*file->designImage) == e.surfaces.picReal.image()) {
        currentPage(set).picture = std::make_shared<const MaskedPicture>(*file->designImage);
        richer32 = true;
    }
    e.document.KeepsEverySize = file->severalImages || richer32;
}
