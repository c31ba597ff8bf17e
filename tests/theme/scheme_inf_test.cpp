// Windows cursor scheme .inf files as published schemes write them: which
// file each role gets.
#include "theme/scheme_inf.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// A scheme as found in the wild: blanks and mixed case in names, quoted
// strings with a doubled quote, comments, [Strings] last and in lower case,
// keys in other cases than their uses, CR LF line ends, a list shorter than
// the seventeen roles.
const std::string OceanInf =
    "; Ocean Waves cursor scheme\r\n"
    "[version]\r\n"
    "signature=\"$CHICAGO$\"\r\n"
    "\r\n"
    "[DefaultInstall]\r\n"
    "CopyFiles = Scheme.Cur\r\n"
    "AddReg    = Scheme.Reg   ; the registry\r\n"
    "\r\n"
    "[DestinationDirs]\r\n"
    "Scheme.Cur = 10,\"%CUR_DIR%\"\r\n"
    "\r\n"
    "[SCHEME.REG]\r\n"
    "hkcu,\"Control Panel\\Cursors\\Schemes\",\"%SCHEME_NAME%\",,"
    "\"%10%\\%CUR_DIR%\\%pointer%,%10%\\%CUR_DIR%\\%HELP%,%10%\\%CUR_DIR%\\%work%,"
    "%10%\\%CUR_DIR%\\%busy%,,%10%\\%CUR_DIR%\\%Text%,,,,,,, ,,%10%\\%CUR_DIR%\\%link%\"\r\n"
    "\r\n"
    "[Scheme.Cur]\r\n"
    "\"Ocean Arrow.CUR\"\r\n"
    "\r\n"
    "[strings]\r\n"
    "CUR_DIR     = \"Cursors\\Ocean Waves\"\r\n"
    "SCHEME_NAME = \"Ocean \"\"Waves\"\"\"\r\n"
    "pointer     = \"Ocean Arrow.CUR\"\r\n"
    "help        = \"help select.cur\"   ; lower case on purpose\r\n"
    "work        = \"Working In Background.ani\"\r\n"
    "busy        = Busy.ani\r\n"
    "TEXT        = \"text select.cur\"\r\n"
    "link        = \"Link Select.cur\"\r\n";

// The result expected of OceanInf, shared by every test that reads that text. The scheme's list is
// positional: Arrow, Help, AppStarting and Wait take places 1 to 4, place 5 is empty and IBeam
// takes place 6. Nine commas then lead to place 15, Hand. One of the places skipped holds a single
// blank, which must count as empty too.
SchemeFiles oceanFiles() {
    SchemeFiles s;
    // Inside a quoted .inf string two quotes stand for one, so "Ocean ""Waves""" keeps its inner
    // pair.
    s.schemeName = "Ocean \"Waves\"";
    s.files[static_cast<std::size_t>(Role::Arrow)] = "Ocean Arrow.CUR";
    // %HELP% finds the key "help" whatever its case, but the value keeps the case it was written
    // in.
    s.files[static_cast<std::size_t>(Role::Help)] = "help select.cur";
    s.files[static_cast<std::size_t>(Role::AppStarting)] = "Working In Background.ani";
    s.files[static_cast<std::size_t>(Role::Wait)] = "Busy.ani";
    s.files[static_cast<std::size_t>(Role::IBeam)] = "text select.cur";
    s.files[static_cast<std::size_t>(Role::Hand)] = "Link Select.cur";
    return s;
}

// Holds for ASCII alone: each character becomes one code unit whose high byte is 0, so 'A' gives
// 41 00 in little-endian order and 00 41 in big-endian.
Bytes utf16(const std::string& ascii, bool bigEndian) {
    Bytes b = bigEndian ? Bytes{0xFE, 0xFF} : Bytes{0xFF, 0xFE};
    for (const char c : ascii) {
        const auto u = static_cast<std::uint8_t>(c);
        b.insert(b.end(), bigEndian ? std::initializer_list<std::uint8_t>{0, u}
                                    : std::initializer_list<std::uint8_t>{u, 0});
    }
    return b;
}

// Returns void because ASSERT_TRUE needs it. A failed assertion leaves only this function, but
// does so before the empty optional is dereferenced.
void expectFiles(const std::optional<SchemeFiles>& got, const SchemeFiles& want) {
    ASSERT_TRUE(got.has_value());
    EXPECT_EQ(got->schemeName, want.schemeName);
    // Goes through the roles that have no file as well, so a file put in the wrong place of the
    // list fails at both roles.
    for (Role role : allRoles())
        EXPECT_EQ(got->files[static_cast<std::size_t>(role)],
                  want.files[static_cast<std::size_t>(role)])
            << roleInfo(role).windowsName;
}

