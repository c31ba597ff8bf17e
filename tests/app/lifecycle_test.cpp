/*
 * Takes an editor through its life with fake dialogs, host and clipboard: start-up with the sample
 * or a file from the command line, New, the question on closing, and the Edit menu that follows
 * from its state. A StartedEditor has finished start-up when its constructor returns, so the tests
 * on loading look at the result. Edits are mouse gestures on cells of the zoomed view, and dialog
 * answers are queued before the command that asks. Tests that open or save a chosen file first
 * point the settings store, which is not tied to one editor, at a temporary folder and switch it
 * back afterwards.
 */
#include "app/edit_menu.h"
#include "app/lifecycle.h"
#include "colours/colour_commands.h"
#include "history/undo_commands.h"
#include "iconfile/live_preview.h"
#include "image/paint_down.h"
#include "import/picture_loader.h"
#include "platform/settings.h"
#include "resources/sample_icon.h"
#include "support/gesture.h"
#include "support/started_editor.h"
#include "tools/selectors.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

const Message SaveQuestion{"Do you wish to save current image?", "File Not Saved",
                           Buttons::YesNoCancel, MessageIcon::Question};

TEST(StartUp, ShowsTheSampleWithTheDrawToolAndNothingToUndo) {
    StartedEditor t;
    const Editor& e = t.e;
    EXPECT_EQ(e.document.Caption, "Pixelkiln 3.0");
    EXPECT_EQ(e.surfaces.picReal.image(), sampleIcon());
    EXPECT_TRUE(e.tools.DrawTool);
    EXPECT_EQ(e.viewCursor, ViewCursor::Pencil);
    EXPECT_FALSE(e.document.ImageModified);
    // The history's lowest state is the image on screen itself, so a size of 1 means there is
    // nothing to undo and both buttons stay disabled.
    EXPECT_EQ(e.history.undoSize(), 1u);
    EXPECT_FALSE(e.undoButtons.undoButtonEnabled);
    EXPECT_FALSE(e.undoButtons.redoButtonEnabled);
    EXPECT_EQ(e.colours.PicMseColor, Black);
    EXPECT_EQ(e.colours.PicMseColorR, White);
    // The whole state is compared, so any other entry that became enabled at start-up would fail
    // here.
    EditMenuState menu;
    menu.selectAll = true;
    EXPECT_EQ(editMenuState(e), menu) << "only Select All";
}

TEST(SampleIcon, Is32By32WithSomeTransparentPixels) {
    const Bitmap b = sampleIcon();
    ASSERT_EQ(b.width(), 32);
    ASSERT_EQ(b.height(), 32);
    const auto n = std::count(b.pixels().begin(), b.pixels().end(), TransparentColor);
    // Of the 32 * 32 = 1024 pixels, 51 to 999 may be transparent. The bounds are loose on purpose:
    // they rule out a blank or fully opaque picture, not a redrawn one.
    EXPECT_GT(n, 50);
    EXPECT_LT(n, 1000);
}

// Supplies one picture larger than the 32 x 32 image and one smaller, in a folder whose name has a
// capital letter so that case matters. The settings store is switched back in TearDown, before dir
// is destroyed.
class CommandLine : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(dir.isValid());
        QDir(dir.path()).mkdir("Icons");
        QImage big(48, 48, QImage::Format_RGB32);
        big.fill(QColor(10, 20, 30));
        // (31, 31) is the last pixel that fits in the image. Finding this colour there shows that
        // the picture was clipped from the top left, neither scaled nor centred.
        big.setPixel(31, 31, qRgb(200, 0, 0));
        ASSERT_TRUE(big.save(dir.filePath("Icons/Big.bmp")));
        QImage small(16, 16, QImage::Format_RGB32);
        small.fill(QColor(1, 2, 3));
        ASSERT_TRUE(small.save(dir.filePath("Icons/small.bmp")));
        // An opened file joins the recent files in the settings store.
        UseSettingsFolder(path("settings"));
    }
    void TearDown() override { UseSettingsFolder(""); }
    std::string path(const char* rel) { return dir.filePath(rel).toStdString(); }
    QTemporaryDir dir;
};

