/*
 * Runs the kilnconv program with many argument lists and checks its exit code, its messages and
 * the bytes of the files it writes. The expected bytes are not stored: they are worked out in the
 * test process by loading the same input, placing it in the edit image and encoding that, so the
 * program and the editor's own saving code must agree. Exit code 0 stands for success, 1 for an
 * input or output that failed, and 2 for a wrong command line. Tests that write files do so in a
 * temporary folder of their own. Two further tests look at the program file itself, to see how it
 * is linked.
 */
#include "codec/convert/convert.h"
#include "codec/xcursor/xcursor_writer.h"
#include "iconfile/icon_test_files.h"
#include "import/picture_loader.h"
#include "support/kilnconv.h"

#include <QBuffer>
#include <QImage>

#include <gtest/gtest.h>

#include <elf.h>

#include <algorithm>
#include <array>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <vector>

using namespace testicons;

namespace {

// Ends in a slash, so tests append a bare file name.
const std::string Valid = std::string(KILN_TEST_DATA) + "/valid/";

// The arguments, then those of a table row.
std::vector<std::string> plus(std::vector<std::string> args, const std::vector<std::string>& more) {
    // The row's options land behind the positional arguments: {in, out} and {"--type", "ico4"}
    // give in, out, --type, ico4. The tables therefore also exercise options that follow INPUT and
    // OUTPUT.
    args.insert(args.end(), more.begin(), more.end());
    return args;
}

// Gives the bytes a conversion without a hot spot must produce. A failed load is recorded with
// EXPECT, because the ASSERT macros can't be used in a function that returns a value; the empty
// Bitmap then lets the function finish, and the test still fails.
Bytes editorBytes(const std::string& input, IconType type) {
    KilnError error;
    const auto picture = LoadPicture(input, error);
    EXPECT_TRUE(picture) << error.message();
    return savedFileBytes(PlaceInEditImage(picture.value_or(Bitmap())), type);
}

TEST(Kilnconv, HelpSaysWhichColourBecomesTransparentAndVersionPrintsTheVersion) {
    const ProgramRun help = kilnconv({"--help"});
    EXPECT_EQ(help.exitCode, 0);
    // The searched text spans a line break, so rewrapping the help breaks this check as surely as
    // rewording it.
    EXPECT_NE(help.out.find("opaque pixel of exactly\nRGB(197,197,197)"), std::string::npos)
        << help.out;
    EXPECT_NE(help.out.find("kilnconv --type TYPE [--hotspot X,Y] --out-dir DIR INPUT..."),
              std::string::npos);
    const ProgramRun version = kilnconv({"--version"});
    EXPECT_EQ(version.exitCode, 0);
    // Compared whole, so this line has to change together with the program's version.
    EXPECT_EQ(version.out, "kilnconv 3.0\n");
}

TEST(Kilnconv, DoubleDashEndsTheOptions) {
    TempFolder dir;
    const std::string dashed = dir.file("-pattern.png");
    std::filesystem::copy_file(Valid + "pattern.png", dashed);
    // Here no name starts with a dash: this checks that "--" itself is not counted as INPUT or
    // OUTPUT.
    const ProgramRun plain = kilnconv({"--", Valid + "pattern.png", dir.file("a.ico")});
    EXPECT_EQ(plain.exitCode, 0) << plain.err;
    EXPECT_EQ(readBytes(dir.file("a.ico")), editorBytes(Valid + "pattern.png", IconType::Icon24));
    // A file whose name starts with a dash, reached from its own folder.
    const ProgramRun dashedRun = kilnconv({"--type", "cur", "--", "-pattern.png", "-out.cur"},
                                          {.workingDirectory = dir.path.string()});
    // Ends the test on -1, before the output file is read; an ordinary non-zero code is reported
    // by the next check instead.
    ASSERT_NE(dashedRun.exitCode, -1) << dashedRun.err;
    EXPECT_EQ(dashedRun.exitCode, 0) << dashedRun.err;
    // The program was given the relative name, but this process has another working folder, so it
    // loads the same file by its full path.
    EXPECT_EQ(readBytes(dir.file("-out.cur")), editorBytes(dashed, IconType::Cursor));
}

// The types of the program headers of kilnconv's ELF file; empty when it is
// no 64-bit ELF file.
std::vector<std::uint32_t> kilnconvSegments() {
    std::ifstream in(KILNCONV_PATH, std::ios::binary);
    Elf64_Ehdr header{};
    // A short read, a wrong magic number or a 32-bit class all give the empty list. The class must
    // be tested before the header's later fields are used, since their layout depends on it.
    if (!in.read(reinterpret_cast<char*>(&header), sizeof header) ||
        std::memcmp(header.e_ident, ELFMAG, SELFMAG) != 0 || header.e_ident[EI_CLASS] != ELFCLASS64)
        return {};
    std::vector<std::uint32_t> types;
    for (int i = 0; i < header.e_phnum; ++i) {
        Elf64_Phdr segment{};
        // Steps by the entry size the file states, not by sizeof segment. With e_phoff 64 and
        // e_phentsize 56, entry 2 is read at 64 + 2 * 56 = 176. The multiplication is done in 64
        // bits.
        in.seekg(
            static_cast<std::streamoff>(header.e_phoff + i * std::uint64_t{header.e_phentsize}));
        // A table that breaks off drops the entries already read, so a caller gets the whole list
        // or none.
        if (!in.read(reinterpret_cast<char*>(&segment), sizeof segment))
            return {};
        types.push_back(segment.p_type);
    }
    return types;
}

bool asksForLoader() {
    // PT_INTERP is the segment that names the dynamic loader; a fully static program has none. An
    // unreadable file also gives false here, so false alone does not prove a static program.
    const std::vector<std::uint32_t> types = kilnconvSegments();
    return std::find(types.begin(), types.end(), PT_INTERP) != types.end();
}

#if defined(__SANITIZE_ADDRESS__)
// GCC defines this macro under -fsanitize=address.
constexpr bool SanitizerBuild = true;
#elif defined(__has_feature)
// Clang answers through __has_feature. It is used only inside this branch because a compiler
// without it could not parse the call.
constexpr bool SanitizerBuild = __has_feature(address_sanitizer);
#else
constexpr bool SanitizerBuild = false;
#endif

TEST(Kilnconv, IsStaticOutsideSanitizerBuilds) {
    if (SanitizerBuild)
        GTEST_SKIP() << "AddressSanitizer runs only in a dynamic program";
    // Must come before the loader check: an empty list would make that one pass without having
    // looked at anything.
    ASSERT_FALSE(kilnconvSegments().empty()) << "not read as an ELF file";
    EXPECT_FALSE(asksForLoader()) << "kilnconv names a dynamic loader";
}

TEST(Kilnconv, LinksNoQt) {
    // ldd fails on a static program, so the exit status check below would fail for a reason that
    // has nothing to do with Qt.
    if (!asksForLoader())
        GTEST_SKIP() << "static: no library is loaded with it";
    // Standard error is merged in, so that ldd's own complaint shows up in the failure message.
    std::FILE* ldd = ::popen(("ldd " + std::string(KILNCONV_PATH) + " 2>&1").c_str(), "r");
    ASSERT_NE(ldd, nullptr);
    std::string out;
    std::array<char, 512> buf{};
    // A line longer than the buffer arrives in pieces; appending them joins it again, so a library
    // name can't be missed by being split.
    while (std::fgets(buf.data(), static_cast<int>(buf.size()), ldd))
        out += buf.data();
    EXPECT_EQ(::pclose(ldd), 0) << out;
    EXPECT_EQ(out.find("libQt"), std::string::npos) << out;
}

TEST(Kilnconv, BatchWritesOneFilePerInputAndReportsTheBadOnes) {
    TempFolder dir;
    const std::string out = dir.file("out");
    std::filesystem::create_directory(out);
    writeBytes(out + "/pattern_100x80.ico", Bytes(10, 7)); // replaced
    // Its output would be zero_images.ico, the same name the good GIF below asks for.
    const std::string bad = std::string(KILN_TEST_DATA) + "/invalid/zero_images.ico";
    // After the bad input, a good one with its name: its output is written.
    const std::string sameName = dir.file("zero_images.gif");
    std::filesystem::copy_file(Valid + "pattern.gif", sameName);
    // Of the six inputs three are written (pattern.png, the copied GIF, the BMP) and three fail
    // (the file without images, the absent one, the name clash). Failures sit between good inputs,
    // which shows that the batch carries on after each.
    const ProgramRun run =
        kilnconv({"--type", "ico4", "--out-dir", out, Valid + "pattern.png", bad, sameName,
                  dir.file("none.gif"), Valid + "pattern_100x80.bmp", Valid + "pattern.gif"});
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_EQ(readBytes(out + "/pattern.ico"),
              editorBytes(Valid + "pattern.png", IconType::Icon16));
    EXPECT_EQ(readBytes(out + "/pattern_100x80.ico"),
              editorBytes(Valid + "pattern_100x80.bmp", IconType::Icon16));
    // A failed input does not reserve its output name; only an output really written blocks a
    // later input.
    EXPECT_EQ(readBytes(out + "/zero_images.ico"), editorBytes(sameName, IconType::Icon16));
    EXPECT_FALSE(std::filesystem::exists(out + "/none.ico"));
    // One line per failed input, in the order of the inputs; pattern.gif would
    // overwrite the output of pattern.png.
    const std::string expected = "kilnconv: Error # 481 - Invalid picture: " + bad +
                                 ": the file holds no images\n" +
                                 "kilnconv: Error # 53 - File not found: " + dir.file("none.gif") +
                                 "\n" + "kilnconv: Error # 75 - Path/File access error: " + out +
                                 "/pattern.ico is also the output of " + Valid + "pattern.png\n";
    // Compared whole: an extra line, such as a usage hint, would fail too.
    EXPECT_EQ(run.err, expected);
    std::vector<std::string> names;
    for (const auto& e : std::filesystem::directory_iterator(out))
        names.push_back(e.path().filename().string());
    // directory_iterator gives its entries in no fixed order.
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names,
              (std::vector<std::string>{"pattern.ico", "pattern_100x80.ico", "zero_images.ico"}));

