// Windows cursor scheme files (.inf), read: which file plays which role.
//
// A scheme names its files in the registry lines it adds, as
//
//   HKCU,"Control Panel\Cursors\Schemes","%SCHEME_NAME%",0x00020000,"%10%\%CUR_DIR%\%pointer%,..."
//
// one path a role in the registry's order (cursor_roles.h), an empty one for
// a role the scheme leaves alone, or as one value a role under
// "Control Panel\Cursors" (Arrow, Help, ...). Read as Windows' setup reads
// them: sections and keys in any letter case, quoted fields ("" a quote),
// comments from a ';' outside quotes, %key% from [Strings], lines ended by
// CR LF, LF or CR, text in UTF-16 with its byte-order mark or in UTF-8 or a
// single-byte code page (kept as it is).
#pragma once

#include "files/bytes.h"
#include "theme/cursor_roles.h"

#include <array>
#include <optional>
#include <string>
#include <string_view>

struct SchemeFiles {
    std::string schemeName;
    // The file name of each role (the last part of its path), empty when the
    // scheme leaves the role alone.
    std::array<std::string, RoleCount> files;
};

// The file's text as UTF-8 (or as its single-byte bytes).
std::string infText(ByteView bytes);

// The scheme an .inf's text installs; nothing when it adds no scheme.
std::optional<SchemeFiles> readSchemeInf(std::string_view text);
