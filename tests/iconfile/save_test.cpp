// File > Save: the document written again to its file in the type it was
// opened or last saved as, through Save As's own writing; Save As when the
// document has no such file.
#include "codec/icon/cursor_writer.h"
#include "codec/icon/icon_reader.h"
#include "iconfile/icon_test_files.h"
#include "iconfile/save_as.h"
#include "iconfile/save_filter.h"
#include "import/extract.h"
#include "import/open.h"
#include "import/recent_files.h"
#include "platform/settings.h"
#include "support/editor_in_folder.h"
#include "support/file_faults.h"
#include "support/gesture.h"
#include "support/started_editor.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace {

using namespace testicons;
namespace fs = std::filesystem;

// The five types that hold a single image; the two entries for every size are left out.
const IconType AllTypes[] = {IconType::Icon24, IconType::Icon256, IconType::Icon16,
                             IconType::Monochrome, IconType::Cursor};

// Relies on the enum's values being the dialog's positions counted from 1, such as 3 for Icon16
// and 5 for Cursor. Renumbering either side breaks the saves made through this helper.
int filterIndexOf(IconType type) {
    return static_cast<int>(type);
}

// Starts from the editor as it is after start-up. The helpers use ASSERT, which on failure leaves
// only the helper and lets the calling test run on, so the first reported failure is the one to
// read.
struct SaveTest : EditorWithSettingsTest<StartedEditor> {
    // A stroke along a row in the left button's colour, or the right one's
    // where the row has the left one's already: a change to save.
    void edit(int row) {
        const Bitmap before = e.surfaces.picReal.image();
        drag(e, mouse::Left, cell(2, row), cell(20, row));
        if (e.surfaces.picReal.image() == before)
            drag(e, mouse::Right, cell(2, row), cell(20, row));
        // Guards the tests that follow: if the stroke changed nothing, a Save that wrote nothing
        // could look right.
        ASSERT_NE(e.surfaces.picReal.image(), before);
        ASSERT_TRUE(e.document.ImageModified);
    }
    void saveAs(const std::string& path, IconType type) {
        t.dialogs.saves.push_back(FileChoice{path, filterIndexOf(type)});
        ASSERT_EQ(mnuSave_Click(e), SaveOutcome::Saved);
    }
    void open(const std::string& path) {
        t.dialogs.opens.push_back(FileChoice{path, 1});
        mnuOpen_Click(e);
        ASSERT_EQ(e.document.CurrentFile, path);
    }
    // What Save must write now: the bytes Save As writes for the type.
    Bytes expectedBytes(IconType type) const {
        // Works from the image on screen at the moment of the call, so it has to be called after
        // the edit it should include.
        return savedFileBytes(e.surfaces.picReal.image(), type, e.document.CursorHotSpot);
    }
};

TEST_F(SaveTest, WritesAgainInTheTypeSaveAsChose) {
    for (const IconType type : AllTypes) {
        // The name has no extension, so Save can take the type only from what the document
        // remembers.
        const std::string path = dir.file("saved" + std::to_string(filterIndexOf(type)));
        saveAs(path, type);
        EXPECT_EQ(e.document.FileType, type);
        edit(5 + filterIndexOf(type));
        // Taken before the save, while the screen still shows the stroke in full colour; saving at
        // fewer colours replaces that image by what the file holds.
        const Bytes want = expectedBytes(type);
        // The file must still be the old one here, or the equality after the save would not show
        // that anything was written.
        ASSERT_NE(readBytes(path), want);
        const std::size_t dialogs = t.dialogs.saveRequests.size();
        const std::string caption = e.document.Caption;

        EXPECT_EQ(mnuSaveCurrent_Click(e), SaveOutcome::Saved);
        EXPECT_EQ(t.dialogs.saveRequests.size(), dialogs) << "no dialog";
        EXPECT_TRUE(t.dialogs.shown.empty()) << t.dialogs.shown[0].text;
        EXPECT_EQ(readBytes(path), want) << filterIndexOf(type);
        EXPECT_FALSE(e.document.ImageModified);
        EXPECT_EQ(e.document.CurrentFile, path);
        EXPECT_EQ(e.document.Caption, caption);
        EXPECT_EQ(e.document.FileType, type);
        // Save remembers no dialog choice.
        EXPECT_EQ(GetSetting("SaveIndex"), std::to_string(filterIndexOf(type)));
    }
}