    // Repeats the batch with the --option=value spelling and a clean exit. The folder already
    // holds pattern.ico, which does not clash with pattern.cur.
    const ProgramRun good = kilnconv({"--type=cur", "--out-dir=" + out, Valid + "pattern.png"});
    EXPECT_EQ(good.exitCode, 0) << good.err;
    EXPECT_EQ(readBytes(out + "/pattern.cur"),
              editorBytes(Valid + "pattern.png", IconType::Cursor));
}

TEST(Kilnconv, BatchIntoAMissingFolderIsOneUsageError) {
    TempFolder dir;
    const std::string out = dir.file("gone");
    const ProgramRun run = kilnconv(
        {"--type", "ico24", "--out-dir", out, Valid + "pattern.png", Valid + "pattern.gif"});
    // A bad folder is a fault of the command line, hence 2 and not 1, and it is told once although
    // two inputs were given.
    EXPECT_EQ(run.exitCode, 2);
    EXPECT_EQ(run.err, "kilnconv: the folder " + out + " does not exist\nTry 'kilnconv --help'.\n");
    EXPECT_FALSE(std::filesystem::exists(out));
}

// A PNG of noise cut 200 bytes into its pixel data: too early for row 31 of
// any size.
Bytes cutPng(int side) {
    // Noise hardly compresses, so 200 bytes of data cover few pixels. At side 32 a row is 97 bytes
    // before compression (a filter byte and 32 * 3 colour bytes), so the cut falls near the third
    // row; at side 3000 a row is 9001 bytes and not even the first is complete.
    QImage image(side, side, QImage::Format_RGB32);
    std::uint32_t state = 12345;
    for (int y = 0; y < side; ++y)
        for (int x = 0; x < side; ++x) {
            // A fixed start value makes the same picture on every run. The shift drops the
            // generator's weakest low bits and leaves 24 bits of colour.
            state = state * 1103515245u + 12345u;
            image.setPixel(x, y, state >> 8);
        }
    QByteArray data;
    QBuffer buffer(&data);
    buffer.open(QIODevice::WriteOnly);
    EXPECT_TRUE(image.save(&buffer, "PNG"));
    const qsizetype idat = data.indexOf("IDAT");
    EXPECT_GT(idat, 0);
    // Keeps everything up to the chunk's name, its 4 letters and 200 bytes of data: with the name
    // at offset 37, 241 bytes. The chunk's length field stands before the name, so it still
    // promises the full data.
    return Bytes(data.begin(), data.begin() + idat + 4 + 200);
}

