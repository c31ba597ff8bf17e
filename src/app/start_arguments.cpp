#include "app/start_arguments.h"

#include "app/editor.h"
#include "app/start_scale.h"
#include "options/option_help.h"
#include "options/parse_options.h"

namespace {

constexpr const char* ScaleOption = "--scale";

std::string badScale(const std::string& value) {
    return std::string(ScaleOption) + " needs a whole percentage from " + std::to_string(MinScale) +
           " to " + std::to_string(MaxScale) + ", not \"" + value + "\"";
}

struct Given {
    std::vector<std::string> scales;
    bool help = false, version = false;
};

// kilnedit's options, in the order --help lists them. --scale may be given
// again, the last one counting; --help and --version count only alone after
// the options, since any other words name a file.
std::vector<options::Option> optionTable(Given& given) {
    using options::Answer, options::EachValue;
    return {
        {.name = ScaleOption,
         .valueName = "PERCENT",
         .target = EachValue{&given.scales},
         .help = "draw the window at PERCENT % (a whole number from " + std::to_string(MinScale) +
                 " to " + std::to_string(MaxScale) + ")\nfor this run, instead of View > Scale",
         .missingValue = "needs a percentage after it"},
        {"--help", "", Answer{.asked = &given.help, .alone = true}, "show this text and exit"},
        {"--version", "", Answer{.asked = &given.version, .alone = true},
         "show the version and exit"},
    };
}

} // namespace

StartArguments parseStartArguments(const std::vector<std::string>& arguments) {
    StartArguments out;
    Given given;
    // Only leading words are options: every word after them, blanks and all,
    // is the file's name, and a file name may well hold "--scale".
    const options::Parsed parsed =
        options::parseOptions(optionTable(given), arguments, {.leadingOnly = true});
    // Every value read came before the word the reading stopped at, so a
    // bad one is the first fault.
    for (const std::string& value : given.scales) {
        out.scale = parseScalePercent(value);
        if (!out.scale) {
            out.action = StartAction::BadUsage;
            out.error = badScale(value);
            return out;
        }
    }
    if (!parsed.fault.empty()) {
        out.action = StartAction::BadUsage;
        out.error = parsed.fault;
        return out;
    }
    out.optionWords = parsed.optionWords;
    if (given.help)
        out.action = StartAction::PrintUsage;
    else if (given.version)
        out.action = StartAction::PrintVersion;
    return out;
}

std::string usageText() {
    Given unused;
    return "Usage: kilnedit [--scale PERCENT] [FILE]\n"
           "       kilnedit [--scale PERCENT] /open FILE\n"
           "       kilnedit --help | --version\n"
           "\n"
           "Pixelkiln, the editor of 32 x 32 icons and cursors. FILE (an icon, cursor\n"
           "or picture) is opened at start; all the words after the program's name\n"
           "and its options together name it, so a path with blanks needs no quotes.\n"
           "\"/open FILE\" is the form that file associations use.\n"
           "\n" +
           options::optionHelp(optionTable(unused), 19);
}

std::string versionText() {
    return std::string("kilnedit (") + app::Title + ") " + std::to_string(app::Major) + "." +
           std::to_string(app::Minor) + "\n";
}
