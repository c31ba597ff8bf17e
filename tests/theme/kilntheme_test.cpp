// The program kilntheme run as a user runs it: which file plays which role,
// the Windows scheme it writes, its errors, and that a theme appears whole or
// not at all. The Windows cursors are read back by icotool, not by our own
// reader.
#include "codec/icon/icon_set_writer.h"
#include "codec/icon/icon_type.h"
#include "codec/picture/png_encoder.h"
#include "theme/scheme_inf.h"

#include "support/run_program.h"
#include "support/scoped_env.h"
#include "support/temp_folder.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;
using testfiles::readBytes;
using testfiles::TempFolder;
using testfiles::writeBytes;

// Runs the ordinary build and returns its exit code, standard output and error output. Tests that
// need a failing device call runProgram with KILNTHEME_IO_ERRORS_PATH instead, so a fault variable
// set with ScopedEnv is meant for that copy alone.
ProgramRun kilntheme(const std::vector<std::string>& args) {
    return runProgram(KILNTHEME_PATH, args);
}

// The bytes of the text as they stand, with no terminator and no change of line ends. Tests of CR
// LF or of a bare LF must therefore spell the line ends out in the literal.
Bytes textOf(const std::string& s) {
    return Bytes(s.begin(), s.end());
}

std::string textIn(const fs::path& p) {
    const Bytes b = readBytes(p);
    return std::string(b.begin(), b.end());
}

// 32 x 32 is the design size: the hot spots in the sources below are given in these pixels, and
// larger images scale them from here.
Bitmap solid(Colour c) {
    return Bitmap(32, 32, c);
}

// A cursor file made by the program's own writer, with `h` counted in the pixels of the 32 x 32
// design. Each role in a test gets its own colour, so a file that lands under the wrong role has
// other bytes.
Bytes cursorFile(Colour c, HotSpot h) {
    return savedFileBytes(solid(c), IconType::Cursor, h);
}

// A file's length and FNV-1a hash: short enough to print when it differs.
std::string fingerprint(const Bytes& b) {
    // The 64-bit FNV-1a start value. Each byte is XORed in before the multiplication, and the
    // product wraps modulo 2^64, which unsigned arithmetic defines and the hash relies on. Equal
    // fingerprints stand for equal files here; the length in front makes a cut-off file easy to
    // recognise in a failure message.
    std::uint64_t h = 14695981039346656037ull;
    for (const std::uint8_t c : b)
        h = (h ^ c) * 1099511628211ull;
    return std::to_string(b.size()) + " bytes, hash " + std::to_string(h);
}

// Every name in a folder, links and hidden names included, with what each
// holds: the test's picture of "nothing changed".
std::map<std::string, std::string> snapshot(const fs::path& folder) {
    // A folder that does not exist gives an empty map instead of an exception, so a snapshot can
    // be taken before a run has made anything. symlink_status looks at the name itself and does
    // not follow a link.
    std::map<std::string, std::string> out;
    if (!fs::exists(fs::symlink_status(folder)))
        return out;
    for (const auto& e : fs::recursive_directory_iterator(folder)) {
        const std::string rel = fs::relative(e.path(), folder).string();
        // Links have to be sorted out first, because is_regular_file follows them: a link to a
        // cursor would otherwise be recorded as a copy of its target, and a dangling link as a
        // folder. Recording the target text also makes a link pointed elsewhere show up as a
        // change.
        if (e.is_symlink())
            out[rel] = "-> " + fs::read_symlink(e.path()).string();
        else if (e.is_regular_file())
            out[rel] = fingerprint(readBytes(e.path()));
        else
            out[rel] = "folder";
    }
    return out;
}

// Names in `folder` left by a run: the hidden staging folders among them.
std::vector<std::string> namesIn(const fs::path& folder) {
    std::vector<std::string> names;
    for (const auto& e : fs::directory_iterator(folder))
        names.push_back(e.path().filename().string());
    // directory_iterator gives names in no particular order, so they are sorted before tests
    // compare them with a fixed list. The order is by byte: capitals come before small letters, as
    // in "Arrow.cur" before "install.inf".
    std::sort(names.begin(), names.end());
    return names;
}

// A Linux-named source: the CSS, legacy and Windows names mixed.
void linuxSource(const fs::path& folder) {
    // The two cursors carry their hot spots themselves, and they take the roles Arrow and Hand by
    // the names "default" and "hand2".
    writeBytes(folder / "default.cur", cursorFile(RGB(200, 0, 0), {2, 3}));
    writeBytes(folder / "hand2.cur", cursorFile(RGB(0, 200, 0), {10, 1}));
    // A PNG picture brings no hot spot of its own here, so the line for IBeam in the hotspots file
    // supplies it. The name there is given without its extension.
    writeBytes(folder / "IBeam.png", encodePng(maskedDesign(solid(RGB(0, 0, 200)))));
    writeBytes(folder / "hotspots", textOf("IBeam 16 30\n"));
}

