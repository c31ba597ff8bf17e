// The page strip and the Edit menu's page items in the real window: the
// strip lists the pages with their sizes and signs and marks the current one,
// a click or a key makes another current, the items are enabled by what the
// current page is, and Add Size... asks through the dialog seam until the
// answer is a size that can be added.
#include "app/page_menu.h"
#include "app/ui/frm_main.h"
#include "app/ui/view_widgets.h"
#include "image/page_commands.h"
#include "image/page_current.h"
#include "support/main_window.h"

#include <QAction>
#include <QApplication>
#include <QDockWidget>
#include <QTest>
#include <gtest/gtest.h>

namespace {

constexpr Colour Red = RGB(255, 0, 0);

struct Window : MainWindow {
    Window() : MainWindow({.ownFolder = true}) {}
    QWidget* strip() { return find("pageStrip"); }
    // Pending events are handled first, so that a strip due to appear or vanish has done so before
    // it is asked.
    bool stripShown() {
        QApplication::processEvents();
        return find<QDockWidget>("pageStripDock")->isVisible();
    }
    // The strip's page of that side; null when the strip has none.
    QWidget* tile(int side) { return strip()->findChild<QWidget*>(QString("page%1").arg(side)); }
    // The pattern is anchored at both ends, so only names such as page24 count and not other
    // widgets in the strip. Names come in child order, which lets the tests check the order of the
    // pages too.
    QStringList tiles() {
        QStringList names;
        for (QWidget* t : strip()->findChildren<QWidget*>(QRegularExpression("^page\\d+$")))
            names << t->objectName();
        return names;
    }
    bool enabled(const char* item) { return find<QAction>(item)->isEnabled(); }
    void trigger(const char* item) {
        find<QAction>(item)->trigger();
        QApplication::processEvents();
    }
    // Replaces the queued answers with this one. It must be a size that can be added, because a
    // refused one makes the command ask again. The new page becomes current, and the callers rely
    // on that.
    void addSize(const char* typed) {
        dialogs.sizes = {typed};
        trigger("mnuAddSize");
    }
    // A click of the pencil on cell (c, r) of the current page.
    void draw(int c, int r) {
        e().colours.PicMseColor = Red;
        auto* view = static_cast<ViewWidget*>(this->view());
        // The middle of a cell, at 10 units to a cell: cell (3, 4) gives (35, 45). widgetPoint
        // then turns it into a position in the widget.
        const QPoint at = view->widgetPoint(QPointF(c * 10 + 5, r * 10 + 5)).toPoint();
        QTest::mouseClick(view, Qt::LeftButton, Qt::NoModifier, at);
        QApplication::processEvents();
    }
    // Whether the tile's highlight frame is drawn left of its picture.
    bool marked(int side) {
        QWidget* t = tile(side);
        const QImage shot = t->grab().toImage();
        // The picture is centred across the tile and starts 6 pixels down. A tile 40 wide with a
        // 24 page has its picture at x = 8, so the point looked at is (5, 18), 3 pixels left of it
        // and halfway down.
        const QPoint frame((t->width() - side) / 2 - 3, 6 + side / 2);
        return QColor(shot.pixel(frame)) == t->palette().color(QPalette::Highlight);
    }
};

TEST(PageStrip, TheDesignAloneShowsNoStripAndOnlyAddSize) {
    Window t;
    EXPECT_FALSE(t.stripShown());
    EXPECT_EQ(t.find("picReal")->geometry(), QRect(392, 323, 32, 32));
    EXPECT_TRUE(t.enabled("mnuAddSize"));
    // With the 32 alone there is nothing to remove, nothing that could follow and no other page to
    // go to.
    for (const char* item : {"mnuRemoveSize", "mnuFollowAgain", "mnuPreviousPage", "mnuNextPage"})
        EXPECT_FALSE(t.enabled(item)) << item;
    EXPECT_EQ(t.find<QAction>("mnuNextPage")->shortcut(),
              QKeySequence(Qt::CTRL | Qt::Key_PageDown));
}

TEST(PageStrip, AddSizeAsksUntilTheAnswerCanBeAdded) {
    Window t;
    // Three refusals and a success: not a number, above the largest choice of 256, a page that
    // exists already, and 24, whose spaces are ignored. That makes four requests and three
    // messages.
    t.dialogs.sizes = {"abc", "300", "32", " 24 "};
    t.trigger("mnuAddSize");
    ASSERT_EQ(t.dialogs.sizeRequests.size(), 4u);
    // 32 is offered even though the icon has that page; it is refused only once it is the answer.
    EXPECT_EQ(t.dialogs.sizeRequests[0].choices,
              (std::vector<int>{16, 20, 24, 32, 40, 48, 64, 96, 128, 256}));
    EXPECT_EQ(t.dialogs.sizeRequests[1].offered, "abc") << "the refused text, to correct";
    ASSERT_EQ(t.dialogs.shown.size(), 3u);
    EXPECT_EQ(t.dialogs.shown[0].text, refusedSizeText("abc"));
    EXPECT_EQ(t.dialogs.shown[1].text, refusedSizeText("300"));
    EXPECT_EQ(t.dialogs.shown[2].text, "The icon has a 32 x 32 page already.");
    for (const Message& m : t.dialogs.shown)
        EXPECT_EQ(m.title, "Add Size");

    EXPECT_TRUE(t.stripShown());
    // Pages are kept by size and not by when they were added, so the new 24 comes before the 32.
    EXPECT_EQ(pageSides(t.e().document.pages), (std::vector<int>{24, 32}));
    EXPECT_EQ(t.e().document.pages.currentSide, 24) << "the new page is the one to draw";
    EXPECT_EQ(t.tiles(), (QStringList{"page24", "page32"}));
    EXPECT_EQ(t.tile(24)->toolTip(), "24 x 24: Follows the 32");
    EXPECT_EQ(t.tile(32)->toolTip(), "32 x 32");
    EXPECT_TRUE(t.marked(24));
    EXPECT_FALSE(t.marked(32));
}

TEST(PageStrip, CancelAddsNothing) {
    Window t;
    // An empty answer stands for Cancel: it ends the asking at once, with no message.
    t.dialogs.sizes = {std::nullopt};
    t.trigger("mnuAddSize");
    EXPECT_EQ(pageSides(t.e().document.pages), (std::vector<int>{32}));
    EXPECT_TRUE(t.dialogs.shown.empty());
    EXPECT_FALSE(t.stripShown());
}

TEST(PageStrip, AClickOrAKeyMakesAPageCurrentAndTheActualSizeViewFollows) {
    Window t;
    t.addSize("16");
    t.addSize("48");
    EXPECT_EQ(t.tiles(), (QStringList{"page16", "page32", "page48"}));

    QTest::mouseClick(t.tile(16), Qt::LeftButton);
    EXPECT_EQ(t.e().document.pages.currentSide, 16);
    EXPECT_FALSE(t.enabled("mnuPreviousPage")) << "the first page";
    EXPECT_TRUE(t.enabled("mnuNextPage"));
    EXPECT_EQ(t.e().surfaces.picReal.image().width(), 16);
    EXPECT_TRUE(t.marked(16));
    EXPECT_FALSE(t.marked(48));
    EXPECT_EQ(t.find("picReal")->geometry(), QRect(392, 323, 16, 16));
    // The frame is one pixel larger on each side: 392 - 1, 323 - 1 and 16 + 2.
    EXPECT_EQ(t.find("picRealFrame")->geometry(), QRect(391, 322, 18, 18));

    QTest::keyClick(t.strip(), Qt::Key_Right);
    EXPECT_EQ(t.e().document.pages.currentSide, 32);
    EXPECT_EQ(t.find("picReal")->geometry(), QRect(392, 323, 32, 32));
    // The 16 view sits 8 pixels right of the 32 one (392 + 32 + 8 = 432) with their lower edges
    // level (339 + 16 = 323 + 32).
    EXPECT_EQ(t.find("picReal16")->geometry(), QRect(432, 339, 16, 16));
    // The first press goes from 32 to 48; the second has no page to go to and must not wrap round
    // to 16.
    QTest::keyClick(t.strip(), Qt::Key_Right);
    QTest::keyClick(t.strip(), Qt::Key_Right);
    EXPECT_EQ(t.e().document.pages.currentSide, 48) << "stops at the last";
    EXPECT_FALSE(t.enabled("mnuNextPage"));
    EXPECT_EQ(t.find("picReal")->size(), QSize(48, 48));
    EXPECT_EQ(t.find("picRealFrame")->size(), QSize(50, 50));

    t.trigger("mnuPreviousPage");
    EXPECT_EQ(t.e().document.pages.currentSide, 32);
    QTest::keyClick(&t.w, Qt::Key_PageUp, Qt::ControlModifier);
    EXPECT_EQ(t.e().document.pages.currentSide, 16);
}

TEST(PageStrip, AnEditMakesAPageDrawnByHandAndFollowAgainTakesItBack) {
    Window t;
    t.addSize("24");
    EXPECT_TRUE(t.enabled("mnuRemoveSize"));
    EXPECT_FALSE(t.enabled("mnuFollowAgain")) << "it follows already";

    // Drawn on the 24 page, which is current because it was just added. One changed pixel is
    // enough to stop it following the 32.
    t.draw(3, 4);
    EXPECT_FALSE(findPage(t.e().document.pages, 24)->followsDesign);
    EXPECT_EQ(t.tile(24)->toolTip(), "24 x 24: Drawn by hand");
    EXPECT_TRUE(t.enabled("mnuFollowAgain"));

    t.trigger("mnuFollowAgain");
    EXPECT_TRUE(findPage(t.e().document.pages, 24)->followsDesign);
    EXPECT_EQ(t.tile(24)->toolTip(), "24 x 24: Follows the 32");
    // Following again makes the page from the 32 anew, so the red pixel drawn by hand is gone.
    EXPECT_NE(t.e().surfaces.picReal.Point(3, 4), Red);
    EXPECT_FALSE(t.enabled("mnuFollowAgain"));

    // The undo restores the page's state along with its picture, so it counts as drawn by hand
    // again.
    t.trigger("MnuEditOpts_0"); // Undo takes Follow Again back
    EXPECT_FALSE(findPage(t.e().document.pages, 24)->followsDesign);
    EXPECT_EQ(t.tile(24)->toolTip(), "24 x 24: Drawn by hand");

    QTest::mouseClick(t.tile(32), Qt::LeftButton);
    EXPECT_FALSE(t.enabled("mnuRemoveSize")) << "the 32 stays";
    EXPECT_FALSE(t.enabled("mnuFollowAgain"));
}

TEST(PageStrip, RemoveSizeTakesTheCurrentPageAndTheStripGoesWithTheLastOther) {
    Window t;
    t.addSize("20");
    // Takes away the 20, current since it was added. The 32 becomes current again and, as the only
    // page left, needs no strip.
    t.trigger("mnuRemoveSize");
    EXPECT_EQ(pageSides(t.e().document.pages), (std::vector<int>{32}));
    EXPECT_EQ(t.e().surfaces.picReal.image().width(), 32);
    EXPECT_FALSE(t.stripShown());
    EXPECT_EQ(t.find("picReal")->geometry(), QRect(392, 323, 32, 32));
}

TEST(PageStrip, TheSixteenViewShowsTheSixteenPage) {
    Window t;
    t.addSize("16");
    t.draw(0, 0);
    // Leaves the 16 page before looking. The 32 has no red pixel drawn on it, so red in the small
    // view can only come from the 16 page itself and not from a shrunken 32.
    QTest::mouseClick(t.tile(32), Qt::LeftButton);
    QApplication::processEvents();
    const QImage shown = t.find("picReal16")->grab().toImage();
    EXPECT_EQ(QColor(shown.pixel(0, 0)), QColor(255, 0, 0)) << "the page as drawn";
    const QImage tile = t.tile(16)->grab().toImage();
    // The top left pixel of the picture in the tile: centred across, 6 pixels down.
    EXPECT_EQ(QColor(tile.pixel((t.tile(16)->width() - 16) / 2, 6)), QColor(255, 0, 0));
}

TEST(PageStrip, A256PageIsShownWholeInTheStripAndScrollsInTheActualSizeView) {
    Window t;
    t.addSize("256");
    EXPECT_EQ(t.e().document.pages.currentSide, 256);
    EXPECT_GE(t.strip()->height(), 256) << "shown whole";
    QWidget* real = t.find("picReal");
    EXPECT_LT(real->height(), 256) << "the smallest layout has no room for it";
    // The frame goes round the part that shows, not round the full 256 pixels.
    EXPECT_EQ(t.find("picRealFrame")->geometry(), real->geometry().adjusted(-1, -1, 1, 1));
}

} // namespace
