/*
 * Checks where IconOfFile finds the icon for a path: in a program, an icon file, a desktop entry,
 * the desktop theme or the built-in icons. Files builds a temporary folder with a sample of each
 * kind, and expectRows runs a table of them through IconOfFile, comparing source, name and size.
 * The order of the suites matters, because the built-in icons are expected while no
 * QGuiApplication runs and the theme's once the FileIcon suite has started one. The scaling to 32
 * x 32 and the built-in icons are then checked on their own.
 */
#include "import/file_icon.h"

#include "resources/fallback_icons.h"
#include "support/pattern.h"

#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>

namespace {

namespace fs = std::filesystem;

const std::string Data = std::string(KILN_TEST_DATA) + "/";

bool isPattern(const Bitmap& b) {
    if (b.width() != 32 || b.height() != 32)
        return false;
    for (int y = 0; y < 32; ++y)
        for (int x = 0; x < 32; ++x)
            if (b.at(x, y) != pattern(x, y))
                return false;
    return true;
}

// A folder of files to ask about, named as the rows of the tables below.
class Files {
public:
    // dir_ is constructed before this body runs, so path() already works here. A copy or link that
    // fails throws and ends the test at once.
    Files() {
        copy("programs/groups32.exe", "groups32.exe");
        copy("programs/nearest.exe", "nearest.exe");
        copy("programs/noicon.exe", "noicon.exe");
        copy("valid/magick_three_sizes.ico", "three.ico");
        // The upper-case ending must not matter: the tables expect this file to be taken as an
        // icon file.
        copy("valid/pillow_png_entries.ico", "SHOUT.ICO");
        copy("invalid/zero_images.ico", "empty.ico");
        copy("valid/pattern.png", "picture.png");
        write("notes.txt", "Some words.\n");
        write("no icon key.desktop", "[Desktop Entry]\nType=Application\nName=X\n");
        // The key for one language stands first, and the wanted key has spaces around its equals
        // sign. A reader that took the first line starting with Icon would answer folder instead
        // of the picture's path.
        write("absolute.desktop",
              "[Desktop Entry]\nName=X\nIcon[de]=folder\nIcon = " + path("picture.png") + "\n");
        // The Icon key in the other group comes first and must be passed over; the name expected
        // is folder, from [Desktop Entry].
        write("themed.desktop", "[Other]\nIcon=text-x-generic\n[Desktop Entry]\nIcon=folder\n");
        write("unknown.desktop", "[Desktop Entry]\nIcon=no-such-icon-anywhere\n");
        // Only the first 700 bytes are kept, so the program is broken off and must be refused as a
        // bad file format.
        write("cut.exe", read(Data + "programs/groups32.exe").substr(0, 700));
        fs::create_directory(path("a folder"));
        fs::create_symlink(path("groups32.exe"), path("link to a program"));
        // gone.exe is not created, so this link exists while its target does not.
        fs::create_symlink(path("gone.exe"), path("dangling"));
    }

