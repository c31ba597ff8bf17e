/*
 * Runs Cut, Copy and Delete against an editor holding a known pattern image and checks the pixels,
 * the clipboard, the undo history and the modified flag. The plain tests select a block, run a
 * command and expect the tool to be ready for a new drag. Two parameterized suites then cover what
 * must not happen: commands without a completed selection change nothing, and a clipboard that
 * refuses writes leaves image, history and selection as they were. Both suites draw on one shared
 * table of commands.
 */
#include "selection/clipboard_commands.h"
#include "selection/marquee.h"
#include "selection/paste.h"
#include "selection/selection_fixture.h"

#include <functional>
#include <string>

namespace {

// The bounds are inclusive, so (4, 7, 6, 8) clears 3 columns by 2 rows. The bitmap comes in by
// value, which leaves the caller's copy as it was.
Bitmap withTransparentBlock(Bitmap b, int left, int top, int right, int bottom) {
    for (int r = top; r <= bottom; ++r)
        for (int c = left; c <= right; ++c)
            b.at(c, r) = TransparentColor;
    return b;
}

// A finished command uses up the selection: the tool stays chosen, a new marquee can be started
// and both overlays are hidden.
void expectReady(const Editor& e) {
    EXPECT_TRUE(e.tools.SelectTool);
    EXPECT_TRUE(e.selection.MarqueeReady);
    EXPECT_FALSE(e.overlays.shRect.visible);
    EXPECT_FALSE(e.overlays.picMove.visible);
}

TEST_F(SelectionTest, CopyPutsTheSelectedPixelsOnTheClipboardAndRecordsAState) {
    select(4, 7, 6, 8); // 3 x 2
    mnuPopCopy_Click(e);

    ASSERT_TRUE(s.clipboard.content);
    EXPECT_EQ(*s.clipboard.content, block(patternImage(), 4, 7, 3, 2));
    EXPECT_EQ(image(), patternImage());
    EXPECT_FALSE(e.document.ImageModified);
    // The fixture starts with one recorded state, so 2 means that the command added exactly one.
    EXPECT_EQ(historySize(), 2u);
    expectReady(e);

    UndoStep(e);
    EXPECT_EQ(image(), patternImage()) << "the recorded state equals the image";
}

TEST_F(SelectionTest, CutClearsTheSelectionToTransparentAndUndoRestoresIt) {
    select(6, 8, 4, 7); // dragged up and left: the same 3 x 2 block
    mnuPopCut_Click(e);

    ASSERT_TRUE(s.clipboard.content);
    EXPECT_EQ(*s.clipboard.content, block(patternImage(), 4, 7, 3, 2));
    EXPECT_EQ(image(), withTransparentBlock(patternImage(), 4, 7, 6, 8));
    // Cell (4, 7) covers view units 40 to 49 across and 70 to 79 down, so (45, 75) lies inside it,
    // clear of the grid lines.
    EXPECT_EQ(e.surfaces.picContainer.Point(45, 75), TransparentColor) << "the view is repainted";
    EXPECT_TRUE(e.document.ImageModified);
    EXPECT_EQ(historySize(), 2u);
    expectReady(e);

    UndoStep(e);
    EXPECT_EQ(image(), patternImage());
}

TEST_F(SelectionTest, DeleteClearsTheSelectionAndLeavesTheClipboard) {
    // Something must already be on the clipboard, or a Delete that emptied or overwrote it could
    // go unnoticed.
    const Bitmap earlier = picture({{White, Black}});
    s.clipboard.content = earlier;
    select(0, 0, 0, 0); // one cell at the corner
    mnuPopDelete_Click(e);

    EXPECT_EQ(image(), withTransparentBlock(patternImage(), 0, 0, 0, 0));
    EXPECT_EQ(s.clipboard.content, earlier);
    EXPECT_TRUE(e.document.ImageModified);
    EXPECT_EQ(historySize(), 2u);
    expectReady(e);
}

TEST_F(SelectionTest, CutOfTheWholeImageLeavesItTransparent) {
    // Both ends lie outside the view and are clamped to it, which selects cells 0 to 31 both ways.
    drag(e, mouse::Left, {-20, -20}, {500, 500});
    mnuPopCut_Click(e);
    EXPECT_EQ(*s.clipboard.content, patternImage());
    EXPECT_EQ(image(), Bitmap(32, 32, TransparentColor));
}

// The selection keeps the image as it was when it was completed: an Undo in
// between changes what Cut clears, not what it copies.
TEST_F(SelectionTest, CopyTakesThePixelsAsTheyWereWhenSelected) {
    select(2, 2, 3, 3);
    const Bitmap selected = block(image(), 2, 2, 2, 2);
    // Alters a pixel inside the completed selection. A Copy that read the image at this point
    // would carry White in its top-left pixel.
    e.surfaces.picReal.PSet(2, 2, White);
    PushUndo(e);
    mnuPopCopy_Click(e);
    EXPECT_EQ(*s.clipboard.content, selected);
}

struct Command {
    std::string name;
    std::function<void(Editor&)> run;
};
// GoogleTest finds this overload by the argument's type and prints the name in failure messages.
// Without it the struct would appear as raw bytes.
void PrintTo(const Command& c, std::ostream* os) {
    *os << c.name;
}

// The order matters: the unwritable clipboard suite picks Cut and Copy by their indexes 0 and 1.
const Command selectionCommands[] = {
    {"Cut", mnuPopCut_Click}, {"Copy", mnuPopCopy_Click}, {"Delete", mnuPopDelete_Click}};

// One way to have no completed selection. The fixture is passed along with the editor because the
// paste case has to fill the clipboard first.
struct Situation {
    std::string name;
    std::function<void(SelectionTest&, Editor&)> arrange;
};
void PrintTo(const Situation& c, std::ostream* os) {
    *os << c.name;
}

class WithoutSelection : public SelectionTest,
                         public ::testing::WithParamInterface<std::tuple<Command, Situation>> {};

TEST_P(WithoutSelection, CommandDoesNothing) {
    const auto& [command, situation] = GetParam();
    // The snapshots below come after this call, since arranging may itself change things: a paste
    // marks the image modified and an earlier Copy adds a history state.
    situation.arrange(*this, e);
    const Bitmap imageBefore = image();
    const Bitmap viewBefore = e.surfaces.picContainer.image();
    const auto clipboardBefore = s.clipboard.content;
    const std::size_t states = historySize();
    const bool modified = e.document.ImageModified;
    const bool floating = e.paste.PasteFloating;

    command.run(e);

    EXPECT_EQ(image(), imageBefore);
    EXPECT_EQ(e.surfaces.picContainer.image(), viewBefore);
    EXPECT_EQ(s.clipboard.content, clipboardBefore);
    EXPECT_EQ(historySize(), states);
    EXPECT_EQ(e.document.ImageModified, modified);
    EXPECT_EQ(e.paste.PasteFloating, floating);
    EXPECT_TRUE(s.dialogs.shown.empty());
}

const Situation situations[] = {
    {"DrawTool", [](SelectionTest&, Editor& e) { ChooseDraw(e); }},
    {"SelectAreaReady", [](SelectionTest&, Editor&) {}},
    {"MarqueeBeingDragged",
     [](SelectionTest&, Editor& e) {
         // There is no release, so the marquee is visible but the selection is not completed.
         press(e, cell(2, 2));
         move(e, cell(5, 5));
     }},
    {"PastePictureFloating",
     [](SelectionTest& t, Editor& e) {
         t.s.clipboard.content = picture({{White, Black}});
         PasteFromClipboard(e);
     }},
    {"AfterAnEarlierCopy",
     [](SelectionTest&, Editor& e) {
         // The first Copy uses up this selection, so the command under test must find nothing left
         // to act on.
         drag(e, mouse::Left, cell(2, 2), cell(5, 5));
         mnuPopCopy_Click(e);
     }},
};

// Pairs 3 commands with 5 situations for 15 tests, named like Cut_DrawTool.
INSTANTIATE_TEST_SUITE_P(Situations, WithoutSelection,
                         ::testing::Combine(::testing::ValuesIn(selectionCommands),
                                            ::testing::ValuesIn(situations)),
                         [](const auto& p) {
                             return std::get<0>(p.param).name + "_" + std::get<1>(p.param).name;
                         });

class UnwritableClipboard : public SelectionTest, public ::testing::WithParamInterface<Command> {};

// Unlike a successful command, a failed write keeps the selection. Cut in particular must not
// clear pixels that never reached the clipboard.
TEST_P(UnwritableClipboard, LeavesImageHistoryAndSelectionAndSaysSo) {
    const Bitmap earlier = picture({{White}});
    s.clipboard.content = earlier;
    s.clipboard.writable = false;
    select(4, 7, 6, 8);
    GetParam().run(e);

    ASSERT_EQ(s.dialogs.shown.size(), 1u);
    EXPECT_EQ(s.dialogs.shown[0], (Message{ClipboardWriteFailedText, "Pixelkiln", Buttons::Ok,
                                           MessageIcon::Exclamation}));
    EXPECT_EQ(image(), patternImage());
    EXPECT_EQ(historySize(), 1u);
    EXPECT_FALSE(e.document.ImageModified);
    EXPECT_EQ(s.clipboard.content, earlier);
    EXPECT_TRUE(selectionCompleted(e)) << "the user may try again or choose Delete";
}

// Delete is left out because it does not write to the clipboard.
INSTANTIATE_TEST_SUITE_P(CutAndCopy, UnwritableClipboard,
                         ::testing::Values(selectionCommands[0], selectionCommands[1]),
                         [](const auto& p) { return p.param.name; });

} // namespace
