// What the core asks of the window that shows it. The core never touches a
// widget: it changes its own state and tells the host to show it. Every call
// has a do-nothing default, so a test can run the core with a bare Host.
#pragma once

#include "platform/screen.h"

#include <string>

struct ViewRect {
    int left, top, width, height; // view units
};

class Host {
public:
    virtual ~Host() = default;
    // "Repaint the window": show the whole of the core's current state.
    virtual void redraw() {}
    // Only this part of the zoomed view changed (a stroke cell).
    virtual void viewChanged(const ViewRect&) {}
    // Give the keyboard focus to the zoomed view.
    virtual void focusView() {}
    // Let pending window events run (a modal wait, a yield point).
    virtual void processEvents() {}
    // Block until at least one window event has run (a modal wait).
    virtual void waitForEvents() { processEvents(); }
    // Show the selection's pop-up menu at a view position.
    virtual void showSelectionMenu(double, double) {}
    // End the program at once.
    virtual void quit() {}
    // Show the hourglass pointer over the window (true) or the normal one.
    virtual void setHourglass(bool) {}
    // The primary screen, for the start-up checks; a bare host has a screen
    // that passes them.
    virtual ScreenInfo primaryScreen() const { return {1024, 768, 24}; }
    // Opens a link label's address: a web address in the system's browser, a
    // page that ships with the program in its help window. Failures are not
    // reported.
    virtual void openWebLink(const std::string&) {}
};

// Shows the hourglass for as long as it lives, so that no way out of a long
// step (a failure included) leaves it showing.
class Hourglass {
public:
    explicit Hourglass(Host& host) : host_(host) { host_.setHourglass(true); }
    ~Hourglass() { host_.setHourglass(false); }
    Hourglass(const Hourglass&) = delete;
    Hourglass& operator=(const Hourglass&) = delete;

private:
    Host& host_;
};