TEST(Kilntheme, AnInfSchemeDecidesTheRolesWhateverTheFilesAreCalled) {
    TempFolder source, out;
    // The scheme names its files in other letter cases than the folder has;
    // the names alone would make "pointer.cur" the hand and "Arrow.cur" the
    // arrow.
    const std::string inf =
        "[Version]\r\nsignature=\"$CHICAGO$\"\r\n"
        "[Scheme.Reg]\r\n"
        "HKCU,\"Control Panel\\Cursors\\Schemes\",\"%SCHEME_NAME%\",0x00020000,"
        "\"%10%\\%CUR_DIR%\\%pointer%,,,,,%10%\\%CUR_DIR%\\%text%,,,,,,,,,%10%\\%CUR_DIR%\\%link%"
        "\"\r\n"
        "[Strings]\r\nCUR_DIR = \"Cursors\\Mine\"\r\nSCHEME_NAME = \"Mine\"\r\n"
        "pointer = \"POINTER.cur\"\r\ntext = \"My Text Select.CUR\"\r\nlink = \"arrow.cur\"\r\n";
    // The list in the scheme gives roles by position: the first entry is Arrow, the sixth IBeam
    // and the fifteenth Hand, and an empty entry means no cursor. Each entry is resolved through
    // [Strings] and then matched to the folder without regard to letter case: %link% gives
    // "arrow.cur", which is the file Arrow.cur, so that file becomes the hand although its name
    // says arrow.
    writeBytes(source.path / "Scheme.INF", textOf(inf));
    writeBytes(source.path / "pointer.cur", cursorFile(RGB(1, 2, 3), {0, 0}));
    writeBytes(source.path / "my text select.cur", cursorFile(RGB(4, 5, 6), {16, 16}));
    writeBytes(source.path / "Arrow.cur", cursorFile(RGB(7, 8, 9), {5, 0}));
    const ProgramRun run =
        kilntheme({source.path.string(), "--name", "Mine", "--out-dir", out.path.string()});
    ASSERT_EQ(run.exitCode, 0) << run.err;
    // The report shows file names as the folder spells them, not as the scheme does: "pointer.cur"
    // for the scheme's "POINTER.cur". Help is the second entry of the list, which is empty, so it
    // must be listed as having no cursor instead of being filled by a guess from file names.
    for (const char* line :
         {"roles by Scheme.INF:\n",
          "  Arrow       pointer.cur, hot spot from the file -> cursors/default\n",
          "  IBeam       my text select.cur, hot spot from the file -> cursors/text\n",
          "  Hand        Arrow.cur, hot spot from the file -> cursors/pointer\n",
          "  Help        (none)\n"})
        EXPECT_NE(run.out.find(line), std::string::npos) << line << "in\n" << run.out;
}

TEST(Kilntheme, FileNamesDecideWithoutAScheme) {
    TempFolder source, out;
    linuxSource(source.path);
    // A second file for the arrow: the Windows name wins over the CSS name.
    writeBytes(source.path / "arrow.CUR", cursorFile(RGB(9, 9, 9), {0, 0}));
    // A sound picture whose name belongs to no role. It must be passed over with a note and must
    // not make the run fail, unlike a damaged file that does play a role.
    writeBytes(source.path / "readme.png", encodePng(maskedDesign(solid(Black))));
    const ProgramRun run =
        kilntheme({source.path.string(), "--name", "L", "--out-dir", out.path.string()});
    ASSERT_EQ(run.exitCode, 0) << run.err;
    for (const char* line :
         {"roles by file names:\n", "  Arrow       arrow.CUR, hot spot from the file",
          "  Hand        hand2.cur, hot spot from the file",
          "  IBeam       IBeam.png, hot spot from hotspots line 1",
          "Note: default.cur passed over: arrow.CUR plays the role Arrow\n",
          "Note: readme.png passed over: no role has the name 'readme'\n"})
        EXPECT_NE(run.out.find(line), std::string::npos) << line << "in\n" << run.out;
}

// The .cur files of the Windows scheme as icotool lists them: each size
// Windows uses that was asked, with the hot spot scaled.
TEST(Kilntheme, TheWindowsSchemeHoldsEachRoleAtWindowsSizes) {
    TempFolder source, out;
    linuxSource(source.path);
    // The sizes asked for and the sizes written differ on purpose: 24 is left out of the Windows
    // cursors, and 32 is in them although it was not asked for. The expected list below is
    // therefore 32, 48, 64 and 128.
    const ProgramRun run = kilntheme({source.path.string(), "--name", "Lin", "--out-dir",
                                      out.path.string(), "--windows", "--sizes", "24,48,64,128"});
    ASSERT_EQ(run.exitCode, 0) << run.err;
    const fs::path win = out.path / "Lin-windows";
    // The whole list is compared, so a cursor for a role the source lacks, or any leftover file,
    // fails the test too.
    EXPECT_EQ(namesIn(win), (std::vector<std::string>{"Arrow.cur", "Hand.cur", "IBeam.cur",
                                                      "install.inf", "uninstall.inf"}));
    const struct {
        const char* file;
        HotSpot h;
    } rows[] = {{"Arrow.cur", {2, 3}}, {"Hand.cur", {10, 1}}, {"IBeam.cur", {16, 30}}};
    // Builds the exact text icotool should print, one line for each image, with indexes from 1 and
    // sizes rising. Hot spots scale by n / 32 and round down: Arrow's {2, 3} at 48 pixels is 2 *
    // 48 / 32 = 3 and 3 * 48 / 32 = 4 (from 4.5), and IBeam's {16, 30} at 128 is 64 and 120.
    for (const auto& r : rows) {
        std::string want;
        int index = 1;
        for (const int n : {32, 48, 64, 128})
            want +=
                "--cursor --index=" + std::to_string(index++) + " --width=" + std::to_string(n) +
                " --height=" + std::to_string(n) +
                " --bit-depth=32 --palette-size=0 --hotspot-x=" + std::to_string(r.h.x * n / 32) +
                " --hotspot-y=" + std::to_string(r.h.y * n / 32) + "\n";
        // Error output is joined to the listing and the whole is compared, so a complaint from
        // icotool about the file fails the test even when each image is listed correctly.
        EXPECT_EQ(commandOutput("icotool -l '" + (win / r.file).string() + "' 2>&1"), want)
            << r.file;
    }
    EXPECT_NE(run.out.find("(sizes 32 48 64 128)"), std::string::npos) << run.out;
}

