// A file named on the command line: relative paths, the names that count as
// pictures, and the icon of any other file on top of the sample icon.
#include "app/edit_menu.h"
#include "history/undo_commands.h"
#include "platform/settings.h"
#include "resources/fallback_icons.h"
#include "resources/sample_icon.h"
#include "support/started_editor.h"

#include <QDir>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <filesystem>
#include <sys/stat.h>

namespace {

namespace fs = std::filesystem;

const std::string Data = std::string(KILN_TEST_DATA) + "/";

class CommandLineFile : public ::testing::Test {
protected:
    CommandLineFile() : home(QDir::currentPath()) {
        root = dir.path().toStdString();
        fs::create_directories(root + "/Icons/inner");
        fs::copy_file(Data + "valid/magick_32bit.ico", root + "/Icons/Arrow.ico");
        fs::copy_file(Data + "programs/groups32.exe", root + "/Icons/Tool.exe");
        const std::string program = root + "/Icons/Cut.exe";
        fs::copy_file(Data + "programs/groups32.exe", program);
        fs::resize_file(program, 600);
        // PNG data under other names: the loader reads them by content, so
        // they load only when their name sends them to the loader.
        for (const char* name : {"a.png", "b.PNG", "c.jpeg", "d.WMF", "e.txt", "f.pngx"})
            fs::copy_file(Data + "valid/pattern.png", root + "/Icons/" + name);
        QDir::setCurrent(QString::fromStdString(root + "/Icons/inner"));
        // An opened file joins the recent files in the settings store.
        UseSettingsFolder(root + "/settings");
    }
    ~CommandLineFile() override {
        UseSettingsFolder("");
        QDir::setCurrent(home);
    }

