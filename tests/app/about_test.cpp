// Help > About Pixelkiln's text, and the library versions it lists, read
// here again from each library's own header or function.
#include "app/about.h"
#include "codec/convert/library_versions.h"

#include <cstdio>

#include <gif_lib.h>
#include <jpeglib.h>
#include <spng.h>
#include <zlib.h>

#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <sstream>

namespace {

#define KILN_TEXT(x) #x
// The # operator does not expand its argument, so the extra macro level expands it first: with X
// defined as 1.2, KILN_TEXT(X) gives "X" but KILN_VALUE_TEXT(X) gives "1.2".
#define KILN_VALUE_TEXT(x) KILN_TEXT(x)

TEST(About, TheLicenceAndCopyrightComeFromTheShippedLicenceText) {
    // If the file cannot be opened, the text stays empty and the checks below have no licence to
    // find.
    std::ifstream in(std::string(KILN_SOURCE_DIR) + "/../LICENSE");
    std::stringstream licence;
    licence << in.rdbuf();
    const AboutText about = aboutText(licence.str(), {});
    EXPECT_EQ(about.titleAndVersion, "Pixelkiln 3.0");
    EXPECT_EQ(about.licence, "MIT License");
    // A search from position 0 backwards can match only at the start, so this tests a prefix and
    // leaves the year open.
    EXPECT_EQ(about.copyright.rfind("Copyright (c) ", 0), 0u) << about.copyright;
    EXPECT_NE(about.copyright.find("The Pixelkiln developers"), std::string::npos);

    const AboutText other = aboutText("\n  GNU GENERAL PUBLIC LICENSE \r\n  Version 3\n"
                                      "Copyright (C) 2007 Free Software Foundation\n",
                                      {});
    EXPECT_EQ(other.licence, "GNU GENERAL PUBLIC LICENSE");
    EXPECT_EQ(other.copyright, "Copyright (C) 2007 Free Software Foundation");
}

TEST(About, ALibraryLineSaysWhereItRunsAndWhenItsVersionIsUnknown) {
    // One entry for each case: no helper, a named helper, and an empty version.
    const AboutText about =
        aboutText("", {{"zlib", "1.2.13", ""}, {"libwmf", "0.2.12", "kilnwmf"}, {"libx", "", ""}});
    EXPECT_EQ(about.libraries,
              (std::vector<std::string>{"zlib 1.2.13", "libwmf 0.2.12 (in the helper kilnwmf)",
                                        "libx (version unknown)"}));
}

TEST(About, TheLibraryVersionsAreTheLibrariesOwn) {
    std::map<std::string, LibraryVersion> found;
    for (const LibraryVersion& l : codecLibraryVersions())
        found[l.name] = l;
    // Keying by name merges duplicates, so five means five distinct names. It is asserted before
    // the lookups because found[...] would insert an empty entry for a missing name.
    ASSERT_EQ(found.size(), 5u);
    EXPECT_EQ(found["libspng"].version, std::to_string(SPNG_VERSION_MAJOR) + "." +
                                            std::to_string(SPNG_VERSION_MINOR) + "." +
                                            std::to_string(SPNG_VERSION_PATCH));
    // This macro is bare tokens rather than a string literal like ZLIB_VERSION, so it has to be
    // turned into text.
    EXPECT_EQ(found["libjpeg-turbo"].version, KILN_VALUE_TEXT(LIBJPEG_TURBO_VERSION));
    EXPECT_EQ(found["giflib"].version, std::to_string(GIFLIB_MAJOR) + "." +
                                           std::to_string(GIFLIB_MINOR) + "." +
                                           std::to_string(GIFLIB_RELEASE));
    EXPECT_EQ(found["zlib"].version, ZLIB_VERSION);
    EXPECT_EQ(found["libwmf"].where, "kilnwmf");
    // The build's pkg-config answer: digits and dots.
    EXPECT_FALSE(found["libwmf"].version.empty());
    // An empty string would pass this check as well, which is why emptiness is tested separately
    // above.
    EXPECT_EQ(found["libwmf"].version.find_first_not_of("0123456789."), std::string::npos)
        << found["libwmf"].version;
    for (const auto& [name, l] : found) {
        if (name != "libwmf") {
            EXPECT_TRUE(l.where.empty()) << name;
        }
    }
}

} // namespace
