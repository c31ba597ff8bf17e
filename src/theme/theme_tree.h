// A folder's worth of files and symbolic links, held in memory until
// theme_folder.h puts it in place whole.
#pragma once

#include "files/bytes.h"

#include <string>
#include <vector>

struct TreeFile {
    std::string path; // relative to the folder, '/' between parts
    Bytes bytes;
};

struct TreeLink {
    std::string path;   // relative to the folder
    std::string target; // what the link holds: relative to the link's own folder
};

struct ThemeTree {
    std::vector<std::string> folders; // made before the files, in order
    std::vector<TreeFile> files;
    std::vector<TreeLink> links;
    // The file, and a line of it, that mark the folder as one this program
    // wrote: such a folder may be replaced without --force.
    std::string markerFile;
    std::string markerLine;
};

inline Bytes textBytes(const std::string& text) {
    return Bytes(text.begin(), text.end());
}
