#include "iconfile/live_preview.h"

#include "app/editor.h"
#include "iconfile/file_io.h"
#include "iconfile/icon_reader.h"
#include "iconfile/icon_writer.h"
#include "iconfile/read_back.h"

#include <QDir>
#include <QStandardPaths>

#include <unistd.h>

namespace {

constexpr Colour SmallViewBackground = 0xC0C0C0;

void drawSmallIcon(Editor& e, const IconImage* icon) {
    e.picReal16.setPicture(Bitmap());
    if (icon)
        e.picReal16.setPicture(smallIconView(*icon, e.picReal16.backColor()));
}

// The preview from memory alone: the same passes, no file.
void previewInMemory(Editor& e, const Bytes& firstPass) {
    if (ReadBackBytes(e, firstPass, PreviewFileName))
        return drawSmallIcon(e, nullptr);
    Bytes file = firstPass;
    const Bytes second = secondPassBytes(e.PicImage.image(), e.picMask.image());
    std::copy(second.begin(), second.end(), file.begin());
    KilnError error;
    const std::optional<IconImage> icon = ReadIcon(file, PreviewFileName, error);
    drawSmallIcon(e, icon ? &*icon : nullptr);
}

} // namespace

std::string PreviewPath(const std::string& folder) {
    if (folder.empty())
        return {};
    return folder + (folder.back() == '/' ? "" : "/") + PreviewFileName;
}

std::string PreviewFolderFor(const std::string& programDir) {
    if (!programDir.empty() && ::access(programDir.c_str(), W_OK) == 0)
        return programDir;
    const QString cache =
        QStandardPaths::writableLocation(QStandardPaths::GenericCacheLocation) + "/pixelkiln";
    QDir().mkpath(cache);
    return cache.toStdString();
}

Bitmap smallIconView(const IconImage& icon, Colour background) {
    constexpr int Side = 16;
    Bitmap out(Side, Side, background);
    const int w = icon.width(), h = icon.height();
    if (w == 0 || h == 0)
        return out;
    for (int ty = 0; ty < Side; ++ty) {
        const int y0 = ty * h / Side;
        const int y1 = std::max(y0 + 1, (ty + 1) * h / Side);
        for (int tx = 0; tx < Side; ++tx) {
            const int x0 = tx * w / Side;
            const int x1 = std::max(x0 + 1, (tx + 1) * w / Side);
            int opaque = 0, total = 0, r = 0, g = 0, b = 0;
            for (int y = y0; y < y1; ++y)
                for (int x = x0; x < x1; ++x) {
                    ++total;
                    if (icon.mask.at(x, y) == White)
                        continue;
                    const Colour c = icon.colours.at(x, y);
                    ++opaque;
                    r += redOf(c);
                    g += greenOf(c);
                    b += blueOf(c);
                }
            if (2 * opaque < total)
                continue;
            out.at(tx, ty) = RGB((r + opaque / 2) / opaque, (g + opaque / 2) / opaque,
                                 (b + opaque / 2) / opaque);
        }
    }
    return out;
}

void GetSmallIcon(Editor& e, const std::string& fileName) {
    KilnError error;
    const std::optional<IconImage> icon = ReadIconFile(fileName, error);
    drawSmallIcon(e, icon ? &*icon : nullptr);
}

void SaveTemp(Editor& e) {
    const std::string path = PreviewPath(e.programFolder);
    const Bitmap source = e.picReal.image();
    e.host.processEvents();
    const Bytes firstPass = firstPassBytes(source, 24);

    // The preview file is the program's own, so it is written in place.
    if (path.empty() || fileio::writeFile(path, firstPass) || ReadBack(e, path))
        return previewInMemory(e, firstPass);
    Rewrite24BitIcon(e, path);
    GetSmallIcon(e, path);
}

void DeleteTemp(Editor& e) {
    const std::string path = PreviewPath(e.programFolder);
    if (!path.empty())
        (void)fileio::removeFile(path);
}
