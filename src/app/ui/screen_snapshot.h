// The whole of one screen as it looks now, for the capture window.
//
// Under X11 (and every platform but Wayland) QScreen::grabWindow(0) reads the
// screen. Wayland gives programs no such access: there the desktop portal is
// asked for a screenshot over D-Bus (org.freedesktop.portal.Screenshot,
// without its dialog), its answer arrives on the Request's Response signal,
// and the screen's part of the picture is cut out of the desktop it shows.
#pragma once

#include <QDBusConnection>
#include <QImage>

#include <chrono>
#include <optional>
#include <string>

class QScreen;

// The screen's pixels, snapshot size = its geometry times its scale factor.
// On a fault says why in `error`.
std::optional<QImage> snapshotScreen(QScreen* screen, std::string& error);

// The portal's screenshot of the whole desktop, asked on `bus`.
std::optional<QImage> portalScreenshot(const QDBusConnection& bus, std::string& error,
                                       std::chrono::milliseconds timeout);

// The part of a desktop picture that shows `screen`, by the ratio of the
// picture's size to the desktop's geometry.
QImage screenPartOf(const QImage& desktop, QScreen* screen);