// An icon's hot spot comes from the hotspots file; a cursor without a 32 x 32
// image has its nearest image reduced to the design, and keeps its own image
// at its own size.
TEST(Kilntheme, HotSpotsOfIconsAndOfCursorsWithout32Pixels) {
    TempFolder source, out;
    // An icon has no hot spot to read, so this role depends entirely on the line in the hotspots
    // file below.
    writeBytes(source.path / "Crosshair.ico",
               savedFileBytes(solid(RGB(9, 9, 9)), IconType::Icon24));
    writeBytes(source.path / "hotspots",
               textOf("# X Y in design pixels\r\ncrosshair.ico 20 12\r\n"));
    // One image of 64 x 64 and none of 32 x 32. Its hot spot {40, 8} is halved to {20, 4} for the
    // design, and 48 pixels then gives {30, 6}. The 64-pixel cursor keeps the image it came with,
    // and so {40, 8} unchanged.
    const SetImage big[] = {{maskedPicture(Bitmap(64, 64, RGB(1, 2, 3))), {40, 8}}};
    writeBytes(source.path / "SizeAll.cur", iconSetBytes(big, OutputKind::CursorSet));
    const ProgramRun run = kilntheme({source.path.string(), "--name", "H", "--out-dir",
                                      out.path.string(), "--windows", "--sizes", "32,48,64"});
    ASSERT_EQ(run.exitCode, 0) << run.err;
    // Each image's hot spot as icotool lists it.
    const auto hotSpots = [&](const char* file) {
        const std::string listed =
            commandOutput("icotool -l '" + (out.path / "H-windows" / file).string() + "' 2>&1");
        std::string found;
        // The loop has no step of its own: `at` moves to the end of the line just read, so the
        // next search starts behind the match. Without that it would find the same hot spot for
        // ever.
        for (std::size_t at = 0; (at = listed.find("--hotspot-x=", at)) != std::string::npos;) {
            const std::size_t end = listed.find('\n', at);
            found += listed.substr(at, end - at) + ";";
            at = end;
        }
        return found;
    };
    // The design hot spot {20, 12} at 32, 48 and 64 pixels: at 48 it is 20 * 48 / 32 = 30 and 12 *
    // 48 / 32 = 18.
    EXPECT_EQ(hotSpots("Crosshair.cur"), "--hotspot-x=20 --hotspot-y=12;"
                                         "--hotspot-x=30 --hotspot-y=18;"
                                         "--hotspot-x=40 --hotspot-y=24;");
    EXPECT_EQ(hotSpots("SizeAll.cur"), "--hotspot-x=20 --hotspot-y=4;"
                                       "--hotspot-x=30 --hotspot-y=6;"
                                       "--hotspot-x=40 --hotspot-y=8;");
    EXPECT_NE(run.out.find("Crosshair.ico, hot spot from hotspots line 2"), std::string::npos)
        << run.out;
    EXPECT_NE(run.out.find("SizeAll: 64 from SizeAll.cur's own images"), std::string::npos)
        << run.out;
}

