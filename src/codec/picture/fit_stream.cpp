/*
 * Fits a picture into several squares while it is being decoded: fitStreamed looks up the format's
 * stream function and hands it a FitRows, which passes the rows to a BoxFit and gives out the
 * results once the decoder has returned.
 */
#include "codec/picture/fit_stream.h"

#include "codec/picture/kept_picture.h"
#include "codec/scale/box_fit.h"

#include <algorithm>

namespace {

class FitRows : public PictureRows {
public:
    explicit FitRows(std::span<const int> sizes) : sizes_(sizes) {}
    void begin(int width, int height) override {
        // Dropping the old fit first leaves none for a picture without area, so pixels() ignores
        // its rows and pictures() fits an empty bitmap instead.
        fit_.reset();
        if (width > 0 && height > 0)
            fit_.emplace(width, height, sizes_);
    }
    void pixels(int y, const std::uint8_t* rgba, int x0, int dx) override {
        if (fit_)
            fit_->addPixels(y, rgba, x0, dx);
    }
    int largestSideWanted() const override {
        return sizes_.empty() ? 0 : *std::max_element(sizes_.begin(), sizes_.end());
    }
    std::vector<MaskedPicture> pictures() const {
        return fit_ ? fit_->pictures() : fitBitmap(Bitmap(), sizes_);
    }

private:
    // Borrowed, not copied: the caller's sizes must outlive this object.
    std::span<const int> sizes_;
    std::optional<BoxFit> fit_;
};

} // namespace

std::optional<std::vector<MaskedPicture>> fitStreamed(const ByteSource& source,
                                                      std::span<const int> sizes) {
    return fitStreamed(source, recognisedFormat(source), sizes);
}

std::optional<std::vector<MaskedPicture>>
fitStreamed(const ByteSource& source, PictureFormat format, std::span<const int> sizes) {
    const InputFormat* row = inputFormat(format);
    if (row == nullptr || row->stream == nullptr)
        return std::nullopt;
    FitRows rows(sizes);
    row->stream(source, rows);
    return rows.pictures();
}
