// The three manual pages against the programs' --help: every option one lists
// the other lists too. Both are read as they are when the test runs (the man
// page's OPTIONS section, the help text the program prints), so an option
// added to one side alone fails here.
#include "app/start_arguments.h"
#include "support/run_program.h"

#include <gtest/gtest.h>

#include <cctype>
#include <fstream>
#include <set>
#include <sstream>
#include <string>

namespace {

const std::string ManFolder = std::string(KILN_SOURCE_DIR) + "/../packaging/man/";

std::string readText(const std::string& path) {
    std::ifstream in(path);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// "--name", "-h" or "--" itself; not a lone "-" nor any other word.
bool isOption(const std::string& word) {
    if (word == "--")
        return true;
    const std::size_t dashes = word.rfind("--", 0) == 0 ? 2 : word.rfind('-', 0) == 0 ? 1 : 0;
    return dashes > 0 && word.size() > dashes &&
           std::islower(static_cast<unsigned char>(word[dashes]));
}

// The option a word names: "--type=" and "--type" alike.
std::string optionIn(std::string word) {
    const std::size_t end = word.find_first_of("=,\"");
    if (end != std::string::npos && end > 1)
        word.resize(end);
    return word;
}

// The roff text without its font changes (\fB, \fI, \fR, \fP) and with its
// escaped hyphens (\-) as plain ones.
std::string plainRoff(const std::string& line) {
    std::string out;
    for (std::size_t i = 0; i < line.size(); ++i) {
        if (line[i] == '\\' && i + 1 < line.size() && line[i + 1] == '-') {
            out += '-';
            ++i;
        } else if (line[i] == '\\' && i + 2 < line.size() && line[i + 1] == 'f') {
            i += 2;
        } else {
            out += line[i];
        }
    }
    return out;
}

// The options of a manual page: the words naming options in the head of each
// tagged paragraph (the line after .TP) of its OPTIONS section.
std::set<std::string> manOptions(const std::string& page) {
    std::set<std::string> options;
    std::istringstream lines(page);
    std::string line;
    bool inOptions = false, head = false;
    while (std::getline(lines, line)) {
        if (line.rfind(".SH", 0) == 0) {
            inOptions = line == ".SH OPTIONS";
            continue;
        }
        if (!inOptions)
            continue;
        if (line.rfind(".TP", 0) == 0) {
            head = true;
            continue;
        }
        if (head) {
            std::istringstream words(plainRoff(line));
            std::string word;
            while (words >> word)
                if (isOption(optionIn(word)))
                    options.insert(optionIn(word));
        }
        head = false;
    }
    return options;
}

// The options of a --help text: those that begin its option lines, which are
// indented by a few blanks ("  --name NAME  ...", "  -h, --help  ...");
// the lines that go on describing one are indented further.
std::set<std::string> helpOptions(const std::string& help) {
    std::set<std::string> options;
    std::istringstream lines(help);
    std::string line;
    while (std::getline(lines, line)) {
        const std::size_t indent = line.find_first_not_of(' ');
        if (indent == 0 || indent == std::string::npos || indent > 4)
            continue;
        std::istringstream words(line.substr(indent));
        std::string word;
        // "-h," then "--help": a list of names, each but the last with a comma.
        while (words >> word && isOption(optionIn(word))) {
            options.insert(optionIn(word));
            if (word.back() != ',')
                break;
        }
    }
    return options;
}

std::string joined(const std::set<std::string>& words) {
    std::string out;
    for (const std::string& w : words)
        out += (out.empty() ? "" : " ") + w;
    return out;
}

TEST(ManPages, ListTheOptionsThatEachProgramsHelpLists) {
    const struct {
        const char* page;
        std::string help;
    } rows[] = {
        {"kilnconv.1", runProgram(KILNCONV_PATH, {"--help"}).out},
        {"kilntheme.1", runProgram(KILNTHEME_PATH, {"--help"}).out},
        // What kilnedit prints for --help, answered before any window opens.
        {"kilnedit.1", usageText()},
    };
    for (const auto& r : rows) {
        const std::set<std::string> man = manOptions(readText(ManFolder + r.page));
        const std::set<std::string> help = helpOptions(r.help);
        ASSERT_GE(help.size(), 3u) << r.page << ": no --help text read";
        ASSERT_GE(man.size(), 3u) << r.page << ": no OPTIONS section read";
        std::set<std::string> onlyMan, onlyHelp;
        for (const std::string& o : man)
            if (!help.contains(o))
                onlyMan.insert(o);
        for (const std::string& o : help)
            if (!man.contains(o))
                onlyHelp.insert(o);
        EXPECT_TRUE(onlyMan.empty()) << r.page << " lists, --help does not: " << joined(onlyMan);
        EXPECT_TRUE(onlyHelp.empty())
            << "--help lists, " << r.page << " does not: " << joined(onlyHelp);
        EXPECT_TRUE(help.contains("--help") && help.contains("--version")) << joined(help);
    }
}

// The readers themselves, on the forms the pages and texts use.
TEST(ManPages, TheReadersFindEachFormOfOption) {
    const std::string page =
        ".SH SYNOPSIS\n.B prog \\-\\-notanoption\n.SH OPTIONS\n"
        ".TP\n.BI \\-\\-type \" TYPE\\fR, \\fP\" \\-\\-type= TYPE\n"
        "The type; see \\-\\-other.\n.RS\n.TP 8\n.B ico24\n.RE\n"
        ".TP\n.BR \\-h \", \" \\-\\-help\n.TP\n.B \\-\\-\nEnd.\n"
        ".TP\n.BI \\-\\-out\\-dir \" DIR\"\n.SH EXIT STATUS\n.TP\n.B \\-\\-gone\n";
    EXPECT_EQ(manOptions(page),
              (std::set<std::string>{"--", "--help", "--out-dir", "--type", "-h"}));
    const std::string help = "Usage: prog [--usage-only]\n  - a list item\n"
                             "  --type TYPE    ico24\n                 --mentioned later\n"
                             "  -h, --help     this text\n  --             files follow\n"
                             "  --out-dir=DIR  a folder\n";
    EXPECT_EQ(helpOptions(help),
              (std::set<std::string>{"--", "--help", "--out-dir", "--type", "-h"}));
}

} // namespace