TEST(Kilntheme, InstallInfFollowsTheStandardLayout) {
    TempFolder source, out;
    linuxSource(source.path);
    // The name holds a blank so that the quoting is tested as well: the folder and the scheme name
    // must both reach the .inf file as one quoted value.
    const ProgramRun run = kilntheme(
        {source.path.string(), "--name", "Lin Two", "--out-dir", out.path.string(), "--windows"});
    ASSERT_EQ(run.exitCode, 0) << run.err;
    const std::string inf = textIn(out.path / "Lin Two-windows" / "install.inf");
    // Every line ends in CR LF.
    for (std::size_t at = inf.find('\n'); at != std::string::npos; at = inf.find('\n', at + 1))
        ASSERT_TRUE(at > 0 && inf[at - 1] == '\r') << "a bare LF at " << at;
    // The start of each cursor's path in the file. The pieces between percent signs stay as they
    // are, since Windows puts the folder and the [Strings] values in when it installs the scheme.
    const std::string p = "%10%\\%CUR_DIR%\\%";
    // The cursors appear twice in the registry part: once as the comma-separated list stored under
    // the scheme's name, and once as a value for each role, which puts the scheme in force. The
    // list has to keep its empty places, 17 in all with two after the hand, because a role is
    // known only by its position; dropping a comma would shift every later cursor to another role.
    for (const std::string& line :
         {std::string("[Version]\r\nsignature=\"$CHICAGO$\"\r\n"),
          std::string("[DefaultInstall]\r\nCopyFiles = Scheme.Cur\r\nAddReg = Scheme.Reg\r\n"),
          std::string("[DestinationDirs]\r\nScheme.Cur = 10,\"%CUR_DIR%\"\r\n"),
          "HKCU,\"Control Panel\\Cursors\\Schemes\",\"%SCHEME_NAME%\",0x00020000,\"" + p +
              "pointer%,,,,," + p + "text%,,,,,,,,," + p + "link%,,\"\r\n",
          "HKCU,\"Control Panel\\Cursors\",Arrow,0x00020000,\"" + p + "pointer%\"\r\n",
          "HKCU,\"Control Panel\\Cursors\",IBeam,0x00020000,\"" + p + "text%\"\r\n",
          "HKCU,\"Control Panel\\Cursors\",Hand,0x00020000,\"" + p + "link%\"\r\n",
          std::string("[Scheme.Cur]\r\n\"Arrow.cur\"\r\n\"IBeam.cur\"\r\n\"Hand.cur\"\r\n"),
          std::string("CUR_DIR = \"Cursors\\Lin Two\"\r\nSCHEME_NAME = \"Lin Two\"\r\n")})
        EXPECT_NE(inf.find(line), std::string::npos) << line << "in\n" << inf;
    // A role the theme lacks gets the system's own cursor, as Windows' own
    // scheme sets it ("%%" is one percent sign), or none where that draws its
    // built-in one; no cursor of the scheme in force before stays.
    for (const std::string& line :
         {std::string("HKCU,\"Control Panel\\Cursors\",Help,0x00020000,"
                      "\"%%SystemRoot%%\\cursors\\aero_helpsel.cur\"\r\n"),
          std::string("HKCU,\"Control Panel\\Cursors\",Person,0x00020000,"
                      "\"%%SystemRoot%%\\cursors\\aero_person.cur\"\r\n"),
          std::string("HKCU,\"Control Panel\\Cursors\",Crosshair,0x00020000,\"\"\r\n")})
        EXPECT_NE(inf.find(line), std::string::npos) << line << "in\n" << inf;
    // Uninstalling deletes the files, sets the cursors back to the system's and then removes the
    // folder. `rd` is used without /s, so it takes away the folder only when it is empty and files
    // put there by someone else keep it. The doubled quotes inside the .inf string stand for
    // single ones, which a folder name with a blank such as "Lin Two" needs.
    const std::string uninstall = textIn(out.path / "Lin Two-windows" / "uninstall.inf");
    for (const std::string& line :
         {std::string("DelFiles = Scheme.Cur\r\nDelReg = Scheme.Reg\r\nAddReg = System.Reg\r\n"
                      "RegisterDlls = Scheme.Folder\r\n"),
          std::string("HKCU,\"Control Panel\\Cursors\",,0x00020000,\"Windows Default\"\r\n"),
          std::string("HKCU,\"Control Panel\\Cursors\",Arrow,0x00020000,"
                      "\"%%SystemRoot%%\\cursors\\aero_arrow.cur\"\r\n"),
          std::string("HKCU,\"Control Panel\\Cursors\",IBeam,0x00020000,\"\"\r\n"),
          std::string("[Scheme.Folder]\r\n11,,cmd.exe,,60,\"/c rd \"\"%10%\\%CUR_DIR%\"\"\"\r\n")})
        EXPECT_NE(uninstall.find(line), std::string::npos) << line << "in\n" << uninstall;
}

TEST(Kilntheme, AWindowsSchemeRoundTrips) {
    TempFolder source, out;
    linuxSource(source.path);
    ASSERT_EQ(kilntheme({source.path.string(), "--name", "A", "--out-dir", out.path.string(),
                         "--windows"})
                  .exitCode,
              0);
    const fs::path first = out.path / "A-windows";
    // The Windows folder of the first run is the source of the second. Its cursor files also have
    // names that play roles, so the check for "roles by install.inf" below is what shows that the
    // written scheme was read.
    const ProgramRun again =
        kilntheme({first.string(), "--name", "B", "--out-dir", out.path.string(), "--windows"});
    ASSERT_EQ(again.exitCode, 0) << again.err;
    EXPECT_NE(again.out.find("roles by install.inf:\n"), std::string::npos) << again.out;
    // The same roles, the same cursors, the same scheme but for its name.
    for (const char* file : {"Arrow.cur", "Hand.cur", "IBeam.cur"})
        EXPECT_EQ(readBytes(first / file), readBytes(out.path / "B-windows" / file)) << file;
    // Compares the links and their targets along with the cursor files, so an alias that was lost
    // or points elsewhere on the second pass is found.
    EXPECT_EQ(snapshot(out.path / "A" / "cursors"), snapshot(out.path / "B" / "cursors"));
    // These are copies to be edited: the name of the theme is replaced by N in both, and what
    // remains must then be identical. Any other difference between the two schemes fails the
    // comparison.
    std::string a = textIn(first / "install.inf"),
                b = textIn(out.path / "B-windows" / "install.inf");
    // Each pass replaces one occurrence of either name and searches again from the start. It ends
    // because the new text matches neither pattern. The three loops cover the three places a name
    // stands in: alone in quotes, after a colon at the end of a line, and as the last part of the
    // folder. The patterns carry those surroundings so that a capital A or B inside another word
    // is left alone.
    for (std::string* s : {&a, &b})
        for (std::size_t at; (at = s->find("\"A\"")) != std::string::npos ||
                             (at = s->find("\"B\"")) != std::string::npos;)
            s->replace(at, 3, "\"N\"");
    for (std::string* s : {&a, &b})
        for (std::size_t at; (at = s->find(": A\r")) != std::string::npos ||
                             (at = s->find(": B\r")) != std::string::npos;)
            s->replace(at, 4, ": N\r");
    // The loop for quoted names does not reach this one, since a backslash and not a quote stands
    // before the letter. The 10 characters replaced are "Cursors", the backslash, the letter and
    // the closing quote.
    for (std::string* s : {&a, &b})
        for (std::size_t at; (at = s->find("Cursors\\A\"")) != std::string::npos ||
                             (at = s->find("Cursors\\B\"")) != std::string::npos;)
            s->replace(at, 10, "Cursors\\N\"");
    EXPECT_EQ(a, b);
}

