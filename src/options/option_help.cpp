/*
 * Builds the help text row by row, making the padded names column once and putting it before the
 * first line of that row's help only.
 */
#include "options/option_help.h"

namespace options {

std::string optionHelp(std::span<const Option> table, std::size_t column) {
    std::string out;
    for (const Option& o : table) {
        std::string names = "  ";
        if (!o.shortName.empty())
            names += std::string(o.shortName) + ", ";
        names += o.name;
        if (!o.valueName.empty())
            names += " " + std::string(o.valueName);
        // With a column of 18, "  --type TYPE" has 13 characters and gets 5 blanks.
        names.append(names.size() < column ? column - names.size() : 1, ' ');

        std::size_t start = 0;
        bool first = true;
        // The <= lets an empty help still print its names.
        while (start <= o.help.size()) {
            std::size_t end = o.help.find('\n', start);
            if (end == std::string::npos)
                end = o.help.size();
            out += first ? names : std::string(column, ' ');
            out += o.help.substr(start, end - start) + "\n";
            first = false;
            start = end + 1;
        }
    }
    return out;
}

} // namespace options
