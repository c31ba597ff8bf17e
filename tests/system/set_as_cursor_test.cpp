/*
 * Drives an editor's cursor try-out through Command1_Click and reads back the button caption, the
 * CursorIsSet flag and the pointer. One click puts the preview file's picture on the pointer and
 * the next takes it off, with flag and caption changing together. A repaint between the clicks
 * resets only the kind of pointer, so flag and pointer can disagree until the next click.
 * CursorEditor loads its editor before a test clicks, because the click reads a file that must
 * already exist.
 */
#include "support/gesture.h"
#include "support/started_editor.h"
#include "system/set_as_cursor.h"
#include "transforms/rotate_flip.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// An editor whose preview file goes to a temporary folder.
struct CursorEditor : TestEditor {
    QTemporaryDir dir;
    CursorEditor() {
        // Set before Initialize and Load, so that the preview file is in dir by the time a test
        // clicks.
        e.paths.programFolder = dir.path().toStdString();
        Initialize(e);
        Load(e, "");
    }
};

TEST(SetAsCursor, TogglesBetweenTheImageAndTheOrdinaryPointer) {
    CursorEditor t;
    EXPECT_EQ(t.e.cursorTryOut.Command1Caption, "Set as Cursor");
    EXPECT_FALSE(t.e.cursorTryOut.CursorIsSet);

    Command1_Click(t.e);
    EXPECT_TRUE(t.e.cursorTryOut.CursorIsSet);
    EXPECT_EQ(t.e.cursorTryOut.Command1Caption, "Reset Cursor");
    EXPECT_EQ(t.e.cursorTryOut.pointer.MousePointer, PointerKind::Custom);
    // The preview file's picture: the image with its transparent pixels.
    EXPECT_EQ(t.e.cursorTryOut.pointer.MouseIcon, t.e.surfaces.picReal.image());
    EXPECT_EQ(t.e.cursorTryOut.pointer.hotX, 16);
    EXPECT_EQ(t.e.cursorTryOut.pointer.hotY, 16);

    Command1_Click(t.e);
    EXPECT_FALSE(t.e.cursorTryOut.CursorIsSet);
    EXPECT_EQ(t.e.cursorTryOut.Command1Caption, "Set as Cursor");
    EXPECT_EQ(t.e.cursorTryOut.pointer.MousePointer, PointerKind::Default);
    // A reset by the button drops the picture as well, whereas a repaint leaves it set.
    EXPECT_TRUE(t.e.cursorTryOut.pointer.MouseIcon.empty());
}

TEST(SetAsCursor, TheNextRepaintBringsTheOrdinaryPointerBackAndTheButtonStays) {
    CursorEditor t;
    // Taken by value before the stroke, to show later that drawing does not reach the pointer's
    // picture.
    const Bitmap before = t.e.surfaces.picReal.image();
    Command1_Click(t.e);
    drag(t.e, mouse::Left, cell(10, 10), {106.0, 104.0}); // a stroke ends in PaintDown
    EXPECT_EQ(t.e.cursorTryOut.pointer.MousePointer, PointerKind::Default);
    EXPECT_TRUE(t.e.cursorTryOut.CursorIsSet);
    EXPECT_EQ(t.e.cursorTryOut.Command1Caption, "Reset Cursor");
    EXPECT_EQ(t.e.cursorTryOut.pointer.MouseIcon, before) << "the picture stays set";

    // CursorIsSet is still true after the repaint, so this click resets although the pointer is
    // already Default, and setting the image again takes one more.
    Command1_Click(t.e); // resets
    EXPECT_EQ(t.e.cursorTryOut.pointer.MousePointer, PointerKind::Default);
    EXPECT_EQ(t.e.cursorTryOut.Command1Caption, "Set as Cursor");
    Command1_Click(t.e); // the image as it is now
    EXPECT_EQ(t.e.cursorTryOut.pointer.MousePointer, PointerKind::Custom);
    EXPECT_EQ(t.e.cursorTryOut.pointer.MouseIcon, t.e.surfaces.picReal.image());
    // The stroke began in cell (10, 10), so black here proves the picture was read anew and is not
    // the one in before.
    EXPECT_EQ(t.e.cursorTryOut.pointer.MouseIcon.at(10, 10), Black);
}

TEST(SetAsCursor, CommandsThatRepaintEndTheTryOutToo) {
    CursorEditor t;
    Command1_Click(t.e);
    mnuRotateLeft_Click(t.e);
    EXPECT_EQ(t.e.cursorTryOut.pointer.MousePointer, PointerKind::Default);
    EXPECT_EQ(t.e.cursorTryOut.Command1Caption, "Reset Cursor");
}

TEST(SetAsCursor, AMissingOrUnreadablePreviewChangesNothing) {
    {
        TestEditor t; // no preview folder: no file
        Initialize(t.e);
        Load(t.e, "");
        Command1_Click(t.e);
        EXPECT_FALSE(t.e.cursorTryOut.CursorIsSet);
        EXPECT_EQ(t.e.cursorTryOut.Command1Caption, "Set as Cursor");
        EXPECT_EQ(t.e.cursorTryOut.pointer.MousePointer, PointerKind::Default);
        // The click fails silently: no dialog is shown for a preview that is not there.
        EXPECT_TRUE(t.dialogs.shown.empty());
    }
    {
        CursorEditor t;
        QFile f(t.dir.path() + "/temp.ico");
        // Replaces the preview after the constructor has loaded the editor; done earlier, the load
        // would write over it.
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write("not an icon at all");
        // Closing flushes the text to disk before the click reads the file.
        f.close();
        Command1_Click(t.e);
        EXPECT_FALSE(t.e.cursorTryOut.CursorIsSet);
        EXPECT_EQ(t.e.cursorTryOut.Command1Caption, "Set as Cursor");
        EXPECT_EQ(t.e.cursorTryOut.pointer.MousePointer, PointerKind::Default);
        EXPECT_TRUE(t.e.cursorTryOut.pointer.MouseIcon.empty());
    }
}

} // namespace
