/*
 * Maps each save type to its encoder and writes the result to disk. The 24-bit icon takes two
 * passes, the first being read back to feed the second; the other types keep the first pass,
 * except that a cursor with a hot spot goes to the standard cursor writer.
 */
#include "codec/icon_type.h"

#include "codec/cursor_writer.h"
#include "codec/icon_writer.h"
#include "files/write.h"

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
    EncodedIcon icon{firstPassBytes(image, depthOf(IconType::Icon24)), std::nullopt};
    KilnError error;
    icon.picture = ReadIcon(icon.file, "", error);
    // The second pass is made from the image as read back, not from the edit image. If the reading
    // fails, the file stays as the first pass left it and picture is empty.
    if (icon.picture)
        putSecondPass(icon.file, icon.picture->colours, icon.picture->mask);
    return icon;
}

Bytes savedFileBytes(const Bitmap& image, IconType type) {
    if (type == IconType::Icon24)
        return encodeIcon24(image).file;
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
