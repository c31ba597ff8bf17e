/*
 * Wraps the codec's decoder for the editor, keeping only the top-left corner of a picture.
 * LoadPictureWithHotSpot also carries the cursor and file type details that LoadPicture drops.
 */
#include "import/picture_loader.h"

#include "codec/picture/picture_decoder.h"
#include "surface/surface.h"

std::optional<Bitmap> LoadPicture(const std::string& path, KilnError& error) {
    std::optional<DecodedPicture> picture = decodePictureFile(path, error, KeptSide);
    if (!picture)
        return std::nullopt;
    return std::move(picture->topLeft);
}

std::optional<LoadedPicture> LoadPictureWithHotSpot(const std::string& path, KilnError& error) {
    std::optional<DecodedPicture> picture = decodePictureFile(path, error, KeptSide);
    if (!picture)
        return std::nullopt;
    LoadedPicture loaded{std::move(picture->topLeft), picture->hotSpot, picture->iconType,
                         std::move(picture->sandboxWarning)};
    // Measured against loaded.picture, since topLeft has been moved from. A 48 x 48 cursor with
    // its hot spot at (40, 5) keeps a 32 x 32 corner, so the spot is dropped.
    if (loaded.hotSpot &&
        !hotSpotInside(*loaded.hotSpot, loaded.picture.width(), loaded.picture.height()))
        loaded.hotSpot.reset();
    return loaded;
}

Bitmap PlaceInEditImage(const Bitmap& picture) {
    Surface image(32, 32, TransparentColor);
    image.setPicture(picture);
    return image.image();
}
