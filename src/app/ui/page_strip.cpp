/*
 * Draws the document's pages as a row of tiles and passes clicks and arrow keys on to its owner.
 * setPages is the way in: it refreshes the tiles in place while the list of sides is unchanged,
 * and otherwise builds a new row. The tiles are found again by object name, so that name is part
 * of how the strip works. Clicks and keys change nothing here; the highlight moves when setPages
 * brings a page marked current.
 */
#include "app/ui/page_strip.h"

#include "app/ui/qt_convert.h"

#include <QFontMetrics>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>

namespace {

constexpr int Pad = 4;   // round the picture, inside the highlight frame
constexpr int Frame = 2; // the highlight frame's width

// One page of the strip: its picture, the frame when current, and its size
// and sign under it. Named "page<side>" so that tests find it.
class PageTile : public QWidget {
public:
    PageTile(const StripPage& page, int tallest, QWidget* parent) : QWidget(parent) {
        setObjectName(QString("page%1").arg(page.side));
        const QFontMetrics fm(font());
        const int textWidth =
            std::max(fm.horizontalAdvance("by hand"), fm.horizontalAdvance("follows"));
        // The height comes from the tallest page, so the tiles are equally high and their text
        // lines up. With a tallest page of 48 it is 48 + 12 plus two lines of text; the width is
        // at least that of the wider sign, so a 16 page has room for its words.
        setFixedSize(std::max(page.side, textWidth) + 2 * (Pad + Frame),
                     tallest + 2 * (Pad + Frame) + 2 * fm.height());
        show(page);
    }
    // Leaves the tile's size and object name alone, so the new page must have the same side as the
    // one before.
    void show(const StripPage& page) {
        page_ = page;
        picture_ = toQImage(page.shown);
        setToolTip(PageStrip::tipFor(page));
        setAccessibleName(PageStrip::tipFor(page));
        update();
    }
    std::function<void(int)> onClick;

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        const int left = (width() - page_.side) / 2;
        const QRect picture(left, Pad + Frame, page_.side, page_.side);
        if (page_.current) {
            QPen pen(palette().color(QPalette::Highlight), Frame);
            pen.setJoinStyle(Qt::MiterJoin);
            p.setPen(pen);
            p.drawRect(picture.adjusted(-Pad + Frame / 2, -Pad + Frame / 2, Pad - Frame / 2,
                                        Pad - Frame / 2));
        }
        p.drawImage(picture.topLeft(), picture_);
        const QFontMetrics fm(font());
        // The two text lines are measured from the foot, so they stay level under pages of
        // different heights.
        const int below = height() - 2 * fm.height();
        p.setPen(palette().color(QPalette::WindowText));
        p.drawText(QRect(0, below, width(), fm.height()), Qt::AlignCenter,
                   QString::number(page_.side));
        p.setPen(palette().color(QPalette::PlaceholderText));
        p.drawText(QRect(0, below + fm.height(), width(), fm.height()), Qt::AlignCenter,
                   PageStrip::signFor(page_));
    }
    void mousePressEvent(QMouseEvent* ev) override {
        if (ev->button() == Qt::LeftButton && onClick)
            onClick(page_.side);
    }

private:
    StripPage page_;
    QImage picture_;
};

} // namespace

PageStrip::PageStrip(QWidget* parent) : QScrollArea(parent) {
    setObjectName("pageStrip");
    setFocusPolicy(Qt::StrongFocus);
    setFrameShape(QFrame::NoFrame);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // The row keeps the size adjustSize gives it, and the area scrolls over it when it is wider.
    setWidgetResizable(false);
}

QString PageStrip::tipFor(const StripPage& page) {
    const QString size = QString("%1 x %1").arg(page.side);
    if (page.side == 32)
        return size;
    return size + (page.follows ? ": Follows the 32" : ": Drawn by hand");
}

QString PageStrip::signFor(const StripPage& page) {
    if (page.side == 32)
        return {};
    return page.follows ? "follows" : "by hand";
}

void PageStrip::setPages(std::vector<StripPage> pages) {
    pages_ = std::move(pages);
    std::vector<int> sides;
    for (const StripPage& p : pages_)
        sides.push_back(p.side);
    // The comparison covers order as well as values. Tiles have a fixed size, so a page added,
    // removed or resized needs a new row.
    if (sides != builtSides_) {
        builtSides_ = sides;
        rebuild();
        return;
    }
    // The cast holds because only PageTile objects in the row are named "page" and a number; the
    // row itself is "pageStripRow".
    for (const StripPage& p : pages_)
        if (auto* tile = static_cast<PageTile*>(tileOf(p.side)))
            tile->show(p);
    showCurrent();
}

QWidget* PageStrip::tileOf(int side) const {
    // There is no row until the first rebuild.
    return widget() == nullptr ? nullptr
                               : widget()->findChild<QWidget*>(QString("page%1").arg(side));
}

void PageStrip::showCurrent() {
    for (const StripPage& p : pages_)
        if (QWidget* tile = p.current ? tileOf(p.side) : nullptr)
            ensureWidgetVisible(tile, 0, 0);
}

void PageStrip::rebuild() {
    int tallest = 0;
    for (const StripPage& p : pages_)
        tallest = std::max(tallest, p.side);
    auto* row = new QWidget;
    row->setObjectName("pageStripRow");
    auto* layout = new QHBoxLayout(row);
    layout->setContentsMargins(Pad, 0, Pad, 0);
    layout->setSpacing(Pad);
    for (const StripPage& p : pages_) {
        auto* tile = new PageTile(p, tallest, row);
        tile->onClick = [this](int side) {
            // Takes the focus before asking for the page, so that Left and Right work straight
            // after a click.
            setFocus(Qt::MouseFocusReason);
            if (onChoose)
                onChoose(side);
        };
        layout->addWidget(tile);
    }
    layout->addStretch(1);
    row->adjustSize();
    setWidget(row); // deletes the row before
    // Room for the scroll bar is kept even while it is hidden, so its appearing does not cover the
    // foot of the tiles.
    setFixedHeight(row->height() + horizontalScrollBar()->sizeHint().height());
    showCurrent();
}

void PageStrip::keyPressEvent(QKeyEvent* ev) {
    const int by = ev->key() == Qt::Key_Left ? -1 : ev->key() == Qt::Key_Right ? 1 : 0;
    // Keys with a modifier, and arrows while no onStep is set, go on to the scroll area's own
    // handling.
    if (by != 0 && ev->modifiers() == Qt::NoModifier && onStep) {
        onStep(by);
        return;
    }
    QScrollArea::keyPressEvent(ev);
}