TEST(SchemeInf, APublishedSchemeGivesEachRoleItsFile) {
    expectFiles(readSchemeInf(OceanInf), oceanFiles());
}

TEST(SchemeInf, TheTextIsReadInAnyOfItsEncodings) {
    const Bytes ascii(OceanInf.begin(), OceanInf.end());
    Bytes utf8 = {0xEF, 0xBB, 0xBF};
    utf8.insert(utf8.end(), ascii.begin(), ascii.end());
    std::string lf = OceanInf, cr = OceanInf;
    // Dropping the CR leaves a lone LF. Each pass removes one pair, so searching again from the
    // start still ends.
    for (std::size_t at; (at = lf.find("\r\n")) != std::string::npos;)
        lf.erase(at, 1);
    // Here the LF goes and the CR stays, which leaves no LF in the text.
    for (std::size_t at; (at = cr.find("\r\n")) != std::string::npos;)
        cr.erase(at + 1, 1);
    const struct {
        const char* what;
        Bytes bytes;
    } rows[] = {
        {"UTF-16 little-endian", utf16(OceanInf, false)},
        {"UTF-16 big-endian", utf16(OceanInf, true)},
        {"UTF-8 with its mark", utf8},
        {"LF line ends", Bytes(lf.begin(), lf.end())},
        {"CR line ends", Bytes(cr.begin(), cr.end())},
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(r.what);
        expectFiles(readSchemeInf(infText(r.bytes)), oceanFiles());
    }
}

TEST(SchemeInf, UTF16NamesBeyondAsciiComeOutAsUTF8) {
    // "Flèche.cur" with a character outside the Basic Multilingual Plane.
    Bytes b = {0xFF, 0xFE};
    for (const char c : std::string("[Strings]\r\nx = Fl"))
        b.insert(b.end(), {static_cast<std::uint8_t>(c), 0});
    // U+1F600 takes a surrogate pair, D83D DE00, stored low byte first: 0x10000 + (0x3D << 10) +
    // 0x200 = 0x1F600. It must come out as one four-byte UTF-8 sequence, not as two of three
    // bytes.
    b.insert(b.end(), {0xE8, 0x00, 0x3D, 0xD8, 0x00, 0xDE}); // è, U+1F600
    EXPECT_EQ(infText(b), "[Strings]\r\nx = Fl\xC3\xA8\xF0\x9F\x98\x80");
}

// With no Schemes line, the value names under Control Panel\Cursors choose the roles, in any case,
// and only the last part of each path is kept.
TEST(SchemeInf, RoleValuesAloneNameTheFiles) {
    const std::string inf = "[Version]\n"
                            "signature=\"$CHICAGO$\"\n"
                            "[Install.Reg]\n"
                            "HKCU,\"Control Panel\\Cursors\",Arrow,0x00020000,\"%10%\\C\\%a%\"\n"
                            "HKCU,\"Control Panel\\Cursors\",\"ibeam\",0x00020000,%10%\\C\\b.cur\n"
                            "HKCU,\"Control Panel\\Cursors\",NotARole,0x00020000,\"x.cur\"\n"
                            "HKLM,\"Control Panel\\Cursors\",Hand,0x00020000,\"y.cur\"\n"
                            "[Strings]\n"
                            "a=\"My Arrow.cur\"\n";
    // The scheme name stays unset, and so does Hand: its line is under HKLM, not HKCU. The unknown
    // value name NotARole is passed over without failing the read.
    SchemeFiles want;
    want.files[static_cast<std::size_t>(Role::Arrow)] = "My Arrow.cur";
    want.files[static_cast<std::size_t>(Role::IBeam)] = "b.cur";
    expectFiles(readSchemeInf(inf), want);
}

TEST(SchemeInf, AFileThatAddsNoSchemeGivesNothing) {
    // An empty text, one with no registry lines, one that sets only another key, and one whose
    // scheme line is a comment all give an empty optional, not a SchemeFiles with no files.
    for (const char* inf :
         {"", "[Version]\r\nsignature=\"$CHICAGO$\"\r\n",
          "[DefaultInstall]\r\nAddReg=R\r\n[R]\r\n"
          "HKCU,\"Control Panel\\Desktop\",Wallpaper,,\"a.bmp\"\r\n",
          // The scheme's line commented out.
          "[R]\r\n; HKCU,\"Control Panel\\Cursors\\Schemes\",\"S\",,\"a.cur\"\r\n"})
        EXPECT_FALSE(readSchemeInf(inf).has_value()) << inf;
}

} // namespace
