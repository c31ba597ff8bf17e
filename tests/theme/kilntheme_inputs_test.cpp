// What kilntheme is handed in place of the files it reads, and what it
// echoes of them: pipes, devices, folders and broken links where a cursor,
// the hot spots, a scheme .inf or the marker of an earlier theme was looked
// for; names and lines built to forge the report or drive the terminal; and
// the messages for inputs that are wrong in a plain way. Each run is bounded
// by runProgram's minute, which only a hang would reach.
#include "codec/icon/icon_set_writer.h"
#include "codec/icon/icon_type.h"
#include "codec/picture/png_encoder.h"

#include "support/run_program.h"
#include "support/temp_folder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>
#include <vector>

namespace {

namespace fs = std::filesystem;
using namespace std::string_literals;
using testfiles::TempFolder;
using testfiles::writeBytes;

ProgramRun kilntheme(std::vector<std::string> args) {
    return runProgram(KILNTHEME_PATH, args);
}

// The fixed name T puts the theme in out / "T", where the tests look for it or plant an earlier
// one. The extra arguments go last.
ProgramRun themeOf(const fs::path& source, const fs::path& out,
                   const std::vector<std::string>& extra = {}) {
    std::vector<std::string> args = {source.string(), "--name", "T", "--out-dir", out.string()};
    args.insert(args.end(), extra.begin(), extra.end());
    return kilntheme(args);
}

// Copies by the string's length, so a NUL or any other control byte in s reaches the file.
Bytes textOf(const std::string& s) {
    return Bytes(s.begin(), s.end());
}

// A 32 x 32 cursor in the single colour c, with the hot spot h stored in the file.
Bytes cursorFile(Colour c, HotSpot h) {
    return savedFileBytes(Bitmap(32, 32, c), IconType::Cursor, h);
}

// A scheme .inf whose scheme value names `files` in the registry's order of
// roles (Arrow, Help, AppStarting, Wait, ...); an empty name leaves a role.
std::string schemeInf(const std::vector<std::string>& files) {
    // An empty name still gets its comma, because the position alone says which role a file is
    // for: {"Arrow.cur", "", "", "Wait.cur"} gives Arrow's path, three commas and then Wait's
    // path, the fourth entry.
    std::string value;
    for (std::size_t i = 0; i < files.size(); ++i)
        value += (i ? "," : "") + (files[i].empty() ? "" : "%10%\\Cursors\\S\\" + files[i]);
    // The quotes keep the commas of value within one field of the line. Names go in unescaped,
    // which lets the tests put control bytes into them.
    return "[Scheme.Reg]\r\nHKCU,\"Control Panel\\Cursors\\Schemes\",\"S\",0x00020000,\"" + value +
           "\"\r\n";
}

// Matches anywhere in the text, so callers add leading spaces or a closing newline to part where
// the place in the line matters.
bool has(const std::string& text, const std::string& part) {
    return text.find(part) != std::string::npos;
}

// A Unix socket bound at `path`, closed with the test.
struct BoundSocket {
    // Initialised before the constructor's body runs, so bind has a descriptor to work on.
    int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
    explicit BoundSocket(const fs::path& path) {
        sockaddr_un address{};
        address.sun_family = AF_UNIX;
        // string::copy writes no terminator; the zeroed address and the byte held back supply it.
        // A path longer than sun_path would be cut short here, so the folder's path has to be
        // brief.
        path.string().copy(address.sun_path, sizeof address.sun_path - 1);
        ::bind(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address);
    }
    // Closing leaves the socket's name in the folder. A copy of this struct would close the same
    // descriptor again, which is why the tests hold it by unique_ptr.
    ~BoundSocket() { ::close(fd); }
};

// What a name can lead to other than a plain file, and how the report says it.
struct SpecialKind {
    const char* what;
    // Creates the thing at the given path, which must still be free. The vector takes what has to
    // stay open after the call; only the socket uses it.
    std::function<void(const fs::path&, std::vector<std::unique_ptr<BoundSocket>>&)> make;
    // Begins with a space because it follows "it" in a note and "which" in an error.
    const char* said;
};

// ASSERT_EQ needs a function returning void, which these lambdas are. A failed one leaves only the
// lambda, and the test goes on.
const SpecialKind SpecialKinds[] = {
    {"a pipe", [](const fs::path& p, auto&) { ASSERT_EQ(::mkfifo(p.c_str(), 0600), 0); },
     " is a pipe, not a file"},
    {"a link to /dev/zero", [](const fs::path& p, auto&) { fs::create_symlink("/dev/zero", p); },
     " is a device, not a file"},
    {"a folder", [](const fs::path& p, auto&) { fs::create_directory(p); }, " is a folder"},
    {"a link to nothing", [](const fs::path& p, auto&) { fs::create_symlink("nowhere", p); },
     " is a link to nothing"},
    {"a loop of links",
     [](const fs::path& p, auto&) {
         // Two links that name each other: Wait.cur leads to Wait.cur~ and back. Both targets are
         // bare names, so they resolve within the links' own folder.
         fs::create_symlink(p.filename().string() + "~", p);
         fs::create_symlink(p.filename(), p.string() + "~");
     },
     " is a loop of links"},
    {"a socket",
     [](const fs::path& p, auto& sockets) { sockets.push_back(std::make_unique<BoundSocket>(p)); },
     " is a socket, not a file"},
};

// Opening a pipe to read waits for a writer, and /dev/zero has no end, so the program has to learn
// what a name leads to before it reads from it.
TEST(KilnthemeInputs, WhatIsNoPlainFileIsPassedOverAndNamedNeverWaitedOn) {
    for (const SpecialKind& kind : SpecialKinds) {
        SCOPED_TRACE(kind.what);
        // Lives for one kind, so its sockets stay bound through all the runs below and close
        // before the next kind.
        std::vector<std::unique_ptr<BoundSocket>> sockets;

        // A role file, the hot spots and a scheme .inf: passed over with a
        // note, the theme made of the rest.
        for (const char* name : {"Wait.cur", "hotspots", "install.inf"}) {
            SCOPED_TRACE(name);
            TempFolder source, out;
            // The one usable cursor, which is enough for the run to succeed once the special file
            // is passed over.
            writeBytes(source.path / "Arrow.cur", cursorFile(RGB(9, 9, 9), {1, 1}));
            kind.make(source.path / name, sockets);
            const ProgramRun run = themeOf(source.path, out.path);
            EXPECT_EQ(run.exitCode, 0) << run.err;
            EXPECT_TRUE(has(run.out, "Note: "s + name + " passed over: it" + kind.said + "\n"))
                << run.out;
            EXPECT_TRUE(has(run.out, "  Arrow       Arrow.cur, hot spot from the file")) << run.out;
            // Holds for all three names: Wait.cur is passed over, and in the other two cases
            // nothing offers a cursor for Wait.
            EXPECT_TRUE(has(run.out, "  Wait        (none)\n")) << run.out;
        }

        // A file a scheme names: the run fails, saying what the file is.
        {
            TempFolder source, out;
            writeBytes(source.path / "Arrow.cur", cursorFile(RGB(9, 9, 9), {1, 1}));
            // Wait.cur stands fourth, the place of the role Wait. A file found by its own name may
            // be passed over, but one that a scheme names is required, so the same obstacle now
            // ends the run with 1.
            writeBytes(source.path / "scheme.inf",
                       textOf(schemeInf({"Arrow.cur", "", "", "Wait.cur"})));
            kind.make(source.path / "Wait.cur", sockets);
            const ProgramRun run = themeOf(source.path, out.path);
            EXPECT_EQ(run.exitCode, 1);
            EXPECT_TRUE(
                has(run.err, "names the file 'Wait.cur' for the role Wait, which"s + kind.said))
                << run.err;
        }

        // The marker of an earlier theme: not one kilntheme wrote.
        {
            TempFolder source, out;
            writeBytes(source.path / "Arrow.cur", cursorFile(RGB(9, 9, 9), {1, 1}));
            // Creates T as well, since make needs an existing parent folder. The cursors folder
            // makes T look like an earlier theme in all but its marker.
            fs::create_directories(out.path / "T" / "cursors");
            kind.make(out.path / "T" / "index.theme", sockets);
            const ProgramRun run = themeOf(source.path, out.path);
            EXPECT_EQ(run.exitCode, 1);
            EXPECT_TRUE(has(run.err, "T exists and is not a theme kilntheme wrote")) << run.err;
        }
    }
}

TEST(KilnthemeInputs, NamesAreEscapedAndABadLineIsShownOnlyInPart) {
    {
        // A scheme can name any file; a folder can hold any name.
        TempFolder source, out;
        // ESC ] 0 ; text BEL is the terminal sequence that sets the window title, so echoing this
        // name raw would change the user's terminal.
        const std::string titled = "a\x1B]0;owned\x07.cur";
        writeBytes(source.path / titled, cursorFile(RGB(9, 9, 9), {1, 1}));
        writeBytes(source.path / "scheme.inf", textOf(schemeInf({titled})));
        // No scheme names this file. Written raw, the newline in its name would start a report
        // line that reads like one of kilntheme's own notes.
        writeBytes(source.path / "evil\nNote: forged.cur", cursorFile(RGB(9, 9, 9), {1, 1}));
        const ProgramRun run = themeOf(source.path, out.path);
        ASSERT_EQ(run.exitCode, 0) << run.err;
        // Each control byte appears as a backslash, x and two lower-case hex digits, and the
        // printable characters between them stay as they are.
        EXPECT_TRUE(has(run.out, "  Arrow       a\\x1b]0;owned\\x07.cur, hot spot from the file"))
            << run.out;
        EXPECT_FALSE(has(run.out, "\x1B")) << run.out;
        EXPECT_FALSE(has(run.out, "\nNote: forged")) << run.out;
    }
    {
        // Hot spots linked to a file of secrets: its first line fails to
        // parse and only its start is shown.
        TempFolder source, out, secrets;
        writeBytes(secrets.path / "shadow",
                   textOf("root:$6$Zq9sLk2P$0123456789abcdefghijklmnopqrstuvwxyz:19000:0:99999:7:"
                          "::\n"));
        // A link to a plain file is followed, unlike the special kinds above, so the text of the
        // target can reach the error message.
        fs::create_symlink(secrets.path / "shadow", source.path / "hotspots");
        writeBytes(source.path / "default.png", encodePng(maskedDesign(Bitmap(32, 32, 0))));
        const ProgramRun run = themeOf(source.path, out.path);
        EXPECT_EQ(run.exitCode, 1);
        // The excerpt is the line's first 40 characters: 17 up to the third dollar sign, ten
        // digits and the letters a to m, then three dots.
        EXPECT_TRUE(has(run.err, "hotspots: line 1: 'root:$6$Zq9sLk2P$0123456789abcdefghijklm...' "
                                 "is not NAME X Y"))
            << run.err;
        EXPECT_FALSE(has(run.err, "nopqrstuvwxyz")) << run.err;
    }
    {
        // A NUL in a UTF-16 .inf's file name, and a name of half a megabyte.
        TempFolder source, out;
        // The s suffix makes "Ar" a std::string, so that + appends the NUL; on a plain literal it
        // would be pointer arithmetic.
        const std::string text = schemeInf({"Ar"s + '\0' + "row.cur"});
        // FF FE is the byte order mark of little-endian UTF-16. The text is all ASCII, so each
        // character is its own byte and a zero: A becomes 41 00, and the NUL inside the name 00
        // 00.
        Bytes utf16 = {0xFF, 0xFE};
        for (const char c : text)
            utf16.insert(utf16.end(), {static_cast<std::uint8_t>(c), 0});
        writeBytes(source.path / "nul.inf", utf16);
        ProgramRun run = themeOf(source.path, out.path);
        EXPECT_EQ(run.exitCode, 1);
        EXPECT_TRUE(has(run.err, "nul.inf names the file 'Ar\\x00row.cur' for the role Arrow, and "
                                 "the folder has no such file\n"))
            << run.err;

        // Leaves long.inf as the only scheme in the folder, so the second run can be about nothing
        // else.
        fs::remove(source.path / "nul.inf");
        // 524,288 letters and ".cur". No file of that name is made, as no usual file system would
        // take one.
        writeBytes(source.path / "long.inf",
                   textOf(schemeInf({std::string(1 << 19, 'n') + ".cur"})));
        run = themeOf(source.path, out.path);
        EXPECT_EQ(run.exitCode, 1);
        // The message shortens the name in its middle: at least 90 letters at each end with three
        // dots between, and under 600 bytes in all.
        EXPECT_LT(run.err.size(), 600u) << run.err.substr(0, 600);
        EXPECT_TRUE(has(run.err, "names the file '" + std::string(90, 'n'))) << run.err;
        EXPECT_TRUE(has(run.err, "nnnn...nnnn")) << run.err;
        EXPECT_TRUE(has(run.err, std::string(90, 'n') + ".cur' for the role Arrow")) << run.err;
    }
}

TEST(KilnthemeInputs, MessagesSayWhatIsWrong) {
    const struct {
        const char* what;
        // Fills the source folder, which is empty when it is called.
        std::function<void(const fs::path&)> prepare;
        std::vector<std::string> extra;
        // In these rows 2 goes with an --inf that has no value, and 1 with files that are missing
        // or of no use.
        int exitCode;
        std::string said;
    } rows[] = {
        {"an .inf of 200 MB",
         [](const fs::path& s) {
             writeBytes(s / "Arrow.cur", cursorFile(RGB(9, 9, 9), {1, 1}));
             // resize_file needs an existing file, so an empty one is written first. It then grows
             // to 200 x 1,048,576 = 209,715,200 bytes without the test writing them, and the
             // message shows that number with commas.
             writeBytes(s / "install.inf", {});
             fs::resize_file(s / "install.inf", 200u << 20);
         },
         {},
         1,
         "install.inf is too large: 209,715,200 bytes, where a scheme .inf holds at most "},
        {"an .inf whose scheme names no file",
         [](const fs::path& s) {
             writeBytes(s / "install.inf", textOf(schemeInf({"", "", ""})));
         },
         {},
         1,
         "holds no usable cursor: install.inf names a scheme of no cursor file, and no .cur"},
        {"the same .inf chosen",
         [](const fs::path& s) {
             // Arrow.cur could make a theme by its own name, but a scheme chosen with --inf is
             // binding: when it names no file, the run fails and does not fall back on the folder.
             writeBytes(s / "Arrow.cur", cursorFile(RGB(9, 9, 9), {1, 1}));
             writeBytes(s / "install.inf", textOf(schemeInf({"", "", ""})));
         },
         {"--inf", "install.inf"},
         1,
         "/install.inf names no cursor file"},
        {"an .inf chosen that installs no scheme",
         [](const fs::path& s) {
             // README.INF on the command line finds readme.inf, and the message gives the name as
             // the folder spells it. This row also covers the form with an equals sign.
             writeBytes(s / "Arrow.cur", cursorFile(RGB(9, 9, 9), {1, 1}));
             writeBytes(s / "readme.inf", textOf("[Version]\nsignature=\"$CHICAGO$\"\n"));
         },
         {"--inf=README.INF"},
         1,
         "/readme.inf installs no cursor scheme"},
        {"an .inf chosen that is not there",
         [](const fs::path& s) {
             writeBytes(s / "Arrow.cur", cursorFile(RGB(9, 9, 9), {1, 1}));
         },
         {"--inf", "other.inf"},
         1,
         "--inf other.inf: "},
        {"an empty --inf", [](const fs::path&) {}, {"--inf="}, 2, "--inf needs a file"},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.what);
        TempFolder source, out;
        row.prepare(source.path);
        const ProgramRun run = themeOf(source.path, out.path, row.extra);
        EXPECT_EQ(run.exitCode, row.exitCode) << run.err;
        EXPECT_TRUE(has(run.err, row.said)) << row.said << " not in\n" << run.err;
        // A run that fails leaves nothing behind in the output folder, not even an empty T.
        EXPECT_TRUE(fs::is_empty(out.path));
    }

