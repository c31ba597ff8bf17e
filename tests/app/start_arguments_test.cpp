/*
 * Checks how the words after the program's name are split into leading scale options, a lone help
 * or version request, and the file to open. Each table row goes through parseStartArguments once,
 * and the result's action says which other fields matter: the scale and the number of words used
 * when a window opens, the error text on bad usage.
 */
#include "app/start_arguments.h"

#include <gtest/gtest.h>

namespace {

using Args = std::vector<std::string>;

// Quotes each word for failure messages, so that one argument "a b.ico" can be told from the two
// arguments "a" and "b.ico".
std::string shown(const Args& arguments) {
    std::string s;
    for (const std::string& a : arguments)
        s += (s.empty() ? "" : " ") + ('"' + a + '"');
    return s.empty() ? "(none)" : s;
}

// The match is exact and case-sensitive, and --help or --version must be the only word left once
// the scale options are taken off. With a file name beside it, it counts as part of what to open.
TEST(StartArguments, OnlyALoneHelpOrVersionEndsBeforeTheWindow) {
    const struct {
        Args arguments;
        StartAction action;
    } cases[] = {
        {{}, StartAction::OpenWindow},
        {{"--help"}, StartAction::PrintUsage},
        {{"--version"}, StartAction::PrintVersion},
        {{"/open", "--help"}, StartAction::OpenWindow},
        {{"--help", "me.ico"}, StartAction::OpenWindow},
        {{"--HELP"}, StartAction::OpenWindow},
        {{"-h"}, StartAction::OpenWindow},
        {{"--version.ico"}, StartAction::OpenWindow},
        {{"--scale", "200", "--help"}, StartAction::PrintUsage},
        {{"--scale=150", "--version"}, StartAction::PrintVersion},
    };
    for (const auto& c : cases)
        EXPECT_EQ(parseStartArguments(c.arguments).action, c.action) << shown(c.arguments);
}

// optionWords tells where the file's words begin. For --scale 200 --scale=300 "a b.ico" it is 2 +
// 1 = 3, so the name is the word at index 3. With no scale option it is 0 and the scale stays
// unset.
TEST(StartArguments, LeadingScaleOptionsTakeTheirWordsAndTheLastOneCounts) {
    const struct {
        Args arguments;
        std::optional<int> scale;
        std::size_t optionWords;
    } cases[] = {
        {{"/open", "c:\\icons\\arrow.ico"}, {}, 0},
        {{"--scale", "200"}, 200, 2},
        {{"--scale=150%"}, 150, 1},
        {{"--scale", "200", "/open", "a.ico"}, 200, 2},
        {{"--scale", "200", "--scale=300", "a b.ico"}, 300, 3},
        {{"--scale", "125", "my", "icon.ico"}, 125, 2},
        // After the first word of the file, "--scale" is part of its name.
        {{"my", "--scale", "200"}, {}, 0},
        {{"/open", "--scale", "200"}, {}, 0},
        {{"--scalefoo", "200"}, {}, 0},
    };
    for (const auto& c : cases) {
        const StartArguments s = parseStartArguments(c.arguments);
        EXPECT_EQ(s.action, StartAction::OpenWindow) << shown(c.arguments);
        EXPECT_EQ(s.scale, c.scale) << shown(c.arguments);
        EXPECT_EQ(s.optionWords, c.optionWords) << shown(c.arguments);
    }
}

// Every value is checked, not just the last that would count: 200 followed by 20 still fails. The
// word after --scale is taken as its value whatever it is, so --help there is a bad percentage and
// no request for help.
TEST(StartArguments, ABadScaleIsAUsageErrorThatNamesTheValue) {
    const struct {
        Args arguments;
        const char* error;
    } cases[] = {
        {{"--scale"}, "--scale needs a percentage after it"},
        {{"--scale", "abc"}, "--scale needs a whole percentage from 50 to 400, not \"abc\""},
        {{"--scale", "1000", "a.ico"},
         "--scale needs a whole percentage from 50 to 400, not \"1000\""},
        {{"--scale="}, "--scale needs a whole percentage from 50 to 400, not \"\""},
        {{"--scale", "1.5"}, "--scale needs a whole percentage from 50 to 400, not \"1.5\""},
        {{"--scale", "200", "--scale", "20"},
         "--scale needs a whole percentage from 50 to 400, not \"20\""},
        {{"--scale", "--help"}, "--scale needs a whole percentage from 50 to 400, not \"--help\""},
    };
    for (const auto& c : cases) {
        const StartArguments s = parseStartArguments(c.arguments);
        EXPECT_EQ(s.action, StartAction::BadUsage) << shown(c.arguments);
        EXPECT_EQ(s.error, c.error) << shown(c.arguments);
    }
}

} // namespace
