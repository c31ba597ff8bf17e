// The option parser against one small table: each row of a case is a
// command line and what the reading made of it, written out as one line
// ("type=ico8 fit [a.ico] fault: ..."), so a case reads as the user types it.
#include "options/option_help.h"
#include "options/parse_options.h"

#include <gtest/gtest.h>

namespace {

using options::Layout;
using Words = std::vector<std::string>;

// Checks options::parseOptions and options::optionHelp against one table of five options. Each
// option's target points into a Given, so a parse fills that struct, and read() turns the struct
// and the returned Parsed into the line a case expects. The order within that line is set by
// read(), not by the command line: type, fit, scales, help, version, operands, word count, fault.
// The last test parses nothing and checks how the help text is laid out.
struct Given {
    // Optional, so that --type= with its empty value reads as "type=" while an option not given
    // leaves no trace.
    std::optional<std::string> type;
    std::vector<std::string> scales;
    bool fit = false, help = false, version = false;
};

// The rows hold pointers into `g`, so it must outlive the returned table. Values already in it are
// not cleared here, which is why read() makes a new Given for each command line.
std::vector<options::Option> table(Given& g) {
    using options::Answer, options::EachValue, options::Flag, options::Value;
    // Of the two answers just --version sets alone: "--version x" is a fault, while "--help
    // --bogus x" reads as help and the rest is not looked at.
    return {
        {"--type", "TYPE", Value{&g.type}, "the type"},
        {"--fit", "", Flag{&g.fit}, "fit"},
        {.name = "--scale",
         .valueName = "PERCENT",
         .target = EachValue{&g.scales},
         .help = "the scale",
         .missingValue = "needs a percentage after it"},
        {.name = "--help",
         .target = Answer{&g.help},
         .help = "this text",
         .shortName = "-h",
         .alias = "-?"},
        {"--version", "", Answer{.asked = &g.version, .alone = true}, "the version"},
    };
}

// What the reading made of `words`: the options given, the operands in
// brackets, with leading options how many words they took (when there is
// no fault), and the fault.
std::string read(const Words& words, Layout layout = {}) {
    Given g;
    const options::Parsed p = options::parseOptions(table(g), words, layout);
    std::string s;
    if (g.type)
        s += " type=" + *g.type;
    if (g.fit)
        s += " fit";
    for (const std::string& v : g.scales)
        s += " scale=" + v;
    if (g.help)
        s += " help";
    if (g.version)
        s += " version";
    for (const std::string& o : p.operands)
        s += " [" + o + "]";
    if (layout.leadingOnly && p.fault.empty())
        s += " words=" + std::to_string(p.optionWords);
    if (!p.fault.empty())
        s += " fault: " + p.fault;
    // Each part was added with a space before it, so the first character is dropped. An empty line
    // is returned as it is, because substr(1) on an empty string throws.
    return s.empty() ? s : s.substr(1);
}

struct Case {
    const char* name;
    Words words;
    // Compared with the std::string from read(), so by content and not by address.
    const char* read;
};

TEST(ParseOptions, OptionsAndOperandsMixed) {
    // A fault keeps what was read before it: "--type=a --type b" gives type=a and the fault, with
    // b neither stored nor an operand. Some rows fix which of two faults is told: in "--type a
    // --type" the last word is both a repeat and without a value, and the missing value wins.
    const Case cases[] = {
        {"a value in the next word, operands on both sides",
         {"a", "--type", "ico8", "b"},
         "type=ico8 [a] [b]"},
        {"a value after '=' in the same word", {"--type=ico8"}, "type=ico8"},
        {"an empty value after '=' is given", {"--type="}, "type="},
        {"the next word is the value whatever it is", {"--type", "--fit"}, "type=--fit"},
        {"an empty word is an operand", {""}, "[]"},
        {"a flag given twice", {"--fit", "--fit"}, "fit fault: --fit is given more than once"},
        {"a value given twice, in either form",
         {"--type=a", "--type", "b"},
         "type=a fault: --type is given more than once"},
        {"a value missing at the end", {"--type"}, "fault: --type needs a value"},
        {"a missing value is told before a second one",
         {"--type", "a", "--type"},
         "type=a fault: --type needs a value"},
        {"a row's own words for a missing value",
         {"--scale"},
         "fault: --scale needs a percentage after it"},
        {"a row that may be given again keeps every value in order",
         {"--scale", "2", "--scale=3"},
         "scale=2 scale=3"},
        {"'--' makes every word after it an operand",
         {"a", "--", "--fit", "-", "--help", "--"},
         "[a] [--fit] [-] [--help] [--]"},
        {"an unknown option", {"a", "--bogus"}, "[a] fault: unknown option --bogus"},
        {"an option without a value is never spelled with '='",
         {"--fit=1"},
         "fault: unknown option --fit=1"},
        {"a longer word is not the option it starts with",
         {"--typefoo"},
         "fault: unknown option --typefoo"},
        {"an unknown option is named escaped", {"--a\x1b[2J"}, "fault: unknown option --a\\x1b[2J"},
        {"'-' alone is an unknown option", {"-"}, "fault: unknown option -"},
        {"the first fault ends the reading",
         {"--bogus", "--fit", "--fit"},
         "fault: unknown option --bogus"},
        {"an answer ends the reading", {"--help", "--bogus", "x"}, "help"},
        {"an answer after a fault is not reached",
         {"--fit", "--fit", "--help"},
         "fit fault: --fit is given more than once"},
        {"the short name", {"-h"}, "help"},
        {"the alias", {"-?"}, "help"},
        {"an answer given alone", {"--version"}, "version"},
        {"an answer that must be alone, before another word",
         {"--version", "x"},
         "fault: --version takes no other arguments"},
        {"an answer that must be alone, after an option",
         {"--fit", "--version"},
         "fit fault: --version takes no other arguments"},
        {"an answer after '--' is an operand", {"--", "--version"}, "[--version]"},
    };
    // EXPECT, not ASSERT, so a failing row does not hide the ones after it; the name tells them
    // apart.
    for (const Case& c : cases)
        EXPECT_EQ(read(c.words), c.read) << c.name;
    EXPECT_EQ(read({"-", "a"}, {.loneDashIsOperand = true}), "[-] [a]")
        << "'-' alone as an operand, where a program takes it for a file";
}

TEST(ParseOptions, LeadingOptionsEndAtTheFirstOtherWord) {
    // With leadingOnly a word that is no known option is not a fault: it and all words after it
    // become operands, so "--bogus --scale 2" gives three operands and no scale. A known option
    // can still fail, by a missing value or a repeat.
    const Layout leading{.leadingOnly = true};
    // The count covers the options before the first operand, with their values: "--scale 2" is two
    // words and "--scale=2" one. An answer is not counted, so "--scale=2 --version" gives 1.
    const Case cases[] = {
        {"no words", {}, "words=0"},
        {"options then operands, which may look like options",
         {"--scale", "2", "a", "--scale", "3"},
         "scale=2 [a] [--scale] [3] words=2"},
        {"an unknown option is the first operand",
         {"--bogus", "--scale", "2"},
         "[--bogus] [--scale] [2] words=0"},
        {"'--' is the first operand", {"--", "a"}, "[--] [a] words=0"},
        {"'-' is the first operand", {"-"}, "[-] words=0"},
        {"an answer alone after the options",
         {"--scale=2", "--version"},
         "scale=2 version words=1"},
        {"an answer that must be alone, before another word, is the first operand",
         {"--version", "a"},
         "[--version] [a] words=0"},
        {"an answer free to have words after it", {"--help", "a"}, "help words=0"},
        {"the value of an option that is last", {"--scale", "--help"}, "scale=--help words=2"},
        {"a missing value",
         {"--scale", "2", "--scale"},
         "scale=2 fault: --scale needs a percentage after it"},
        {"a flag given twice", {"--fit", "--fit"}, "fit fault: --fit is given more than once"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(read(c.words, leading), c.read) << c.name;
}

TEST(OptionHelp, ListsEachRowBesideItsNamesAndItsFurtherLinesUnderIt) {
    Given g;
    std::vector<options::Option> rows = table(g);
    // The second line's own two spaces must survive, added to the 17 of the help column, so its
    // text starts after 19.
    rows[0].help = "first line\n  indented second line";
    // Two spaces of indent and the 21 characters of "--inherits-from THEME" make 23, past the
    // column of 17, so this row cannot be padded to it.
    rows.push_back({"--inherits-from", "THEME", options::Value{&g.type}, "one blank after"});
    // Names are padded to 17 characters: "  --type TYPE" has 13 and gets four spaces. "  --scale
    // PERCENT" fills all 17, and there, as in the longer last row, a single space still parts
    // names from help. The short name comes before the long one, and the alias -? is not listed.
    EXPECT_EQ(options::optionHelp(rows, 17), "  --type TYPE    first line\n"
                                             "                   indented second line\n"
                                             "  --fit          fit\n"
                                             "  --scale PERCENT the scale\n"
                                             "  -h, --help     this text\n"
                                             "  --version      the version\n"
                                             "  --inherits-from THEME one blank after\n");
}

} // namespace