    // An --out-dir that is a file, for both programs.
    TempFolder source;
    // The source folder then holds this file and no cursor, yet the message expected is the one
    // about --out-dir, so that check comes first.
    const std::string file = source.file("plain");
    writeBytes(file, textOf("x"));
    const ProgramRun theme = themeOf(source.path, file);
    EXPECT_EQ(theme.exitCode, 2);
    EXPECT_TRUE(has(theme.err, "kilntheme: --out-dir " + file + " is not a folder\n")) << theme.err;
    const ProgramRun conv = runProgram(
        KILNCONV_PATH, {"--type", "ico24", "--out-dir", file, KILN_TEST_DATA "/valid/pattern.png"});
    EXPECT_EQ(conv.exitCode, 2);
    EXPECT_TRUE(has(conv.err, "kilnconv: --out-dir " + file + " is not a folder\n")) << conv.err;
}

TEST(KilnthemeInputs, OfTwoInfFilesTheReportSaysWhichDecidesAndInfChooses) {
    TempFolder source, out, elsewhere;
    // The names one and two say nothing of a role, so the file reported for Arrow shows which .inf
    // was followed.
    writeBytes(source.path / "one.cur", cursorFile(RGB(200, 0, 0), {1, 1}));
    writeBytes(source.path / "two.cur", cursorFile(RGB(0, 200, 0), {2, 2}));
    writeBytes(source.path / "a.inf", textOf(schemeInf({"one.cur"})));
    writeBytes(source.path / "b.inf", textOf(schemeInf({"two.cur"})));
    // The empty first entry leaves Arrow without a cursor and the second gives Help its file.
    // TWO.CUR has to match two.cur whatever the case, and the report uses the folder's spelling.
    writeBytes(elsewhere.path / "mine.inf", textOf(schemeInf({"", "TWO.CUR"})));

    ProgramRun run = themeOf(source.path, out.path);
    ASSERT_EQ(run.exitCode, 0) << run.err;
    for (const char* line :
         {", roles by a.inf:\n", "  Arrow       one.cur,",
          "Note: b.inf passed over: a.inf decides the roles, the first by name (--inf chooses)\n"})
        EXPECT_TRUE(has(run.out, line)) << line << " not in\n" << run.out;

    // Writes to the same output folder again: T now holds a theme that kilntheme wrote, so it is
    // replaced and not refused. B.INF matches b.inf.
    run = themeOf(source.path, out.path, {"--inf", "B.INF"});
    ASSERT_EQ(run.exitCode, 0) << run.err;
    for (const char* line : {", roles by b.inf:\n", "  Arrow       two.cur,",
                             "Note: a.inf passed over: --inf chose b.inf\n"})
        EXPECT_TRUE(has(run.out, line)) << line << " not in\n" << run.out;
    // The chosen file must not be listed among those passed over as well.
    EXPECT_FALSE(has(run.out, "Note: b.inf")) << run.out;

    // A path elsewhere: its files are still the source folder's.
    const std::string mine = (elsewhere.path / "mine.inf").string();
    run = themeOf(source.path, out.path, {"--inf=" + mine});
    ASSERT_EQ(run.exitCode, 0) << run.err;
    // The s suffixes give every element the type std::string; with plain literals among them the
    // list would have no single type to deduce.
    for (const std::string& line :
         {", roles by " + mine + ":\n", "  Arrow       (none)"s, "  Help        two.cur,"s,
          "Note: a.inf passed over: --inf chose " + mine + "\n",
          "Note: b.inf passed over: --inf chose " + mine + "\n"})
        EXPECT_TRUE(has(run.out, line)) << line << " not in\n" << run.out;

    const ProgramRun help = kilntheme({"--help"});
    EXPECT_TRUE(has(help.out, "  --inf FILE ")) << help.out;
}

} // namespace
