// Icons and cursors with soft alpha made at test time by writers other than
// ours: the pictures drawn by support/soft_alpha.py (Pillow), made into
// icons of 32-bit bitmap entries by ImageMagick, icons of PNG entries by
// Pillow, and cursors by icotool. Each maker hands back false when its tool
// is missing or fails; the tests then skip.
//   TempFolder dir;
//   if (!soft_alpha::magickIcon(dir, "a.ico", {16, 32, 48})) GTEST_SKIP() << ...;
#pragma once

#include "support/pillow.h"
#include "support/temp_folder.h"

#include <cstdlib>
#include <string>
#include <vector>

#include <unistd.h>

namespace soft_alpha {

inline const std::string Script = KILN_TEST_DATA "/../support/soft_alpha.py";

// Debian's ImageMagick 6 under its own name, not whatever "convert" the
// search path finds first; empty when there is none.
inline std::string imageMagick() {
    for (const char* p : {"/usr/bin/convert-im6.q16", "/usr/bin/convert", "/usr/bin/magick"})
        if (::access(p, X_OK) == 0)
            return p;
    return "";
}

inline bool haveIcotool() {
    return std::system("command -v icotool >/dev/null 2>&1") == 0;
}

inline bool run(const std::string& command) {
    return std::system((command + " >/dev/null 2>&1").c_str()) == 0;
}

// The drawing at `side` (an animation's `frame`) as an RGBA PNG at `path`.
inline bool png(const std::string& path, int side, int frame = 0) {
    return havePillow() && run(std::string(PillowPython) + " '" + Script + "' png '" + path + "' " +
                               std::to_string(side) + " " + std::to_string(frame));
}

// The PNGs of `sides` in `dir`, named after `stem`; their paths quoted and
// joined by blanks, empty when one failed.
inline std::string pngs(const testfiles::TempFolder& dir, const std::string& stem,
                        const std::vector<int>& sides, int frame) {
    std::string list;
    for (const int side : sides) {
        const std::string path =
            dir.file(stem + "-" + std::to_string(frame) + "-" + std::to_string(side) + ".png");
        if (!png(path, side, frame))
            return "";
        list += " '" + path + "'";
    }
    return list;
}

// An icon at dir/name of 32-bit bitmap entries with alpha (ImageMagick), one
// image a side in the order given.
inline bool magickIcon(const testfiles::TempFolder& dir, const std::string& name,
                       const std::vector<int>& sides, int frame = 0) {
    const std::string magick = imageMagick();
    const std::string list = pngs(dir, name, sides, frame);
    return !magick.empty() && !list.empty() && run(magick + list + " '" + dir.file(name) + "'");
}

// An icon at dir/name of PNG entries, one a side (Pillow).
inline bool pillowPngIcon(const testfiles::TempFolder& dir, const std::string& name,
                          const std::vector<int>& sides, int frame = 0) {
    std::string command = std::string(PillowPython) + " '" + Script + "' ico '" + dir.file(name) +
                          "' " + std::to_string(frame);
    for (const int side : sides)
        command += " " + std::to_string(side);
    return havePillow() && run(command);
}

// A cursor at dir/name of 32-bit bitmap entries with alpha, one a side, each
// with the hot spot (x, y) (icotool).
inline bool icotoolCursor(const testfiles::TempFolder& dir, const std::string& name,
                          const std::vector<int>& sides, int x, int y, int frame = 0) {
    const std::string list = pngs(dir, name, sides, frame);
    return haveIcotool() && !list.empty() &&
           run("icotool -c --cursor --hotspot-x=" + std::to_string(x) +
               " --hotspot-y=" + std::to_string(y) + " -o '" + dir.file(name) + "'" + list);
}

} // namespace soft_alpha
