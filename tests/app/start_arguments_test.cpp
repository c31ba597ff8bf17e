#include "app/start_arguments.h"

#include <gtest/gtest.h>

namespace {

TEST(StartArguments, OnlyALoneHelpOrVersionEndsBeforeTheWindow) {
    using Args = std::vector<std::string>;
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
    };
    for (const auto& c : cases)
        EXPECT_EQ(startActionFor(c.arguments), c.action)
            << (c.arguments.empty() ? "(none)" : c.arguments[0]);
}

} // namespace