// One way to make a run fail. `prepare` fills the source and, where the fault lies there, the
// output folder; it is a plain function pointer, so the lambdas in the table cannot capture
// anything. `extra` is added to the usual arguments, and each text in `said` must occur somewhere
// in the error output.
struct ErrorRow {
    const char* what;
    void (*prepare)(const fs::path& source, const fs::path& out);
    std::vector<std::string> extra;
    int exitCode;
    std::vector<std::string> said; // each in the error output
};

// For rows whose fault is in the arguments, or is the empty source folder itself.
void nothing(const fs::path&, const fs::path&) {}

// Exit code 1 is for faults in the files and folders, 2 for faults in the arguments. Except where
// the fault is having no usable cursor, the rows about files hold little else that could fail, so
// the message expected can only come from the fault named.
const ErrorRow ErrorRows[] = {
    {"an empty folder", nothing, {}, 1, {"holds no usable cursor"}},
    {"files with no role's name",
     [](const fs::path& s, const fs::path&) {
         writeBytes(s / "cursor1.cur", cursorFile(Black, {0, 0}));
         writeBytes(s / "notes.txt", textOf("hello"));
     },
     {},
     1,
     {"holds no usable cursor"}},
    {"an .inf naming a file the folder lacks",
     [](const fs::path& s, const fs::path&) {
         // The arrow is present, so the second entry of the list, Help, is the only one without a
         // file. Only the last part of each path in the scheme is looked up in the source folder.
         writeBytes(s / "Arrow.cur", cursorFile(Black, {0, 0}));
         writeBytes(s / "install.inf",
                    textOf("[R]\nHKCU,\"Control Panel\\Cursors\\Schemes\",\"S\",,"
                           "\"%10%\\x\\Arrow.cur,%10%\\x\\Help Me.cur\"\n"));
     },
     {},
     1,
     {"Error # 53", "install.inf names the file 'Help Me.cur' for the role Help", "no such file"}},
    {"a damaged cursor",
     [](const fs::path& s, const fs::path&) {
         // The header of a cursor file takes 6 bytes and each directory entry 16, so 30 bytes
         // leave a readable start that promises more image data than the file has.
         Bytes b = cursorFile(Black, {0, 0});
         b.resize(30);
         writeBytes(s / "Wait.cur", b);
         // A sound cursor beside the damaged one: the run must fail as a whole instead of making a
         // theme without the Wait role.
         writeBytes(s / "Arrow.cur", cursorFile(Black, {0, 0}));
     },
     {},
     1,
     {"Error # 481", "Wait.cur (the role Wait)"}},
    {"a damaged animated cursor",
     [](const fs::path& s, const fs::path&) {
         writeBytes(s / "Wait.ani", textOf("RIFF\x04\x00\x00\x00"
                                           "ACON"));
     },
     {},
     1,
     {"Error # 481", "Wait.ani (the role Wait)"}},
    {"a picture that is not square",
     [](const fs::path& s, const fs::path&) {
         Bitmap b(32, 20, Black);
         writeBytes(s / "default.png", encodePng(maskedPicture(b)));
     },
     {},
     1,
     {"default.png", "32 x 20"}},
    {"a bad hot spots line",
     [](const fs::path& s, const fs::path&) {
         writeBytes(s / "default.png", encodePng(maskedDesign(solid(Black))));
         writeBytes(s / "hotspots", textOf("# fine\ndefault 3 40\n"));
     },
     {},
     1,
     {"hotspots: line 2: 'default 3 40' is not NAME X Y"}},
    {"an output folder not written by kilntheme",
     [](const fs::path& s, const fs::path& o) {
         writeBytes(s / "Arrow.cur", cursorFile(Black, {0, 0}));
         // A folder with an index.theme looks like a theme, but that alone must not let kilntheme
         // replace it.
         fs::create_directories(o / "T" / "cursors");
         writeBytes(o / "T" / "index.theme", textOf("[Icon Theme]\nName=T\n"));
     },
     {},
     1,
     {"T exists and is not a theme kilntheme wrote; give --force"}},
    {"a Windows folder not written by kilntheme",
     [](const fs::path& s, const fs::path& o) {
         writeBytes(s / "Arrow.cur", cursorFile(Black, {0, 0}));
         // Even an empty folder is not taken for one of kilntheme's own. Nothing stands in the way
         // of the X theme in this row, so the unchanged output folder also shows that it is not
         // written when the Windows folder is refused.
         fs::create_directories(o / "T-windows");
     },
     {"--windows"},
     1,
     {"T-windows exists and is not a theme kilntheme wrote"}},
    {"no --name", nothing, {"--name=", "--sizes", "32"}, 2, {"bad --name ''"}},
    {"a name with a slash", nothing, {"--name", "a/b"}, 2, {"bad --name 'a/b'"}},
    {"bad sizes", nothing, {"--sizes", "32,0"}, 2, {"bad --sizes '32,0'"}},
    {"an option twice", nothing, {"--windows", "--windows"}, 2, {"--windows is given more"}},
};

