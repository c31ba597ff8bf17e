// The document as a set of pages: the 32 alone at first; Add Size, Remove
// Size and Follow the 32 Again as history steps; pages that follow the 32
// made again after each of its edits; the first edit on a following page
// making it drawn by hand; Undo and Redo over every page.
#include "codec/scale/fit_picture.h"
#include "codec/scale/set_scaling.h"
#include "history/undo_commands.h"
#include "image/page_commands.h"
#include "image/page_current.h"
#include "support/gesture.h"
#include "support/started_editor.h"
#include "tools/selectors.h"

#include <gtest/gtest.h>

namespace {

struct PagesTest : ::testing::Test {
    StartedEditor t;
    Editor& e = t.e;

    const PageSet& pages() const { return e.document.pages; }
    const Page& page(int side) const {
        const Page* p = findPage(pages(), side);
        if (p == nullptr)
            throw std::logic_error("no page " + std::to_string(side));
        return *p;
    }
    // An edit of the current page as every tool ends one: pixels drawn into
    // picReal, then PushUndo.
    void paintCurrent(int x, int y, Colour c) {
        e.surfaces.picReal.PSet(x, y, c);
        PushUndo(e);
        e.document.ImageModified = true;
    }
    // A stroke on the 32 page with the pencil, through the view.
    void strokeOnDesign(int row) { drag(e, mouse::Left, cell(1, row), cell(30, row)); }
};

// The 64 page is the design with every pixel a 2 x 2 block, whatever the
// scaler: an independent check that a page follows.
void expectDoubled(const Bitmap& design, const MaskedPicture& page64) {
    ASSERT_EQ(page64.side(), 64);
    for (int y = 0; y < 64; ++y)
        for (int x = 0; x < 64; ++x) {
            const Colour d = design.at(x / 2, y / 2);
            if (d == TransparentColor) {
                ASSERT_TRUE(page64.transparent(x, y)) << x << "," << y;
            } else {
                ASSERT_FALSE(page64.transparent(x, y)) << x << "," << y;
                ASSERT_EQ(page64.colours.at(x, y), d) << x << "," << y;
            }
        }
}

TEST_F(PagesTest, ANewDocumentHasThe32PageAloneHeldByTheEditImage) {
    EXPECT_EQ(pages(), designPages());
    EXPECT_EQ(pages().currentSide, 32);
    EXPECT_EQ(page(32).picture, nullptr) << "picReal holds the 32 page, not a copy";
    strokeOnDesign(3);
    EXPECT_EQ(page(32).picture, nullptr);
    EXPECT_EQ(e.history.currentPages()->pages.size(), 1u);
}

TEST_F(PagesTest, AddedPagesFollowEveryEditOfThe32) {
    ASSERT_TRUE(AddSize(e, 64));
    ASSERT_TRUE(AddSize(e, 24));
    EXPECT_EQ(pageSides(pages()), (std::vector<int>{24, 32, 64}));
    EXPECT_TRUE(page(64).followsDesign);
    EXPECT_TRUE(e.document.ImageModified);
    EXPECT_EQ(e.surfaces.picReal.width(), 32) << "the 32 stays current";
    expectDoubled(e.surfaces.picReal.image(), *page(64).picture);

    strokeOnDesign(5);
    const Bitmap design = e.surfaces.picReal.image();
    expectDoubled(design, *page(64).picture);
    EXPECT_EQ(*page(24).picture, normalisedPicture(scaledDesign(design, 24)));
}

TEST_F(PagesTest, TheFirstEditOnAFollowingPageMakesItDrawnByHand) {
    ASSERT_TRUE(AddSize(e, 16));
    ASSERT_TRUE(AddSize(e, 64));
    MakePageCurrent(e, 16);
    EXPECT_EQ(pages().currentSide, 16);
    EXPECT_EQ(e.surfaces.picReal.width(), 16);
    EXPECT_EQ(e.surfaces.picReal.height(), 16);
    const MaskedPicture followed = *page(16).picture;
    EXPECT_EQ(maskedPicture(e.surfaces.picReal.image()), followed);

    // Making a page current is no edit: it still follows.
    MakePageCurrent(e, 32);
    EXPECT_TRUE(page(16).followsDesign);
    MakePageCurrent(e, 16);
    paintCurrent(0, 0, RGB(255, 255, 0));
    EXPECT_FALSE(page(16).followsDesign);

    // An edit of the 32 leaves the drawn page as drawn, the 64 follows it.
    MakePageCurrent(e, 32);
    const MaskedPicture drawn = *page(16).picture;
    EXPECT_EQ(drawn.colours.at(0, 0), RGB(255, 255, 0));
    strokeOnDesign(9);
    EXPECT_EQ(*page(16).picture, drawn);
    expectDoubled(e.surfaces.picReal.image(), *page(64).picture);

    // Follow the 32 again takes the drawing back.
    ASSERT_TRUE(FollowThe32Again(e, 16));
    EXPECT_TRUE(page(16).followsDesign);
    EXPECT_EQ(*page(16).picture, normalisedPicture(scaledDesign(e.surfaces.picReal.image(), 16)));
}

TEST_F(PagesTest, EachCommandRefusesWhatItCannotDoAndChangesNothing) {
    ASSERT_TRUE(AddSize(e, 48));
    const PageSet before = pages();
    const std::size_t states = e.history.undoSize();
    EXPECT_FALSE(AddSize(e, 0));
    EXPECT_FALSE(AddSize(e, 257));
    EXPECT_FALSE(AddSize(e, 48)) << "there already";
    EXPECT_FALSE(AddSize(e, 32)) << "always there";
    EXPECT_FALSE(RemoveSize(e, 32)) << "never removed";
    EXPECT_FALSE(RemoveSize(e, 16)) << "not there";
    EXPECT_FALSE(FollowThe32Again(e, 48)) << "follows already";
    EXPECT_FALSE(FollowThe32Again(e, 32));
    EXPECT_EQ(pages(), before);
    EXPECT_EQ(e.history.undoSize(), states);
}

TEST(PageSides, AreTypedAsNumbersFrom1To256) {
    const struct {
        const char* text;
        std::optional<int> side;
    } rows[] = {{"24", 24},
                {" 256 ", 256},
                {"1", 1},
                {"0", std::nullopt},
                {"257", std::nullopt},
                {"", std::nullopt},
                {"2 4", std::nullopt},
                {"-16", std::nullopt},
                {"+16", std::nullopt},
                {"16px", std::nullopt}};
    for (const auto& r : rows)
        EXPECT_EQ(parsePageSide(r.text), r.side) << '"' << r.text << '"';
    EXPECT_EQ(AddSizeChoices.front(), 16);
    EXPECT_EQ(AddSizeChoices.back(), 256);
}

TEST_F(PagesTest, UndoAndRedoCoverAddingRemovingDrawingAndFollowing) {
    const PageSet start = pages();
    ASSERT_TRUE(AddSize(e, 16));
    const PageSet added = pages();
    MakePageCurrent(e, 16);
    paintCurrent(3, 3, RGB(0, 0, 255));
    MakePageCurrent(e, 32);
    const PageSet drawn = pages();
    ASSERT_TRUE(FollowThe32Again(e, 16));
    ASSERT_TRUE(RemoveSize(e, 16));
    EXPECT_EQ(pageSides(pages()), (std::vector<int>{32}));

    UndoStep(e); // the removal
    ASSERT_NE(findPage(pages(), 16), nullptr);
    EXPECT_TRUE(page(16).followsDesign);
    UndoStep(e); // following again
    EXPECT_FALSE(page(16).followsDesign);
    EXPECT_EQ(*page(16).picture, *findPage(drawn, 16)->picture);
    UndoStep(e); // the drawing on the 16 page
    EXPECT_TRUE(page(16).followsDesign);
    EXPECT_EQ(*page(16).picture, *findPage(added, 16)->picture);
    UndoStep(e); // the page added
    EXPECT_EQ(pageSides(pages()), pageSides(start));
    EXPECT_FALSE(e.undoButtons.undoButtonEnabled);

    RedoStep(e);
    RedoStep(e);
    EXPECT_FALSE(page(16).followsDesign);
    EXPECT_EQ(page(16).picture->colours.at(3, 3), RGB(0, 0, 255));
    RedoStep(e);
    RedoStep(e);
    EXPECT_EQ(pageSides(pages()), (std::vector<int>{32}));
    EXPECT_FALSE(e.undoButtons.redoButtonEnabled);
}

// A step shows its change on the page being drawn: the page stays current
// while the restored set has it, and the edit image keeps its side.
TEST_F(PagesTest, UndoKeepsThePageBeingDrawnCurrent) {
    ASSERT_TRUE(AddSize(e, 24));
    strokeOnDesign(2);
    const Bitmap strokeDesign = e.surfaces.picReal.image();
    strokeOnDesign(4);
    MakePageCurrent(e, 24);
    UndoStep(e); // the second stroke on the 32
    EXPECT_EQ(pages().currentSide, 24);
    EXPECT_EQ(e.surfaces.picReal.width(), 24);
    EXPECT_EQ(keyedPicture(*page(24).picture) == e.surfaces.picReal.image(), true);
    EXPECT_EQ(*page(24).picture, normalisedPicture(scaledDesign(strokeDesign, 24)));
    EXPECT_EQ(designImage(e), strokeDesign);
    // Undoing the page's own addition lands on the 32.
    UndoStep(e);
    UndoStep(e);
    EXPECT_EQ(pages().currentSide, 32);
    EXPECT_EQ(e.surfaces.picReal.width(), 32);
    EXPECT_EQ(pageSides(pages()), (std::vector<int>{32}));
}

// The tool in force draws the same on every page.
TEST_F(PagesTest, ThePenAndFillOfTheToolInForceStayOnAnotherPage) {
    ChooseFilledRect(e);
    ASSERT_EQ(e.surfaces.picReal.fillStyle, FillStyle::Solid);
    ASSERT_TRUE(AddSize(e, 48));
    MakePageCurrent(e, 48);
    EXPECT_EQ(e.surfaces.picReal.fillStyle, FillStyle::Solid);
    // Removing another page leaves the current one current.
    ASSERT_TRUE(AddSize(e, 16));
    ASSERT_TRUE(RemoveSize(e, 16));
    EXPECT_EQ(e.document.pages.currentSide, 48);
}

TEST_F(PagesTest, RemovingTheCurrentPageMakesThe32CurrentAndNewForgetsEveryPage) {
    ASSERT_TRUE(AddSize(e, 40));
    MakePageCurrent(e, 40);
    ASSERT_TRUE(RemoveSize(e, 40));
    EXPECT_EQ(pages().currentSide, 32);
    EXPECT_EQ(e.surfaces.picReal.width(), 32);

    ASSERT_TRUE(AddSize(e, 20));
    MakePageCurrent(e, 20);
    e.document.ImageModified = false;
    mnuNew_Click(e);
    EXPECT_EQ(pages(), designPages());
    EXPECT_EQ(e.surfaces.picReal.width(), 32);
    EXPECT_EQ(e.surfaces.picReal.image(), Bitmap(32, 32, TransparentColor));
}

// Each page keeps its own hot spot; the document's is the current page's.
TEST_F(PagesTest, EachPageKeepsItsOwnHotSpot) {
    e.document.CursorHotSpot = HotSpot{10, 11};
    ASSERT_TRUE(AddSize(e, 48));
    MakePageCurrent(e, 48);
    EXPECT_EQ(e.document.CursorHotSpot, std::nullopt) << "a following page takes the 32's";
    e.document.CursorHotSpot = HotSpot{40, 41};
    MakePageCurrent(e, 32);
    EXPECT_EQ(e.document.CursorHotSpot, (HotSpot{10, 11}));
    EXPECT_EQ(page(48).hotSpot, (HotSpot{40, 41}));
}

} // namespace