TEST(Kilnconv, TheSameFaultGivesTheSameMessageWhateverThePicturesSize) {
    TempFolder dir;
    std::string first;
    for (int side : {32, 3000}) {
        // The message quotes the input as it was given. The same relative name in two folders
        // keeps the texts comparable; full paths would differ by the folder.
        const std::string name = "cut.png";
        const std::string folder = dir.file(std::to_string(side));
        std::filesystem::create_directory(folder);
        writeBytes(folder + "/" + name, cutPng(side));
        const ProgramRun run = kilnconv({name, "out.ico"}, {.workingDirectory = folder});
        ASSERT_NE(run.exitCode, -1) << run.err;
        EXPECT_EQ(run.exitCode, 1) << side;
        const std::string& err = run.err;
        EXPECT_EQ(err.rfind("kilnconv: Error # 481 - Invalid picture: cut.png: ", 0), 0u) << err;
        // The side 32 run sets the text that the side 3000 run must repeat.
        if (first.empty())
            first = err;
        EXPECT_EQ(err, first) << side;
    }
}

TEST(Kilnconv, HelpAndUsageErrors) {
    const ProgramRun help = kilnconv({"--help"});
    EXPECT_EQ(help.exitCode, 0);
    // rfind with position 0 finds only a match at the very start, so the usage line must open the
    // help.
    EXPECT_EQ(help.out.rfind(
                  "Usage: kilnconv INPUT OUTPUT [--type ico24|ico8|ico4|ico1|cur|xcursor|png]", 0),
              0u);
    EXPECT_NE(help.out.find("--hotspot X,Y"), std::string::npos);
    // The rejected hot spots lie just outside the range 0 to 31: 32 for either coordinate, and -1.
    // The values 0 and 31 are accepted in the hot spot tests.
    const struct {
        std::vector<std::string> args;
        const char* message;
    } rows[] = {
        {{}, "expected INPUT and OUTPUT"},
        {{"a.png"}, "expected INPUT and OUTPUT"},
        {{"a.png", "b.ico", "c.ico"}, "expected INPUT and OUTPUT"},
        {{"a.png", "b.gif"}, "cannot tell the type from b.gif; give --type"},
        {{"a.png", "b.ico", "--type", "ico2"}, "unknown type ico2"},
        {{"a.png", "b.ico", "--type"}, "--type needs a value"},
        {{"a.png", "b.ico", "--colour"}, "unknown option --colour"},
        {{"--out-dir", "o", "a.png"}, "--out-dir needs --type"},
        {{"--type", "ico4", "--out-dir", "o"}, "expected at least one INPUT"},
        {{"--type", "ico4", "a.png", "--out-dir"}, "--out-dir needs a value"},
        {{"a.png", "b.cur", "--hotspot", "32,0"}, "bad hot spot '32,0'"},
        {{"a.png", "b.cur", "--hotspot=0,32"}, "bad hot spot '0,32'"},
        {{"a.png", "b.cur", "--hotspot", "-1,4"}, "bad hot spot '-1,4'"},
        {{"a.png", "b.cur", "--hotspot", "4"}, "bad hot spot '4'"},
        {{"a.png", "b", "--type", "xcursor", "--hotspot", "x,y"}, "bad hot spot 'x,y'"},
        {{"a.png", "b.cur", "--hotspot"}, "--hotspot needs a value"},
        {{"a.png", "b.ico", "--hotspot", "1,1"}, "--hotspot needs the type cur or xcursor"},
        {{"a.png", "b.cur", "--type", "ico8", "--hotspot", "1,1"},
         "--hotspot needs the type cur or xcursor"},
        {{"--type", "ico1", "--hotspot", "1,1", "--out-dir", "o", "a.png"},
         "--hotspot needs the type cur or xcursor"},
        // A second value would silently win over the first.
        {{"a.png", "b.ico", "--type", "ico1", "--type", "ico4"}, "--type is given more than once"},
        {{"a.png", "b.cur", "--hotspot=1,1", "--hotspot", "2,2"},
         "--hotspot is given more than once"},
        {{"--type", "ico4", "--out-dir", "o", "--out-dir=p", "a.png"},
         "--out-dir is given more than once"},
        {{"--version", "extra"}, "--version takes no other arguments"},
        {{"a.png", "--version"}, "--version takes no other arguments"},
    };
    for (const auto& r : rows) {
        const ProgramRun run = kilnconv(r.args);
        // The test creates none of the named inputs, so 2 instead of 1 also shows that the
        // arguments are judged before an input is opened.
        EXPECT_EQ(run.exitCode, 2) << r.message;
        EXPECT_NE(run.err.find(std::string("kilnconv: ") + r.message), std::string::npos)
            << run.err;
    }
}

