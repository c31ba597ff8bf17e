/*
 * Turns one picture file into an icon or cursor file. The type comes from a short name or a path's
 * extension, and ConvertPicture then loads, places, encodes and writes in a single chain.
 */
#include "iconfile/convert.h"

#include "codec/file_io.h"
#include "import/picture_loader.h"

#include <QString>

std::optional<IconType> iconTypeForName(std::string_view name) {
    if (name == "ico24")
        return IconType::Icon24;
    if (name == "ico8")
        return IconType::Icon256;
    if (name == "ico4")
        return IconType::Icon16;
    if (name == "ico1")
        return IconType::Monochrome;
    if (name == "cur")
        return IconType::Cursor;
    return std::nullopt;
}

std::optional<IconType> iconTypeForExtension(const std::string& path) {
    const QString p = QString::fromStdString(path).toLower();
    // The extension can't tell the icon depths apart, so the 8, 4 and 1-bit icons are reached only
    // through iconTypeForName.
    if (p.endsWith(".ico"))
        return IconType::Icon24;
    if (p.endsWith(".cur"))
        return IconType::Cursor;
    return std::nullopt;
}

std::optional<KilnError> ConvertPicture(const std::string& input, const std::string& output,
                                        IconType type) {
    KilnError error;
    const std::optional<Bitmap> picture = LoadPicture(input, error);
    // Returning before replaceFile leaves an existing output untouched when the input can't be
    // loaded.
    if (!picture)
        return error;
    return fileio::replaceFile(output, savedFileBytes(PlaceInEditImage(*picture), type));
}
