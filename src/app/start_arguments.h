// What kilnedit does with its arguments. "--help" or "--version", given alone,
// prints and ends the program before any window exists; every other argument
// list is the window's command line (the words after the program's name,
// joined by blanks), as before.
#pragma once

#include <string>
#include <vector>

enum class StartAction { OpenWindow, PrintUsage, PrintVersion };

StartAction startActionFor(const std::vector<std::string>& arguments);
std::string usageText();
// "kilnedit (Pixelkiln) 3.0" and a line end.
std::string versionText();
