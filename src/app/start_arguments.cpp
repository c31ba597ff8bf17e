#include "app/start_arguments.h"

#include "app/editor.h"

StartAction startActionFor(const std::vector<std::string>& arguments) {
    if (arguments.size() == 1 && arguments[0] == "--help")
        return StartAction::PrintUsage;
    if (arguments.size() == 1 && arguments[0] == "--version")
        return StartAction::PrintVersion;
    return StartAction::OpenWindow;
}

std::string usageText() {
    return "Usage: kilnedit [FILE]\n"
           "       kilnedit /open FILE\n"
           "       kilnedit --help | --version\n"
           "\n"
           "Pixelkiln, the editor of 32 x 32 icons and cursors. FILE (an icon, cursor\n"
           "or picture) is opened at start; all the words after the program's name\n"
           "together name it, so a path with blanks needs no quotes. \"/open FILE\" is\n"
           "the form that file associations use.\n"
           "\n"
           "  --help     show this text and exit\n"
           "  --version  show the version and exit\n";
}

std::string versionText() {
    return std::string("kilnedit (") + app::Title + ") " + std::to_string(app::Major) + "." +
           std::to_string(app::Minor) + "\n";
}
