/*
 * Checks undo and redo on a bare History, then through the editor's commands, then under marks
 * that can take changes back. The top of the undo stack is the current state: UndoStep moves it to
 * the redo stack and returns the one beneath, and the bottom state never leaves. Each push gets
 * the next number as its key. The rollback tests photograph a History with stacks() before and
 * after, so a change is taken back exactly when the two compare equal.
 */
#include "history/history.h"
#include "history/undo_commands.h"
#include "support/gesture.h"
#include "support/started_editor.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace {

// One colour throughout, so reading pixel (0, 0) is enough to tell which state came back.
Bitmap filled(Colour c) {
    return Bitmap(32, 32, c);
}

TEST(History, UndoAndRedoWalkTheStatesAndRedoSurvivesANewEdit) {
    History h;
    h.PushUndo(filled(1));
    h.PushUndo(filled(2));
    h.PushUndo(filled(3));
    // Keys are indexed from the bottom of the stack, starting at 0, so index 2 is the third push.
    EXPECT_EQ(h.undoKey(2), "3");
    EXPECT_EQ(h.UndoStep()->at(0, 0), 2);
    EXPECT_EQ(h.UndoStep()->at(0, 0), 1);
    EXPECT_FALSE(h.UndoStep().has_value()) << "the first state stays";
    EXPECT_EQ(h.RedoStep()->at(0, 0), 2);
    EXPECT_EQ(h.undoKey(1), "") << "a state moved back by Redo carries no key";
    // Edit after an undo: Redo still brings the undone state on top.
    h.PushUndo(filled(9));
    // The stack again holds three states, but the key is 4: numbers continue from the last push
    // and do not follow the stack's size.
    EXPECT_EQ(h.undoKey(2), "4");
    ASSERT_TRUE(h.canRedo());
    EXPECT_EQ(h.RedoStep()->at(0, 0), 3);
    EXPECT_EQ(h.UndoStep()->at(0, 0), 9);
    EXPECT_FALSE(h.RedoStep() == std::nullopt);
    h.ClearHistory();
    EXPECT_EQ(h.UndoCount(), 0);
    EXPECT_FALSE(h.canUndo());
    EXPECT_FALSE(h.canRedo());
}

TEST(History, StatesAreIndependentCopiesOfEveryPixel) {
    History h;
    Bitmap a = filled(TransparentColor);
    a.at(31, 31) = RGB(1, 2, 3);
    h.PushUndo(a);
    a.at(31, 31) = White; // changing the image later leaves the state alone
    h.PushUndo(a);
    // The undo drops the second push and returns the first, which must still hold the colour from
    // before the image was changed.
    EXPECT_EQ(h.UndoStep()->at(31, 31), RGB(1, 2, 3));
}

TEST(UndoCommands, ButtonsFollowTheStacksAndStateReachesTheView) {
    StartedEditor t;
    EXPECT_FALSE(t.e.undoButtons.undoButtonEnabled);
    EXPECT_FALSE(t.e.undoButtons.redoButtonEnabled);
    const Bitmap start = t.e.surfaces.picReal.image();
    // Each one-cell drag adds one undo state, so three undo steps lead back to the start.
    for (int c = 0; c < 3; ++c)
        drag(t.e, mouse::Left, cell(c, 0), cell(c, 0));
    EXPECT_TRUE(t.e.undoButtons.undoButtonEnabled);
    for (int i = 0; i < 3; ++i)
        UndoStep(t.e);
    EXPECT_EQ(t.e.surfaces.picReal.image(), start);
    EXPECT_EQ(t.e.surfaces.picReal.picture(), start) << "the state is the picture too";
    EXPECT_FALSE(t.e.undoButtons.undoButtonEnabled);
    EXPECT_TRUE(t.e.undoButtons.redoButtonEnabled);
    EXPECT_EQ(t.e.surfaces.picContainer.Point(5, 5), start.at(0, 0)) << "the view was repainted";
    UndoStep(t.e); // nothing to step to: nothing happens
    EXPECT_EQ(t.e.surfaces.picReal.image(), start);
    for (int i = 0; i < 3; ++i)
        RedoStep(t.e);
    EXPECT_EQ(t.e.surfaces.picReal.Point(2, 0), Black);
    EXPECT_FALSE(t.e.undoButtons.redoButtonEnabled);
}