TEST_F(CommandLine, APictureLandsAtTheTopLeftClippedAndAlone) {
    StartedEditor big(path("Icons/Big.bmp"));
    EXPECT_EQ(big.e.document.Caption, "Pixelkiln 3.0 [" + path("Icons/Big.bmp") + "]");
    EXPECT_EQ(big.e.surfaces.picReal.Point(31, 31), RGB(200, 0, 0));
    EXPECT_EQ(big.e.surfaces.picReal.Point(0, 0), RGB(10, 20, 30));
    EXPECT_EQ(big.e.history.undoSize(), 1u) << "the loaded image is the only state";
    EXPECT_FALSE(big.e.document.ImageModified);

    StartedEditor small(path("Icons/small.bmp"));
    EXPECT_EQ(small.e.surfaces.picReal.Point(15, 15), RGB(1, 2, 3));
    // (15, 15) is the small picture's last pixel and (16, 16) the first beyond its corner, which
    // has to be transparent and not a stretched copy of the picture.
    EXPECT_EQ(small.e.surfaces.picReal.Point(16, 16), TransparentColor);
}

TEST_F(CommandLine, OpenPrefixInAnyCaseIsRecognisedAndCaseIsResolved) {
    // "/open " proper-cases the path ("/tmp/..." becomes "/Tmp/..."); the long
    // name lookup then finds the names stored on disk again.
    const std::string stored = path("Icons/small.bmp");
    for (const char* prefix : {"/open ", "/OPEN ", "/Open "}) {
        StartedEditor t(prefix + stored);
        EXPECT_EQ(t.e.document.CurrentFile, stored) << prefix;
        EXPECT_EQ(t.e.surfaces.picReal.Point(0, 0), RGB(1, 2, 3)) << prefix;
    }
}

TEST_F(CommandLine, AnUnreadableFileIsReportedAndTheSampleStays) {
    StartedEditor t(path("Icons/missing.bmp"));
    ASSERT_EQ(t.dialogs.shown.size(), 1u);
    // The error number is looked for anywhere in the text, so the wording and the path around it
    // are left open.
    EXPECT_NE(t.dialogs.shown[0].text.find("Error # 53"), std::string::npos);
    EXPECT_EQ(t.e.surfaces.picReal.image(), sampleIcon());
    EXPECT_EQ(t.e.document.Caption, "Pixelkiln 3.0");
    EXPECT_FALSE(t.e.document.ImageModified);
}

// What such a file shows is the import commands' business; whatever it is,
// the image on screen is the current history state and nothing is left
// half-done.
TEST_F(CommandLine, AFileThatIsNotAPictureKeepsImageAndHistoryInStep) {
    QFile notes(dir.filePath("Icons/notes.txt"));
    ASSERT_TRUE(notes.open(QIODevice::WriteOnly));
    notes.write("not a picture");
    notes.close();
    // The second name is the folder itself, so a directory goes through the same checks as a text
    // file.
    for (const char* name : {"Icons/notes.txt", "Icons"}) {
        StartedEditor t(path(name));
        EXPECT_EQ(t.e.history.current(), t.e.surfaces.picReal.image()) << name;
        // The zoomed view has 10 units a cell, so (105, 205) is the middle of cell (10, 20). The
        // comparison shows that the view was repainted after the image changed.
        EXPECT_EQ(t.e.surfaces.picContainer.Point(105, 205), t.e.surfaces.picReal.Point(10, 20))
            << name;
        EXPECT_FALSE(t.e.document.ImageModified) << name;
    }
}

TEST_F(CommandLine, TheHourglassShowsWhileAPictureLoads) {
    for (const char* name : {"Icons/Big.bmp", "Icons/missing.bmp"}) {
        StartedEditor t(path(name));
        // The host records each switch of the hourglass. The missing file matters most: a failed
        // load also has to switch it off again.
        EXPECT_EQ(t.host.hourglass, (std::vector<bool>{true, false})) << name;
    }
}

