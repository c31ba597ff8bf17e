// The page strip: the document's pages side by side, smallest first, each at
// actual size over the transparent grey, with its size under it and, for a
// page other than the 32, what it is: "follows" (made from the 32, made again
// whenever it changes) or "by hand" (the artist's own); the tip says it in
// full. The current page sits in a highlight frame. The strip scrolls along
// when the pages are wider than the window, and is as tall as its tallest
// page (a 256 page is shown whole).
//
// A click on a page, or Left and Right while the strip has the focus, asks
// for another page (onChoose, onStep); the strip shows what it is told
// (setPages) and nothing else, so the window tells it after every change.
#pragma once

#include "surface/bitmap.h"

#include <QScrollArea>

#include <functional>
#include <vector>

struct StripPage {
    int side = 32;
    Bitmap shown; // the page as shown, side x side (app/ui/page_look.h)
    bool follows = false;
    bool current = false;
};

class PageStrip : public QScrollArea {
    Q_OBJECT
public:
    explicit PageStrip(QWidget* parent);
    void setPages(std::vector<StripPage> pages);
    std::function<void(int side)> onChoose;
    std::function<void(int by)> onStep;

    // The tip and the sign under a page, by what it is.
    static QString tipFor(const StripPage& page);
    static QString signFor(const StripPage& page);

protected:
    void keyPressEvent(QKeyEvent* ev) override;

private:
    void rebuild();
    QWidget* tileOf(int side) const;
    // Scrolls the current page into sight.
    void showCurrent();
    std::vector<StripPage> pages_;
    std::vector<int> builtSides_;
};
