/*
 * Looks at the first bytes of a source and takes one of two routes to the fitted squares. PNG rows
 * run from streamPng through a FitRows into a BoxFit; any other format is decoded to a bitmap and
 * handed to fitBitmap. Faults thrown while streaming are turned into a KilnError here, and a
 * failed read of the source outranks them.
 */
#include "codec/fit_picture.h"

#include "codec/box_fit.h"
#include "codec/kept_picture.h"
#include "codec/picture_decoder.h"
#include "codec/png_decoder.h"
#include "files/errors.h"

#include <array>

namespace {

// The sizes are held as a view, so the array behind them must outlive this object.
class FitRows : public PictureRows {
public:
    explicit FitRows(std::span<const int> sizes) : sizes_(sizes) {}
    void begin(int width, int height) override {
        if (width > 0 && height > 0)
            fit_.emplace(width, height, sizes_);
    }
    void pixels(int y, const std::uint8_t* rgba, int x0, int dx) override {
        if (fit_)
            fit_->addPixels(y, rgba, x0, dx);
    }
    std::vector<MaskedPicture> pictures() const {
        // Without a begin of positive size there is no fit to ask, and an empty bitmap is fitted
        // instead.
        return fit_ ? fit_->pictures() : fitBitmap(Bitmap(), sizes_);
    }

private:
    std::span<const int> sizes_;
    std::optional<BoxFit> fit_;
};

std::optional<std::vector<MaskedPicture>> streamedPng(const ByteSource& source,
                                                      const std::string& name,
                                                      std::span<const int> sizes,
                                                      KilnError& error) {
    try {
        FitRows rows(sizes);
        streamPng(source, rows, name);
        return rows.pictures();
    } catch (const DecodeFault& f) {
        error = {error_code::InvalidPicture, "Invalid picture: " + name + ": " + f.what};
    }
    return std::nullopt;
}

} // namespace

std::optional<std::vector<MaskedPicture>> fitPictureSource(const ByteSource& source,
                                                           const std::string& name,
                                                           std::span<const int> sizes,
                                                           KilnError& error) {
    std::array<std::uint8_t, 8> head{};
    const std::size_t got = source.read(0, head);
    // Only the bytes really read are judged, so the zero padding of `head` plays no part for a
    // source shorter than eight.
    if (detectPictureFormat(std::span(head).first(got)) == PictureFormat::Png) {
        std::optional<std::vector<MaskedPicture>> fitted = streamedPng(source, name, sizes, error);
        // A read the file system refused is the file's fault, not the picture's.
        if (source.failed()) {
            // Replaces any decode error and drops even a finished result.
            error = fileio::errorFromErrno(source.failed(), name);
            return std::nullopt;
        }
        return fitted;
    }
    const std::optional<DecodedPicture> picture =
        decodePictureSource(source, name, error, static_cast<int>(MaxPictureSide));
    if (!picture)
        return std::nullopt;
    return fitBitmap(picture->topLeft, sizes);
}

Bitmap keyedPicture(const MaskedPicture& picture) {
    // The copy loses the colours under transparent pixels; `picture` keeps them.
    Bitmap out = picture.colours;
    for (int y = 0; y < out.height(); ++y)
        for (int x = 0; x < out.width(); ++x)
            if (picture.transparent(x, y))
                out.at(x, y) = TransparentColor;
    return out;
}
