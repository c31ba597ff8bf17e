// The pages an icon or cursor file holds, for Open: for each square size of
// the file its image with the most colours (the first of equals), each
// cursor image with its own hot spot, as the file holds them (drawn by hand;
// alpha, and the colours of pixels of alpha 0, as stored). The 32 x 32 image is the 32 page; a file
// without one gets its 32 page as the picture loader makes it, as before.
#pragma once

#include "files/bytes.h"
#include "image/pages.h"

#include <optional>
#include <string>
#include <vector>

struct FilePages {
    std::vector<Page> pages;                  // by side; none of side 32
    std::optional<MaskedPicture> designImage; // the file's 32 x 32 image
    bool severalImages = false;               // the file holds more than one image
};

// Nothing when the bytes are no icon or cursor file the reader reads whole.
std::optional<FilePages> readFilePages(ByteView bytes, const std::string& name);

struct Editor;

// After Open has loaded `path` into the 32 page (picReal, the one page): the
// file's other pages join it, the 32 page keeps what picReal cannot hold of
// the file's 32 x 32 image, and Save will write every page when the file
// holds more than one image or the 32 page more than picReal shows. A file
// that cannot be read again leaves the one page.
void AddFilePages(Editor& e, const std::string& path);
