// What Help > About Pixelkiln says: the program's name and version, its
// copyright and licence as the licence text that ships with it gives them,
// and the libraries it is built on with their versions.
#pragma once

#include "codec/convert/library_versions.h"

#include <string>
#include <vector>

struct AboutText {
    std::string titleAndVersion; // "Pixelkiln 3.0"
    std::string copyright;       // the licence text's "Copyright ..." line
    std::string licence;         // its first line, the licence's name
    // One a library: "zlib 1.2.13", "libwmf 0.2.12 (in the helper kilnwmf)".
    std::vector<std::string> libraries;
};

AboutText aboutText(const std::string& licenceText, const std::vector<LibraryVersion>& libraries);
