#include "codec/icon/icon_type.h"

#include "codec/icon/cursor_writer.h"
#include "codec/icon/icon_writer.h"
#include "files/write.h"

#include <algorithm>

namespace {

// Where the bitmap information header keeps its bit count and its count of
// colours used.
constexpr std::size_t InfoBitCountAt = 14;
constexpr std::size_t InfoColoursUsedAt = 32;

// The 24-bit first pass: one image, planes and bit count 0 in its entry, and
// at 24 bits the one-entry colour table no other writer puts there.
bool isFirstPass24(ByteView file) {
    ByteReader r(file);
    const IconDirectory directory = getDirectory(r);
    const IconDirEntry entry = getDirEntry(r);
    if (r.failed() || directory.type != 1 || directory.count != 1 || entry.planes != 0 ||
        entry.bitCount != 0)
        return false;
    return le16(file, entry.imageOffset + InfoBitCountAt) == 24 &&
           le32(file, entry.imageOffset + InfoColoursUsedAt) == 1;
}

// What reading the 24-bit first pass back gives: the source padded with
// black to 32 x 32, TransparentColor blacked out and marked in the mask.
IconImage firstPassPicture24(const Bitmap& source) {
    constexpr int Side = 32;
    IconImage picture;
    picture.bitCount = 24;
    picture.colours = Bitmap(Side, Side, Black);
    picture.mask = Bitmap(Side, Side, Black);
    for (int y = 0; y < std::min(source.height(), Side); ++y)
        for (int x = 0; x < std::min(source.width(), Side); ++x) {
            const Colour c = source.at(x, y);
            if (c == TransparentColor)
                picture.mask.at(x, y) = White;
            else
                picture.colours.at(x, y) = c & 0xFFFFFF;
        }
    return picture;
}

} // namespace

int depthOf(IconType type) {
    switch (type) {
    case IconType::Icon256:
        return 8;
    case IconType::Icon16:
        return 4;
    case IconType::Monochrome:
        return 1;
    case IconType::Icon24:
    case IconType::Cursor:
        break;
    }
    return 24;
}

EncodedIcon encodeIcon24(const Bitmap& image) {
    return {finishedIcon24Bytes(image), firstPassPicture24(image)};
}

Bytes savedFileBytes(const Bitmap& image, IconType type) {
    if (type == IconType::Icon24)
        return finishedIcon24Bytes(image);
    return firstPassBytes(image, depthOf(type));
}

Bytes savedFileBytes(const Bitmap& image, IconType type, std::optional<HotSpot> hotSpot) {
    if (type == IconType::Cursor && hotSpot)
        return standardCursorBytes(image, *hotSpot);
    return savedFileBytes(image, type);
}

std::optional<KilnError> WriteIconType(const std::string& path, const Bitmap& image, IconType type,
                                       std::optional<HotSpot> hotSpot) {
    return fileio::replaceFile(path, savedFileBytes(image, type, hotSpot));
}

IconType iconTypeOf(ByteView file, const IconImage& chosen) {
    if (chosen.hotSpot || isFirstPass24(file))
        return IconType::Cursor;
    switch (chosen.bitCount) {
    case 1:
        return IconType::Monochrome;
    case 4:
        return IconType::Icon16;
    case 8:
        return IconType::Icon256;
    default:
        return IconType::Icon24;
    }
}
