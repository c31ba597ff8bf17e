// The size check: the one place that decides whether a picture is too large
// (picture_limits.h), for every decoder.
#include "codec/picture/kept_picture.h"
#include "codec/picture/picture_limits.h"

void refuseTooLarge(SizeBound bound) {
    decodeFault(bound == SizeBound::Whole ? pictureTooLargeText() : streamedTooLargeText());
}

void checkPictureSize(std::int64_t width, std::int64_t height, SizeBound bound) {
    if (bound == SizeBound::Whole ? pictureTooLarge(width, height)
                                  : width > MaxStreamedSide || height > MaxStreamedSide)
        refuseTooLarge(bound);
}
