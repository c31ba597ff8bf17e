/*
 * Checks the quarter turns and mirrors against coordinate formulas, then the menu commands that
 * apply them in a running editor, and last the command that makes one picked colour transparent.
 * The plain functions are tested on their own first, and the command tests then use those same
 * functions to work out the image they expect. Tests that run a command start from a fresh
 * StartedEditor with one PushUndo, so that the starting image is in the history. The Set
 * Transparent tests queue the dialog answer and the click before the command is called, because it
 * asks and waits within that one call.
 */
#include "history/undo_commands.h"
#include "selection/clipboard_commands.h"
#include "support/gesture.h"
#include "support/started_editor.h"
#include "tools/selectors.h"
#include "transforms/rotate_flip.h"
#include "transforms/set_transparent.h"

#include <gtest/gtest.h>

#include <functional>
#include <random>

namespace {

constexpr Colour Red = RGB(255, 0, 0);
constexpr Colour Blue = RGB(0, 0, 255);

// A 32 x 32 picture in which every pixel has its own colour, with a few
// transparent ones, so any misplaced pixel shows.
Bitmap numbered() {
    Bitmap b(32, 32);
    // Red and green carry the column and the row. The largest value is 31 * 8 = 248, which fits a
    // byte, so no two pixels share a colour.
    for (int y = 0; y < 32; ++y)
        for (int x = 0; x < 32; ++x)
            b.at(x, y) = RGB(x * 8, y * 8, (x + y) % 7);
    // Three corners are transparent and (0, 31) is not, so each turn or flip moves the odd corner
    // to another place. The first element spells out std::pair because the type of the list is
    // deduced from it.
    for (auto [x, y] : {std::pair{0, 0}, {31, 0}, {5, 17}, {31, 31}})
        b.at(x, y) = TransparentColor;
    return b;
}

// The same seed gives the same picture on every run, as the standard fixes the output of mt19937.
// About one pixel in five is transparent; the second number is drawn only for the others.
Bitmap randomPicture(unsigned seed, int w, int h) {
    std::mt19937 g(seed);
    Bitmap b(w, h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            b.at(x, y) = g() % 5 == 0 ? TransparentColor : static_cast<Colour>(g() & 0xFFFFFF);
    return b;
}

using Transform = std::function<Bitmap(const Bitmap&)>;

// The mappings as plain formulas: pixel (x, y) of the source lands at
// to(x, y, W, H) of the result.
struct Mapping {
    // The size check reads the first letter too: 'R' means that width and height change places.
    const char* name;
    Transform transform;
    // w and h are the size of the source, not of the result. The lambdas below capture nothing, so
    // they convert to this plain pointer.
    std::pair<int, int> (*to)(int x, int y, int w, int h);
};

const Mapping mappings[] = {
    {"RotateLeft", RotateLeft,
     [](int x, int y, int w, int) {
         // In a 5 x 3 source, top-right (4, 0) lands at (0, 0) and top-left (0, 0) at (0, 4), the
         // bottom row of the 3 x 5 result.
         return std::pair{y, w - 1 - x};
     }},
    {"RotateRight", RotateRight,
     [](int x, int y, int, int h) {
         // In a 5 x 3 source, (0, 0) lands at (3 - 1 - 0, 0) = (2, 0), the top-right corner of the
         // 3 x 5 result.
         return std::pair{h - 1 - y, x};
     }},
    {"FlipHorizontal", FlipHorizontal,
     [](int x, int y, int w, int) {
         // With a width of 5, columns 0 and 4 change places and column 2 stays.
         return std::pair{w - 1 - x, y};
     }},
    {"FlipVertical", FlipVertical,
     [](int x, int y, int, int h) {
         return std::pair{x, h - 1 - y};
     }},
};

// The formulas send no two source pixels to the same place, so walking over the source also covers
// every pixel of the result.
TEST(RotateFlip, EveryPixelLandsWhereItsFormulaSaysWithItsExactColour) {
    // Square and oblong pictures: a swapped width and height would show.
    for (auto [w, h] : {std::pair{32, 32}, {5, 3}, {1, 4}}) {
        // The seeds are 3232, 503 and 104, so each size has its own picture and a failure can be
        // repeated.
        const Bitmap src = randomPicture(static_cast<unsigned>(w * 100 + h), w, h);
        for (const Mapping& m : mappings) {
            const Bitmap out = m.transform(src);
            const bool turned = m.name[0] == 'R';
            // The size must hold before the loop below reads the result, or (tx, ty) could lie
            // outside it.
            ASSERT_EQ(out.width(), turned ? h : w) << m.name;
            ASSERT_EQ(out.height(), turned ? w : h) << m.name;
            for (int y = 0; y < h; ++y)
                for (int x = 0; x < w; ++x) {
                    const auto [tx, ty] = m.to(x, y, w, h);
                    // The assertion ends the test at the first misplaced pixel instead of
                    // reporting up to 1024 of them.
                    ASSERT_EQ(out.at(tx, ty), src.at(x, y))
                        << m.name << " " << w << "x" << h << " pixel " << x << "," << y;
                }
        }
    }
}

// The expected corners are written out as numbers, so the sense of left and right does not rest on
// the formulas above.
TEST(RotateFlip, CornersMoveAsTheMenuSays) {
    struct Case {
        const char* name;
        Transform transform;
        std::pair<int, int> from, to;
    };
    const Case cases[] = {
        {"left: top-right to top-left", RotateLeft, {31, 0}, {0, 0}},
        {"left: top-left to bottom-left", RotateLeft, {0, 0}, {0, 31}},
        {"right: top-left to top-right", RotateRight, {0, 0}, {31, 0}},
        {"right: bottom-left to top-left", RotateRight, {0, 31}, {0, 0}},
        {"horizontal: column 0 to 31", FlipHorizontal, {0, 7}, {31, 7}},
        {"horizontal: column 31 to 0", FlipHorizontal, {31, 7}, {0, 7}},
        {"vertical: row 0 to 31", FlipVertical, {7, 0}, {7, 31}},
        {"vertical: row 31 to 0", FlipVertical, {7, 31}, {7, 0}},
    };
    for (const Case& c : cases) {
        Bitmap b(32, 32, White);
        b.at(c.from.first, c.from.second) = Red;
        const Bitmap out = c.transform(b);
        EXPECT_EQ(out.at(c.to.first, c.to.second), Red) << c.name;
        // Finding red at the target is not enough: a count of one also shows that the pixel was
        // moved and not copied.
        int reds = 0;
        for (Colour p : out.pixels())
            reds += p == Red;
        EXPECT_EQ(reds, 1) << c.name;
    }
}

TEST(RotateFlip, TurnsAndMirrorsUndoEachOther) {
    for (unsigned seed = 1; seed <= 20; ++seed) {
        const Bitmap b = randomPicture(seed, 32, 32);
        EXPECT_EQ(RotateLeft(RotateLeft(RotateLeft(RotateLeft(b)))), b);
        EXPECT_EQ(RotateRight(RotateRight(RotateRight(RotateRight(b)))), b);
        EXPECT_EQ(RotateRight(RotateLeft(b)), b);
        EXPECT_EQ(RotateLeft(RotateRight(b)), b);
        EXPECT_EQ(FlipHorizontal(FlipHorizontal(b)), b);
        EXPECT_EQ(FlipVertical(FlipVertical(b)), b);
        // Mirroring both ways sends (x, y) to (w - 1 - x, h - 1 - y), which is also what two
        // quarter turns in the same direction give.
        EXPECT_EQ(FlipVertical(FlipHorizontal(b)), RotateLeft(RotateLeft(b)));
        EXPECT_EQ(RotateRight(RotateRight(b)), RotateLeft(RotateLeft(b)));
    }
}

struct Command {
    const char* name;
    void (*click)(Editor&);
    // The plain function whose result the click is expected to leave in the image.
    Transform transform;
};

const Command commands[] = {
    {"mnuRotateLeft", mnuRotateLeft_Click, RotateLeft},
    {"mnuRotateRight", mnuRotateRight_Click, RotateRight},
    {"mnuHorz", mnuHorz_Click, FlipHorizontal},
    {"mnuVert", mnuVert_Click, FlipVertical},
};

TEST(RotateMenu, EachCommandIsOneHistoryStateAndMarksTheImageChanged) {
    for (const Command& c : commands) {
        StartedEditor t;
        t.e.surfaces.picReal.setPicture(numbered());
        // Puts the unturned picture into the history, so that UndoStep below has a state to go
        // back to. The count is read after this, and the click must add exactly one.
        PushUndo(t.e);
        t.e.document.ImageModified = false;
        const std::size_t states = t.e.history.undoSize();

        c.click(t.e);
        EXPECT_EQ(t.e.surfaces.picReal.image(), c.transform(numbered())) << c.name;
        EXPECT_EQ(t.e.surfaces.picReal.picture(), t.e.surfaces.picReal.image())
            << c.name << ": committed";
        EXPECT_EQ(t.e.history.undoSize(), states + 1) << c.name;
        EXPECT_TRUE(t.e.document.ImageModified) << c.name;
        EXPECT_TRUE(t.e.undoButtons.undoButtonEnabled) << c.name;
        // The view shows the turned image: cell (0, 0) holds its pixel (0, 0).
        EXPECT_EQ(t.e.surfaces.picContainer.Point(5, 5), c.transform(numbered()).at(0, 0))
            << c.name;
        EXPECT_TRUE(t.dialogs.shown.empty()) << c.name;

        UndoStep(t.e);
        EXPECT_EQ(t.e.surfaces.picReal.image(), numbered()) << c.name << ": undone";
        RedoStep(t.e);
        EXPECT_EQ(t.e.surfaces.picReal.image(), c.transform(numbered())) << c.name << ": redone";
    }
}

TEST(RotateMenu, AFloatingPictureStaysWhereItIsAndIsNotTurned) {
    for (const Command& c : commands) {
        StartedEditor t;
        t.e.surfaces.picReal.setPicture(numbered());
        PushUndo(t.e);
        t.clipboard.content = Bitmap(2, 1, Blue);
        PasteFromClipboard(t.e);
        ASSERT_TRUE(t.e.paste.PasteFloating);
        // A copy taken before the command, to show that the marquee keeps its place and size.
        const ShapeOverlay marquee = t.e.overlays.shRect;

        c.click(t.e);
        // While the pasted picture floats it is not part of this image, so the turned document is
        // expected here without any blue.
        EXPECT_EQ(t.e.surfaces.picReal.image(), c.transform(numbered())) << c.name;
        EXPECT_TRUE(t.e.paste.PasteFloating) << c.name;
        EXPECT_EQ(t.e.overlays.shRect, marquee) << c.name;
        // The picture still shows over cells (0, 0) and (1, 0); the turned
        // image shows beside it.
        EXPECT_EQ(t.e.surfaces.picContainer.Point(5, 5), Blue) << c.name;
        EXPECT_EQ(t.e.surfaces.picContainer.Point(15, 5), Blue) << c.name;
        EXPECT_EQ(t.e.surfaces.picContainer.Point(25, 5), c.transform(numbered()).at(2, 0))
            << c.name;

        // Dragged away, it uncovers the turned image, not the one before.
        press(t.e, {8.0, 8.0});
        // The drag covers 50 view units each way, which is five cells, so the pixel over cell (0,
        // 0) ends over cell (5, 5).
        move(t.e, {58.0, 58.0});
        EXPECT_EQ(t.e.surfaces.picContainer.Point(5, 5), c.transform(numbered()).at(0, 0))
            << c.name;
        EXPECT_EQ(t.e.surfaces.picContainer.Point(55, 55), Blue) << c.name;
        release(t.e, {58.0, 58.0});
        // After the release the picture is in the image itself and no longer just shown over it.
        EXPECT_EQ(t.e.surfaces.picReal.image().at(5, 5), Blue) << c.name;
        EXPECT_EQ(t.e.surfaces.picReal.image().at(0, 0), c.transform(numbered()).at(0, 0))
            << c.name;
    }
}

// The flips put only a blank between number and text, while a failed paste says "Error # 7 - Out
// of memory", so the two wordings are not interchangeable.
TEST(RotateMenu, TheFlipsReportAFailureWithOneBlankAfterTheNumber) {
    EXPECT_EQ(flipErrorText({7, "Out of memory"}), "Error # 7 Out of memory");
}

// Set Transparent ------------------------------------------------------------

const Message ChgPixMessage{ChgPixQuestion, ChgPixTitle, Buttons::OkCancel, MessageIcon::None};

// Runs Set Transparent on `picture`, answering OK and clicking image pixel
// `at` when the command waits for the pick.
struct SetTransparentRun : StartedEditor {
    explicit SetTransparentRun(const Bitmap& picture) {
        e.surfaces.picReal.setPicture(picture);
        PushUndo(e);
        ChooseDraw(e);
        // Cleared last, after the setup steps, so that a true value later comes from the command
        // under test.
        e.document.ImageModified = false;
    }
    void run(std::pair<int, int> at) {
        dialogs.answers.push_back(Answer::Ok);
        // The click is made from inside the wait, while mnuChgPix_Click is still running, so this
        // must be set before the command is called.
        host.onWait = [this, at] { click(e, cell(at.first, at.second)); };
        mnuChgPix_Click(e);
    }
};

TEST(SetTransparent, ReplacesExactlyThePickedColour) {
    // One step from black in a single channel, so a comparison with any tolerance would replace it
    // as well.
    const Colour almostBlack = RGB(0, 0, 1);
    // 4 x 4 in the top-left corner; the rest of the image is white.
    const Colour rows[4][4] = {
        {Black, almostBlack, White, Black},
        {TransparentColor, Black, Red, almostBlack},
        {Red, Red, Black, TransparentColor},
        {RGB(1, 0, 0), Black, RGB(196, 197, 197), Red},
    };
    Bitmap picture(32, 32, White);
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 4; ++x)
            picture.at(x, y) = rows[y][x];
    // A black pixel far from the others: the command has to replace the colour throughout the
    // image, not just an area joined to the picked pixel.
    picture.at(31, 31) = Black;

    struct Case {
        const char* name;
        // Given as column and row, while the table above is indexed by row first: pick (2, 1) is
        // rows[1][2], which is Red.
        std::pair<int, int> pick;
        Colour picked;
    };
    const Case cases[] = {
        {"black, and only black", {0, 0}, Black},
        {"red", {2, 1}, Red},
        {"white, the whole background", {20, 20}, White},
        {"a colour one step from the transparent grey", {2, 3}, RGB(196, 197, 197)},
    };
    for (const Case& c : cases) {
        SetTransparentRun t(picture);
        t.run(c.pick);
        // Pixels that were transparent from the start stay so in the expected image, and every
        // other colour is kept.
        Bitmap expected = picture;
        for (int y = 0; y < 32; ++y)
            for (int x = 0; x < 32; ++x)
                if (expected.at(x, y) == c.picked)
                    expected.at(x, y) = TransparentColor;
        EXPECT_EQ(t.e.surfaces.picReal.image(), expected) << c.name;
        // The question must be the only message. The assertion also guards the read of shown[0]
        // that follows.
        ASSERT_EQ(t.dialogs.shown.size(), 1u) << c.name;
        EXPECT_EQ(t.dialogs.shown[0], ChgPixMessage) << c.name;
        EXPECT_TRUE(t.e.document.ImageModified) << c.name;
        EXPECT_FALSE(t.e.pick.PixelPickPending) << c.name;
        EXPECT_FALSE(t.e.pick.PickedColor.has_value()) << c.name;

        UndoStep(t.e);
        EXPECT_EQ(t.e.surfaces.picReal.image(), picture)
            << c.name << ": one Undo brings every pixel back";
    }
}

TEST(SetTransparent, PickingTheTransparentColourStillRecordsAStateAndMarksTheChange) {
    Bitmap picture(32, 32, White);
    picture.at(4, 4) = TransparentColor;
    SetTransparentRun t(picture);
    const std::size_t states = t.e.history.undoSize();
    t.run({4, 4});
    // Replacing the transparent colour by itself changes no pixel, so only the history and the
    // flag can show that the command ran.
    EXPECT_EQ(t.e.surfaces.picReal.image(), picture);
    EXPECT_EQ(t.e.history.undoSize(), states + 1);
    EXPECT_TRUE(t.e.document.ImageModified);
}

TEST(SetTransparent, EndsWithTheDrawToolWhateverToolWasChosen) {
    SetTransparentRun t(numbered());
    // The constructor has already chosen Draw, so another tool is needed here to tell a real
    // switch back from no switch at all.
    ChooseFill(t.e);
    t.run({3, 3});
    EXPECT_TRUE(t.e.tools.DrawTool);
    EXPECT_FALSE(t.e.tools.FillTool);
    EXPECT_EQ(t.e.viewCursor, ViewCursor::Pencil);
    EXPECT_EQ(t.e.surfaces.picReal.image().at(3, 3), TransparentColor);
}

TEST(SetTransparent, CancelChangesNothingButTheLineTool) {
    SetTransparentRun t(numbered());
    ChooseLine(t.e);
    const std::size_t states = t.e.history.undoSize();
    // run() would answer OK, so the command is called directly. No click is prepared either, as
    // the command has to end at the question.
    t.dialogs.answers.push_back(Answer::Cancel);
    mnuChgPix_Click(t.e);
    EXPECT_FALSE(t.e.tools.LineTool);
    EXPECT_EQ(t.e.surfaces.picReal.image(), numbered());
    EXPECT_EQ(t.e.history.undoSize(), states);
    EXPECT_FALSE(t.e.document.ImageModified);
    EXPECT_FALSE(t.e.pick.PixelPickPending);
    EXPECT_EQ(t.dialogs.shown, std::vector<Message>{ChgPixMessage});
}

TEST(SetTransparent, TheWindowClosingDuringThePickEndsTheCommand) {
    SetTransparentRun t(numbered());
    const std::size_t states = t.e.history.undoSize();
    t.dialogs.answers.push_back(Answer::Ok);
    // Raises the flag during the wait without picking a pixel, so the command must return with
    // image and history untouched.
    t.host.onWait = [&] { t.e.pickAbandoned = true; };
    mnuChgPix_Click(t.e);
    EXPECT_EQ(t.e.surfaces.picReal.image(), numbered());
    EXPECT_EQ(t.e.history.undoSize(), states);
    EXPECT_FALSE(t.e.document.ImageModified);
}

TEST(SetTransparent, ASecondOneWhileThePickIsPendingIsRefused) {
    SetTransparentRun t(numbered());
    t.dialogs.answers.push_back(Answer::Ok);
    int waits = 0;
    // The first wait calls the command again from within itself. That inner call picks nothing, so
    // the outer one waits a second time and gets its click then.
    t.host.onWait = [&] {
        if (++waits == 1) {
            mnuChgPix_Click(t.e); // refused: no second question
            return;
        }
        click(t.e, cell(1, 1));
    };
    mnuChgPix_Click(t.e);
    // One question from the outer command and one refusal from the inner call; a second question
    // would show up as a different text in shown[1].
    ASSERT_EQ(t.dialogs.shown.size(), 2u);
    EXPECT_EQ(t.dialogs.shown[1].text, PickPendingText);
    // The refusal must not end the pick already under way: the outer command still replaces the
    // colour at (1, 1).
    EXPECT_EQ(t.e.surfaces.picReal.image().at(1, 1), TransparentColor);
}

} // namespace