// The flag is tried once as true and once as false, so a command that set it either way would fail
// one of the checks.
TEST(UndoCommands, UndoAndRedoLeaveImageModifiedAlone) {
    StartedEditor t;
    drag(t.e, mouse::Left, cell(1, 1), cell(1, 1));
    ASSERT_TRUE(t.e.document.ImageModified);
    UndoStep(t.e);
    EXPECT_TRUE(t.e.document.ImageModified);
    t.e.document.ImageModified = false;
    RedoStep(t.e);
    EXPECT_FALSE(t.e.document.ImageModified);
}

} // namespace

namespace {

// Everything a History shows of itself.
struct Stacks {
    // Only the size of the redo stack can be seen from outside; its contents have to be checked by
    // stepping through them.
    std::size_t undo, redo;
    std::int32_t count;
    std::vector<std::string> keys;
    std::optional<Bitmap> current;
    friend bool operator==(const Stacks&, const Stacks&) = default;
};

Stacks stacks(const History& h) {
    Stacks s{h.undoSize(), h.redoSize(), h.UndoCount(), {}, h.current()};
    for (std::size_t i = 0; i < h.undoSize(); ++i)
        s.keys.push_back(h.undoKey(i));
    return s;
}

TEST(HistoryRollback, TakesBackEveryKindOfChangeExactly) {
    History h;
    for (int i = 1; i <= 4; ++i)
        h.PushUndo(filled(i));
    h.UndoStep();
    h.UndoStep();
    // Leaves colours 1, 2, 3 with keys "1", "2" and "" on the undo stack, and 4 on the redo stack.
    h.RedoStep(); // a state with no key on the undo stack
    const Stacks before = stacks(h);

    const History::Mark m = h.mark();
    h.PushUndo(filled(7));
    h.UndoStep();
    h.UndoStep();
    h.RedoStep();
    h.RedoStep();
    // The third redo takes state 4, which was there before the mark, so rollback must also return
    // what the marked steps used up.
    h.RedoStep();
    h.ClearHistory();
    h.PushUndo(filled(8));
    h.PushUndo(filled(8));
    h.rollback(m);
    EXPECT_EQ(stacks(h), before);

    // It walks on as before, and later changes are not journalled.
    EXPECT_EQ(h.RedoStep()->at(0, 0), 4);
    EXPECT_EQ(h.UndoStep()->at(0, 0), 3);
    h.PushUndo(filled(9));
    // The key count was rolled back too: colour 7 had used "5" after the mark, and now the next
    // push gets it again.
    EXPECT_EQ(h.undoKey(h.undoSize() - 1), "5");
}

TEST(HistoryRollback, MarksNestAndReleaseKeeps) {
    History h;
    h.PushUndo(filled(1));
    const Stacks start = stacks(h);
    const History::Mark outer = h.mark();
    h.PushUndo(filled(2));
    const History::Mark inner = h.mark();
    h.PushUndo(filled(3));
    const Stacks kept = stacks(h);
    // Releasing the inner mark keeps its changes but leaves them to the outer mark, whose rollback
    // then removes colours 2 and 3 together.
    h.release(inner);
    EXPECT_EQ(stacks(h), kept);
    h.rollback(outer);
    EXPECT_EQ(stacks(h), start) << "the inner command goes back with the outer one";

    const History::Mark again = h.mark();
    h.PushUndo(filled(4));
    h.release(again);
    const Stacks after = stacks(h);
    // The push of colour 4 was released before this mark was set, so the rollback must not reach
    // it.
    h.rollback(h.mark()); // nothing since this mark
    EXPECT_EQ(stacks(h), after);
}

} // namespace
