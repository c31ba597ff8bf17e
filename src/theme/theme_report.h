// The account kilntheme gives of a theme it wrote: which file plays each
// role, which names stand in with another role's cursor and which are left to
// the inherited theme, and which sizes are exact. Every name in it is shown
// as files/shown_name.h shows names, so no file name can forge its lines.
#pragma once

#include "theme/theme_source.h"

#include <string>
#include <vector>

struct ReportFacts {
    std::string sourceFolder;
    std::string themeFolder;
    std::string windowsFolder; // empty without --windows
    std::vector<int> sizes;
    std::vector<int> windowsSizes;
    std::string inherits;
};

std::string themeReport(const ThemeSource& source, const ReportFacts& facts);
