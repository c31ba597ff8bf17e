/*
 * Sorts a command line's words in one pass into operands, values and flags. Each word that could
 * be an option is looked up in the table, and the target kind of the row found decides what is
 * written through its pointers and whether the next word is used up. Those writes happen at once,
 * so a fault leaves the earlier ones in place, and a caller needs to look at the fault before
 * using the results.
 */
#include "options/parse_options.h"

#include "files/shown_name.h"

#include <optional>

namespace options {

namespace {

bool takesValue(const Option& option) {
    return std::holds_alternative<Value>(option.target) ||
           std::holds_alternative<EachValue>(option.target);
}

// The row a word names, and the value it holds after '=' when it has one.
struct Match {
    const Option* option = nullptr;
    std::optional<std::string> value;
};

// Rows are tried in table order and the first hit wins. For "--type=ico8" and the name "--type",
// the character at index 6 is '=' and the value starts at 7. "--type=" holds an empty value, which
// still counts as given. The result points into the table.
Match match(std::span<const Option> table, const std::string& word) {
    for (const Option& o : table) {
        if (word == o.name || (!o.shortName.empty() && word == o.shortName) ||
            (!o.alias.empty() && word == o.alias))
            return {&o, std::nullopt};
        // "--type=ico8"; an option without a value is never spelled so.
        if (takesValue(o) && word.size() > o.name.size() && word.starts_with(o.name) &&
            word[o.name.size()] == '=')
            return {&o, word.substr(o.name.size() + 1)};
    }
    return {};
}

std::string named(const Option& option, std::string_view what) {
    return std::string(option.name) + " " + std::string(what);
}

} // namespace

Parsed parseOptions(std::span<const Option> table, const std::vector<std::string>& words,
                    Layout layout) {
    Parsed out;
    // The rest of the words are operands, from `first` on.
    const auto operandsFrom = [&](std::size_t first) {
        out.operands.insert(out.operands.end(), words.begin() + static_cast<std::ptrdiff_t>(first),
                            words.end());
        out.optionWords = first;
        return out;
    };
    for (std::size_t i = 0; i < words.size(); ++i) {
        const std::string& word = words[i];
        const bool operand =
            word.empty() || word[0] != '-' || (word == "-" && layout.loneDashIsOperand);
        if (!layout.leadingOnly && !operand && word == "--")
            return operandsFrom(i + 1);
        const Match m = operand ? Match{} : match(table, word);
        if (!m.option) {
            if (layout.leadingOnly)
                return operandsFrom(i);
            if (!operand) {
                out.fault = "unknown option " + fileio::shownName(word);
                return out;
            }
            out.operands.push_back(word);
            continue;
        }
        const Option& option = *m.option;

        if (const Answer* answer = std::get_if<Answer>(&option.target)) {
            // An answer that must stand alone has to be the last word among leading options, and
            // the only word otherwise.
            const bool alone = layout.leadingOnly ? i + 1 == words.size() : words.size() == 1;
            if (answer->alone && !alone) {
                if (layout.leadingOnly)
                    return operandsFrom(i);
                out.fault = named(option, "takes no other arguments");
                return out;
            }
            *answer->asked = true;
            // The answer ends the reading here, so later words are neither checked nor stored, and
            // its own word is not counted.
            out.optionWords = i;
            return out;
        }
        if (const Flag* flag = std::get_if<Flag>(&option.target)) {
            if (*flag->given) {
                out.fault = named(option, "is given more than once");
                return out;
            }
            *flag->given = true;
            continue;
        }

        std::string value;
        if (m.value) {
            value = *m.value;
        } else if (i + 1 < words.size()) {
            value = words[++i];
        } else {
            out.fault = named(option, option.missingValue);
            return out;
        }
        if (const EachValue* each = std::get_if<EachValue>(&option.target)) {
            each->values->push_back(value);
            continue;
        }
        // The slot doubles as the record that the option was given, so it has to be empty before
        // parsing: a default put there beforehand would turn the first use into a fault.
        std::optional<std::string>& slot = *std::get<Value>(option.target).value;
        if (slot) {
            out.fault = named(option, "is given more than once");
            return out;
        }
        slot = value;
    }
    out.optionWords = words.size();
    return out;
}

} // namespace options
