/*
 * Splits the mouse over a label between its text and the empty rest. Both handlers ask textRect,
 * worked out afresh from the present font, text, alignment and size.
 */
#include "app/ui/link_label.h"

#include <QFontMetrics>
#include <QMouseEvent>
#include <QStyle>

LinkLabelWidget::LinkLabelWidget(QWidget* parent) : QLabel(parent) {
    // Without tracking, Qt reports moves only while a button is held.
    setMouseTracking(true);
}

QRect LinkLabelWidget::textRect() const {
    const QSize text(QFontMetrics(font()).horizontalAdvance(this->text()), height());
    return QStyle::alignedRect(layoutDirection(), alignment(), text.boundedTo(size()), rect());
}

void LinkLabelWidget::mouseMoveEvent(QMouseEvent* ev) {
    // Taken here either way, so the window does not see a move over a control.
    ev->accept();
    const auto& handler = textRect().contains(ev->position().toPoint()) ? onMove : onBackgroundMove;
    if (handler)
        handler();
}

void LinkLabelWidget::mouseReleaseEvent(QMouseEvent* ev) {
    ev->accept();
    if (ev->button() == Qt::LeftButton && textRect().contains(ev->position().toPoint()) && onClick)
        onClick();
}
