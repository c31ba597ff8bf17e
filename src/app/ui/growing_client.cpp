/*
 * Holds recorded controls to their smallest-layout places as the window grows. notePlaces records
 * the direct children and an anchor for each; resizeEvent then works from those recorded places
 * and the total growth, so rounds of resizing add up no drift. notePlaces has to run while the
 * children still stand in the smallest layout.
 */
#include "app/ui/growing_client.h"

GrowingClient::GrowingClient(QSize smallest, QRect room, QWidget* parent)
    : QWidget(parent), smallest_(smallest), room_(room) {
    setMinimumSize(smallest);
}

void GrowingClient::notePlaces() {
    placed_.clear();
    for (QWidget* child : findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
        const QRect at = child->geometry();
        if (at.intersects(room_))
            continue;
        Anchor anchor = Anchor::Stays;
        // The first match wins: a child both right of the room and below it moves right only.
        if (at.left() <= 0 && at.width() >= smallest_.width())
            anchor = Anchor::Widens;
        else if (at.left() > room_.right())
            anchor = Anchor::Right;
        else if (at.top() > room_.bottom())
            anchor = Anchor::Down;
        placed_.push_back({child, at, anchor});
    }
}

QRect GrowingClient::room() const {
    // expandedTo keeps the growth from going below zero when the size is under the smallest.
    const QSize grown = size().expandedTo(smallest_) - smallest_;
    return room_.adjusted(0, 0, grown.width(), grown.height());
}

void GrowingClient::resizeEvent(QResizeEvent*) {
    const QSize grown = size().expandedTo(smallest_) - smallest_;
    for (const Placed& p : placed_) {
        if (!p.widget)
            continue;
        switch (p.anchor) {
        case Anchor::Stays:
            p.widget->setGeometry(p.at);
            break;
        case Anchor::Right:
            p.widget->setGeometry(p.at.translated(grown.width(), 0));
            break;
        case Anchor::Down:
            p.widget->setGeometry(p.at.translated(0, grown.height()));
            break;
        case Anchor::Widens:
            p.widget->setGeometry(p.at.adjusted(0, 0, grown.width(), 0));
            break;
        }
    }
    if (onRoom)
        onRoom(room());
}