    std::string path(const std::string& name) const {
        return (dir_.path() + "/").toStdString() + name;
    }

private:
    static std::string read(const std::string& p) {
        std::ifstream in(p, std::ios::binary);
        // The empty braces make the default iterator, which marks the end of the stream, so the
        // whole file is read.
        return std::string(std::istreambuf_iterator<char>(in), {});
    }
    void copy(const std::string& from, const std::string& to) {
        fs::copy_file(Data + from, path(to));
    }
    void write(const std::string& name, const std::string& text) {
        std::ofstream(path(name), std::ios::binary) << text;
    }
    // Deletes the folder and its contents when the Files object goes, so each test gets a fresh
    // one.
    QTemporaryDir dir_;
};

struct Row {
    const char* file;
    FileIconSource source;
    const char* name; // what was taken; a file named so in the folder stands for its path
};

// The ASSERT leaves this function at the first file that gives no icon, so later rows of that
// table go unchecked; the EXPECT lines carry on.
void expectRows(const Files& f, std::initializer_list<Row> rows) {
    for (const Row& r : rows) {
        KilnError error;
        const auto icon = IconOfFile(f.path(r.file), error);
        ASSERT_TRUE(icon) << r.file << ": " << error.message();
        EXPECT_EQ(icon->source, r.source) << r.file;
        // The name is looked up in the folder to tell paths from plain names: picture.png is there
        // and stands for its full path, while APPLE is not and is compared as it is.
        const std::string inFolder = f.path(r.name);
        EXPECT_EQ(icon->name, fs::exists(inFolder) ? inFolder : r.name) << r.file;
        EXPECT_EQ(icon->image.width(), 32) << r.file;
        EXPECT_EQ(icon->image.height(), 32) << r.file;
        const auto& px = icon->image.pixels();
        // Fewer than all 1024 pixels may be transparent, which catches an icon that came out
        // blank.
        EXPECT_LT(std::count(px.begin(), px.end(), TransparentColor), 32 * 32) << r.file;
    }
}

// Without a running QGuiApplication no theme is asked: our own icons stand in.
// This suite comes first, before the one below starts an application.
TEST(FileIconWithoutGui, OwnIconsStandInForTheTheme) {
    const Files f;
    // themed.desktop names an icon that a theme would have to supply, so it falls to the document
    // icon. absolute.desktop names a picture by its path and needs no theme.
    expectRows(f, {{"notes.txt", FileIconSource::Fallback, "document"},
                   {"a folder", FileIconSource::Fallback, "folder"},
                   {"noicon.exe", FileIconSource::Fallback, "program"},
                   {"themed.desktop", FileIconSource::Fallback, "document"},
                   {"groups32.exe", FileIconSource::Program, "APPLE"},
                   {"absolute.desktop", FileIconSource::DesktopEntry, "picture.png"}});
}

class FileIcon : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        // If an application already runs it is used as it is. app_ then stays null and the
        // teardown deletes nothing that belongs to others.
        if (QCoreApplication::instance() != nullptr)
            return;
        // Must be set before the application is constructed, as Qt picks its platform plugin then.
        // The offscreen one needs no display.
        qputenv("QT_QPA_PLATFORM", "offscreen");
        // QGuiApplication holds argc by reference and keeps using argv, so both must outlive it.
        // Locals of this function would be gone once it returns.
        static int argc = 1;
        static char name[] = "kilncore_tests";
        static char* argv[] = {name, nullptr};
        app_ = new QGuiApplication(argc, argv);
    }
    static void TearDownTestSuite() {
        delete app_;
        app_ = nullptr;
    }
    const Files f;

private:
    static inline QGuiApplication* app_ = nullptr;
};

TEST_F(FileIcon, EachKindOfFileFromItsSource) {
    // The link has no ending of its own yet gives the program's icon, so the kind is judged by
    // what the link leads to.
    expectRows(f, {
                      {"groups32.exe", FileIconSource::Program, "APPLE"},
                      {"link to a program", FileIconSource::Program, "APPLE"},
                      {"nearest.exe", FileIconSource::Program, "#1"},
                      // A program without icons shows its type's icon.
                      {"noicon.exe", FileIconSource::Theme, "application-x-executable"},
                      {"three.ico", FileIconSource::IconFile, "three.ico"},
                      {"SHOUT.ICO", FileIconSource::IconFile, "SHOUT.ICO"},
                      {"themed.desktop", FileIconSource::DesktopEntry, "folder"},
                      {"notes.txt", FileIconSource::Theme, "text-x-generic"},
                      {"picture.png", FileIconSource::Theme, "image-x-generic"},
                      {"a folder", FileIconSource::Theme, "inode-directory"},
                      // Entries whose icon cannot be found show the type's icon.
                      {"unknown.desktop", FileIconSource::Theme, "text-x-generic"},
                      {"no icon key.desktop", FileIconSource::Theme, "text-x-generic"},
                  });
}

TEST_F(FileIcon, PicturesKeepTheirPixels) {
    // Four ways to the same picture: a program, two icon files and a desktop entry that names a
    // PNG. All must give the test pattern pixel for pixel.
    for (const char* file : {"groups32.exe", "three.ico", "SHOUT.ICO", "absolute.desktop"}) {
        KilnError error;
        const auto icon = IconOfFile(f.path(file), error);
        ASSERT_TRUE(icon) << file << ": " << error.message();
        EXPECT_TRUE(isPattern(icon->image)) << file;
    }
    KilnError error;
    const auto absolute = IconOfFile(f.path("absolute.desktop"), error);
    EXPECT_EQ(absolute->name, f.path("picture.png"))
        << "the key without a language, spaces trimmed";
    // 24 x 24 of one blue, scaled up to the whole 32 x 32.
    const auto nearest = IconOfFile(f.path("nearest.exe"), error);
    EXPECT_EQ(nearest->image, Bitmap(32, 32, RGB(0, 0, 200)));
}

