// The start-up checks of the screen: at least 640 x 480 device pixels and
// more than 8 bits per pixel, with a question below 24 bits (the icons then
// show grey where they are transparent). They read the primary screen through
// the Host and ask through the Dialogs.
#pragma once

struct Editor;

// True when the check passes; otherwise shows its error (critical icon, OK,
// title "Pixelkiln - Error"), also writes it on standard error, and returns
// false. Standard error carries it because at 8 bits per pixel the window
// system may draw the box unreadable.
bool CheckScreenSize(Editor& e);
bool CheckColorMode(Editor& e);

// Both checks, then the question below 24 bits. When the program must end
// (a failed check, or No to the question) it sets Editor::EndAtStart to the
// exit status, 1 for a failed check and 0 for No, and returns false.
bool CheckDisplay(Editor& e);

constexpr const char* ScreenSizeError =
    "Pixelkiln requires a screen resolution of at least 640 x 480 pixels.\r\n\r\n"
    "Please adjust your screen resolution and try again.";
constexpr const char* ColorModeError = "Pixelkiln requires at least high color mode.\r\n\r\n"
                                       "Please adjust your color mode and try again.";
constexpr const char* CheckErrorTitle = "Pixelkiln - Error";
constexpr const char* ColorDepthQuestion =
    "Unless your color settings are changed to 24bit or higher, Icons produced by this program "
    "are not viewed properly (Icons will have Gray where transparency should be). Do you want to "
    "continue?";
constexpr const char* ColorDepthTitle = "Improper Settings";
