// The document's cursor hot spot: set by a click in the zoomed view, cleared,
// carried through Save As and Open, moved by the turns and flips, dropped by
// New and capture, used by Set as Cursor and written by Export X Cursor.
#include "app/hot_spot_commands.h"
#include "codec/icon/icon_type.h"
#include "codec/xcursor/xcursor_writer.h"
#include "history/undo_commands.h"
#include "iconfile/icon_test_files.h"
#include "iconfile/save_as.h"
#include "image/paint_down.h"
#include "import/open.h"
#include "import/screen_capture.h"
#include "platform/settings.h"
#include "support/gesture.h"
#include "support/started_editor.h"
#include "system/set_as_cursor.h"
#include "transforms/rotate_flip.h"
#include "transforms/set_transparent.h"

#include <gtest/gtest.h>

using namespace testicons;

namespace {

const Message HotSpotMessage{HotSpotQuestion, HotSpotTitle, Buttons::OkCancel, MessageIcon::None};

// Every pixel its own colour, so a pixel that moves can be found again.
Bitmap numbered() {
    Bitmap b(32, 32);
    // The largest value is 31 * 8 = 248, which still fits a colour byte, so red gives the column
    // and green the row with no two pixels alike.
    for (int y = 0; y < 32; ++y)
        for (int x = 0; x < 32; ++x)
            b.at(x, y) = RGB(x * 8, y * 8, 100);
    // One transparent pixel breaks the pattern, so a save and open must bring back transparency as
    // well as plain colours.
    b.at(9, 9) = TransparentColor;
    return b;
}

// A started editor showing numbered(), with its program and settings folders inside a temporary
// folder. The settings folder is not tied to one editor, so the destructor switches it back for
// the next test; its body runs before dir is destroyed.
struct HotSpotEditor : StartedEditor {
    TempFolder dir;
    HotSpotEditor() {
        std::filesystem::create_directory(dir.file("prog"));
        e.paths.programFolder = dir.file("prog");
        UseSettingsFolder(dir.file("settings"));
        e.surfaces.picReal.setPicture(numbered());
        // The numbered image becomes a history state, so undoing a later edit returns to it and
        // not to the sample. The changed flag is cleared last, so that a later true comes from the
        // command under test.
        PushUndo(e);
        PaintDown(e); // writes the preview file
        e.document.ImageModified = false;
    }
    ~HotSpotEditor() { UseSettingsFolder(""); }
    // Runs the command, answering OK and clicking at view position `at`.
    void setAt(ViewPoint at) {
        dialogs.answers.push_back(Answer::Ok);
        // The command does not return until the pick is over, so the click has to come from inside
        // its wait. The handler stays installed after setAt returns, which is why it holds a copy
        // of `at` and not a reference.
        host.onWait = [this, at] { click(e, at); };
        mnuHotSpot_Click(e);
    }
};

TEST(HotSpot, NoneAtStartUp) {
    StartedEditor t;
    EXPECT_FALSE(t.e.document.CursorHotSpot);
}

TEST(HotSpot, AClickInTheViewSetsItsCellAndMarksTheImageChangedButNotItsPixels) {
    // The expected cells follow from a view of 10 units a cell: 39.9 is still in cell 3, 10.0 is
    // already in cell 1, and 320.5 would fall in cell 32 but is held at 31.
    const struct {
        const char* name;
        ViewPoint at;
        HotSpot expected;
    } rows[] = {
        {"cell centre", cell(5, 7), {5, 7}},
        {"top-left corner of the view", {0.2, 0.0}, {0, 0}},
        {"just left of a grid line", {39.9, 10.0}, {3, 1}},
        {"on the last grid line", {320.5, 320.5}, {31, 31}},
    };
    for (const auto& r : rows) {
        HotSpotEditor t;
        const std::size_t states = t.e.history.undoSize();
        t.setAt(r.at);
        ASSERT_EQ(t.dialogs.shown.size(), 1u) << r.name;
        EXPECT_EQ(t.dialogs.shown[0], HotSpotMessage);
        EXPECT_EQ(t.e.document.CursorHotSpot, r.expected) << r.name;
        EXPECT_TRUE(t.e.document.ImageModified) << r.name;
        EXPECT_EQ(t.e.surfaces.picReal.image(), numbered()) << r.name;
        // The hot spot marks the document as changed without adding an undo step, so the changed
        // flag and the history size do not move together here.
        EXPECT_EQ(t.e.history.undoSize(), states) << r.name;
        EXPECT_FALSE(t.e.pick.PixelPickPending);
        EXPECT_TRUE(t.e.tools.DrawTool) << r.name;
    }
}

// There are two ways out without a hot spot: Cancel at the question, for which no click is set up,
// and OK followed by pickAbandoned turning true during the wait.
TEST(HotSpot, CancelOrAClosedWindowChangesNothing) {
    HotSpotEditor t;
    t.dialogs.answers.push_back(Answer::Cancel);
    mnuHotSpot_Click(t.e);
    EXPECT_FALSE(t.e.document.CursorHotSpot);
    EXPECT_FALSE(t.e.document.ImageModified);

    t.dialogs.answers.push_back(Answer::Ok);
    t.host.onWait = [&] { t.e.pickAbandoned = true; };
    mnuHotSpot_Click(t.e);
    EXPECT_FALSE(t.e.document.CursorHotSpot);
    EXPECT_FALSE(t.e.document.ImageModified);
}

TEST(HotSpot, ASecondRequestWhileOneWaitsIsRefused) {
    HotSpotEditor t;
    t.dialogs.answers.push_back(Answer::Ok);
    int waits = 0;
    // The first wait returns without a click, so the outer command is still pending and waits
    // again; the second wait supplies the click. One OK is queued, for the outer question, and the
    // two nested commands account for messages 1 and 2.
    t.host.onWait = [&] {
        if (++waits == 1) {
            mnuHotSpot_Click(t.e); // refused, with no second question
            mnuChgPix_Click(t.e);  // and so is Set Transparent
            return;
        }
        click(t.e, cell(2, 3));
    };
    mnuHotSpot_Click(t.e);
    EXPECT_EQ(t.e.document.CursorHotSpot, (HotSpot{2, 3}));
    ASSERT_EQ(t.dialogs.shown.size(), 3u);
    EXPECT_EQ(t.dialogs.shown[1].text, PickPendingText);
    EXPECT_EQ(t.dialogs.shown[2].text, PickPendingText);
    EXPECT_EQ(t.e.surfaces.picReal.image(), numbered());
}

// The hot spot is set after the pencil dot. If it were kept in the history states, undoing the dot
// would take it away.
TEST(HotSpot, UndoAndRedoLeaveItWhereItIs) {
    HotSpotEditor t;
    click(t.e, cell(20, 20)); // a pencil dot: one history state
    t.setAt(cell(4, 6));
    UndoStep(t.e);
    EXPECT_EQ(t.e.surfaces.picReal.image(), numbered());
    EXPECT_EQ(t.e.document.CursorHotSpot, (HotSpot{4, 6}));
    RedoStep(t.e);
    EXPECT_EQ(t.e.document.CursorHotSpot, (HotSpot{4, 6}));
}

TEST(HotSpot, ClearRemovesItAndMarksTheImageChanged) {
    HotSpotEditor t;
    mnuClearHotSpot_Click(t.e);
    EXPECT_FALSE(t.e.document.ImageModified) << "nothing to clear";
    t.setAt(cell(1, 1));
    // Setting the hot spot has already marked the image changed, so the flag is reset to show that
    // clearing sets it again by itself.
    t.e.document.ImageModified = false;
    mnuClearHotSpot_Click(t.e);
    EXPECT_FALSE(t.e.document.CursorHotSpot);
    EXPECT_TRUE(t.e.document.ImageModified);
}

// With coordinates from 0 to 31, a left turn takes (x, y) to (y, 31 - x), so (3, 5) goes to (5,
// 28); a right turn gives (31 - y, x) = (26, 3). The flips replace one coordinate by 31 minus
// itself. The colour check proves that the image moved the same way as the hot spot.
TEST(HotSpot, TurnsAndFlipsCarryItWithThePixelItMarks) {
    const struct {
        const char* name;
        void (*command)(Editor&);
        HotSpot expected; // where (3, 5) goes
    } rows[] = {
        {"rotate left", mnuRotateLeft_Click, {5, 28}},
        {"rotate right", mnuRotateRight_Click, {26, 3}},
        {"flip horizontally", mnuHorz_Click, {28, 5}},
        {"flip vertically", mnuVert_Click, {3, 26}},
    };
    for (const auto& r : rows) {
        HotSpotEditor t;
        t.setAt(cell(3, 5));
        const Colour marked = t.e.surfaces.picReal.Point(3, 5);
        r.command(t.e);
        EXPECT_EQ(t.e.document.CursorHotSpot, r.expected) << r.name;
        EXPECT_EQ(t.e.surfaces.picReal.Point(r.expected.x, r.expected.y), marked) << r.name;
    }
    // Four quarter turns, or two flips of a kind, bring it back.
    for (const auto& r : rows) {
        HotSpotEditor t;
        t.setAt(cell(3, 5));
        // The flips are told apart by their expected cell: x is 28 or y is 26 for them and for
        // neither turn. Left turns run (3, 5), (5, 28), (28, 26), (26, 3) and back to (3, 5). A
        // new row or another start cell needs this test adjusted.
        const int times = r.expected.x == 28 || r.expected.y == 26 ? 2 : 4;
        for (int i = 0; i < times; ++i)
            r.command(t.e);
        EXPECT_EQ(t.e.document.CursorHotSpot, (HotSpot{3, 5})) << r.name;
    }
}

// Set Transparent edits the image in place, while a capture and New replace it, and a hot spot
// belongs to the image it was set on.
TEST(HotSpot, SetTransparentKeepsItNewAndCaptureDropIt) {
    HotSpotEditor t;
    t.setAt(cell(9, 9));
    t.dialogs.answers.push_back(Answer::Ok);
    t.host.onWait = [&] { click(t.e, cell(0, 0)); };
    mnuChgPix_Click(t.e);
    EXPECT_EQ(t.e.document.CursorHotSpot, (HotSpot{9, 9}));

    GrabState grab;
    grab.Picture1.pixels = Bitmap(32, 32, White);
    mnuPopupSave_Click(t.e, grab);
    EXPECT_FALSE(t.e.document.CursorHotSpot);

    // The capture dropped the hot spot, so it is set again to give New something to drop. That
    // also leaves the image changed, hence the queued answer to the save prompt.
    t.setAt(cell(9, 9));
    t.dialogs.answers.push_back(Answer::No); // do not save
    mnuNew_Click(t.e);
    EXPECT_FALSE(t.e.document.CursorHotSpot);
}

TEST(HotSpot, SaveAsACursorWritesTheStandardCursorAndOpenReadsItBack) {
    HotSpotEditor t;
    t.setAt(cell(30, 2));
    const std::string path = t.dir.file("pointer.cur");
    t.dialogs.saves.push_back(FileChoice{path, 5});
    ASSERT_EQ(mnuSave_Click(t.e), SaveOutcome::Saved);
    const Bytes f = readBytes(path);
    // The size is that of one 32 x 32 image at 24 bits: 6 + 16 + 40 = 62 bytes of headers, 32 * 32
    // * 3 = 3072 of colour and 32 * 4 = 128 of mask.
    ASSERT_EQ(f.size(), 3262u);
    // Type 2 is a cursor and 1 an icon. In a cursor's directory entry the fields that an icon uses
    // for planes and bit count hold the hot spot's x and y instead.
    EXPECT_EQ(u16(f, at::Type), 2);
    EXPECT_EQ(u16(f, at::EntryPlanes), 30);
    EXPECT_EQ(u16(f, at::EntryBitCount), 2);
    EXPECT_EQ(t.e.document.CursorHotSpot, (HotSpot{30, 2}));
    EXPECT_EQ(t.e.surfaces.picReal.image(), numbered());
    EXPECT_FALSE(t.e.document.ImageModified);
    // The preview file stays the icon it always is.
    EXPECT_EQ(u16(readBytes(t.dir.file("prog/temp.ico")), at::Type), 1);

    // Open of a file without a hot spot clears it; of the cursor, sets it.
    const std::string icon = t.dir.file("plain.ico");
    t.dialogs.saves.push_back(FileChoice{icon, 1});
    ASSERT_EQ(mnuSave_Click(t.e), SaveOutcome::Saved);
    t.dialogs.opens.push_back(FileChoice{icon, 1});
    mnuOpen_Click(t.e);
    EXPECT_FALSE(t.e.document.CursorHotSpot);
    // The icon has just cleared the hot spot, so (30, 2) can now come from nowhere but the file.
    t.dialogs.opens.push_back(FileChoice{path, 1});
    mnuOpen_Click(t.e);
    EXPECT_EQ(t.e.document.CursorHotSpot, (HotSpot{30, 2}));
    EXPECT_FALSE(t.e.document.ImageModified);
    // A file that fails to open leaves it.
    t.dialogs.opens.push_back(FileChoice{t.dir.file("missing.cur"), 1});
    mnuOpen_Click(t.e);
    EXPECT_EQ(t.e.document.CursorHotSpot, (HotSpot{30, 2}));
}

TEST(HotSpot, ACursorNamedOnTheCommandLineBringsItsHotSpot) {
    TempFolder dir;
    UseSettingsFolder(dir.file("settings")); // where the opened file is remembered
    const std::string path = dir.file("a.cur");
    writeBytes(path, savedFileBytes(numbered(), IconType::Cursor, HotSpot{12, 13}));
    StartedEditor t(path);
    // The file was opened while the editor was being constructed, so the settings folder is no
    // longer needed for the checks.
    UseSettingsFolder("");
    EXPECT_EQ(t.e.document.CursorHotSpot, (HotSpot{12, 13}));
    EXPECT_EQ(t.e.surfaces.picReal.image(), numbered());
}

TEST(HotSpot, SetAsCursorClicksAtTheHotSpot) {
    HotSpotEditor t;
    Command1_Click(t.e);
    EXPECT_EQ(t.e.cursorTryOut.pointer.hotX, 16) << "the centre without a hot spot";
    EXPECT_EQ(t.e.cursorTryOut.pointer.hotY, 16);
    Command1_Click(t.e);
    // Cell (0, 31) differs from the centre in both coordinates and its two values differ from each
    // other, so a stale or swapped hot spot would show.
    t.setAt(cell(0, 31));
    Command1_Click(t.e);
    EXPECT_EQ(t.e.cursorTryOut.pointer.MousePointer, PointerKind::Custom);
    EXPECT_EQ(t.e.cursorTryOut.pointer.hotX, 0);
    EXPECT_EQ(t.e.cursorTryOut.pointer.hotY, 31);
}

TEST(HotSpot, ExportXCursorWritesTheImageWithItsHotSpotAndLeavesTheDocument) {
    HotSpotEditor t;
    // The path is set by hand to give the export a name to propose: the folder and extension go
    // and the rest is lower-cased, so Arrow.ico becomes "arrow".
    t.e.document.CurrentFile = "/icons/Arrow.ico";
    t.e.document.Caption = captionFor(t.e.document.CurrentFile);
    const std::string path = t.dir.file("arrow");

    t.dialogs.saves.push_back(FileChoice{path, 1});
    mnuExportXCursor_Click(t.e);
    ASSERT_EQ(t.dialogs.saveRequests.size(), 1u);
    EXPECT_EQ(t.dialogs.saveRequests[0].filter, "X Cursor (*)|*");
    EXPECT_EQ(t.dialogs.saveRequests[0].fileName, "arrow");
    // Export falls back to the top-left corner, unlike Set as Cursor, which falls back to the
    // centre.
    EXPECT_EQ(readBytes(path), xcursorBytes(numbered(), {0, 0})) << "(0, 0) without a hot spot";

    t.setAt(cell(7, 8));
    // Cleared after setAt, so that the check below speaks for the export alone.
    t.e.document.ImageModified = false;
    t.dialogs.saves.push_back(FileChoice{path, 1});
    mnuExportXCursor_Click(t.e);
    EXPECT_EQ(readBytes(path), xcursorBytes(numbered(), {7, 8}));
    EXPECT_FALSE(t.e.document.ImageModified);
    EXPECT_EQ(t.e.document.CurrentFile, "/icons/Arrow.ico");

    // Cancel writes nothing; a folder that is not there is one message.
    t.dialogs.saves.push_back(std::nullopt);
    mnuExportXCursor_Click(t.e);
    t.dialogs.saves.push_back(FileChoice{t.dir.file("missing/arrow"), 1});
    const std::size_t shown = t.dialogs.shown.size();
    mnuExportXCursor_Click(t.e);
    ASSERT_EQ(t.dialogs.shown.size(), shown + 1);
    // Searching backwards from position 0 can match at the start alone, so this tests for a prefix
    // and leaves the rest of the message open.
    EXPECT_EQ(t.dialogs.shown.back().text.rfind("Error # 76 - ", 0), 0u)
        << t.dialogs.shown.back().text;
    EXPECT_FALSE(std::filesystem::exists(t.dir.file("missing")));
}

} // namespace