    QTemporaryDir dir;
    std::string root;
    QString home;
};

TEST_F(CommandLineFile, RelativePathsAreTakenFromTheCurrentFolder) {
    const std::string arrow = root + "/Icons/Arrow.ico";
    for (const std::string line : {"../Arrow.ico", "../../Icons/inner/../Arrow.ico",
                                   "/open ../arrow.ico", "/OPEN ../ARROW.ICO"}) {
        StartedEditor t(line);
        EXPECT_EQ(t.e.document.CurrentFile, arrow) << line;
        EXPECT_EQ(t.e.document.Caption, "Pixelkiln 3.0 [" + arrow + "]") << line;
        EXPECT_NE(t.e.surfaces.picReal.image(), sampleIcon()) << line;
        EXPECT_TRUE(t.dialogs.shown.empty()) << line;
    }
    QDir::setCurrent(QString::fromStdString(root + "/Icons"));
    StartedEditor bare("Arrow.ico");
    EXPECT_EQ(bare.e.document.CurrentFile, arrow);
}

TEST_F(CommandLineFile, PngJpegAndWmfNamesArePictures) {
    const struct {
        const char* name;
        bool picture;
    } rows[] = {{"a.png", true}, {"b.PNG", true},  {"c.jpeg", true},
                {"d.WMF", true}, {"e.txt", false}, {"f.pngx", false}};
    for (const auto& r : rows) {
        StartedEditor t("../" + std::string(r.name));
        // The pattern's top-left pixel is black; the icon of a document is not.
        EXPECT_EQ(t.e.surfaces.picReal.image().at(0, 0) == Black, r.picture) << r.name;
        EXPECT_EQ(t.e.history.undoSize(), r.picture ? 1u : 2u) << r.name;
        EXPECT_TRUE(t.dialogs.shown.empty()) << r.name;
    }
}

TEST_F(CommandLineFile, OtherFilesShowTheirIconOnTopOfTheSample) {
    const struct {
        const char* name;
        Colour at00; // the program's icon is the pattern: black at (0, 0)
        Bitmap icon;
    } rows[] = {{"Tool.exe", Black, {}},
                {"e.txt", TransparentColor, fallbackIcon(FallbackIcon::Document)},
                {"inner", TransparentColor, fallbackIcon(FallbackIcon::Folder)}};
    for (const auto& r : rows) {
        const std::string path = root + "/Icons/" + r.name;
        StartedEditor t(path);
        Editor& e = t.e;
        EXPECT_EQ(e.surfaces.picReal.image().at(0, 0), r.at00) << r.name;
        if (!r.icon.empty()) {
            EXPECT_EQ(e.surfaces.picReal.image(), r.icon) << r.name;
        }
        EXPECT_EQ(e.document.Caption, "Pixelkiln 3.0 [" + e.document.CurrentFile + "]") << r.name;
        EXPECT_FALSE(e.document.ImageModified) << r.name;
        EXPECT_TRUE(e.tools.DrawTool) << r.name;
        EXPECT_EQ(t.host.hourglass, (std::vector<bool>{true, false})) << r.name;
        // The sample stays below: the Edit menu can undo to it, the toolbar's
        // button is left disabled.
        EXPECT_EQ(e.history.undoSize(), 2u) << r.name;
        EXPECT_FALSE(e.undoButtons.undoButtonEnabled) << r.name;
        EXPECT_TRUE(editMenuState(e).undo) << r.name;
        UndoStep(e);
        EXPECT_EQ(e.surfaces.picReal.image(), sampleIcon()) << r.name;
    }
}

// The installed desktop entry runs "kilnedit /open %f"; from the menu, with no
// file, the program gets "/open" alone.
TEST_F(CommandLineFile, TheOpenPrefixAloneNamesNoFile) {
    for (const std::string line : {"/open", "/OPEN", "/open ", "/Open   ", "   "}) {
        StartedEditor t(line);
        EXPECT_EQ(t.e.document.CurrentFile, "") << line;
        EXPECT_EQ(t.e.document.Caption, "Pixelkiln 3.0") << line;
        EXPECT_EQ(t.e.surfaces.picReal.image(), sampleIcon()) << line;
        EXPECT_EQ(t.e.history.undoSize(), 1u) << line;
        EXPECT_TRUE(t.dialogs.shown.empty()) << line;
    }
    // A file beside it still opens.
    StartedEditor opened("/open ../arrow.ico");
    EXPECT_EQ(opened.e.document.CurrentFile, root + "/Icons/Arrow.ico");
}

// A pipe would wait for a writer before the window shows, and a device may
// never end: both are refused at once.
TEST_F(CommandLineFile, APipeOrADeviceIsRefusedWithoutWaiting) {
    const std::string pipe = root + "/Icons/waiting.ico";
    ASSERT_EQ(::mkfifo(pipe.c_str(), 0600), 0);
    const struct {
        std::string path;
        const char* kind;
    } rows[] = {{pipe, " is a pipe, not a file"}, {"/dev/zero", " is a device, not a file"}};
    for (const auto& r : rows) {
        StartedEditor t(r.path);
        ASSERT_EQ(t.dialogs.shown.size(), 1u) << r.path;
        EXPECT_EQ(t.dialogs.shown[0].text,
                  "Error # 75 - Path/File access error: " + r.path + r.kind);
        EXPECT_EQ(t.e.surfaces.picReal.image(), sampleIcon()) << r.path;
        EXPECT_EQ(t.e.document.CurrentFile, "") << r.path;
        EXPECT_EQ(t.e.document.Caption, "Pixelkiln 3.0") << r.path;
        EXPECT_FALSE(t.e.document.ImageModified) << r.path;
    }
}

TEST_F(CommandLineFile, AProgramThatCannotBeReadLeavesTheSample) {
    StartedEditor t(root + "/Icons/Cut.exe");
    ASSERT_EQ(t.dialogs.shown.size(), 1u);
    EXPECT_EQ(t.dialogs.shown[0].text.rfind(
                  "Error # 321 - Invalid file format: " + root + "/Icons/Cut.exe: ", 0),
              0u)
        << t.dialogs.shown[0].text;
    EXPECT_EQ(t.dialogs.shown[0].title, "Pixelkiln");
    EXPECT_EQ(t.e.surfaces.picReal.image(), sampleIcon());
    EXPECT_EQ(t.e.history.undoSize(), 1u);
    EXPECT_EQ(t.e.document.CurrentFile, "");
    EXPECT_EQ(t.e.document.Caption, "Pixelkiln 3.0");
    EXPECT_FALSE(t.e.document.ImageModified);
}

} // namespace
