/*
 * Fits a picture file into squares by one of two routes: streamed through the filter first, and
 * decoded whole only when streaming yields no squares and no fault. Both routes return the squares
 * in the order of the sizes, but only the whole decode can add hot spots or a sandbox warning.
 */
#include "codec/scale/fit_picture.h"

#include "codec/picture/fit_stream.h"
#include "codec/picture/kept_picture.h"
#include "codec/picture/picture_decoder.h"
#include "codec/scale/box_fit.h"
#include "files/errors.h"

std::optional<FittedPicture> fitPictureSource(const ByteSource& source, const std::string& name,
                                              std::span<const int> sizes, KilnError& error) {
    return fitRecognised(source, recognisedFormat(source), name, sizes, error);
}

std::optional<FittedPicture> fitRecognised(const ByteSource& source, PictureFormat format,
                                           const std::string& name, std::span<const int> sizes,
                                           KilnError& error) {
    std::optional<std::vector<MaskedPicture>> squares;
    // Kept past the handler so that a refused read, tested first, takes precedence over the decode
    // fault it may have caused.
    std::optional<DecodeFault> fault;
    try {
        squares = fitStreamed(source, format, sizes);
    } catch (const DecodeFault& f) {
        fault = f;
    }
    // A read the file system refused is the file's fault, not the picture's.
    if (source.failed()) {
        error = fileio::errorFromErrno(source.failed(), name);
        return std::nullopt;
    }
    if (fault) {
        error = invalidPicture(name, fault->what);
        return std::nullopt;
    }
    if (squares)
        return FittedPicture{std::move(*squares), {}, {}};
    const std::optional<DecodedPicture> picture =
        decodeRecognised(source, format, name, error, static_cast<int>(MaxPictureSide));
    // The decoder was handed `error`, so nothing is set here.
    if (!picture)
        return std::nullopt;
    FittedPicture fitted{fitMasked(picture->masked, sizes), {}, picture->sandboxWarning};
    const int w = picture->topLeft.width(), h = picture->topLeft.height();
    // Leaves either no hot spots or one per size. In a 32 x 16 cursor at size 16, spot (4, 2) is
    // centred to (4, 10) and lands on (2, 5).
    if (picture->hotSpot && hotSpotInside(*picture->hotSpot, w, h))
        for (const int size : sizes)
            fitted.hotSpots.push_back(fittedHotSpot(*picture->hotSpot, w, h, size));
    return fitted;
}

// Works on a copy; pixels not counted transparent keep their colour, and their alpha is dropped.
Bitmap keyedPicture(const MaskedPicture& picture) {
    Bitmap out = picture.colours;
    for (int y = 0; y < out.height(); ++y)
        for (int x = 0; x < out.width(); ++x)
            if (picture.transparent(x, y))
                out.at(x, y) = TransparentColor;
    return out;
}
