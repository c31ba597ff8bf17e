// A file the user may not read, through every command that reads a file the
// user names: the message names the file and the fault, and nothing changes.
// Root reads any file, so these run only when the suite runs as an ordinary
// user (scripts/run_unprivileged.sh).
#include "codec/icon/icon_type.h"
#include "iconfile/icon_test_files.h"
#include "import/extract.h"
#include "import/open.h"
#include "platform/settings.h"
#include "support/kilnconv.h"
#include "support/started_editor.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;
using testicons::TempFolder;

// Gives each test a private copy of a valid icon with all permission bits removed, and a settings
// folder of its own inside the same temporary folder.
class UnreadableFile : public ::testing::Test {
protected:
    void SetUp() override {
        // A skip in SetUp keeps the test body from running, but TearDown still runs.
        if (::geteuid() == 0)
            GTEST_SKIP() << "root reads any file; run the suite as an ordinary user";
        UseSettingsFolder(dir.file("settings"));
        path = dir.file("locked.ico");
        fs::copy_file(std::string(KILN_TEST_DATA) + "/valid/magick_32bit.ico", path);
        // The permissions go last, since the copy has to be written first. Deleting the file later
        // needs rights on its folder, not on the file.
        fs::permissions(path, fs::perms::none);
    }
    void TearDown() override { UseSettingsFolder(""); }

    TempFolder dir;
    std::string path;
};

TEST_F(UnreadableFile, OpenAndExtractSayWhyAndChangeNothing) {
    const struct {
        const char* name;
        std::function<void(Editor&)> command;
    } commands[] = {{"Open", mnuOpen_Click}, {"Extract", mnuExtract_Click}};
    // Each command gets a fresh editor, so Extract is not judged on what Open left behind.
    for (const auto& c : commands) {
        StartedEditor t;
        Editor& e = t.e;
        const Bitmap image = e.surfaces.picReal.image();
        const std::string file = e.document.CurrentFile, caption = e.document.Caption;
        const std::size_t states = e.history.undoSize();
        // One queued choice answers the file dialog; the count of one below then shows that the
        // fault is reported once, not repeated.
        t.dialogs.opens = {FileChoice{path, 1}};
        c.command(e);
        ASSERT_EQ(t.dialogs.shown.size(), 1u) << c.name;
        EXPECT_EQ(t.dialogs.shown[0].text, "Error # 70 - Permission denied: " + path) << c.name;
        EXPECT_EQ(e.surfaces.picReal.image(), image) << c.name;
        EXPECT_EQ(e.document.CurrentFile, file) << c.name;
        EXPECT_EQ(e.document.Caption, caption) << c.name;
        // An unchanged undo count shows that the failed command recorded no step.
        EXPECT_EQ(e.history.undoSize(), states) << c.name;
    }
}

TEST_F(UnreadableFile, TheCommandLineSaysWhyAndKeepsTheSampleIcon) {
    StartedEditor t(path);
    ASSERT_EQ(t.dialogs.shown.size(), 1u);
    EXPECT_EQ(t.dialogs.shown[0].text, "Error # 70 - Permission denied: " + path);
    // A second editor started without a path supplies the sample icon to compare with.
    EXPECT_EQ(t.e.surfaces.picReal.image(), StartedEditor().e.surfaces.picReal.image());
}

TEST_F(UnreadableFile, TheConverterSaysWhyAndWritesNothing) {
    const std::string out = dir.file("out.ico");
    const ProgramRun run = kilnconv({path, out});
    ASSERT_NE(run.exitCode, -1) << run.err;
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_EQ(run.err, "kilnconv: Error # 70 - Permission denied: " + path + "\n");
    // The output must not exist even as an empty file.
    EXPECT_FALSE(fs::exists(out));
}

} // namespace
