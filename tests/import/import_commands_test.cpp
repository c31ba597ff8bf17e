// File > Open and Options > Extract Icon from a file, through the scripted
// dialogs: what they ask, what they remember, and that nothing changes unless
// an image was loaded.
#include "history/undo_commands.h"
#include "import/extract.h"
#include "import/open.h"
#include "platform/settings.h"
#include "resources/fallback_icons.h"
#include "support/animated_frames.h"
#include "support/editor_in_folder.h"
#include "support/gesture.h"
#include "support/pattern.h"
#include "support/started_editor.h"
#include "tools/selectors.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>

namespace {

namespace fs = std::filesystem;

// Folder of the fixtures, with the final slash so that relative names can be appended.
const std::string Data = std::string(KILN_TEST_DATA) + "/";

// Everything a command may change, to compare before and after.
struct State {
    // The equality below is defaulted, so a field added here is compared without further work, but
    // stateOf must fill it too.
    Bitmap image;
    std::size_t undoStates;
    bool canRedo, undoButton, drawTool, selectTool, modified;
    std::string file, caption;
    friend bool operator==(const State&, const State&) = default;
};

// The values are matched to the fields by position. Five of them are bools in a row, so a swapped
// pair would still compile and compare the wrong things.
State stateOf(const Editor& e) {
    return {e.surfaces.picReal.image(),      e.history.undoSize(),   e.history.canRedo(),
            e.undoButtons.undoButtonEnabled, e.tools.DrawTool,       e.tools.SelectTool,
            e.document.ImageModified,        e.document.CurrentFile, e.document.Caption};
}

// GoogleTest finds this operator by the argument's namespace and prints states with it when a
// comparison fails. The image is left out, so two states that print alike may still differ in
// their pixels.
std::ostream& operator<<(std::ostream& os, const State& s) {
    return os << "{states " << s.undoStates << ", modified " << s.modified << ", file '" << s.file
              << "', caption '" << s.caption << "', select " << s.selectTool << "}";
}

using Command = std::function<void(Editor&)>;
// The two commands as values, so that one test body can loop over both.
const Command Open = mnuOpen_Click;
const Command Extract = mnuExtract_Click;

// The tests share the started editor e, its scripted dialogs in t and the temporary folder dir. A
// command takes its answers from the queues in t.dialogs, so a test fills these before it calls
// the command.
class ImportCommand : public EditorWithSettingsTest<StartedEditor> {
protected:
    // A fixture copied into the folder under `name`.
    std::string file(const std::string& fixture, const std::string& name) {
        const std::string to = dir.file(name);
        // Overwriting is needed because a test may use one name for several rows, as empty.ico is
        // used for both commands.
        fs::copy_file(Data + fixture, to, fs::copy_options::overwrite_existing);
        return to;
    }
    // An edit, so that the image has unsaved changes, then Select Area.
    void edit() {
        drag(e, mouse::Left, cell(3, 3), cell(5, 3));
        // Select Area is left in force on purpose: a successful load must go back to drawing, and
        // a failed or cancelled one must leave this tool as it is.
        ChooseSelectArea(e);
        ASSERT_TRUE(e.document.ImageModified);
    }
};

TEST_F(ImportCommand, OpenPlacesThePictureAndStartsAFreshHistory) {
    // w and h are the picture's own size and clear is the colour its pattern shows where it is
    // see-through: White for the bitmaps, TransparentColor for the rest.
    const struct {
        const char* fixture;
        const char* name;
        int w, h;
        Colour clear;
    } rows[] = {
        {"valid/pattern_100x80.bmp", "big.bmp", 100, 80, White},
        {"valid/pattern_16x16.bmp", "small.bmp", 16, 16, White},
        {"valid/pattern_100x20.bmp", "flat.bmp", 100, 20, White},
        {"valid/magick_32bit.ico", "icon.ico", 32, 32, TransparentColor},
        {"valid/pattern.gif", "anim.gif", 32, 32, TransparentColor},
        // By content: a PNG under any name.
        {"valid/png_named.bmp", "photo.bmp", 32, 32, TransparentColor},
        {"valid/pattern.png", "picture.png", 32, 32, TransparentColor},
    };
    for (const auto& r : rows) {
        StartedEditor fresh;
        Editor& ed = fresh.e;
        // The stroke leaves something in the history for Open to throw away. Clearing
        // ImageModified afterwards keeps the save question from coming up, so the check for no
        // messages at the end can hold.
        drag(ed, mouse::Left, cell(1, 1), cell(2, 2));
        ed.document.ImageModified = false;
        const std::string path = file(r.fixture, r.name);
        fresh.dialogs.opens = {FileChoice{path, 2}};
        mnuOpen_Click(ed);
        for (int y = 0; y < 32; ++y)
            for (int x = 0; x < 32; ++x) {
                // The picture is placed at the top left without scaling: 100 x 80 is cropped to 32
                // x 32, and 16 x 16 leaves the rest transparent. With 100 x 20, pixel (5, 19) is
                // the pattern's and (5, 20) is transparent.
                const Colour want = x < r.w && y < r.h ? pattern(x, y, r.clear) : TransparentColor;
                ASSERT_EQ(ed.surfaces.picReal.image().at(x, y), want)
                    << r.name << " " << x << "," << y;
            }
        EXPECT_EQ(ed.document.CurrentFile, path) << r.name;
        EXPECT_EQ(ed.document.Caption, "Pixelkiln 3.0 [" + path + "]") << r.name;
        // The opened picture is the one state left, so there is nothing to go back to and the Undo
        // button is off.
        EXPECT_EQ(ed.history.undoSize(), 1u) << r.name;
        EXPECT_FALSE(ed.history.canRedo()) << r.name;
        EXPECT_FALSE(ed.undoButtons.undoButtonEnabled) << r.name;
        EXPECT_TRUE(ed.tools.DrawTool) << r.name;
        EXPECT_FALSE(ed.document.ImageModified) << r.name;
        // The pointer turns to an hourglass once and back once, in that order.
        EXPECT_EQ(fresh.host.hourglass, (std::vector<bool>{true, false})) << r.name;
        EXPECT_TRUE(fresh.dialogs.shown.empty()) << r.name;
    }
}

// An animated cursor opens as the frame of its first step with that frame's
// hot spot, but with no file type: Save must not write one frame over the
// animation.
TEST_F(ImportCommand, OpenTakesAnAnimatedCursorsFirstStep) {
    const std::string path = file("valid/ani_sequence.ani", "busy.ani");
    t.dialogs.opens = {FileChoice{path, 4}};
    mnuOpen_Click(e);
    ASSERT_TRUE(t.dialogs.shown.empty());
    // Pixels and hot spot are both compared with frame 2 of animated_frames, so taking them from
    // different frames would fail.
    for (int y = 0; y < 32; ++y)
        for (int x = 0; x < 32; ++x)
            ASSERT_EQ(e.surfaces.picReal.image().at(x, y), animated_frames::pixel(2, 32, x, y))
                << x << "," << y;
    EXPECT_EQ(e.document.CursorHotSpot, animated_frames::hotSpot(2));
    EXPECT_EQ(e.document.CurrentFile, path);
    EXPECT_FALSE(e.document.FileType);
}

TEST_F(ImportCommand, AfterOpenOneEditCanBeUndoneAndNoMore) {
    const std::string path = file("valid/magick_32bit.ico", "a.ico");
    t.dialogs.opens = {FileChoice{path, 1}};
    mnuOpen_Click(e);
    const Bitmap opened = e.surfaces.picReal.image();
    // Pressing and releasing in the same cell makes one edit and so adds one state to the history.
    drag(e, mouse::Left, cell(20, 20), cell(20, 20));
    EXPECT_TRUE(e.undoButtons.undoButtonEnabled);
    UndoStep(e);
    EXPECT_EQ(e.surfaces.picReal.image(), opened);
    // The opened picture is the floor: Undo must not reach the image that was there before Open.
    EXPECT_FALSE(e.history.canUndo());
}

TEST_F(ImportCommand, DialogsAskWithTheirFilterAndRememberTheirChoice) {
    const struct {
        Command command;
        const char* name;
        const char* filter;
        const char* dirKey;
        const char* indexKey;
        int index;
    } commands[] = {
        {Open, "Open",
         "Icons (*.ico;*.cur)|*.ico;*.cur|Images (*.bmp;*.jpg;*gif;*wmf)|*.bmp;*.jpg;*.gif;*wmf|"
         "PNG and JPEG pictures (*.png;*.jpg;*.jpeg)|*.png;*.jpg;*.jpeg|All files (*)|*",
         "OpenDir", "OpenIndex", 2},
        {Extract, "Extract", "All Files (*.*)|*.*", "ExtractDir", "ExtractIndex", 1},
    };
    // The folder is stored with its final slash, as the part of the chosen path before the file
    // name.
    const std::string folder = dir.path.string() + "/";
    const std::string icon = file("valid/magick_32bit.ico", "a.ico");
    // The commands store under separate keys, so Extract still finds nothing stored after Open has
    // run. The image is not edited here, so no save question comes before the dialog.
    for (const auto& c : commands) {
        // Nothing stored: neither folder nor index is given.
        t.dialogs.opens = {FileChoice{icon, c.index}};
        c.command(e);
        ASSERT_EQ(t.dialogs.openRequests.size(), 1u) << c.name;
        EXPECT_EQ(t.dialogs.openRequests[0].filter, c.filter) << c.name;
        EXPECT_EQ(t.dialogs.openRequests[0].filterIndex, 0) << c.name;
        EXPECT_EQ(t.dialogs.openRequests[0].initDir, "") << c.name;
        EXPECT_EQ(t.dialogs.openRequests[0].fileName, "") << c.name;
        // Choosing a file stores its folder and the filter index, the latter as text, so 2 becomes
        // the string 2.
        EXPECT_EQ(GetSetting(c.dirKey), folder) << c.name;
        EXPECT_EQ(GetSetting(c.indexKey), std::to_string(c.index)) << c.name;

        // Both stored: both are given. One missing or not a number: neither.
        const struct {
            const char* dir;
            const char* index;
            int wantIndex;
            const char* wantDir;
        } stored[] = {{"/icons/", "2", 2, "/icons/"},
                      {"/icons/", "", 0, ""},
                      {"", "2", 0, ""},
                      {"/icons/", "two", 0, ""}};
        // Folder and index count as a pair. With the folder present but the index empty or spelled
        // as a word, the request falls back to index 0 and no folder, just as when the folder is
        // missing.
        for (const auto& s : stored) {
            SaveSetting(c.dirKey, s.dir);
            SaveSetting(c.indexKey, s.index);
            t.dialogs.openRequests.clear();
            // The dialog is cancelled because what matters is how it was asked; no file is loaded.
            t.dialogs.opens = {std::nullopt};
            c.command(e);
            ASSERT_EQ(t.dialogs.openRequests.size(), 1u) << c.name;
            EXPECT_EQ(t.dialogs.openRequests[0].filterIndex, s.wantIndex)
                << c.name << " " << s.dir << "|" << s.index;
            EXPECT_EQ(t.dialogs.openRequests[0].initDir, s.wantDir)
                << c.name << " " << s.dir << "|" << s.index;
        }
        // The next command expects exactly one request, so those of this one must go.
        t.dialogs.openRequests.clear();
    }
}

TEST_F(ImportCommand, CancelledDialogChangesNothing) {
    for (const Command& command : {Open, Extract}) {
        edit();
        // No to the save question lets the command go on to its own dialog, which is then
        // cancelled.
        t.dialogs.answers = {Answer::No};
        t.dialogs.opens = {std::nullopt};
        // Taken after the edit, so the unsaved mark and the Select Area tool are part of what must
        // survive.
        const State before = stateOf(e);
        command(e);
        EXPECT_EQ(stateOf(e), before);
        // Leaving straight away still asks about the edits.
        t.dialogs.answers = {Answer::Cancel};
        // False means that leaving was stopped. The scripted Cancel can do that only if the
        // question was asked, so answering No earlier must not have cleared the unsaved mark.
        EXPECT_FALSE(QueryUnload(e));
        t.dialogs.shown.clear();
    }
}

TEST_F(ImportCommand, UnsavedWorkThatWasNotSavedStopsTheCommand) {
    const struct {
        const char* name;
        Answer answer;
        bool saveDialog;
    } rows[] = {{"Yes, then the save dialog cancelled", Answer::Yes, true},
                {"the question closed with Escape", Answer::Cancel, false}};
    for (const Command& command : {Open, Extract})
        for (const auto& r : rows) {
            edit();
            // Answering Yes leads to the save dialog, which is cancelled; Escape stops at the
            // question. Either way the work is still unsaved.
            t.dialogs.answers = {r.answer};
            t.dialogs.saves = {std::nullopt};
            t.dialogs.openRequests.clear();
            t.dialogs.saveRequests.clear();
            const State before = stateOf(e);
            command(e);
            EXPECT_EQ(stateOf(e), before) << r.name;
            // The command must stop before it shows its own dialog, so no file is asked for.
            EXPECT_TRUE(t.dialogs.openRequests.empty()) << r.name;
            // One save request in the Yes row and none in the Escape row shows that each took its
            // own path.
            EXPECT_EQ(t.dialogs.saveRequests.size(), r.saveDialog ? 1u : 0u) << r.name;
            ASSERT_FALSE(t.dialogs.shown.empty());
            EXPECT_EQ(t.dialogs.shown.back(),
                      (Message{"Save Current Edited Icon?", "Save As", Buttons::YesNo}))
                << r.name;
        }
}

TEST_F(ImportCommand, AFileThatCannotBeReadChangesNothing) {
    const struct {
        Command command;
        const char* fixture;
        const char* name;
        const char* error;
    } rows[] = {
        {Open, "invalid/zero_images.ico", "empty.ico", "Error # 481 - Invalid picture: "},
        {Open, "invalid/not_a_picture.ico", "text.ico", "Error # 481 - Invalid picture: "},
        {Extract, "invalid/zero_images.ico", "empty.ico", "Error # 481 - Invalid picture: "},
        {Extract, "programs/groups32.exe", "cut.exe", "Error # 321 - Invalid file format: "},
    };
    for (const auto& r : rows) {
        edit();
        const std::string path = file(r.fixture, r.name);
        // The copy starts as a whole program and is cut to 900 bytes, which makes it unreadable as
        // one.
        if (std::string(r.name) == "cut.exe")
            fs::resize_file(path, 900);
        t.dialogs.answers = {Answer::No};
        t.dialogs.opens = {FileChoice{path, 1}};
        // Messages pile up across rows, and the count of two below holds for this row alone.
        t.dialogs.shown.clear();
        const State before = stateOf(e);
        r.command(e);
        // Even though the user gave up the edits by answering No, the old image, history and file
        // name stay until a new image has been read.
        EXPECT_EQ(stateOf(e), before) << r.name;
        // The first message is the save question and the second is the error, hence index 1 below.
        ASSERT_EQ(t.dialogs.shown.size(), 2u) << r.name;
        const Message& shown = t.dialogs.shown[1];
        // Only the start is compared: error number, kind and path. The reason after the last colon
        // is left open.
        EXPECT_EQ(shown.text.rfind(r.error + path + ": ", 0), 0u) << shown.text;
        EXPECT_EQ(shown.title, "Pixelkiln");
        EXPECT_EQ(shown.buttons, Buttons::Ok);
        EXPECT_EQ(t.host.hourglass.back(), false) << "the pointer is back to normal";
    }
}

TEST_F(ImportCommand, ExtractTakesTheIconOfAnyFile) {
    // Each check looks for what tells its icon apart: a few pixels for the program, the library
    // and the icon file, and the whole image for the fallback.
    const struct {
        const char* fixture;
        const char* name;
        std::function<bool(const Bitmap&)> check;
    } rows[] = {
        {"programs/groups32.exe", "program.exe",
         [](const Bitmap& b) { return b.at(0, 0) == Black && b.at(31, 31) == TransparentColor; }},
        {"programs/ids64.dll", "library.dll",
         [](const Bitmap& b) { return b.at(20, 4) == RGB(0, 0, 255); }},
        {"valid/magick_32bit.ico", "icon.ico",
         [](const Bitmap& b) { return b.at(3, 3) == Black && b.at(20, 20) == TransparentColor; }},
        // No theme without a running application: our own document icon.
        {"README.md", "notes.txt",
         [](const Bitmap& b) { return b == fallbackIcon(FallbackIcon::Document); }},
    };
    for (const auto& r : rows) {
        // Unsaved work and Select Area before each row make the checks after loading mean
        // something: the tool and the unsaved mark must both have been reset.
        edit();
        t.dialogs.answers = {Answer::No};
        const std::string path = file(r.fixture, r.name);
        t.dialogs.opens = {FileChoice{path, 1}};
        mnuExtract_Click(e);
        EXPECT_TRUE(r.check(e.surfaces.picReal.image())) << r.name;
        EXPECT_EQ(e.document.CurrentFile, path) << r.name;
        EXPECT_EQ(e.document.Caption, "Pixelkiln 3.0 [" + path + "]") << r.name;
        // As with Open, the history restarts with the loaded icon as its one state.
        EXPECT_EQ(e.history.undoSize(), 1u) << r.name;
        EXPECT_FALSE(e.undoButtons.undoButtonEnabled) << r.name;
        EXPECT_TRUE(e.tools.DrawTool) << r.name;
        EXPECT_FALSE(e.tools.SelectTool) << r.name;
        EXPECT_FALSE(e.document.ImageModified) << r.name;
        // The index given with the choice is stored after a load, whichever kind of file the icon
        // came from.
        EXPECT_EQ(GetSetting("ExtractIndex"), "1") << r.name;
    }
}

} // namespace
