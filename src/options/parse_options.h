// A command line read against a program's table of options (option.h). Each
// option's word (and value) goes where its row says; the other words are
// the operands. The first word that cannot be used ends the reading with a
// usage error that says why, in the programs' own words: "--fit is given
// more than once", "--type needs a value", "unknown option --x",
// "--version takes no other arguments".
#pragma once

#include "options/option.h"

#include <cstddef>
#include <span>
#include <string>
#include <vector>

namespace options {

// How a program's words are read.
struct Layout {
    // Options come first: the first word that no row names (an unknown
    // option, "--" and "-" among them) and every word after it are
    // operands. Otherwise options and operands mix, "--" makes every word
    // after it an operand, and a word starting with '-' that no row names is
    // an unknown option.
    bool leadingOnly = false;
    // "-" alone is an operand (a file named "-") rather than an unknown
    // option.
    bool loneDashIsOperand = false;
};

struct Parsed {
    std::vector<std::string> operands; // in the order given
    // With leading options, how many leading words the options took.
    std::size_t optionWords = 0;
    std::string fault; // the usage error, one line; empty when there is none
};

// Reads `words` (the arguments after the program's name) once, left to
// right: a value follows its option as the next word, whatever it is, or
// after '=' in the same word. An option given twice that may not be is a
// usage error, since a second value would silently win.
Parsed parseOptions(std::span<const Option> table, const std::vector<std::string>& words,
                    Layout layout = {});

} // namespace options
