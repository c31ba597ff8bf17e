#include "codec/icon_type.h"

#include "codec/cursor_writer.h"
#include "codec/icon_reader.h"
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

Bytes savedFileBytes(const Bitmap& image, IconType type) {
    Bytes file = firstPassBytes(image, depthOf(type));
    if (type != IconType::Icon24)
        return file;
    KilnError error;
    const std::optional<IconImage> back = ReadIcon(file, "", error);
    if (back)
        putSecondPass(file, back->colours, back->mask);
    return file;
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