TEST_F(SaveTest, WritesAgainInTheTypeAnOpenedFileHolds) {
    Bitmap drawn(32, 32, RGB(250, 10, 10));
    drawn.at(3, 4) = TransparentColor;
    struct Row {
        const char* name;
        Bytes file;
        std::optional<IconType> type; // nothing: Save asks
    };
    // The names all end in .file, so the type has to come from the contents. The editor's own
    // cursor is the hard row: its directory says type 1, as an icon's does, and it must still be
    // recognised as a cursor.
    const Row rows[] = {
        {"24-bit icon", savedFileBytes(drawn, IconType::Icon24), IconType::Icon24},
        {"256 colours", savedFileBytes(drawn, IconType::Icon256), IconType::Icon256},
        {"16 colours", savedFileBytes(drawn, IconType::Icon16), IconType::Icon16},
        {"monochrome", savedFileBytes(drawn, IconType::Monochrome), IconType::Monochrome},
        {"the editor's cursor", savedFileBytes(drawn, IconType::Cursor), IconType::Cursor},
        {"cursor with a hot spot", standardCursorBytes(drawn, {9, 2}), IconType::Cursor},
        {"PNG picture", readBytes(std::string(KILN_TEST_DATA) + "/valid/pattern.png"),
         std::nullopt},
    };
    for (const Row& r : rows) {
        const std::string path = dir.file(std::string(r.name) + ".file");
        writeBytes(path, r.file);
        open(path);
        EXPECT_EQ(e.document.FileType, r.type) << r.name;
        edit(9);
        // Kept from before the save, so that a hot spot lost or moved by the command shows up in
        // the byte comparison; (9, 2) is the one row with a value set on purpose.
        const std::optional<HotSpot> hotSpot = e.document.CursorHotSpot;
        // Ready in case Save asks. Where it does not, the answer stays unused and the next row's
        // assignment replaces it.
        t.dialogs.saves = {std::nullopt};
        const SaveOutcome outcome = mnuSaveCurrent_Click(e);
        if (!r.type) {
            EXPECT_EQ(outcome, SaveOutcome::Cancelled) << r.name;
            EXPECT_EQ(t.dialogs.saveRequests.size(), 1u) << r.name << ": Save As asked";
            EXPECT_EQ(readBytes(path), r.file) << r.name;
            t.dialogs.saveRequests.clear();
            continue;
        }
        EXPECT_EQ(outcome, SaveOutcome::Saved) << r.name;
        EXPECT_TRUE(t.dialogs.saveRequests.empty()) << r.name;
        EXPECT_EQ(readBytes(path), savedFileBytes(e.surfaces.picReal.image(), *r.type, hotSpot))
            << r.name;
        EXPECT_FALSE(e.document.ImageModified) << r.name;
    }
    // The PNG comes last, after the cursor with its hot spot at (9, 2), so this also checks that
    // opening a picture drops the previous document's hot spot.
    EXPECT_EQ(e.document.CursorHotSpot, std::nullopt) << "the PNG has none";
}

