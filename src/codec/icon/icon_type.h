// The five file types an image is saved as, numbered as the save dialog's
// filter list, and the bytes each type leaves on disk.
#pragma once

#include "codec/icon/hot_spot.h"
#include "codec/icon/icon_format.h"
#include "codec/icon/icon_reader.h"
#include "platform/error.h"
#include "surface/bitmap.h"

#include <optional>
#include <string>

enum class IconType { Icon24 = 1, Icon256 = 2, Icon16 = 3, Monochrome = 4, Cursor = 5 };

// The first pass's depth: 24, 8, 4, 1, and 24 for a cursor.
int depthOf(IconType type);

// The one encoder: the bytes a file of the type holds for a 32 x 32 picture
// (pixels of exactly TransparentColor transparent). The first pass at the
// type's depth, and for a 24-bit icon the second pass over its start from the
// first pass read back. Save As, the live preview and kilnconv all write these.
Bytes savedFileBytes(const Bitmap& image, IconType type);
// With the user's hot spot: a cursor that has one is the standard cursor
// (cursor_writer.h); a cursor without one, and every icon, as above.
Bytes savedFileBytes(const Bitmap& image, IconType type, std::optional<HotSpot> hotSpot);

// A 24-bit icon's bytes with the picture they hold. The second pass writes
// the first pass back as it was read, so reading the finished bytes gives this
// same picture: a caller that needs both has nothing left to decode.
struct EncodedIcon {
    Bytes file; // savedFileBytes(image, IconType::Icon24)
    // The first pass read back; nothing only when it cannot be read, and
    // then `file` is the first pass alone.
    std::optional<IconImage> picture;
};
EncodedIcon encodeIcon24(const Bitmap& image);

// The preview file holds the 24-bit icon's bytes.
inline constexpr IconType PreviewFileType = IconType::Icon24;

// The type that writes an icon or cursor file's kind again, judged by its
// content (`chosen` is the image the reader chose from it): a cursor, whether
// of resource type 2 or the editor's own cursor layout (the 24-bit first
// pass under resource type 1, which no 24-bit icon is left in, as its second
// pass marks the directory entry), is Cursor; any other file is the icon of
// its image's depth, 1, 4 or 8 bits, or 24 bits for 24 and 32 bits and PNG.
IconType iconTypeOf(ByteView file, const IconImage& chosen);

// Writes savedFileBytes to `path` through fileio::replaceFile: an existing
// file is replaced only once the new one is whole.
std::optional<KilnError> WriteIconType(const std::string& path, const Bitmap& image, IconType type,
                                       std::optional<HotSpot> hotSpot = std::nullopt);
