// One option of a program's command line, declared once as a row: its name,
// what it does with its word (and the value after it), and its lines in
// --help. The programs hold their rows in one table each; parseOptions
// (parse_options.h) reads the words against it and optionHelp
// (option_help.h) lists it.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace options {

// What a row does when it is given. The pointers are the program's own
// fields, which the parse fills.

// An option without a value, given at most once: "--fit".
struct Flag {
    bool* given;
};

// An option with a value, given at most once: "--type TYPE" or
// "--type=TYPE". An empty value ("--type=") is a value too.
struct Value {
    std::optional<std::string>* value;
};

// An option with a value that may be given again: each value is kept, in the
// order given, and the program decides which counts.
struct EachValue {
    std::vector<std::string>* values;
};

// An option the program answers instead of running ("--help", "--version"):
// the parse stops at it. One given `alone` must be the only word of the
// command line (else a usage error), or with leading options the only word
// after them (else it is no option but the first operand).
struct Answer {
    bool* asked;
    bool alone = false;
};

using Target = std::variant<Flag, Value, EachValue, Answer>;

struct Option {
    std::string_view name;           // "--type"
    std::string_view valueName = {}; // "TYPE" in --help; empty for an option without a value
    Target target;
    // Its text in --help: the first line beside the name, each further line
    // under the first.
    std::string help = {};
    std::string_view shortName = {}; // "-h", listed as "-h, --help"
    std::string_view alias = {};     // another spelling taken but not listed
    // What the usage error says after the name when the value is missing.
    std::string_view missingValue = "needs a value";
};

} // namespace options