TEST(New, ClearsImageHistoryAndTools) {
    StartedEditor t;
    Editor& e = t.e;
    // The stroke and the selection tool give New something to undo: without them the history and
    // tool checks below would hold from start-up already.
    drag(e, mouse::Left, cell(1, 1), cell(2, 2));
    ChooseSelectArea(e);
    e.document.ImageModified = false; // no save prompt in this test
    mnuNew_Click(e);
    EXPECT_EQ(e.document.Caption, "Pixelkiln 3.0 [Untitled]");
    EXPECT_EQ(e.surfaces.picReal.image(), Bitmap(32, 32, TransparentColor));
    EXPECT_EQ(e.history.undoSize(), 1u);
    EXPECT_FALSE(e.history.canRedo());
    EXPECT_FALSE(e.undoButtons.undoButtonEnabled);
    EXPECT_TRUE(e.tools.DrawTool);
    EXPECT_FALSE(e.tools.SelectTool);
    EXPECT_FALSE(e.document.ImageModified);
    // The 16 x 16 picture shows a blank image as plain grey, while the 32 x 32 image and the
    // zoomed view keep TransparentColor.
    EXPECT_EQ(e.surfaces.picReal16.image(), Bitmap(16, 16, 0xC0C0C0));
    EXPECT_EQ(e.surfaces.picContainer.Point(5, 5), TransparentColor);
}

// The save prompt comes first and saves the edited image; only then does the
// image go blank.
TEST(New, WithUnsavedChangesOffersToSaveFirst) {
    QTemporaryDir dir;
    UseSettingsFolder(dir.filePath("settings").toStdString());
    // New has a prompt of its own with Yes and No; unlike SaveQuestion, which is shown on closing,
    // it offers no Cancel.
    const Message SavePrompt{"Save Current Edited Icon?", "Save As", Buttons::YesNo};
    for (Answer answer : {Answer::Yes, Answer::No}) {
        StartedEditor t;
        Editor& e = t.e;
        drag(e, mouse::Left, cell(4, 4), cell(4, 4));
        // Each answer gets its own file name, so the round for No cannot find the file that the
        // round for Yes has written.
        const std::string saved =
            dir.filePath(answer == Answer::Yes ? "yes.ico" : "no.ico").toStdString();
        t.dialogs.answers = {answer};
        // A save choice is queued for No as well. The count of save requests then proves that the
        // dialog was not opened, rather than opened and left without a choice.
        t.dialogs.saves = {FileChoice{saved, 1}};

        mnuNew_Click(e);

        EXPECT_EQ(t.dialogs.shown, std::vector<Message>{SavePrompt});
        EXPECT_EQ(t.dialogs.saveRequests.size(), answer == Answer::Yes ? 1u : 0u);
        KilnError error;
        const auto file = LoadPicture(saved, error);
        EXPECT_EQ(file.has_value(), answer == Answer::Yes);
        if (file) {
            // (4, 4) is the black pencil dot and (20, 20) a pixel the edit did not touch. Together
            // they show that the edited sample was saved, not the blank image that replaces it.
            EXPECT_EQ(file->at(4, 4), RGB(0, 0, 0)) << "the edit, saved before the blank";
            EXPECT_EQ(file->at(20, 20), sampleIcon().at(20, 20));
        }
        EXPECT_EQ(e.surfaces.picReal.image(), Bitmap(32, 32, TransparentColor));
        EXPECT_EQ(e.document.Caption, "Pixelkiln 3.0 [Untitled]");
        EXPECT_EQ(e.history.undoSize(), 1u);
        EXPECT_FALSE(e.document.ImageModified);
    }
    UseSettingsFolder("");
}

TEST(Close, AnUnchangedImageClosesWithoutAQuestion) {
    StartedEditor t;
    EXPECT_TRUE(QueryUnload(t.e));
    EXPECT_TRUE(t.dialogs.shown.empty());
    // QueryUnload has already been called once by itself; the exit command must still end in one
    // quit, not two.
    mnuExit_Click(t.e);
    EXPECT_EQ(t.host.quits, 1);
}

TEST(Close, AnswersToTheSaveQuestion) {
    struct Case {
        const char* name;
        Answer answer;
        bool closes;
    };
    for (const Case& c : {Case{"No closes", Answer::No, true},
                          Case{"Cancel keeps the window", Answer::Cancel, false},
                          // The user asked to save: a save that did not happen
                          // must not lose the work by closing.
                          Case{"Yes with a cancelled save keeps the window", Answer::Yes, false}}) {
        StartedEditor t;
        drag(t.e, mouse::Left, cell(0, 0), cell(0, 0));
        t.dialogs.answers = {c.answer};
        // An empty choice is a save dialog that the user cancelled. It is what makes the Yes row
        // end without a saved file.
        t.dialogs.saves = {std::nullopt};
        mnuExit_Click(t.e);
        ASSERT_EQ(t.dialogs.shown.size(), 1u) << c.name;
        EXPECT_EQ(t.dialogs.shown[0], SaveQuestion) << c.name;
        EXPECT_EQ(t.host.quits, c.closes ? 1 : 0) << c.name;
    }
}

