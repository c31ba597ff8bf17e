#include "app/about.h"

#include "app/editor.h"

#include <sstream>

namespace {

std::string trimmed(const std::string& s) {
    const std::size_t first = s.find_first_not_of(" \t\r");
    if (first == std::string::npos)
        return "";
    // For "  ab " first is 2 and the last kept index 3, so the length is 2.
    return s.substr(first, s.find_last_not_of(" \t\r") - first + 1);
}

std::string libraryLine(const LibraryVersion& l) {
    std::string line = l.name + " " + (l.version.empty() ? "(version unknown)" : l.version);
    if (!l.where.empty())
        line += " (in the helper " + l.where + ")";
    return line;
}

} // namespace

AboutText aboutText(const std::string& licenceText, const std::vector<LibraryVersion>& libraries) {
    AboutText out;
    out.titleAndVersion = app::titleAndVersion();
    std::istringstream in(licenceText);
    for (std::string line; std::getline(in, line);) {
        line = trimmed(line);
        if (out.licence.empty())
            out.licence = line;
        // Searching back from position 0 can match only at the line's start.
        if (out.copyright.empty() && line.rfind("Copyright", 0) == 0)
            out.copyright = line;
    }
    for (const LibraryVersion& l : libraries)
        out.libraries.push_back(libraryLine(l));
    return out;
}
