#include "codec/picture/masked_picture.h"

MaskedPicture maskedDesign(const Bitmap& design) {
    MaskedPicture out{Bitmap(DesignSide, DesignSide, Black), Bitmap(DesignSide, DesignSide, White)};
    for (int y = 0; y < DesignSide; ++y)
        for (int x = 0; x < DesignSide; ++x) {
            if (!design.contains(x, y) || design.at(x, y) == TransparentColor)
                continue;
            out.colours.at(x, y) = design.at(x, y);
            out.mask.at(x, y) = Black;
        }
    return out;
}

MaskedPicture maskedPicture(const Bitmap& picture) {
    MaskedPicture out{picture, Bitmap(picture.width(), picture.height(), Black)};
    for (int y = 0; y < picture.height(); ++y)
        for (int x = 0; x < picture.width(); ++x)
            if (picture.at(x, y) == TransparentColor) {
                out.colours.at(x, y) = Black;
                out.mask.at(x, y) = White;
            }
    return out;
}