// Whatever the answer, the close sequence deletes the preview file; after
// Cancel the next repaint writes it again.
TEST(Close, DeletesThePreviewFile) {
    struct Case {
        const char* name;
        bool edited;
        Answer answer;
        bool closes;
    };
    for (const Case& c :
         {Case{"unchanged", false, Answer::Ok, true}, Case{"No", true, Answer::No, true},
          Case{"Cancel", true, Answer::Cancel, false}}) {
        QTemporaryDir dir;
        StartedEditor t;
        t.e.paths.programFolder = dir.path().toStdString();
        const std::string preview = PreviewPath(t.e.paths.programFolder);
        // The file has to exist before its deletion can be tested. A pencil dot repaints and so
        // writes it; the unchanged case has to call PaintDown itself, because an edit would bring
        // up the save question.
        if (c.edited)
            drag(t.e, mouse::Left, cell(0, 0), cell(0, 0));
        else
            PaintDown(t.e);
        ASSERT_TRUE(QFile::exists(QString::fromStdString(preview))) << c.name;
        t.dialogs.answers = {c.answer};

        EXPECT_EQ(QueryUnload(t.e), c.closes) << c.name;

        // The unchanged case shows no dialog, so the answer in its row is not used.
        EXPECT_EQ(t.dialogs.shown.size(), c.edited ? 1u : 0u) << c.name;
        EXPECT_FALSE(QFile::exists(QString::fromStdString(preview))) << c.name;
        if (!c.closes) {
            drag(t.e, mouse::Left, cell(1, 1), cell(1, 1));
            EXPECT_TRUE(QFile::exists(QString::fromStdString(preview))) << c.name;
        }
    }
}

TEST(Close, WhileAPixelPickIsPending) {
    // Cancel keeps the program and the pick; No ends the waiting command.
    StartedEditor t;
    // Without an edit the close would ask nothing, and there would be no Cancel or No to give.
    drag(t.e, mouse::Left, cell(0, 0), cell(0, 0));
    int waits = 0;
    // The first wait answers Cancel: QueryUnload returns false, the pick goes on and the host
    // waits again. The second answers No: the close is allowed and RequestPixelPick returns
    // without a pixel. The pending flag is still set inside both closes and is down once the
    // request has returned.
    t.host.onWait = [&] {
        ++waits;
        t.dialogs.answers = {waits == 1 ? Answer::Cancel : Answer::No};
        const bool closes = QueryUnload(t.e);
        EXPECT_EQ(closes, waits != 1);
        EXPECT_EQ(t.e.pick.PixelPickPending, true) << "the pick is still awaited in the close";
    };
    const auto picked = RequestPixelPick(t.e);
    EXPECT_FALSE(picked.has_value());
    EXPECT_EQ(waits, 2);
    EXPECT_FALSE(t.e.pick.PixelPickPending);
}

TEST(EditMenu, FollowsHistorySelectionAndClipboard) {
    StartedEditor t;
    Editor& e = t.e;
    drag(e, mouse::Left, cell(0, 0), cell(0, 0));
    EXPECT_TRUE(editMenuState(e).undo) << "right after an edit, for Ctrl+Z";
    EXPECT_FALSE(editMenuState(e).redo);
    UndoStep(e);
    EXPECT_FALSE(editMenuState(e).undo);
    EXPECT_TRUE(editMenuState(e).redo);
    EXPECT_FALSE(editMenuState(e).paste);
    // The menu state is worked out anew at each call, so a change of the clipboard shows at once
    // with no command in between.
    t.clipboard.content = Bitmap(2, 2, Black);
    EXPECT_TRUE(editMenuState(e).paste);
    // Showing the selection rectangle is enough to enable the four selection entries; no drag with
    // the selection tool is needed.
    e.overlays.shRect.visible = true;
    const EditMenuState s = editMenuState(e);
    EXPECT_TRUE(s.cut && s.copy && s.del && s.cancelSelect);
}

} // namespace