TEST(Kilnconv, WritesTheBytesSaveAsWrites) {
    TempFolder dir;
    // Without --type the output's extension decides, in either case of letters (A.CUR). With it
    // the extension has no say: e.ico holds a cursor, and d.whatever is accepted.
    const struct {
        const char* input;
        const char* output;
        std::vector<std::string> extra;
        IconType type;
    } rows[] = {
        {"pattern.png", "a.ico", {}, IconType::Icon24},
        {"pattern.png", "A.CUR", {}, IconType::Cursor},
        {"pattern_100x80.bmp", "b.ico", {"--type", "ico4"}, IconType::Icon16},
        {"magick_three_sizes.ico", "c.ico", {"--type=ico8"}, IconType::Icon256},
        {"pattern.gif", "d.whatever", {"--type", "ico1"}, IconType::Monochrome},
        {"pillow_png_entries.ico", "e.ico", {"--type", "cur"}, IconType::Cursor},
    };
    for (const auto& r : rows) {
        const std::string out = dir.file(r.output);
        const ProgramRun run = kilnconv(plus({Valid + r.input, out}, r.extra));
        ASSERT_EQ(run.exitCode, 0) << r.input << ": " << run.err;
        EXPECT_EQ(readBytes(out), editorBytes(Valid + r.input, r.type))
            << r.input << " to " << r.output;
    }
}

