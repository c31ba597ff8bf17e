// A picture read back by Pillow, the independent reader the export and
// interop tests compare with (the program support/pillow_read.py): the format
// Pillow took it for, its mode as stored, its size and its pixels as R, G, B,
// A, row by row from the top.
//   const std::optional<PillowImage> png = readWithPillow(path);
//   if (!havePillow()) GTEST_SKIP() << "python3-pil is not installed";
#pragma once

#include "support/icon_set_design.h"
#include "support/run_program.h"

#include <algorithm>
#include <cstdio>
#include <optional>
#include <string>
#include <vector>

struct PillowImage {
    std::string format; // "PNG", "ICO", "CUR" ...
    std::string mode;   // "RGBA", "RGB", "P" ... as the file holds it
    int width = 0, height = 0;
    std::vector<set_design::Rgba> pixels;
};

// The system's Python, which Debian's python3-pil serves (not one on PATH).
inline const char* const PillowPython = "/usr/bin/python3";

inline bool havePillow() {
    return commandOutput(std::string(PillowPython) + " -c 'import PIL; print(1)' 2>/dev/null") ==
           "1\n";
}

// Nothing when Pillow cannot open the file. With `size`, the size x size
// image of an icon file rather than the one Pillow picks.
inline std::optional<PillowImage> readWithPillow(const std::string& path, int size = 0) {
    std::string command = std::string(PillowPython) +
                          " '" KILN_TEST_DATA "/../support/pillow_read.py' '" + path + "'";
    if (size > 0)
        command += " " + std::to_string(size);
    const std::string out = commandOutput(command + " 2>/dev/null");
    const std::size_t line = out.find('\n');
    if (line == std::string::npos)
        return std::nullopt;
    PillowImage image;
    char format[16] = {}, mode[16] = {};
    if (std::sscanf(out.substr(0, line).c_str(), "%15s %15s %d %d", format, mode, &image.width,
                    &image.height) != 4)
        return std::nullopt;
    image.format = format;
    image.mode = mode;
    const std::string raw = out.substr(line + 1);
    if (raw.size() != 4 * static_cast<std::size_t>(image.width) * image.height)
        return std::nullopt;
    image.pixels = set_design::fromRaw(raw);
    return image;
}

// Pixels that differ, alpha and colour alike (all of them when the counts
// differ).
inline std::size_t differingPixels(const std::vector<set_design::Rgba>& got,
                                   const std::vector<set_design::Rgba>& want) {
    if (got.size() != want.size())
        return std::max(got.size(), want.size());
    std::size_t wrong = 0;
    for (std::size_t i = 0; i < got.size(); ++i)
        wrong += got[i] != want[i];
    return wrong;
}
