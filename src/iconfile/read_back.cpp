/*
 * Fills the two surfaces of ReadBackSurfaces from a saved icon and builds the file's bytes again
 * from them. Reading narrows in steps from a path to bytes to a decoded icon. Rewriting takes
 * whatever the surfaces hold at that moment, so Rewrite24BitIcon needs a read-back of the same
 * file before it. The reading functions hand their errors to the caller, while the rewriting ones
 * show theirs and return only a bool.
 */
#include "iconfile/read_back.h"

#include "app/editor.h"
#include "codec/icon/icon_reader.h"
#include "codec/icon/icon_writer.h"
#include "files/read.h"
#include "files/write.h"

void ReadBackIcon(ReadBackSurfaces& r, const IconImage& icon) {
    Bitmap& mask = r.picMask.pixels();
    Bitmap& image = r.PicImage.pixels();
    // Wiped first because a smaller icon covers only its own corner: after a 16 x 16 one, columns
    // and rows 16 to 31 stay white in the mask and black in the colours instead of showing the
    // previous icon.
    mask.fill(White);
    image.fill(Black);
    for (int y = 0; y < 32 && y < icon.height(); ++y)
        for (int x = 0; x < 32 && x < icon.width(); ++x) {
            mask.at(x, y) = icon.mask.at(x, y);
            image.at(x, y) = icon.colours.at(x, y);
        }
}

std::optional<KilnError> ReadBackBytes(ReadBackSurfaces& readBack, ByteView file,
                                       const std::string& name) {
    KilnError error;
    const std::optional<IconImage> icon = ReadIcon(file, name, error);
    if (!icon)
        return error;
    // Reached only with a decoded icon, so bytes that cannot be read leave both surfaces as they
    // were.
    ReadBackIcon(readBack, *icon);
    return std::nullopt;
}

std::optional<KilnError> ReadBack(ReadBackSurfaces& readBack, const std::string& path) {
    KilnError error;
    const std::optional<Bytes> file = fileio::readFile(path, error);
    if (!file)
        return error;
    return ReadBackBytes(readBack, *file, path);
}

namespace {

bool reportSecondPass(Dialogs& dialogs, const KilnError& error, const std::string& path) {
    // A cancelled operation shows no box but still counts as not done.
    if (error.number != error_code::Cancelled)
        dialogs.message({error.description + ".\n\nUnable to save " + path,
                         std::string(app::Title) + " - Error", Buttons::Ok,
                         MessageIcon::Exclamation});
    return false;
}

} // namespace

namespace {

bool rewrite(ReadBackSurfaces& readBack, Dialogs& dialogs, const std::string& path,
             const Bytes& file) {
    // Patched as a copy, so the bytes read stay available for the comparison below.
    Bytes rewritten = file;
    putSecondPass(rewritten, readBack.PicImage.image(), readBack.picMask.image());
    // Save As already wrote the final bytes, so usually nothing changes.
    if (rewritten == file)
        return true;
    if (const std::optional<KilnError> error = fileio::replaceFile(path, rewritten))
        return reportSecondPass(dialogs, *error, path);
    return true;
}

} // namespace

bool Rewrite24BitIcon(Editor& e, const std::string& path) {
    KilnError error;
    const std::optional<Bytes> file = fileio::readFile(path, error);
    if (!file)
        return reportSecondPass(e.dialogs, error, path);
    return rewrite(e.readBack, e.dialogs, path, *file);
}

bool ReadBackAndRewrite(Editor& e, const std::string& path) {
    KilnError error;
    // This one read serves both the read-back and the rewrite, so the surfaces and the patched
    // bytes come from the same contents.
    const std::optional<Bytes> file = fileio::readFile(path, error);
    if (!file)
        return reportSecondPass(e.dialogs, error, path);
    if (const std::optional<KilnError> readBackError = ReadBackBytes(e.readBack, *file, path))
        return reportSecondPass(e.dialogs, *readBackError, path);
    return rewrite(e.readBack, e.dialogs, path, *file);
}
