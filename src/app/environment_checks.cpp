/*
 * Each screen check reads the primary screen and passes a failure to one helper, which reports it
 * twice. CheckDisplay runs the checks and turns a refusal into the exit status.
 */
#include "app/environment_checks.h"

#include "app/editor.h"

#include <cstdio>

namespace {

bool refuse(Dialogs& dialogs, const char* text) {
    std::fprintf(stderr, "%s: %s\n", CheckErrorTitle, text);
    dialogs.message({text, CheckErrorTitle, Buttons::Ok, MessageIcon::Critical});
    return false;
}

} // namespace

bool CheckScreenSize(Editor& e) {
    const ScreenInfo s = e.host.primaryScreen();
    if (s.height >= 480 && s.width >= 640)
        return true;
    return refuse(e.dialogs, ScreenSizeError);
}

bool CheckColorMode(Editor& e) {
    if (e.host.primaryScreen().bitsPerPixel > 8)
        return true;
    return refuse(e.dialogs, ColorModeError);
}

bool CheckDisplay(Editor& e) {
    // The || stops at the first failure, so a screen both too small and too poor in colours shows
    // only the size error.
    if (!CheckScreenSize(e) || !CheckColorMode(e)) {
        e.EndAtStart = 1;
        return false;
    }
    // A 16-bit screen passes both checks and is asked here; at 24 bits the && skips the question.
    if (e.host.primaryScreen().bitsPerPixel < 24 &&
        e.dialogs.message({ColorDepthQuestion, ColorDepthTitle, Buttons::YesNo,
                           MessageIcon::None}) == Answer::No) {
        e.EndAtStart = 0;
        return false;
    }
    return true;
}