TEST(Kilntheme, ErrorsNameTheFileAndTheFaultAndWriteNothing) {
    for (const ErrorRow& row : ErrorRows) {
        SCOPED_TRACE(row.what);
        TempFolder source, out;
        row.prepare(source.path, out.path);
        // Taken after `prepare`, since some rows put folders into the output folder that must
        // still be there, unchanged, after the run.
        const auto before = snapshot(out.path);
        std::vector<std::string> args = {source.path.string(), "--out-dir", out.path.string()};
        // A usable name is added only if the row brings none of its own; otherwise the run would
        // fail for an option given twice. The prefix test accepts both spellings, "--name" with a
        // separate value and "--name=" with an empty one.
        bool named = false;
        for (const std::string& e : row.extra)
            named = named || e.rfind("--name", 0) == 0;
        if (!named)
            args.insert(args.end(), {"--name", "T"});
        args.insert(args.end(), row.extra.begin(), row.extra.end());
        const ProgramRun run = kilntheme(args);
        EXPECT_EQ(run.exitCode, row.exitCode) << run.err;
        for (const std::string& s : row.said)
            EXPECT_NE(run.err.find(s), std::string::npos) << s << " not in\n" << run.err;
        // rfind with position 0 can match only at the start, so the error output must begin with
        // the program's name; an earlier stray line would fail here.
        EXPECT_EQ(run.err.rfind("kilntheme: ", 0), 0u) << run.err;
        EXPECT_TRUE(run.out.empty()) << run.out;
        EXPECT_EQ(snapshot(out.path), before);
    }
}

TEST(Kilntheme, UsageErrorsForTheFoldersThemselves) {
    // One folder serves as source and output. It stays empty, which does no harm, as these runs
    // should stop at their arguments before any cursor is looked for.
    TempFolder source;
    const struct {
        std::vector<std::string> args;
        const char* said;
    } rows[] = {
        {{source.path.string(), "--name", "T", "--out-dir", "/nonexistent/x"},
         "the folder /nonexistent/x does not exist"},
        {{source.path.string(), "--name", "T"}, "--out-dir is needed"},
        {{"--name", "T", "--out-dir", source.path.string()}, "expected one SOURCE folder"},
        {{source.path.string(), "--out-dir", source.path.string()}, "--name is needed"},
    };
    for (const auto& r : rows) {
        const ProgramRun run = kilntheme(r.args);
        EXPECT_EQ(run.exitCode, 2) << r.said;
        EXPECT_NE(run.err.find(r.said), std::string::npos) << run.err;
    }
    // A source folder that is missing ends with 1, like other faults in the source, while a
    // missing output folder in the table above ends with 2.
    const ProgramRun missing = kilntheme(
        {(source.path / "nope").string(), "--name", "T", "--out-dir", source.path.string()});
    EXPECT_EQ(missing.exitCode, 1);
    EXPECT_NE(missing.err.find("nope"), std::string::npos) << missing.err;
}

TEST(Kilntheme, OurOwnThemeIsReplacedAndForceReplacesAnyOther) {
    TempFolder source, out;
    writeBytes(source.path / "Arrow.cur", cursorFile(RGB(1, 1, 1), {0, 0}));
    const std::vector<std::string> args = {source.path.string(), "--name",          "T",
                                           "--out-dir",          out.path.string(), "--windows"};
    ASSERT_EQ(kilntheme(args).exitCode, 0);
    const auto first = snapshot(out.path / "T");
    // A second role makes the new theme differ from the first, so the check that T changed cannot
    // pass on an old theme left in place.
    writeBytes(source.path / "Help.cur", cursorFile(RGB(2, 2, 2), {0, 0}));
    const ProgramRun again = kilntheme(args);
    ASSERT_EQ(again.exitCode, 0) << again.err;
    EXPECT_NE(snapshot(out.path / "T"), first);
    EXPECT_TRUE(fs::is_regular_file(out.path / "T" / "cursors" / "help"));
    EXPECT_TRUE(fs::is_regular_file(out.path / "T-windows" / "Help.cur"));
    // Also shows that the staging folders, the lock files and the replaced folders are gone after
    // a run that ended well.
    EXPECT_EQ(namesIn(out.path), (std::vector<std::string>{"T", "T-windows"}));

    fs::remove_all(out.path / "T");
    // A plain file now has the theme's name, while T-windows is still kilntheme's own, so only the
    // file can be the reason for the refusal. With --force it is replaced by a theme folder,
    // although it was never a folder itself.
    writeBytes(out.path / "T", textOf("a file of the user's"));
    EXPECT_EQ(kilntheme(args).exitCode, 1);
    std::vector<std::string> forced = args;
    forced.push_back("--force");
    const ProgramRun run = kilntheme(forced);
    ASSERT_EQ(run.exitCode, 0) << run.err;
    EXPECT_TRUE(fs::is_regular_file(out.path / "T" / "index.theme"));
    EXPECT_EQ(namesIn(out.path), (std::vector<std::string>{"T", "T-windows"}));
}

