// The main window's pages: the page strip, the Edit menu's page items as the
// current page allows them, and the actual-size views at the current page's
// side.
#include "app/page_menu.h"
#include "app/ui/frm_main.h"
#include "app/ui/page_look.h"
#include "app/ui/page_strip.h"
#include "app/ui/view_widgets.h"
#include "image/page_current.h"

#include <QAction>
#include <QDockWidget>

namespace {

// The design's places of the actual-size views, from the 32 x 32 view's top
// left: the 16 x 16 view beside it, the margin kept to the client's edges.
constexpr QPoint Beside16{40, 16};
constexpr int Margin = 8;

} // namespace

void FrmMain::buildPageStrip() {
    stripDock_ = new QDockWidget(this);
    stripDock_->setObjectName("pageStripDock");
    stripDock_->setFeatures(QDockWidget::NoDockWidgetFeatures);
    stripDock_->setTitleBarWidget(new QWidget(stripDock_)); // no title, no buttons
    strip_ = new PageStrip(stripDock_);
    strip_->onChoose = [this](int side) { runGuarded([&] { MakePageCurrent(editor_, side); }); };
    strip_->onStep = [this](int by) { runGuarded([&] { stepPage(editor_, by); }); };
    stripDock_->setWidget(strip_);
    addDockWidget(Qt::BottomDockWidgetArea, stripDock_);
    stripDock_->hide(); // the 32 alone: the window as it always was
}

void FrmMain::syncPages() {
    if (strip_ == nullptr)
        return; // still being built
    const PageSet& set = editor_.document.pages;
    const PageMenuState state = pageMenuState(editor_);
    const bool several = hasOtherPages(set);
    const std::pair<QString, bool> enabled[] = {{"mnuRemoveSize", state.removeSize},
                                                {"mnuFollowAgain", state.followAgain},
                                                {"mnuPreviousPage", state.previous},
                                                {"mnuNextPage", state.next}};
    for (QAction* a : pageActions_)
        for (const auto& [name, on] : enabled)
            if (a != nullptr && a->objectName() == name)
                a->setEnabled(on);

    const Bitmap& current = editor_.surfaces.picReal.image();
    if (set == shownPages_ && current == shownCurrent_)
        return;
    shownPages_ = set;
    shownCurrent_ = current;
    const PageSet whole = wholePages(editor_);
    std::vector<StripPage> pages;
    shown16_.reset();
    for (const Page& page : whole.pages) {
        Bitmap shown = page.picture ? shownPage(*page.picture)
                                    : Bitmap(page.side, page.side, TransparentColor);
        if (page.side == 16 && several)
            shown16_ = shown;
        pages.push_back(
            {page.side, std::move(shown), page.followsDesign, page.side == whole.currentSide});
    }
    strip_->setPages(std::move(pages));
    stripDock_->setVisible(several);
    placeActualSize();
    picReal16_->update();
}

void FrmMain::placeActualSize() {
    if (picReal_ == nullptr || frame_ == nullptr)
        return;
    QWidget* client = centralWidget();
    const int side = editor_.surfaces.picReal.image().width();
    const QPoint at = picReal_->pos();
    const QSize room(client->width() - at.x() - Margin, client->height() - at.y() - Margin / 2);
    const QSize shown = QSize(side, side).boundedTo(room);
    picReal_->resize(shown);
    frame_->setGeometry(picReal_->geometry().adjusted(-1, -1, 1, 1));
    if (side <= 32) {
        picReal16_->move(at + Beside16);
        picReal16_->show();
        return;
    }
    // Beside a larger page, along its foot, where the client has room.
    const QPoint beside(at.x() + shown.width() + Margin, at.y() + shown.height() - 16);
    picReal16_->move(beside);
    picReal16_->setVisible(beside.x() + 16 <= client->width());
}