TEST(Kilnconv, HotSpotMakesTheStandardCursorAndXCursorTakesItToo) {
    TempFolder dir;
    const std::string input = Valid + "pattern.png";
    KilnError error;
    const auto picture = LoadPicture(input, error);
    ASSERT_TRUE(picture) << error.message();
    const Bitmap image = PlaceInEditImage(*picture);
    // The expected bytes are built from one loaded picture, so the rows differ only in type and
    // hot spot. An X cursor without --hotspot gets 0,0, and --type xcursor wins over the extension
    // .cur.
    const struct {
        const char* output;
        std::vector<std::string> extra;
        Bytes expected;
    } rows[] = {
        {"a.cur", {"--hotspot", "31,0"}, savedFileBytes(image, IconType::Cursor, HotSpot{31, 0})},
        {"b.ico",
         {"--type", "cur", "--hotspot=4,30"},
         savedFileBytes(image, IconType::Cursor, HotSpot{4, 30})},
        {"c", {"--type", "xcursor"}, xcursorBytes(image, {0, 0})},
        {"d.cur", {"--type", "xcursor", "--hotspot", "9,8"}, xcursorBytes(image, {9, 8})},
    };
    for (const auto& r : rows) {
        const std::string out = dir.file(r.output);
        const ProgramRun run = kilnconv(plus({input, out}, r.extra));
        ASSERT_EQ(run.exitCode, 0) << r.output << ": " << run.err;
        EXPECT_EQ(readBytes(out), r.expected) << r.output;
    }
    // A batch of X cursors is named as cursor themes name them: no extension.
    const ProgramRun batch =
        kilnconv({"--type", "xcursor", "--hotspot", "1,2", "--out-dir", dir.file("theme"), input});
    // The same command is run twice with only the folder created in between, so the folder alone
    // accounts for the change from 2 to 0.
    EXPECT_EQ(batch.exitCode, 2) << "the folder does not exist yet";
    std::filesystem::create_directory(dir.file("theme"));
    const ProgramRun again =
        kilnconv({"--type", "xcursor", "--hotspot", "1,2", "--out-dir", dir.file("theme"), input});
    ASSERT_EQ(again.exitCode, 0) << again.err;
    EXPECT_EQ(readBytes(dir.file("theme/pattern")), xcursorBytes(image, {1, 2}));
}

