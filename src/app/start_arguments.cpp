#include "app/start_arguments.h"

#include "app/editor.h"
#include "app/start_scale.h"

namespace {

constexpr const char* ScaleOption = "--scale";

std::string badScale(const std::string& value) {
    return std::string(ScaleOption) + " needs a whole percentage from " + std::to_string(MinScale) +
           " to " + std::to_string(MaxScale) + ", not \"" + value + "\"";
}

} // namespace

StartArguments parseStartArguments(const std::vector<std::string>& arguments) {
    StartArguments out;
    std::size_t i = 0;
    // Only leading words are options: every word after them, blanks and all,
    // is the file's name, and a file name may well hold "--scale".
    while (i < arguments.size()) {
        const std::string& word = arguments[i];
        std::optional<std::string> value;
        if (word == ScaleOption) {
            if (i + 1 == arguments.size()) {
                out.action = StartAction::BadUsage;
                out.error = std::string(ScaleOption) + " needs a percentage after it";
                return out;
            }
            value = arguments[i + 1];
            i += 2;
        } else if (word.rfind(std::string(ScaleOption) + "=", 0) == 0) {
            value = word.substr(std::string(ScaleOption).size() + 1);
            i += 1;
        } else {
            break;
        }
        out.scale = parseScalePercent(*value);
        if (!out.scale) {
            out.action = StartAction::BadUsage;
            out.error = badScale(*value);
            return out;
        }
    }
    out.optionWords = i;
    if (arguments.size() == i + 1 && arguments[i] == "--help")
        out.action = StartAction::PrintUsage;
    else if (arguments.size() == i + 1 && arguments[i] == "--version")
        out.action = StartAction::PrintVersion;
    return out;
}

std::string usageText() {
    return "Usage: kilnedit [--scale PERCENT] [FILE]\n"
           "       kilnedit [--scale PERCENT] /open FILE\n"
           "       kilnedit --help | --version\n"
           "\n"
           "Pixelkiln, the editor of 32 x 32 icons and cursors. FILE (an icon, cursor\n"
           "or picture) is opened at start; all the words after the program's name\n"
           "and its options together name it, so a path with blanks needs no quotes.\n"
           "\"/open FILE\" is the form that file associations use.\n"
           "\n"
           "  --scale PERCENT  draw the window at PERCENT % (a whole number from " +
           std::to_string(MinScale) + " to " + std::to_string(MaxScale) +
           ")\n"
           "                   for this run, instead of View > Scale\n"
           "  --help           show this text and exit\n"
           "  --version        show the version and exit\n";
}

std::string versionText() {
    return std::string("kilnedit (") + app::Title + ") " + std::to_string(app::Major) + "." +
           std::to_string(app::Minor) + "\n";
}