TEST_F(FileIcon, BadFilesAreRefusedWithTheFault) {
    const struct {
        const char* file;
        int number;
        const char* start;
    } rows[] = {
        {"missing.txt", error_code::FileNotFound, "File not found: "},
        {"dangling", error_code::FileNotFound, "File not found: "},
        {"cut.exe", error_code::BadFileFormat, "Invalid file format: "},
        {"empty.ico", error_code::InvalidPicture, "Invalid picture: "},
    };
    // The description must begin with the fault's text and the full path; rfind with position 0
    // tests just that, and whatever follows is left open. The dangling link is reported like a
    // missing file.
    for (const auto& r : rows) {
        KilnError error;
        EXPECT_FALSE(IconOfFile(f.path(r.file), error)) << r.file;
        EXPECT_EQ(error.number, r.number) << r.file;
        EXPECT_EQ(error.description.rfind(r.start + f.path(r.file), 0), 0u) << error.description;
    }
}

TEST(ScaleIconTo32, WholePixelsUpAndBlocksDown) {
    Bitmap small(16, 16, RGB(1, 2, 3));
    // Going from 16 to 32, each pixel becomes a 2 x 2 block, so (1, 0) fills x 2 to 3 and y 0 to
    // 1. The points (4, 0) and (1, 1) lie just outside it.
    small.at(1, 0) = TransparentColor;
    const Bitmap up = ScaleIconTo32(small);
    EXPECT_EQ(up.at(2, 0), TransparentColor);
    EXPECT_EQ(up.at(3, 1), TransparentColor);
    EXPECT_EQ(up.at(4, 0), RGB(1, 2, 3));
    EXPECT_EQ(up.at(1, 1), RGB(1, 2, 3));

    // 64 x 64: each 2 x 2 block averaged; transparent when 3 or 4 of it are.
    Bitmap big(64, 64, RGB(100, 100, 100));
    // One red pixel and three grey ones share this block: red is (200 + 3 * 100) / 4 = 125, green
    // and blue are (0 + 3 * 100) / 4 = 75.
    big.at(0, 0) = RGB(200, 0, 0);
    // The block at x 2 to 3 gets two transparent pixels and must stay opaque, averaging the opaque
    // ones alone. The block at x 4 to 5 gets three and must turn transparent.
    big.at(2, 0) = TransparentColor;
    big.at(3, 0) = TransparentColor;
    big.at(4, 0) = TransparentColor;
    big.at(5, 0) = TransparentColor;
    big.at(4, 1) = TransparentColor;
    const Bitmap down = ScaleIconTo32(big);
    EXPECT_EQ(down.at(0, 0), RGB(125, 75, 75));
    EXPECT_EQ(down.at(1, 0), RGB(100, 100, 100)) << "half transparent stays opaque";
    EXPECT_EQ(down.at(2, 0), TransparentColor);

    // Sides scale on their own: 64 x 8 becomes 2 x 1 blocks by 1 x 4 copies.
    Bitmap wide(64, 8, White);
    // Source pixels 2 and 3 merge into column 1, and source row 0 is repeated over rows 0 to 3.
    // Row 4 comes from source row 1, which is white.
    wide.at(2, 0) = Black;
    wide.at(3, 0) = Black;
    const Bitmap w = ScaleIconTo32(wide);
    EXPECT_EQ(w.at(1, 0), Black);
    EXPECT_EQ(w.at(1, 3), Black);
    EXPECT_EQ(w.at(1, 4), White);
    EXPECT_EQ(ScaleIconTo32(Bitmap(32, 32, Black)), Bitmap(32, 32, Black));
}

TEST(FallbackIcons, ThreeDistinctIconsWithTransparentEdges) {
    const Bitmap icons[] = {fallbackIcon(FallbackIcon::Document),
                            fallbackIcon(FallbackIcon::Folder),
                            fallbackIcon(FallbackIcon::Program)};
    for (const Bitmap& b : icons) {
        ASSERT_EQ(b.width(), 32);
        EXPECT_EQ(b.at(0, 0), TransparentColor);
        EXPECT_EQ(b.at(31, 31), TransparentColor);
        EXPECT_NE(b.at(16, 16), TransparentColor);
    }
    EXPECT_NE(icons[0], icons[1]);
    EXPECT_NE(icons[1], icons[2]);
}

} // namespace
