// The lines --help gives a table of options (option.h), in its order:
//   "  --type TYPE    first line of its help"
//   "                 each further line"
// the names ("-h, --help") and the value's name padded to `column`, at least
// one blank after them.
#pragma once

#include "options/option.h"

#include <cstddef>
#include <span>
#include <string>

namespace options {

std::string optionHelp(std::span<const Option> table, std::size_t column);

} // namespace options
