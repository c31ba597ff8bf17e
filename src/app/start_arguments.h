// What kilnedit does with its arguments. Options come first: "--scale
// PERCENT" (or "--scale=PERCENT") sets the window's scale for this run. Then
// "--help" or "--version", given alone, prints and ends the program before
// any window exists; every other list of the remaining words is the window's
// command line (those words joined by blanks), as before.
#pragma once

#include "options/usage_error.h"

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

enum class StartAction { OpenWindow, PrintUsage, PrintVersion, BadUsage };

struct StartArguments {
    StartAction action = StartAction::OpenWindow;
    std::optional<int> scale; // --scale, for this run only
    // How many leading arguments the options took; the rest are the window's.
    std::size_t optionWords = 0;
    std::string error; // for BadUsage: what is wrong, one line
};

StartArguments parseStartArguments(const std::vector<std::string>& arguments);
std::string usageText();
// "kilnedit (Pixelkiln) 3.0" and a line end.
std::string versionText();
// The exit status of a command line that cannot be used, as kilnconv's.
constexpr int BadUsageStatus = options::UsageErrorStatus;
