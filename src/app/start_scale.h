// The window's scale: the whole window drawn larger, as Qt draws it under
// QT_SCALE_FACTOR. The setting "Scale" (View > Scale) holds a percentage for
// the next start; the option --scale overrides it for one run without
// storing it. Qt reads QT_SCALE_FACTOR once, as the application object is
// made, so the choice is made before that and cannot change while the
// program runs.
#pragma once

#include "platform/dialogs.h"

#include <array>
#include <optional>
#include <string>
#include <string_view>

constexpr const char* ScaleKey = "Scale";
constexpr int DefaultScale = 100;
// What --scale and the setting accept: below half size the window is not
// readable, and four times its size already needs a 4K screen.
constexpr int MinScale = 50;
constexpr int MaxScale = 400;
// The choices of View > Scale.
constexpr std::array<int, 4> ScaleChoices = {100, 150, 200, 300};

constexpr const char* ScaleRestartMessage =
    "The new scale takes effect the next time Pixelkiln starts.";

// A whole percentage from MinScale to MaxScale, written in decimal digits
// with an optional "%" after them ("150", "150%"); nullopt for anything else.
std::optional<int> parseScalePercent(std::string_view text);

// The stored setting, or DefaultScale when it is unset or not a valid
// percentage.
int storedScalePercent();

// The scale of this run: the option when one was given, else the setting's
// text when it is valid, else DefaultScale.
int startScalePercent(std::optional<int> option, const std::string& stored);

// What QT_SCALE_FACTOR must be for `percent`, given its value in the user's
// environment (nullopt when unset): the two multiply, so Pixelkiln's 200 %
// is twice whatever every other Qt program of the session looks like. A
// user's value that Qt would ignore (not a positive number) counts as 1.
// nullopt when the environment can stay as it is.
std::optional<std::string> scaleFactorFor(int percent, const std::optional<std::string>& user);

// The View > Scale command: stores `percent` for the next start. The first
// change in a session says that it takes effect at the next start; later ones
// say nothing more.
struct ScaleMenuState {
    bool restartTold = false;
};
void mnuScale_Click(Dialogs& dialogs, ScaleMenuState& state, int percent);