// A device that fails as the new theme is flushed, as a full or failing disk
// does: the run fails, and what was there before is as it was, with nothing
// beside it.
TEST(Kilntheme, AFailureMidWayLeavesNoThemeAndKeepsTheEarlierOne) {
    TempFolder source, out;
    linuxSource(source.path);
    const std::vector<std::string> args = {source.path.string(), "--name",          "T",
                                           "--out-dir",          out.path.string(), "--windows"};
    {
        // The variable names the folder under which the fault build reports device errors. The
        // braces end its life before the next run, which has to succeed.
        ScopedEnv eio("KILN_EIO_UNDER", out.path.string());
        const ProgramRun run = runProgram(KILNTHEME_IO_ERRORS_PATH, args);
        EXPECT_EQ(run.exitCode, 1);
        EXPECT_NE(run.err.find("Error # 57"), std::string::npos) << run.err;
        // Nothing was there before, so nothing may be there now, hidden staging folders and lock
        // files included.
        EXPECT_TRUE(namesIn(out.path).empty());
    }
    ASSERT_EQ(kilntheme(args).exitCode, 0);
    const auto before = snapshot(out.path);
    // Changes what the next run would write. Without a new role, a theme that was replaced in
    // spite of the failure could look just like the earlier one.
    writeBytes(source.path / "Wait.cur", cursorFile(RGB(3, 3, 3), {0, 0}));
    {
        ScopedEnv eio("KILN_EIO_UNDER", out.path.string());
        const ProgramRun run = runProgram(KILNTHEME_IO_ERRORS_PATH, args);
        EXPECT_EQ(run.exitCode, 1);
    }
    EXPECT_EQ(snapshot(out.path), before);
}

TEST(Kilntheme, InstallPutsTheThemeInTheUsersIconsFolder) {
    TempFolder source, out, data;
    linuxSource(source.path);
    // Keeps the test out of the real user's folders. "share" does not exist yet, so the run has to
    // make it and the icons folder in it.
    ScopedEnv xdg("XDG_DATA_HOME", (data.path / "share").string());
    const std::vector<std::string> args = {source.path.string(), "--name",          "Mine",
                                           "--out-dir",          out.path.string(), "--install"};
    const ProgramRun run = kilntheme(args);
    ASSERT_EQ(run.exitCode, 0) << run.err;
    const fs::path installed = data.path / "share" / "icons" / "Mine";
    EXPECT_EQ(snapshot(installed), snapshot(out.path / "Mine"));
    for (const char* line :
         {"gsettings set org.gnome.desktop.interface cursor-theme 'Mine'",
          "plasma-apply-cursortheme 'Mine'", "XCURSOR_THEME='Mine'", installed.c_str()})
        EXPECT_NE(run.out.find(line), std::string::npos) << line << " not in\n" << run.out;
    // Again: our own theme is replaced; someone else's is not.
    EXPECT_EQ(kilntheme(args).exitCode, 0);
    // The copy in the output folder is still kilntheme's own and may be replaced; only the empty
    // folder in the icons folder is not, and the message must name that one.
    fs::remove_all(installed);
    fs::create_directories(installed);
    const ProgramRun refused = kilntheme(args);
    EXPECT_EQ(refused.exitCode, 1);
    EXPECT_NE(refused.err.find(installed.string() + " exists and is not a theme"),
              std::string::npos)
        << refused.err;

    // Made in the icons folder itself, the theme is written there once.
    fs::remove_all(installed);
    // The output folder and the folder to install into are now the same, so both steps aim at one
    // path. The run must not stumble over the theme it has just made, nor leave a second name
    // beside it.
    const ProgramRun there = kilntheme({source.path.string(), "--name", "Mine", "--out-dir",
                                        (data.path / "share" / "icons").string(), "--install"});
    ASSERT_EQ(there.exitCode, 0) << there.err;
    EXPECT_TRUE(fs::is_regular_file(installed / "index.theme"));
    EXPECT_EQ(namesIn(data.path / "share" / "icons"), std::vector<std::string>{"Mine"});
}

// --install needs an absolute folder from XDG_DATA_HOME or else HOME: with
// neither, nothing is written (not even under "/.local").
TEST(Kilntheme, InstallRefusesWithoutAnAbsoluteDataFolder) {
    TempFolder source, out, home;
    linuxSource(source.path);
    const std::vector<std::string> args = {source.path.string(), "--name",          "Mine",
                                           "--out-dir",          out.path.string(), "--install"};
    // Pairs in which neither value is an absolute path. "~" is an ordinary relative name here: a
    // shell would expand it, but the program gets it as it stands.
    const struct {
        const char* xdg;
        const char* home;
    } refused[] = {{"", ""}, {"", "relative/home"}, {"rel/share", ""}, {"rel/share", "~"}};
    for (const auto& r : refused) {
        SCOPED_TRACE(std::string("XDG_DATA_HOME='") + r.xdg + "' HOME='" + r.home + "'");
        const ScopedEnv xdg("XDG_DATA_HOME", r.xdg), h("HOME", r.home);
        const ProgramRun run = kilntheme(args);
        EXPECT_EQ(run.exitCode, 2);
        EXPECT_NE(run.err.find("--install needs a folder for the user's data: neither "
                               "XDG_DATA_HOME nor HOME is an absolute path"),
                  std::string::npos)
            << run.err;
        // The refusal has to come before the theme is written to --out-dir, not only before it is
        // installed.
        EXPECT_TRUE(namesIn(out.path).empty());
    }
    // A relative XDG_DATA_HOME is passed over for HOME, as the XDG rules say.
    const ScopedEnv xdg("XDG_DATA_HOME", "rel/share"), h("HOME", home.path.string());
    const ProgramRun run = kilntheme(args);
    ASSERT_EQ(run.exitCode, 0) << run.err;
    EXPECT_TRUE(fs::is_regular_file(home.path / ".local/share/icons/Mine/index.theme"));
}

