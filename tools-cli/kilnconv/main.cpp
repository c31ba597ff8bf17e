// kilnconv: converts a picture to a 32 x 32 icon or cursor from the command
// line, byte for byte as the editor saves it.
#include "iconfile/convert.h"

#include <iostream>
#include <string>
#include <vector>

namespace {

constexpr const char* Usage =
    "Usage: kilnconv INPUT OUTPUT [--type ico24|ico8|ico4|ico1|cur]\n"
    "\n"
    "Converts a picture (.ico, .cur, .bmp, .png, .gif or .jpg, recognised by its\n"
    "content) to a 32 x 32 icon or cursor. The picture is placed at the top-left\n"
    "corner at its natural size and clipped, as the editor opens it; uncovered\n"
    "pixels are transparent. OUTPUT gets exactly the bytes that the editor's\n"
    "Save As writes for the type, and an existing OUTPUT is replaced only once\n"
    "the new file is whole.\n"
    "\n"
    "  --type ico24  24-bit icon (default for .ico)\n"
    "         ico8   256-colour icon\n"
    "         ico4   16-colour icon\n"
    "         ico1   monochrome icon\n"
    "         cur    cursor (default for .cur)\n"
    "  --help        this text\n"
    "\n"
    "Exit status: 0 done, 1 input or output error, 2 usage error.\n";

int usageError(const std::string& what) {
    std::cerr << "kilnconv: " << what << "\n"
              << "Try 'kilnconv --help'.\n";
    return 2;
}

} // namespace

int main(int argc, char** argv) {
    std::vector<std::string> files;
    std::string typeName;
    bool optionsEnded = false;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (optionsEnded) {
            files.push_back(arg);
        } else if (arg == "--") {
            optionsEnded = true;
        } else if (arg == "--help" || arg == "-h") {
            std::cout << Usage;
            return 0;
        }
        if (arg == "--type") {
            if (++i == argc)
                return usageError("--type needs a value");
            typeName = argv[i];
        } else if (arg.rfind("--type=", 0) == 0) {
            typeName = arg.substr(7);
        } else if (arg.size() > 1 && arg[0] == '-') {
            return usageError("unknown option " + arg);
        } else {
            files.push_back(arg);
        }
    }
    if (files.size() != 2)
        return usageError("expected INPUT and OUTPUT");

    std::optional<IconType> type;
    if (!typeName.empty()) {
        type = iconTypeForName(typeName);
        if (!type)
            return usageError("unknown type " + typeName + " (ico24, ico8, ico4, ico1 or cur)");
    } else {
        type = iconTypeForExtension(files[1]);
        if (!type)
            return usageError("cannot tell the type from " + files[1] + "; give --type");
    }

    if (const std::optional<KilnError> error = ConvertPicture(files[0], files[1], *type)) {
        std::cerr << "kilnconv: " << error->message() << "\n";
        return 1;
    }
    return 0;
}
