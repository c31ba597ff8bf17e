/*
 * Runs the Save As command with scripted dialogs and checks what reaches the disk, the document,
 * the stored settings and the screen. A test queues an answer for the save dialog, calls
 * mnuSave_Click, then looks at the outcome, at the requests and messages the dialogs recorded, and
 * at the bytes of the file. The fixture supplies one modified 32 x 32 picture; its settings and
 * dialog queues last for a whole test, so loops reset what the row before left behind. The last
 * tests come in through PromptSaveChanges and QueryUnload, where a cancelled or failed save has to
 * stop the caller.
 */
#include "app/lifecycle.h"
#include "codec/icon/icon_reader.h"
#include "codec/icon/icon_writer.h"
#include "history/undo_commands.h"
#include "iconfile/icon_test_files.h"
#include "iconfile/save_as.h"
#include "iconfile/save_filter.h"
#include "image/paint_down.h"
#include "platform/settings.h"
#include "support/editor_in_folder.h"
#include "support/file_faults.h"

#include <gtest/gtest.h>

#include <csignal>
#include <sys/resource.h>

using namespace testicons;
namespace fs = std::filesystem;

namespace {

// Seven pairs of label and pattern, compared character for character with the request. A filter
// index counts pairs from 1, so 1 is the 24-bit icon, 5 the cursor and 7 the last entry; inserting
// a pair shifts the indices used throughout these tests.
const std::string Filter =
    "24-bit Icon (*.ico)|*.ico|256 Color Icon (*.ico)|*.ico|16 Color Icon "
    "(*.ico)|*.ico|Monochrome Icon (*.ico)|*.ico|Cursor (*.cur)|*.cur|"
    "Icon with every size (*.ico)|*.ico|Cursor with every size (*.cur)|*.cur";

Bitmap picture() {
    Bitmap b(32, 32, RGB(250, 10, 10)); // nearest 16-colour entry: pure red
    // The blue line runs from bottom left to top right. Turning the rows upside down would move it
    // to the other diagonal, so a wrong row order in a written file shows up in the comparisons.
    for (int i = 0; i < 32; ++i)
        b.at(i, 31 - i) = RGB(0, 0, 255);
    // Both ends of the blue line become transparent, which leaves (1, 30) as the first blue pixel
    // and (0, 31) and (31, 0) to test the mask.
    b.at(0, 31) = TransparentColor;
    b.at(31, 0) = TransparentColor;
    return b;
}

struct SaveAsTest : EditorWithSettingsTest<> {
    std::string prog = dir.file("prog");
    SaveAsTest() {
        // The folder has to exist before a save, because the command leaves its preview there as
        // temp.ico.
        fs::create_directory(prog);
        e.paths.programFolder = prog;
        e.document.Caption = "Pixelkiln 3.0";
        e.surfaces.picReal = Surface(32, 32, TransparentColor);
        e.surfaces.picReal.setPicture(picture());
        // Repaints the zoomed view from the picture just set, so it has to follow setPicture.
        PaintDown(e);
        // Starts as modified so that a test can tell a save that cleared the mark from one that
        // left it.
        e.document.ImageModified = true;
    }
    // Queues one answer for the next save dialog; index is the position in Filter, counted from 1.
    void choose(const std::string& path, int index) {
        t.dialogs.saves.push_back(FileChoice{path, index});
    }
};

TEST_F(SaveAsTest, DialogGetsTheFilterAndTheDefaultName) {
    // An empty answer stands for Cancel. The request is recorded all the same, which lets the
    // tests inspect what the dialog was offered without writing a file.
    t.dialogs.saves.push_back(std::nullopt);
    EXPECT_EQ(mnuSave_Click(e), SaveOutcome::Cancelled);
    ASSERT_EQ(t.dialogs.saveRequests.size(), 1u);
    const FileDialogRequest& r = t.dialogs.saveRequests[0];
    EXPECT_EQ(r.filter, Filter);
    EXPECT_EQ(r.fileName, "Created");
    EXPECT_EQ(r.filterIndex, 0); // the dialog keeps what it was last given
    EXPECT_EQ(r.initDir, "");
}

TEST_F(SaveAsTest, StoredFolderAndTypeAreUsedOnlyWhenBothArePresent) {
    const struct {
        const char* dir;
        const char* index;
        int wantIndex;
        const char* wantDir;
    } rows[] = {{"/icons/", "3", 3, "/icons/"},
                {"/icons/", "", 0, ""},
                {"", "3", 0, ""},
                {"/icons/", "three", 0, ""}}; // unusable: as if missing
    // Settings outlive a row, so each row writes both of them, empty strings included. Requests
    // pile up too, hence back() for the one just made.
    for (const auto& r : rows) {
        SaveSetting("SaveDir", r.dir);
        SaveSetting("SaveIndex", r.index);
        t.dialogs.saves.push_back(std::nullopt);
        mnuSave_Click(e);
        EXPECT_EQ(t.dialogs.saveRequests.back().filterIndex, r.wantIndex)
            << r.dir << "|" << r.index;
        EXPECT_EQ(t.dialogs.saveRequests.back().initDir, r.wantDir) << r.dir << "|" << r.index;
    }
}

// Needs no editor, since the name follows from the two arguments alone. The last extension goes
// and the rest is put in lower case, beyond ASCII too: a.b.ico gives a.b, and ÄPFEL.ico gives
// äpfel. A document called Untitled falls back to Created.
TEST(DefaultSaveName, FromTheDocumentTheCaptionNames) {
    const struct {
        const char* currentFile;
        const char* caption; // nullptr: the caption naming currentFile
        const char* name;
    } rows[] = {
        {"", "Pixelkiln 3.0", "Created"},
        // After New the caption names no document, whatever CurrentFile holds.
        {"/home/ann/Icons/Smile.ico", "Pixelkiln 3.0 [Untitled]", "Created"},
        {"/home/ann/Icons/Smile.ICO", nullptr, "smile"},
        {"/home/ann/Icons/ÄPFEL.ico", nullptr, "äpfel"},
        {"/home/ann/my.icons/Arrow", nullptr, "arrow"}, // dot only in a folder's name
        {"/home/ann/a.b.ico", nullptr, "a.b"},
        {"Plain.ico", nullptr, "plain"},
        {"/home/ann/Untitled", nullptr, "Created"},
        // Brackets are part of the name.
        {"/home/ann/a [draft].ico", nullptr, "a [draft]"},
        {"/home/ann/[old]/b].ico", nullptr, "b]"},
        {"/home/ann/c[1.ico", nullptr, "c[1"},
    };
    for (const auto& r : rows) {
        // The rows with a caption of their own are those where it names no document; the others
        // get the caption the editor would show for that path.
        const std::string caption = r.caption ? r.caption : captionFor(r.currentFile);
        EXPECT_EQ(DefaultSaveName(r.currentFile, caption), r.name) << r.currentFile;
    }
}

// The caption wraps the path in brackets, so here one pair sits inside another. The offered name
// must survive that on the way through the command, not just in DefaultSaveName.
TEST_F(SaveAsTest, TheDialogOffersTheNameOfABracketedDocument) {
    const std::string path = dir.file("a [draft].ico");
    e.document.CurrentFile = path;
    e.document.Caption = captionFor(path);
    t.dialogs.saves.push_back(std::nullopt);
    mnuSave_Click(e);
    ASSERT_EQ(t.dialogs.saveRequests.size(), 1u);
    EXPECT_EQ(t.dialogs.saveRequests[0].fileName, "a [draft]");
}

TEST_F(SaveAsTest, CancelChangesNothing) {
    t.dialogs.saves.push_back(std::nullopt);
    EXPECT_EQ(mnuSave_Click(e), SaveOutcome::Cancelled);
    EXPECT_EQ(e.document.Caption, "Pixelkiln 3.0");
    EXPECT_EQ(e.document.CurrentFile, "");
    EXPECT_TRUE(e.document.ImageModified);
    // The settings start out empty, so an empty string here means that the cancelled dialog's
    // folder and type were not stored.
    EXPECT_EQ(GetSetting("SaveDir"), "");
    EXPECT_EQ(GetSetting("SaveIndex"), "");
    EXPECT_TRUE(t.dialogs.shown.empty());
}

struct TypeRow {
    const char* name;
    int index;
    const char* file;
    // Whole file size for a 32 x 32 image. At 256 colours it is 6 + 16 bytes of directory, a
    // 40-byte header, 1024 of palette, 1024 of pixels and 128 of mask: 2238. The 24-bit rows are 4
    // bytes longer than the same sum, which gives 3262, so take their length from the table.
    std::size_t length;
    std::uint16_t planesAndBitCount; // bytes 10 and 12 of the directory entry
    std::uint16_t bitsPerPixel;
};

class SaveEachType : public SaveAsTest, public ::testing::WithParamInterface<TypeRow> {};

TEST_P(SaveEachType, WritesTheLayoutAndShowsWhatWasStored) {
    const TypeRow& r = GetParam();
    const std::string path = dir.file(r.file);
    choose(path, r.index);
    ASSERT_EQ(mnuSave_Click(e), SaveOutcome::Saved);
    // The text after << is evaluated only when the check fails, that is when a message exists, so
    // shown[0] is not read from an empty list.
    EXPECT_TRUE(t.dialogs.shown.empty()) << t.dialogs.shown[0].text;

    const Bytes f = readBytes(path);
    ASSERT_EQ(f.size(), r.length);
    EXPECT_EQ(u16(f, at::Type), 1); // also for the cursor
    EXPECT_EQ(u16(f, at::EntryPlanes), r.planesAndBitCount);
    EXPECT_EQ(u16(f, at::EntryBitCount), r.planesAndBitCount);
    EXPECT_EQ(u16(f, at::InfoBitCount), r.bitsPerPixel);
    // The expected bytes come from the project's own writer, so this proves that the command
    // stored that layout unchanged; the fixed numbers above are the independent check. The result
    // of iconTypeForFilterIndex is dereferenced unchecked, so a row must use an index that has a
    // type.
    EXPECT_EQ(f, savedFileBytes(picture(), *iconTypeForFilterIndex(r.index)));

    EXPECT_EQ(e.document.CurrentFile, path);
    EXPECT_EQ(e.document.Caption, "Pixelkiln 3.0 [" + path + "]");
    EXPECT_FALSE(e.document.ImageModified);
    // The folder is stored with a trailing slash and without the file name.
    EXPECT_EQ(GetSetting("SaveDir"), dir.path.string() + "/");
    EXPECT_EQ(GetSetting("SaveIndex"), std::to_string(r.index));
    KilnError error;
    const auto stored = ReadIconFile(path, error);
    ASSERT_TRUE(stored) << error.message();
    // Compared with the file and not with picture(), because a save at fewer colours replaces the
    // image on screen by the reduced one.
    EXPECT_EQ(e.surfaces.picReal.image(), stored->picture());
    EXPECT_EQ(e.surfaces.picReal.Point(0, 31), TransparentColor);
    // The preview file is there again, with the reloaded image.
    const auto preview = ReadIconFile(prog + "/temp.ico", error);
    ASSERT_TRUE(preview) << error.message();
    EXPECT_EQ(preview->picture(), e.surfaces.picReal.image());
}

// The 24-bit icon and the cursor have equal lengths and differ in the planes and bit count fields,
// 1 against 0. The row named plain checks that no extension is added to a typed name.
const TypeRow TypeRows[] = {
    {"Icon24EndsInTheSecondPassLayout", 1, "a.ico", 3266, 1, 24},
    {"Icon256", 2, "a.ico", 2238, 0, 8},
    {"Icon16", 3, "a.ico", 766, 0, 4},
    {"Monochrome", 4, "a.ico", 326, 0, 1},
    {"CursorIsTheFirstPassLayout", 5, "a.cur", 3266, 0, 24},
    {"NameWithoutExtensionIsKept", 3, "plain", 766, 0, 4},
};

// Each row's name becomes part of the test's name, so it must be unique and hold only letters,
// digits and underscores.
INSTANTIATE_TEST_SUITE_P(Types, SaveEachType, ::testing::ValuesIn(TypeRows),
                         [](const auto& p) { return std::string(p.param.name); });

TEST_F(SaveAsTest, SixteenColoursShowOnlyWhatTheFileHolds) {
    choose(dir.file("a.ico"), 3);
    ASSERT_EQ(mnuSave_Click(e), SaveOutcome::Saved);
    // (5, 5) lies off the blue line, so it held RGB(250, 10, 10) and now shows the palette's pure
    // red.
    EXPECT_EQ(e.surfaces.picReal.Point(5, 5), RGB(255, 0, 0));
    EXPECT_EQ(e.surfaces.picReal.Point(31, 0), TransparentColor);
    EXPECT_EQ(e.surfaces.picReal.Point(1, 30), RGB(0, 0, 255));
}

// Saved at fewer colours, the image shows what the file holds; Undo takes
// back that reduction alone, and Redo brings it again.
TEST_F(SaveAsTest, UndoAfterASaveAtFewerColoursReturnsToTheImageBeforeIt) {
    // Empties the history and records the full-colour image as the starting point that Undo has to
    // reach.
    ClearHistory(e);
    PushUndo(e);
    const Bitmap drawn = e.surfaces.picReal.image();
    for (const int index : {3, 4}) { // 16 colours, monochrome
        choose(dir.file("reduced.ico"), index);
        ASSERT_EQ(mnuSave_Click(e), SaveOutcome::Saved) << index;
        const Bitmap reduced = e.surfaces.picReal.image();
        // Without a visible reduction the Undo and Redo checks below would pass while proving
        // nothing.
        ASSERT_NE(reduced, drawn) << index;
        EXPECT_TRUE(e.undoButtons.undoButtonEnabled) << index;
        UndoStep(e);
        EXPECT_EQ(e.surfaces.picReal.image(), drawn) << index;
        RedoStep(e);
        EXPECT_EQ(e.surfaces.picReal.image(), reduced) << index;
        // Goes back to full colour for the next round. Otherwise the monochrome save would start
        // from the 16-colour image, and its Undo would return there instead of to drawn.
        UndoStep(e);
    }
    // A save that keeps every colour records nothing.
    const std::size_t steps = e.history.undoSize();
    choose(dir.file("same.ico"), 1);
    ASSERT_EQ(mnuSave_Click(e), SaveOutcome::Saved);
    EXPECT_EQ(e.history.undoSize(), steps);
}

// The question is about the document, not the file replaced: a one-page
// design saved over a file of several sizes asks nothing more than the
// dialog's own question before replacing a file.
TEST_F(SaveAsTest, ReplacingARicherIconWithTheOnePageAsksNothingMore) {
    for (const char* fixture : {"valid/magick_three_sizes.ico", "valid/pillow_png_entries.ico",
                                "valid/magick_32bit.ico", "valid/magick_palette.ico"}) {
        const std::string target = dir.file("over.ico");
        fs::copy_file(std::string(KILN_TEST_DATA) + "/" + fixture, target,
                      fs::copy_options::overwrite_existing);
        t.dialogs.shown.clear();
        choose(target, 1);
        EXPECT_EQ(mnuSave_Click(e), SaveOutcome::Saved) << fixture;
        EXPECT_TRUE(t.dialogs.shown.empty()) << fixture;
        EXPECT_EQ(readBytes(target).size(), 3266u) << fixture; // one 24-bit image
    }
}

TEST_F(SaveAsTest, CursorMovesThePreviewFileOverAnExistingTarget) {
    const std::string path = dir.file("arrow.cur");
    // 9000 bytes is longer than the 3266 of the new cursor, so any tail of the old file left
    // behind would break the comparison.
    writeBytes(path, Bytes(9000, 1));
    choose(path, 5);
    ASSERT_EQ(mnuSave_Click(e), SaveOutcome::Saved);
    EXPECT_EQ(readBytes(path), firstPassBytes(picture(), 24));
}

using testfaults::FileSizeLimit;

// A write that fails puts the document's name, the caption and both settings
// back: none of them may name a file that was never written.
TEST_F(SaveAsTest, AFailedWriteShowsTheErrorAndChangesNothingElse) {
    const struct {
        const char* name;
        const char* file;
        int index;
        bool fullDisk;
        std::string error;
    } rows[] = {
        {"missing folder", "gone/a.ico", 3, false, "Error # 76 - Path not found: "},
        {"missing folder, cursor", "gone/a.cur", 5, false, "Error # 76 - Path not found: "},
        {"full disk", "b.ico", 1, true, "Error # 61 - Disk full: "},
    };
    // Each row starts from a document and settings that differ from the ones being saved, so a
    // value that was changed and not put back is noticed.
    for (const auto& r : rows) {
        e.document.CurrentFile = "/home/ann/Icons/old.ico";
        e.document.Caption = captionFor(e.document.CurrentFile);
        SaveSetting("SaveDir", "/home/ann/Icons/");
        SaveSetting("SaveIndex", "2");
        const std::string path = dir.file(r.file);
        choose(path, r.index);
        SaveOutcome outcome;
        {
            // The optional applies the limit to one row only, and the block lifts it before the
            // checks and the next row's settings are written. 1000 is below the 3266 bytes of a
            // 24-bit icon, so that write cannot finish.
            std::optional<FileSizeLimit> limit;
            if (r.fullDisk)
                limit.emplace(1000);
            outcome = mnuSave_Click(e);
        }
        EXPECT_EQ(outcome, SaveOutcome::Failed) << r.name;
        ASSERT_EQ(t.dialogs.shown.size(), 1u) << r.name;
        // rfind with position 0 finds the text only at the very start, so this is a prefix test;
        // what follows the path is left open.
        EXPECT_EQ(t.dialogs.shown[0].text.rfind(r.error + path, 0), 0u)
            << r.name << ": " << t.dialogs.shown[0].text;
        EXPECT_EQ(t.dialogs.shown[0].title, "Pixelkiln") << r.name;
        EXPECT_EQ(e.document.CurrentFile, "/home/ann/Icons/old.ico") << r.name;
        EXPECT_EQ(e.document.Caption, "Pixelkiln 3.0 [/home/ann/Icons/old.ico]") << r.name;
        EXPECT_EQ(GetSetting("SaveDir"), "/home/ann/Icons/") << r.name;
        EXPECT_EQ(GetSetting("SaveIndex"), "2") << r.name;
        EXPECT_TRUE(e.document.ImageModified) << r.name;
        // The first row asks for 16 colours, so an image already reduced before the write failed
        // would differ from picture() here.
        EXPECT_EQ(e.surfaces.picReal.image(), picture()) << r.name;
        EXPECT_FALSE(fs::exists(path)) << r.name;
        t.dialogs.shown.clear();
    }
}

// The read-back before the second pass is a step of the command: when the
// saved icon cannot be read back, the command ends with its error and the
// image stays marked unsaved.
TEST_F(SaveAsTest, AFailedReadBackEndsTheSaveWithTheError) {
    const std::string path = dir.file("a.ico");
    choose(path, 1);
    // The file goes while the command lets events run after writing and
    // reloading it.
    t.host.onProcessEvents = [&] { fs::remove(path); };
    EXPECT_EQ(mnuSave_Click(e), SaveOutcome::Failed);
    ASSERT_EQ(t.dialogs.shown.size(), 1u);
    EXPECT_EQ(t.dialogs.shown[0].title, "Pixelkiln");
    EXPECT_EQ(t.dialogs.shown[0].text.rfind("Error # 53 - ", 0), 0u) << t.dialogs.shown[0].text;
    EXPECT_TRUE(e.document.ImageModified);
}

TEST_F(SaveAsTest, AFullDiskLeavesThePreviousFileWhole) {
    const std::string path = dir.file("smile.ico");
    // 700 bytes fit under the limit of 1000 while the new 3266 do not. A writer that emptied the
    // target first would lose these bytes and fail the last check.
    const Bytes old(700, 0x11);
    writeBytes(path, old);
    choose(path, 1);
    SaveOutcome outcome;
    {
        FileSizeLimit limit(1000);
        outcome = mnuSave_Click(e);
    }
    EXPECT_EQ(outcome, SaveOutcome::Failed);
    ASSERT_FALSE(t.dialogs.shown.empty());
    EXPECT_EQ(t.dialogs.shown[0].text.rfind("Error # 61 - Disk full: " + path, 0), 0u)
        << t.dialogs.shown[0].text;
    EXPECT_EQ(readBytes(path), old);
}

TEST_F(SaveAsTest, UnknownFilterIndexIsAnError) {
    choose(dir.file("a.ico"), 8); // past the seven entries
    EXPECT_EQ(mnuSave_Click(e), SaveOutcome::Failed);
    ASSERT_EQ(t.dialogs.shown.size(), 1u);
    EXPECT_EQ(t.dialogs.shown[0].text.rfind("Error # 5 - ", 0), 0u);
    EXPECT_FALSE(fs::exists(dir.file("a.ico")));
}

const Message SavePrompt{"Save Current Edited Icon?", "Save As", Buttons::YesNo};

TEST_F(SaveAsTest, PromptAsksOnlyWithUnsavedChanges) {
    // The fixture marks the image as modified, so the mark has to be cleared to reach the path
    // without a question.
    e.document.ImageModified = false;
    EXPECT_TRUE(PromptSaveChanges(e));
    EXPECT_TRUE(t.dialogs.shown.empty());
    EXPECT_TRUE(t.dialogs.saveRequests.empty());
}

TEST_F(SaveAsTest, PromptLetsTheCallerGoOnOnlyWhenNoWorkIsLost) {
    struct Case {
        const char* name;
        Answer answer;
        std::optional<std::string> saveTo; // nothing: the save dialog is cancelled
        bool goOn;
        std::size_t saveDialogs;
    };
    const Case cases[] = {
        {"No", Answer::No, std::nullopt, true, 0},
        {"Yes and a save", Answer::Yes, dir.file("b.ico"), true, 1},
        {"Yes and a cancelled save", Answer::Yes, std::nullopt, false, 1},
        {"Yes and a failed save", Answer::Yes, dir.file("gone/b.ico"), false, 1},
        {"the question closed with Escape", Answer::Cancel, std::nullopt, false, 0},
    };
    for (const Case& c : cases) {
        e.document.ImageModified = true;
        t.dialogs.shown.clear();
        t.dialogs.saveRequests.clear();
        // Assigning the list, instead of adding to it, drops any answer an earlier case left
        // unused.
        t.dialogs.answers = {c.answer};
        if (c.answer == Answer::Yes)
            t.dialogs.saves = {c.saveTo ? std::optional<FileChoice>(FileChoice{*c.saveTo, 2})
                                        : std::nullopt};
        EXPECT_EQ(PromptSaveChanges(e), c.goOn) << c.name;
        ASSERT_FALSE(t.dialogs.shown.empty()) << c.name;
        // The question comes first; in the failed save the error message follows it, so only the
        // first entry is compared.
        EXPECT_EQ(t.dialogs.shown[0], SavePrompt) << c.name;
        EXPECT_EQ(t.dialogs.saveRequests.size(), c.saveDialogs) << c.name;
        // The mark is cleared only by a save that happened. Answering No lets the caller go on
        // with the image still modified, so goOn alone would not decide it.
        EXPECT_EQ(e.document.ImageModified, !(c.saveTo && c.goOn)) << c.name;
    }
    // The choice above uses index 2, the 256-colour icon, whose file takes 2238 bytes.
    EXPECT_EQ(readBytes(dir.file("b.ico")).size(), 2238u);
}

TEST_F(SaveAsTest, CloseWithYesStaysOpenUnlessTheSaveHappened) {
    t.dialogs.answers.push_back(Answer::Yes);
    t.dialogs.saves.push_back(std::nullopt);
    // The image stays modified after the cancelled and the failed save, so each further call asks
    // again and uses up its own queued answer.
    EXPECT_FALSE(QueryUnload(e));
    t.dialogs.answers.push_back(Answer::Yes);
    choose(dir.file("gone/a.ico"), 1);
    EXPECT_FALSE(QueryUnload(e));
    t.dialogs.answers.push_back(Answer::Yes);
    choose(dir.file("a.ico"), 1);
    EXPECT_TRUE(QueryUnload(e));
}

} // namespace
