#include "codec/convert/library_versions.h"

#include <cstdio> // before jpeglib.h, which needs FILE

#include <gif_lib.h>
#include <jpeglib.h>
#include <spng.h>
#include <zlib.h>

namespace {

// libwmf has no version macro: the build passes the one pkg-config gave for
// the helper it built.
#ifdef KILN_WMF_VERSION
constexpr const char* WmfVersion = KILN_WMF_VERSION;
#else
constexpr const char* WmfVersion = "";
#endif

std::string dotted(long major, long minor, long patch) {
    return std::to_string(major) + "." + std::to_string(minor) + "." + std::to_string(patch);
}

} // namespace

std::vector<LibraryVersion> codecLibraryVersions() {
    return {
        {"libspng", spng_version_string(), ""},
        // 2001005 is 2.1.5. The library's own version text (JVERSION) names
        // the libjpeg interface it emulates, not libjpeg-turbo's release.
        {"libjpeg-turbo",
         dotted(LIBJPEG_TURBO_VERSION_NUMBER / 1000000, LIBJPEG_TURBO_VERSION_NUMBER / 1000 % 1000,
                LIBJPEG_TURBO_VERSION_NUMBER % 1000),
         ""},
        {"giflib", dotted(GIFLIB_MAJOR, GIFLIB_MINOR, GIFLIB_RELEASE), ""},
        {"zlib", zlibVersion(), ""},
        {"libwmf", WmfVersion, "kilnwmf"},
    };
}
