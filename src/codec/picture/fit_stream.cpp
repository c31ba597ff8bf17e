#include "codec/picture/fit_stream.h"

#include "codec/picture/bmp_decoder.h"
#include "codec/scale/box_fit.h"
#include "codec/picture/gif_decoder.h"
#include "codec/picture/jpeg_decoder.h"
#include "codec/picture/kept_picture.h"
#include "codec/picture/picture_decoder.h"
#include "codec/picture/png_decoder.h"

#include <algorithm>
#include <array>

namespace {

class FitRows : public PictureRows {
public:
    explicit FitRows(std::span<const int> sizes) : sizes_(sizes) {}
    void begin(int width, int height) override {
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
    std::span<const int> sizes_;
    std::optional<BoxFit> fit_;
};

using Stream = void (*)(const ByteSource&, PictureRows&);

Stream streamFor(PictureFormat format) {
    switch (format) {
    case PictureFormat::Png:
        return [](const ByteSource& s, PictureRows& r) { streamPng(s, r); };
    case PictureFormat::Bmp:
        return streamBmp;
    case PictureFormat::Jpeg:
        return streamJpeg;
    case PictureFormat::Gif:
        return streamGif;
    default:
        return nullptr;
    }
}

} // namespace

std::optional<std::vector<MaskedPicture>> fitStreamed(const ByteSource& source,
                                                      std::span<const int> sizes) {
    std::array<std::uint8_t, 8> head{};
    const std::size_t got = source.read(0, head);
    const Stream stream = streamFor(detectPictureFormat(std::span(head).first(got)));
    if (!stream)
        return std::nullopt;
    FitRows rows(sizes);
    stream(source, rows);
    return rows.pictures();
}
