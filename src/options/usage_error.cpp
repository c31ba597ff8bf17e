#include "options/usage_error.h"

#include "files/shown_name.h"

#include <cstdio>
#include <string>

namespace options {

// Messages name what they were given as shown_name.h shows it; what still
// holds a control character is escaped here.
int usageError(std::string_view program, std::string_view what) {
    const std::string name(program);
    std::fprintf(stderr, "%s: %s\nTry '%s --help'.\n", name.c_str(),
                 fileio::printable(what).c_str(), name.c_str());
    return UsageErrorStatus;
}

} // namespace options