// With --windows the name is also a Windows folder, %10%\Cursors\NAME: names
// Windows refuses are a usage error that says why. Without --windows each of
// them makes an X theme, as the file system takes them.
TEST(Kilntheme, WindowsSchemeNamesWindowsCannotHoldAreRefused) {
    // Device names are looked for in the part before the first dot, with trailing blanks dropped
    // and in any letter case: "COM1.tar.gz" is refused for COM1 and "nul .x" for nul. The message
    // repeats that part as the user typed it. A hex escape in a literal takes in every hex digit
    // that follows it, so a name added here must not continue with one right after such an escape.
    const struct {
        std::string name;
        const char* why;
    } refused[] = {
        {"CON", "CON is the name of a device on Windows"},
        {"con.theme", "con is the name of a device on Windows"},
        {"Lpt9", "Lpt9 is the name of a device on Windows"},
        {"COM1.tar.gz", "COM1 is the name of a device on Windows"},
        {"nul .x", "nul is the name of a device on Windows"},
        {"aux", "aux is the name of a device on Windows"},
        {"PRN", "PRN is the name of a device on Windows"},
        {"COM\xC2\xB2", "COM\xC2\xB2 is the name of a device on Windows"},
        {"a:b", "Windows folder names cannot hold :"},
        {"star*", "Windows folder names cannot hold *"},
        {"what?", "Windows folder names cannot hold ?"},
        {"<x>", "Windows folder names cannot hold <"},
        {"a|b", "Windows folder names cannot hold |"},
        {"name.", "Windows drops a trailing dot"},
        {"name ", "Windows drops a trailing blank"},
        {"caf\xE9", "it is not UTF-8 text"},
        {"over\xC0\xAFlong", "it is not UTF-8 text"},
        {"half\xE2\x82", "it is not UTF-8 text"},
        {"surrogate\xED\xA0\x80", "it is not UTF-8 text"},
    };
    TempFolder source;
    linuxSource(source.path);
    for (const auto& r : refused) {
        SCOPED_TRACE(r.name);
        // A new output folder for each name, so the check for an empty folder sees only this run.
        TempFolder out;
        const ProgramRun run = kilntheme(
            {source.path.string(), "--name", r.name, "--out-dir", out.path.string(), "--windows"});
        EXPECT_EQ(run.exitCode, 2);
        EXPECT_NE(
            run.err.find("--name cannot name a Windows scheme (--windows): " + std::string(r.why)),
            std::string::npos)
            << run.err;
        EXPECT_TRUE(namesIn(out.path).empty());
        // The same name and folder without --windows: it must now succeed, which shows that the
        // rules for Windows names apply to the scheme alone.
        const ProgramRun x =
            kilntheme({source.path.string(), "--name", r.name, "--out-dir", out.path.string()});
        EXPECT_EQ(x.exitCode, 0) << x.err;
        EXPECT_TRUE(fs::is_regular_file(out.path / r.name / "index.theme"));
    }
    // Names that only look like them.
    for (const std::string name :
         {"CONSOLE", "COM10", "LPT", "con-theme", "Caf\xC3\xA9", "a.b", "AUX-ish.cur"}) {
        // Near misses, each one step from a refused name: CONSOLE is longer than CON, COM10 has
        // two digits, LPT has none, and in "AUX-ish.cur" the part before the dot is not AUX. The
        // dot in "a.b" is allowed because it is not the last character.
        SCOPED_TRACE(name);
        TempFolder out;
        const ProgramRun run = kilntheme(
            {source.path.string(), "--name", name, "--out-dir", out.path.string(), "--windows"});
        EXPECT_EQ(run.exitCode, 0) << run.err;
        EXPECT_TRUE(fs::is_regular_file(out.path / (name + "-windows") / "install.inf"));
    }
}

TEST(Kilntheme, HelpAndVersion) {
    const ProgramRun help = kilntheme({"--help"});
    EXPECT_EQ(help.exitCode, 0);
    // Only the start of the text is fixed, so the list of options after it can grow without a
    // change here.
    EXPECT_EQ(help.out.rfind("Usage: kilntheme SOURCE --name NAME --out-dir DIR", 0), 0u);
    const ProgramRun version = kilntheme({"--version"});
    EXPECT_EQ(version.exitCode, 0);
    EXPECT_EQ(version.out.rfind("kilntheme ", 0), 0u);
    // --version takes nothing beside it: a further argument is a usage error and is not ignored.
    EXPECT_EQ(kilntheme({"--version", "x"}).exitCode, 2);
}

} // namespace
