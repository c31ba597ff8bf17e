// A command line that cannot be used, as kilnconv and kilntheme report it on
// standard error: "PROGRAM: WHAT" and "Try 'PROGRAM --help'.", with the
// exit status of a usage error.
#pragma once

#include <string_view>

namespace options {

inline constexpr int UsageErrorStatus = 2;

// Reports `what` (escaped as a last step, files/shown_name.h) and returns
// UsageErrorStatus.
int usageError(std::string_view program, std::string_view what);

} // namespace options
