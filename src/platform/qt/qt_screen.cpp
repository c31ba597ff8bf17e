/*
 * Scales the primary screen's logical size to whole device pixels: 1280 x 720 at a ratio of 1.5
 * gives 1920 x 1080.
 */
#include "platform/qt/qt_screen.h"

#include <QGuiApplication>
#include <QScreen>

#include <cmath>

ScreenInfo primaryScreenInfo() {
    const QScreen* s = QGuiApplication::primaryScreen();
    if (s == nullptr)
        return {};
    const qreal ratio = s->devicePixelRatio();
    const QSize size = s->geometry().size();
    return {static_cast<int>(std::lround(size.width() * ratio)),
            static_cast<int>(std::lround(size.height() * ratio)), s->depth()};
}
