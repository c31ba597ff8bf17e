// The versions of the libraries under the codec, as the build found them:
// from each library's own version function where it has one (the code that
// runs), otherwise from the version macros of the headers it was built with.
#pragma once

#include <string>
#include <vector>

struct LibraryVersion {
    std::string name;
    std::string version; // "1.2.13"; empty when the build did not say
    std::string where;   // where it runs when not in this program, else empty
};

// libspng, libjpeg-turbo, giflib, zlib, and libwmf in the helper kilnwmf.
std::vector<LibraryVersion> codecLibraryVersions();
