// The window's client area, which grows with the window from its smallest
// layout: the controls right of the zoomed view's room move right, those
// below it move down, a control as wide as the window widens, and the room
// takes the rest (placed by its owner, told of each new room).
#pragma once

#include <QPointer>
#include <QRect>
#include <QWidget>

#include <functional>
#include <vector>

class GrowingClient : public QWidget {
    Q_OBJECT
public:
    // `smallest`: the layout's size; `room`: the view's room in it.
    GrowingClient(QSize smallest, QRect room, QWidget* parent);
    // Notes the places of the children there are now, as the smallest layout
    // has them; the view's own widgets (inside the room) are left to onRoom.
    void notePlaces();
    // The room at the present size.
    QRect room() const;
    std::function<void(const QRect& room)> onRoom;
    QSize sizeHint() const override { return smallest_; }

protected:
    void resizeEvent(QResizeEvent*) override;

private:
    enum class Anchor { Stays, Right, Down, Widens };
    struct Placed {
        QPointer<QWidget> widget;
        QRect at;
        Anchor anchor;
    };
    QSize smallest_;
    QRect room_;
    std::vector<Placed> placed_;
};
