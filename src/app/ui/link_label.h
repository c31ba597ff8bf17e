// A link label (Label7, Label8): as wide as the layout gives it, but only its
// text answers the mouse, as a label sized to its text would. Its colours and
// text come from the core.
#pragma once

#include <QLabel>
#include <functional>

class LinkLabelWidget : public QLabel {
    Q_OBJECT
public:
    explicit LinkLabelWidget(QWidget* parent);
    std::function<void()> onClick;
    // A move over the text, and one over the rest of the label, which is the
    // window's background.
    std::function<void()> onMove;
    std::function<void()> onBackgroundMove;
    // Where the text is drawn.
    QRect textRect() const;

protected:
    void mouseMoveEvent(QMouseEvent* ev) override;
    void mouseReleaseEvent(QMouseEvent* ev) override;
};