TEST_F(SaveTest, AnUntitledDocumentAsksAsSaveAsDoes) {
    const std::string named = dir.file("named.ico");
    // Clears the earlier requests first, so the count of one belongs to this call, and cancels, so
    // the document stays as it was for the next stage.
    const auto asks = [&](const char* when) {
        t.dialogs.saveRequests.clear();
        t.dialogs.saves = {std::nullopt};
        EXPECT_EQ(mnuSaveCurrent_Click(e), SaveOutcome::Cancelled) << when;
        ASSERT_EQ(t.dialogs.saveRequests.size(), 1u) << when;
        EXPECT_EQ(t.dialogs.saveRequests[0].filter, SaveFilter) << when;
    };
    asks("the sample at start-up");
    EXPECT_EQ(t.dialogs.saveRequests[0].fileName, "Created");

    saveAs(named, IconType::Icon16);
    const Bytes saved = readBytes(named);
    mnuNew_Click(e);
    edit(3);
    ASSERT_EQ(e.document.CurrentFile, named) << "New leaves CurrentFile as it was";
    asks("after New");
    // CurrentFile still holds named.ico at this point, so a name taken from it would read named
    // instead of Created.
    EXPECT_EQ(t.dialogs.saveRequests[0].fileName, "Created");
    EXPECT_EQ(readBytes(named), saved);

    // Extract names the program the icon came from: Save never writes it.
    const std::string program = dir.file("tool.exe");
    fs::copy_file(std::string(KILN_TEST_DATA) + "/programs/groups32.exe", program);
    const Bytes programBytes = readBytes(program);
    // The stroke drawn after New is still unsaved; No gives it up so that Extract can go on.
    t.dialogs.answers = {Answer::No};
    t.dialogs.opens = {FileChoice{program, 1}};
    mnuExtract_Click(e);
    ASSERT_EQ(e.document.CurrentFile, program);
    asks("after Extract");
    EXPECT_EQ(readBytes(program), programBytes);

    // Answered, it is Save As: the name and the type are the document's now.
    const std::string chosen = dir.file("chosen.cur");
    t.dialogs.saves = {FileChoice{chosen, 5}};
    EXPECT_EQ(mnuSaveCurrent_Click(e), SaveOutcome::Saved);
    EXPECT_EQ(e.document.CurrentFile, chosen);
    EXPECT_EQ(e.document.FileType, IconType::Cursor);
}

// A write that fails leaves the file whole, the image unsaved and the
// document as it was.
TEST_F(SaveTest, AFailedWriteLeavesTheFileAndTheChangesMarked) {
    const std::string path = dir.file("smile.ico");
    saveAs(path, IconType::Icon24);
    const Bytes old = readBytes(path);
    edit(7);
    const Bitmap drawn = e.surfaces.picReal.image();
    const std::string caption = e.document.Caption;
    SaveOutcome outcome;
    {
        // 1000 is below the 3266 bytes of a 24-bit icon. The block ends the limit before the files
        // are read and before the second attempt.
        testfaults::FileSizeLimit limit(1000);
        outcome = mnuSaveCurrent_Click(e);
    }
    EXPECT_EQ(outcome, SaveOutcome::Failed);
    ASSERT_EQ(t.dialogs.shown.size(), 1u);
    EXPECT_EQ(t.dialogs.shown[0].text.rfind("Error # 61 - Disk full: " + path, 0), 0u)
        << t.dialogs.shown[0].text;
    EXPECT_EQ(t.dialogs.shown[0].title, "Pixelkiln");
    EXPECT_EQ(readBytes(path), old);
    // The settings file lives in the same folder, so these two names are the full expected
    // content; a leftover partial file would appear as a third.
    EXPECT_EQ(testfaults::namesIn(dir.path), (std::vector<std::string>{"settings", "smile.ico"}))
        << "nothing left beside it";
    EXPECT_TRUE(e.document.ImageModified);
    EXPECT_EQ(e.surfaces.picReal.image(), drawn);
    EXPECT_EQ(e.document.CurrentFile, path);
    EXPECT_EQ(e.document.Caption, caption);
    EXPECT_EQ(e.document.FileType, IconType::Icon24);

    // The same save goes through once the disk has room.
    t.dialogs.shown.clear();
    EXPECT_EQ(mnuSaveCurrent_Click(e), SaveOutcome::Saved);
    // The expected bytes use the image from before the failure, which shows that the failed
    // attempt did not alter what is saved later.
    EXPECT_EQ(readBytes(path), savedFileBytes(drawn, IconType::Icon24));
}

