// Detection by content and the size check: the one place that decides what a
// picture is and whether it is too large (picture_limits.h), for every decoder.
#include "codec/icon/animated_cursor.h"
#include "codec/picture/kept_picture.h"
#include "codec/picture/metafile.h"
#include "codec/picture/picture_decoder.h"
#include "codec/picture/picture_limits.h"

#include <algorithm>
#include <initializer_list>

// Names a picture's format from its first bytes and refuses pictures that are too large, ending in
// decodeFault with the text for the bound in force. Fixed signatures are compared first; the
// animated cursor and metafile tests run only when none of them match.
void refuseTooLarge(SizeBound bound) {
    decodeFault(bound == SizeBound::Whole ? pictureTooLargeText() : streamedTooLargeText());
}

void checkPictureSize(std::int64_t width, std::int64_t height, SizeBound bound) {
    // Whole limits sides and area, Streamed the sides alone: 20000 x 10 passes as Streamed but not
    // as Whole, and 16384 x 16384 fails Whole by its area.
    if (bound == SizeBound::Whole ? pictureTooLarge(width, height)
                                  : width > MaxStreamedSide || height > MaxStreamedSide)
        refuseTooLarge(bound);
}

PictureFormat detectPictureFormat(std::span<const std::uint8_t> head) {
    auto startsWith = [&](std::initializer_list<int> bytes) {
        // A head shorter than the signature is no match, and std::equal would otherwise read past
        // its end.
        if (head.size() < bytes.size())
            return false;
        return std::equal(bytes.begin(), bytes.end(), head.begin(),
                          [](int want, std::uint8_t have) { return want == have; });
    };
    if (startsWith({0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'}))
        return PictureFormat::Png;
    if (startsWith({0xFF, 0xD8, 0xFF}))
        return PictureFormat::Jpeg;
    if (startsWith({'G', 'I', 'F', '8', '7', 'a'}) || startsWith({'G', 'I', 'F', '8', '9', 'a'}))
        return PictureFormat::Gif;
    if (startsWith({'B', 'M'}))
        return PictureFormat::Bmp;
    // Reserved 0, then resource type 1 (icon) or 2 (cursor).
    if (startsWith({0, 0, 1, 0}) || startsWith({0, 0, 2, 0}))
        return PictureFormat::Icon;
    if (looksLikeAnimatedCursor(head))
        return PictureFormat::AnimatedCursor;
    if (looksLikeMetafile(head))
        return PictureFormat::Wmf;
    return PictureFormat::Unknown;
}
