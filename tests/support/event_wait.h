// Waiting in a test without stopping the Qt event loop: another program on the
// same X server (xclip, xdotool) and the window's own timers are answered only
// while our events are handled, so the wait comes in short slices with the
// events handled between them. Ten seconds at the most.
#pragma once

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QProcess>

#include <functional>

// True once `condition` holds; false when ten seconds pass first.
inline bool waitFor(const std::function<bool()>& condition) {
    QDeadlineTimer deadline(10000);
    while (!condition()) {
        if (deadline.hasExpired())
            return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    }
    return true;
}

// Waits for a started program to end; the caller checks p.state() for one
// that has not ended in time.
inline void waitForEnd(QProcess& p) {
    QDeadlineTimer deadline(10000);
    while (!p.waitForFinished(10) && !deadline.hasExpired())
        QCoreApplication::processEvents();
}
