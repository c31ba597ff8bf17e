// The window's scale: the percentage read from --scale and the setting, the
// choice between them, the QT_SCALE_FACTOR it becomes, and View > Scale
// storing it for the next start.
#include "app/start_scale.h"
#include "platform/settings.h"
#include "support/fakes.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// The whole text must match, with no sign, space or fraction. A leading zero does not mean octal,
// so "0150" is 150, and the twenty-digit number, too large for 64 bits, must be refused and not
// wrap round into the range.
TEST(StartScale, APercentageIsAWholeNumberFrom50To400WithAnOptionalPercentSign) {
    const struct {
        const char* text;
        std::optional<int> percent;
    } cases[] = {
        {"100", 100},  {"150", 150},  {"200%", 200}, {"300", 300}, {"50", 50},
        {"400", 400},  {"125", 125},  {"0150", 150}, {"49", {}},   {"401", {}},
        {"0", {}},     {"-100", {}},  {"+100", {}},  {"", {}},     {"%", {}},
        {"1.5", {}},   {"150.0", {}}, {" 150", {}},  {"150 ", {}}, {"150 %", {}},
        {"150%%", {}}, {"2x", {}},    {"abc", {}},   {"0x96", {}}, {"99999999999999999999", {}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(parseScalePercent(c.text), c.percent) << '"' << c.text << '"';
}

// An option of 100 still beats a stored 300, so an option that was given must be told apart from
// none by its presence, not by differing from the default.
TEST(StartScale, TheOptionOverridesTheSettingAndABadSettingCountsAsUnset) {
    const struct {
        std::optional<int> option;
        const char* stored;
        int percent;
    } cases[] = {
        {{}, "", 100},        {{}, "200", 200},  {{}, "125", 125},
        {{}, "garbage", 100}, {{}, "1000", 100}, {150, "", 150},
        {150, "300", 150},    {100, "300", 100}, {300, "junk", 300},
    };
    for (const auto& c : cases)
        EXPECT_EQ(startScalePercent(c.option, c.stored), c.percent)
            << (c.option ? std::to_string(*c.option) : "no option") << ", \"" << c.stored << '"';
}

// The result is the text for the environment variable, or nothing when it should be left alone.
// 150 % over "1.1" is 1.5 x 1.1, written "1.65"; at 100 % there is no result even when the user
// has set a factor.
TEST(StartScale, TheFactorMultipliesWithTheUsersOwn) {
    using Env = std::optional<std::string>;
    const struct {
        int percent;
        Env user;
        Env factor;
    } cases[] = {
        {100, {}, {}},  // nothing to do
        {100, "2", {}}, // the user's stays as it is
        {200, {}, "2"},
        {150, {}, "1.5"},
        {50, {}, "0.5"},
        {300, {}, "3"},
        {200, "2", "4"},
        {150, "1.1", "1.65"},
        {200, " 1.5 ", "3"},
        {200, "1e0", "2"},
        // Values Qt ignores count as 1.
        {200, "", "2"},
        {200, "abc", "2"},
        {200, "0", "2"},
        {200, "-2", "2"},
        {200, "2x", "2"},
        {200, "inf", "2"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(scaleFactorFor(c.percent, c.user), c.factor)
            << c.percent << " % over " << (c.user ? '"' + *c.user + '"' : "unset");
}

// Gives each test a settings folder of its own, so that nothing is stored at the start and the
// user's real settings are not touched.
class ScaleMenu : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(dir.isValid());
        UseSettingsFolder(dir.path().toStdString());
    }
    // Runs even after a failed assertion and before dir is destroyed, so the settings never point
    // at a deleted folder.
    void TearDown() override { UseSettingsFolder(""); }

    QTemporaryDir dir;
    ScriptedDialogs dialogs;
    ScaleMenuState state;
};

TEST_F(ScaleMenu, AChoiceIsStoredAndOnlyTheFirstChangeSaysWhenItTakesEffect) {
    EXPECT_EQ(storedScalePercent(), 100);
    // Choosing the scale already in force must neither write the setting nor show a message.
    mnuScale_Click(dialogs, state, 100); // what is in force already
    EXPECT_EQ(GetSetting(ScaleKey), "");
    EXPECT_TRUE(dialogs.shown.empty());

    mnuScale_Click(dialogs, state, 200);
    EXPECT_EQ(GetSetting(ScaleKey), "200");
    EXPECT_EQ(storedScalePercent(), 200);
    ASSERT_EQ(dialogs.shown.size(), 1u);
    EXPECT_EQ(dialogs.shown[0],
              (Message{"The new scale takes effect the next time Pixelkiln starts.", "Pixelkiln",
                       Buttons::Ok, MessageIcon::Information}));

    // Going back to 100 is a change from the stored 150, so it is written out as "100" and the key
    // is not cleared. Neither choice brings up a second message.
    mnuScale_Click(dialogs, state, 150);
    mnuScale_Click(dialogs, state, 100);
    EXPECT_EQ(GetSetting(ScaleKey), "100");
    EXPECT_EQ(dialogs.shown.size(), 1u) << "told once a session";

    // The memory of having told the user lives in the state object, so a fresh one stands for a
    // new start of the program and the message comes again.
    ScaleMenuState nextSession;
    mnuScale_Click(dialogs, nextSession, 300);
    EXPECT_EQ(dialogs.shown.size(), 2u);
}

TEST_F(ScaleMenu, AHandWrittenSettingOutsideTheRangeCountsAs100) {
    SaveSetting(ScaleKey, "1000");
    EXPECT_EQ(storedScalePercent(), 100);
    SaveSetting(ScaleKey, "125");
    EXPECT_EQ(storedScalePercent(), 125);
    // Compare the first test, where choosing 100 with nothing stored wrote nothing: here 125 is
    // stored, so 100 is a change.
    mnuScale_Click(dialogs, state, 100);
    EXPECT_EQ(GetSetting(ScaleKey), "100");
}

} // namespace
