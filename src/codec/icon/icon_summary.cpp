#include "codec/icon/icon_summary.h"

#include "codec/icon/icon_format.h"

#include <algorithm>

namespace {

// A PNG entry, or a bitmap entry of 32 bits per pixel. The directory's own bit
// count is no guide: a cursor's holds its hot spot, and many writers leave it 0.
bool imageHasAlpha(ByteView file, const IconDirEntry& e) {
    static constexpr std::uint8_t Png[] = {0x89, 'P', 'N', 'G'};
    if (e.imageOffset >= file.size())
        return false;
    const ByteView image = file.subspan(e.imageOffset);
    if (image.size() >= 4 && std::equal(Png, Png + 4, image.begin()))
        return true;
    return le16(image, 14) == 32; // biBitCount
}

} // namespace

std::optional<IconFileSummary> summariseIconFile(ByteView file) {
    ByteReader r(file);
    const IconDirectory d = getDirectory(r);
    if (r.failed() || d.reserved != 0 || (d.type != 1 && d.type != 2) || d.count == 0)
        return std::nullopt;
    IconFileSummary s;
    for (int i = 0; i < d.count; ++i) {
        const IconDirEntry e = getDirEntry(r);
        if (r.failed())
            return std::nullopt;
        ++s.images;
        const int side = std::max(e.width == 0 ? 256 : e.width, e.height == 0 ? 256 : e.height);
        s.largestSide = std::max(s.largestSide, side);
        s.alpha = s.alpha || imageHasAlpha(file, e);
    }
    return s;
}

std::string describeIconFile(const IconFileSummary& s) {
    const std::string side = std::to_string(s.largestSide);
    std::string text = s.images == 1 ? "holds one " + side + " x " + side + " image"
                                     : "holds " + std::to_string(s.images) + " images up to " +
                                           side + " x " + side;
    if (s.alpha)
        text += " with alpha";
    return text;
}