TEST(Kilnconv, ACursorKeepsItsHotSpotUnlessAnotherIsGiven) {
    TempFolder dir;
    const std::string cursor = dir.file("arrow.cur");
    // The program makes its own input here: a cursor file that carries the hot spot 7,3.
    ASSERT_EQ(kilnconv({Valid + "pattern.png", cursor, "--hotspot", "7,3"}).exitCode, 0);
    KilnError error;
    const auto picture = LoadPicture(cursor, error);
    ASSERT_TRUE(picture) << error.message();
    const Bitmap image = PlaceInEditImage(*picture);
    // No --hotspot keeps 7,3, also when the type changes to X cursor; a given one replaces it, and
    // an icon is written without any.
    const struct {
        const char* output;
        std::vector<std::string> extra;
        Bytes expected;
    } rows[] = {
        {"same.cur", {}, savedFileBytes(image, IconType::Cursor, HotSpot{7, 3})},
        {"moved.cur",
         {"--hotspot", "0,31"},
         savedFileBytes(image, IconType::Cursor, HotSpot{0, 31})},
        {"theme", {"--type", "xcursor"}, xcursorBytes(image, {7, 3})},
        {"icon.ico", {}, savedFileBytes(image, IconType::Icon24, std::nullopt)},
    };
    for (const auto& r : rows) {
        const std::string out = dir.file(r.output);
        const ProgramRun run = kilnconv(plus({cursor, out}, r.extra));
        ASSERT_EQ(run.exitCode, 0) << r.output << ": " << run.err;
        EXPECT_EQ(readBytes(out), r.expected) << r.output;
    }
    // Converting a cursor to a cursor with nothing changed must give back the identical file.
    EXPECT_EQ(readBytes(dir.file("same.cur")), readBytes(cursor));
}

TEST(Kilnconv, ReplacesAnExistingOutputOnlyWhenTheConversionWorks) {
    TempFolder dir;
    const std::string out = dir.file("out.ico");
    // Ten bytes of value 7 are no icon, so either outcome is easy to tell from the old contents.
    writeBytes(out, Bytes(10, 7));
    const ProgramRun bad =
        kilnconv({std::string(KILN_TEST_DATA) + "/invalid/zero_images.ico", out});
    EXPECT_EQ(bad.exitCode, 1);
    EXPECT_NE(bad.err.find("kilnconv: Error # 481 - Invalid picture: "), std::string::npos)
        << bad.err;
    // The failed run must leave the old file as it was, neither emptied nor removed.
    EXPECT_EQ(readBytes(out), Bytes(10, 7));
    EXPECT_EQ(kilnconv({Valid + "pattern.png", out}).exitCode, 0);
    // The exact size shows that the old file was replaced and not appended to.
    EXPECT_EQ(readBytes(out).size(), 3266u);
}

TEST(Kilnconv, FileErrorsExitWithOne) {
    TempFolder dir;
    const ProgramRun missing = kilnconv({dir.file("none.png"), dir.file("a.ico")});
    EXPECT_EQ(missing.exitCode, 1);
    EXPECT_EQ(missing.err, "kilnconv: Error # 53 - File not found: " + dir.file("none.png") + "\n");
    // The input is good, so the output folder is the only fault. Here the message names the
    // output, and the code is 1, unlike the 2 for an absent --out-dir folder.
    const ProgramRun noFolder = kilnconv({Valid + "pattern.png", dir.file("gone/a.ico")});
    EXPECT_EQ(noFolder.exitCode, 1);
    EXPECT_EQ(noFolder.err,
              "kilnconv: Error # 76 - Path not found: " + dir.file("gone/a.ico") + "\n");
}

} // namespace