TEST_F(SaveTest, AFolderWhereTheFileWasIsAFailureWithItsNumber) {
    const std::string path = dir.file("gone/a.cur");
    // The folder has to exist for the first save, which gives the document its name and type.
    // Removing it afterwards makes Save fail with number 76, a missing path.
    fs::create_directory(dir.file("gone"));
    saveAs(path, IconType::Cursor);
    fs::remove_all(dir.file("gone"));
    edit(4);
    EXPECT_EQ(mnuSaveCurrent_Click(e), SaveOutcome::Failed);
    ASSERT_EQ(t.dialogs.shown.size(), 1u);
    EXPECT_EQ(t.dialogs.shown[0].text.rfind("Error # 76 - Path not found: " + path, 0), 0u)
        << t.dialogs.shown[0].text;
    EXPECT_TRUE(e.document.ImageModified);
    EXPECT_EQ(e.document.CurrentFile, path);
}

// An opened icon that holds more than one image: Save writes every page
// again, each image as the file held it, the 32 x 32 one with the edit.
TEST_F(SaveTest, SaveOfAFileOfSeveralSizesWritesEveryPage) {
    const std::string path = dir.file("sizes.ico");
    fs::copy_file(std::string(KILN_TEST_DATA) + "/valid/magick_three_sizes.ico", path);
    KilnError error;
    // Read before the document is opened and saved, because the save replaces this file and the
    // old pages are needed for comparison.
    const std::optional<std::vector<IconImage>> before =
        ReadIconImages(readBytes(path), path, error);
    ASSERT_TRUE(before) << error.message();
    open(path);
    EXPECT_TRUE(e.document.KeepsEverySize);
    edit(2);
    EXPECT_EQ(mnuSaveCurrent_Click(e), SaveOutcome::Saved);
    EXPECT_TRUE(t.dialogs.shown.empty());
    EXPECT_FALSE(e.document.ImageModified);
    const std::optional<std::vector<IconImage>> after =
        ReadIconImages(readBytes(path), path, error);
    ASSERT_TRUE(after) << error.message();
    ASSERT_EQ(after->size(), before->size());
    for (const IconImage& now : *after) {
        // Pages are matched by width and not by position, so the order in the file may change;
        // this needs the widths in the sample to differ from each other.
        const auto was = std::find_if(before->begin(), before->end(),
                                      [&](const IconImage& b) { return b.width() == now.width(); });
        ASSERT_NE(was, before->end()) << now.width();
        EXPECT_EQ(now.bitCount, 32);
        // Only the 32 x 32 page is on screen and took the stroke. The other sizes must still show
        // their old pictures.
        if (now.width() == 32)
            EXPECT_EQ(now.picture(), e.surfaces.picReal.image());
        else
            EXPECT_EQ(now.picture(), was->picture()) << now.width();
    }
}

TEST_F(SaveTest, SavedFilesHeadTheRecentFiles) {
    const std::string a = dir.file("a.ico"), b = dir.file("b.ico");
    saveAs(a, IconType::Icon16);
    saveAs(b, IconType::Icon16);
    // The newest comes first. Opening a again moves it to the front without listing it twice,
    // giving a, b; saving to b then turns the list round, and the plain Save that follows leaves b
    // at the head.
    EXPECT_EQ(LoadRecentFiles(), (RecentFiles{b, a}));
    t.dialogs.opens = {FileChoice{a, 1}};
    mnuOpen_Click(e);
    EXPECT_EQ(LoadRecentFiles(), (RecentFiles{a, b}));
    t.dialogs.saves = {FileChoice{b, 3}};
    ASSERT_EQ(mnuSave_Click(e), SaveOutcome::Saved);
    ASSERT_EQ(mnuSaveCurrent_Click(e), SaveOutcome::Saved);
    EXPECT_EQ(LoadRecentFiles(), (RecentFiles{b, a}));
}

} // namespace
