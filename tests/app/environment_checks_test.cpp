/*
 * Runs the start-up checks on screen size and colour depth against a fake host whose screen the
 * tests set, with answers to the colour question queued beforehand. A full start is Initialize
 * followed by Load with an empty command line, judged by the dialogs shown, EndAtStart, the
 * history size and the draw tool. The two checks are also called directly for their return values.
 */
#include "app/environment_checks.h"
#include "app/lifecycle.h"
#include "support/fakes.h"

#include <gtest/gtest.h>

namespace {

// These use the program's own text constants, so a changed wording would still compare equal; the
// literal strings in the first test are what pin it.
const Message SizeError{ScreenSizeError, "Pixelkiln - Error", Buttons::Ok, MessageIcon::Critical};
const Message ModeError{ColorModeError, "Pixelkiln - Error", Buttons::Ok, MessageIcon::Critical};
const Message DepthQuestion{ColorDepthQuestion, "Improper Settings", Buttons::YesNo,
                            MessageIcon::None};

TEST(EnvironmentChecks, TheMessagesReadAsTheUserSeesThem) {
    EXPECT_STREQ(ScreenSizeError,
                 "Pixelkiln requires a screen resolution of at least 640 x 480 pixels.\r\n\r\n"
                 "Please adjust your screen resolution and try again.");
    EXPECT_STREQ(ColorModeError, "Pixelkiln requires at least high color mode.\r\n\r\n"
                                 "Please adjust your color mode and try again.");
    EXPECT_STREQ(ColorDepthQuestion,
                 "Unless your color settings are changed to 24bit or higher, Icons produced by "
                 "this program are not viewed properly (Icons will have Gray where transparency "
                 "should be). Do you want to continue?");
}

TEST(EnvironmentChecks, StartUpGoesOnOrEndsByTheScreen) {
    struct Case {
        const char* name;
        ScreenInfo screen;
        std::vector<Answer> answers;
        std::vector<Message> shown;
        std::optional<int> endAtStart;
    };
    // Both size limits are inclusive: 640 x 480 passes, 639 or 479 fails. For the depth, 4 and 8
    // bits fail, 16 and 23 ask, 24 and 32 pass. An empty endAtStart means the start goes on; 1
    // follows a failed check and 0 the user's own No.
    const Case cases[] = {
        {"640 x 480 at 24 bits passes silently", {640, 480, 24}, {}, {}, {}},
        {"32 bits passes silently", {1920, 1080, 32}, {}, {}, {}},
        {"639 wide fails", {639, 480, 24}, {}, {SizeError}, 1},
        {"479 high fails", {640, 479, 24}, {}, {SizeError}, 1},
        {"a small screen is reported before its colour mode", {320, 200, 8}, {}, {SizeError}, 1},
        {"8 bits fails", {1024, 768, 8}, {}, {ModeError}, 1},
        {"4 bits fails", {1024, 768, 4}, {}, {ModeError}, 1},
        {"16 bits asks, Yes goes on", {1024, 768, 16}, {Answer::Yes}, {DepthQuestion}, {}},
        {"16 bits asks, No ends", {1024, 768, 16}, {Answer::No}, {DepthQuestion}, 0},
        {"23 bits asks", {1024, 768, 23}, {Answer::Yes}, {DepthQuestion}, {}},
    };
    for (const Case& c : cases) {
        TestEditor t;
        t.host.screen = c.screen;
        t.dialogs.answers.assign(c.answers.begin(), c.answers.end());
        Initialize(t.e);
        Load(t.e, "");
        EXPECT_EQ(t.dialogs.shown, c.shown) << c.name;
        EXPECT_EQ(t.e.EndAtStart, c.endAtStart) << c.name;
        // A start that ends stops before the first history state.
        EXPECT_EQ(t.e.history.undoSize(), c.endAtStart ? 0u : 1u) << c.name;
        // The test is for a value being present, so the 0 after No counts as an end just as 1
        // does.
        EXPECT_EQ(t.e.tools.DrawTool, !c.endAtStart) << c.name;
    }
}

// Each screen breaks one limit and keeps the other, so neither check can pass or fail on the
// other's account. The last comparison also shows that a passed check adds no dialog.
TEST(EnvironmentChecks, EachCheckAloneSaysWhetherItPassed) {
    TestEditor t;
    t.host.screen = {800, 600, 8};
    EXPECT_TRUE(CheckScreenSize(t.e));
    EXPECT_FALSE(CheckColorMode(t.e));
    t.host.screen = {800, 400, 24};
    EXPECT_FALSE(CheckScreenSize(t.e));
    EXPECT_TRUE(CheckColorMode(t.e));
    EXPECT_EQ(t.dialogs.shown, (std::vector<Message>{ModeError, SizeError}));
}

} // namespace
