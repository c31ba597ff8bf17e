#include "codec/xcursor/animated_xcursor.h"

#include "codec/icon/icon_reader.h"
#include "codec/picture/picture_limits.h"
#include "codec/scale/box_fit.h"
#include "codec/scale/set_scaling.h"
#include "codec/xcursor/xcursor_writer.h"
#include "files/errors.h"

#include <array>

#include <map>
#include <vector>

namespace {

struct SizedFrame {
    MaskedPicture picture;
    HotSpot hotSpot;
};

// The frame's 32 x 32 design (designOfImage: its 32 x 32 image, else its
// chosen image scaled whole, alpha and all), and its own hot spot scaled with
// it when that lands on the image.
struct Design {
    MaskedPicture picture;
    HotSpot hotSpot;
};

Design designOf(const IconImage& chosen) {
    const int w = chosen.width(), h = chosen.height();
    Design d{designOfImage(chosen.masked()), HotSpot{}};
    if (chosen.hotSpot && hotSpotInside(*chosen.hotSpot, w, h))
        d.hotSpot = designHotSpot(*chosen.hotSpot, w, h);
    return d;
}

// One frame at every size, in the sizes' order. Only the chosen image and
// the images of the sizes asked are decoded, under the conversion's one
// allowance.
std::vector<SizedFrame> frameAtSizes(const AnimatedCursor& cursor, std::uint32_t f,
                                     const AnimatedXCursorTarget& target,
                                     std::span<const int> sizes, const std::string& name,
                                     DecodeAllowance& allowance, KilnError& error) {
    // ReadAnimatedCursor has read every frame already, so these read too.
    const std::optional<IconSides> read =
        ReadIconSides(cursor.frames[f], cursor.headers[f],
                      target.fit ? std::span<const int>() : sizes, name, error, allowance);
    if (!read)
        return {};
    const IconImage* chosen = &read->chosen;
    std::vector<SizedFrame> out;
    out.reserve(sizes.size());
    if (target.fit) {
        // A hot spot given is in design pixels; the frame's own goes where
        // the filter puts its pixel.
        const int w = chosen->width(), h = chosen->height();
        const bool ownInside = chosen->hotSpot && hotSpotInside(*chosen->hotSpot, w, h);
        std::vector<MaskedPicture> fitted = fitMasked(chosen->masked(), sizes);
        for (std::size_t i = 0; i < fitted.size(); ++i) {
            const HotSpot spot = target.hotSpot ? scaledHotSpot(*target.hotSpot, sizes[i])
                                 : ownInside    ? fittedHotSpot(*chosen->hotSpot, w, h, sizes[i])
                                                : HotSpot{};
            out.push_back({std::move(fitted[i]), spot});
        }
        return out;
    }
    const Design design = designOf(*chosen);
    const HotSpot designHotSpot = target.hotSpot.value_or(design.hotSpot);
    for (std::size_t i = 0; i < sizes.size(); ++i) {
        const int side = sizes[i];
        if (const std::optional<IconImage>& own = read->ofSide[i]) {
            HotSpot h = target.hotSpot ? scaledHotSpot(*target.hotSpot, side)
                                       : own->hotSpot.value_or(HotSpot{});
            if (!hotSpotInside(h, side, side))
                h = {};
            out.push_back({own->masked(), h});
        } else {
            out.push_back(
                {scaledPicture(design.picture, side), scaledHotSpot(designHotSpot, side)});
        }
    }
    return out;
}

} // namespace

std::optional<Bytes> animatedXCursorBytes(const AnimatedCursor& cursor,
                                          const AnimatedXCursorTarget& target,
                                          const std::string& name, KilnError& error) {
    const std::vector<int> single{DesignSide};
    const std::span<const int> sizes = target.sizes.empty() ? single : target.sizes;
    const std::size_t steps = cursor.steps();
    std::int64_t area = 0;
    for (const int side : sizes)
        area += std::int64_t{side} * side;
    if (steps * sizes.size() > MaxXCursorImages ||
        static_cast<std::int64_t>(steps) * area > MaxAnimatedXCursorPixels) {
        error = invalidPicture(
            name, "the X cursor would hold " + std::to_string(steps * sizes.size()) +
                      " images of " + std::to_string(static_cast<std::int64_t>(steps) * area) +
                      " pixels in all, more than " + std::to_string(MaxXCursorImages) +
                      " images or " + std::to_string(MaxAnimatedXCursorPixels) + " pixels");
        return std::nullopt;
    }

    // Each frame that a step shows, once, all under one allowance: the
    // chosen images ReadAnimatedCursor has bounded, and the sizes asked.
    const std::int64_t chosenPixels = chosenPixelsOfFrames(cursor);
    std::size_t fileBytes = 0;
    for (const Bytes& frame : cursor.frames)
        fileBytes += frame.size();
    DecodeAllowance allowance = iconFileAllowance(
        fileBytes, chosenPixels + (target.fit ? 0 : std::int64_t(cursor.frames.size()) * area));
    std::map<std::uint32_t, std::vector<SizedFrame>> frames;
    for (std::size_t step = 0; step < steps; ++step) {
        const std::uint32_t f = cursor.frameOfStep(step);
        if (frames.count(f))
            continue;
        std::vector<SizedFrame> sized =
            frameAtSizes(cursor, f, target, sizes, name, allowance, error);
        if (sized.empty())
            return std::nullopt;
        frames.emplace(f, std::move(sized));
    }

    std::vector<XCursorImage> images;
    images.reserve(steps * sizes.size());
    for (std::size_t s = 0; s < sizes.size(); ++s)
        for (std::size_t step = 0; step < steps; ++step) {
            const SizedFrame& frame = frames.at(cursor.frameOfStep(step))[s];
            images.push_back({sizes[s], frame.picture, frame.hotSpot,
                              jiffiesToMilliseconds(cursor.jiffiesOfStep(step))});
        }
    return xcursorImagesBytes(images);
}
