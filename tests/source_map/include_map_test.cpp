// The folder map of src/README.md, checked against every #include line of the
// sources: a file may include only what its folder's rule allows. The rules
// are by folder, so a new file in a known folder needs no change here; a new
// folder must be put on the map (README and the tables below).
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <regex>
#include <set>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

// The subsystem folders, bottom-up: a header may include the headers of the
// folders before its own (state types build on what lies below them).
const std::vector<std::string> Subsystems = {
    "history",  "image",  "colours",   "tools",      "selection",
    "iconfile", "import", "resources", "transforms", "system",
};

// The libraries at the bottom: they know nothing of the editor.
const std::set<std::string> Bottom = {"surface", "platform", "files", "options", "codec", "theme"};
// Of them, these use no Qt at all (the settings store in platform/ is Qt
// Core's).
const std::set<std::string> WithoutQt = {"surface", "files", "options", "codec", "theme"};

// The rooms of codec/, one sub-folder a job; every source of the codec lives
// in one, and src/README.md lists each.
const std::set<std::string> CodecRooms = {"bytes", "picture", "icon",  "xcursor",
                                          "scale", "program", "kinds", "convert"};

struct Include {
    std::string file; // relative to the source root
    int line = 0;
    std::string target; // what is between the quotes or angle brackets
    bool quoted = false;
    bool program = false; // the file holds a program's main()
};

// "app/ui" and "platform/qt" are folders of their own; otherwise the first
// component.
std::string folderOf(const std::string& path) {
    // A bare name such as "vector" or "colour.h" has no folder and gives "", which brokenRule lets
    // pass as a target.
    const std::size_t slash = path.find('/');
    if (slash == std::string::npos)
        return "";
    const std::string first = path.substr(0, slash);
    // The second component counts just when another slash follows it: "app/ui/frm_main.h" gives
    // "app/ui", while "app/editor.h" gives "app" and "codec/icon/icon_reader.h" gives "codec".
    const std::size_t next = path.find('/', slash + 1);
    if (next != std::string::npos) {
        const std::string two = path.substr(0, next);
        if (two == "app/ui" || two == "platform/qt")
            return two;
    }
    return first;
}

// Reads the .h and .cpp files below root line by line, without preprocessing, so an include under
// a false #if is listed as well. The paths are relative to root and use forward slashes on any
// platform, as folderOf needs.
std::vector<Include> includesUnder(const fs::path& root) {
    std::vector<Include> out;
    // Group 1 is the opening mark, which tells quoted from angled, and group 2 the path. The match
    // starts at the line's beginning, so an include commented out with two slashes is not taken.
    const std::regex pattern(R"(^\s*#\s*include\s*([<"])([^>"]+)[>"])");
    const std::regex mainPattern(R"(^int main\()");
    for (const auto& entry : fs::recursive_directory_iterator(root)) {
        const std::string ext = entry.path().extension().string();
        if (!entry.is_regular_file() || (ext != ".h" && ext != ".cpp"))
            continue;
        std::ifstream in(entry.path());
        std::string text;
        int line = 0;
        bool program = false;
        const std::size_t first = out.size();
        while (std::getline(in, text)) {
            ++line;
            std::smatch m;
            if (std::regex_search(text, m, pattern))
                out.push_back({fs::relative(entry.path(), root).generic_string(), line, m[2].str(),
                               m[1].str() == "\"", false});
            // main() usually stands below the includes, so the entries are pushed with false and
            // corrected by the loop after the last line.
            program = program || std::regex_search(text, mainPattern);
        }
        for (std::size_t i = first; i < out.size(); ++i)
            out[i].program = program;
    }
    return out;
}

// A folder that does not exist gives an empty set and no exception; the test that needs the names
// asserts that there are some.
std::set<std::string> namesIn(const std::string& folder) {
    std::set<std::string> names;
    if (fs::is_directory(folder))
        for (const auto& e : fs::directory_iterator(folder))
            names.insert(e.path().filename().string());
    return names;
}

// Takes both spellings: QString by the capital after the Q, QtCore/QString by the Qt prefix. The
// size is tested before index 1 is read, and the cast keeps isupper from getting a negative value.
bool isQt(const Include& inc) {
    return !inc.quoted && inc.target.size() > 1 && inc.target[0] == 'Q' &&
           (std::isupper(static_cast<unsigned char>(inc.target[1])) ||
            inc.target.rfind("Qt", 0) == 0);
}

// The prefix catches QtWidgets/QPushButton; a bare QPushButton names no module, so it is looked up
// among the file names of the Qt Widgets folder.
bool isQtWidgets(const Include& inc, const std::set<std::string>& widgetHeaders) {
    if (inc.quoted)
        return false;
    return inc.target.rfind("QtWidgets", 0) == 0 || widgetHeaders.count(inc.target) > 0;
}

// The place in Subsystems is the height: history is 0, system 9. Anything else, app and the bottom
// libraries among them, gives -1.
int rankOf(const std::string& folder) {
    const auto it = std::find(Subsystems.begin(), Subsystems.end(), folder);
    return it == Subsystems.end() ? -1 : static_cast<int>(it - Subsystems.begin());
}

// The rule a quoted include of an editor folder breaks, or "" when it keeps
// the map.
std::string brokenRule(const std::string& file, const std::string& target) {
    // The first check that applies decides, so their order matters: the widgets layer as the
    // including side is let through before it is refused as a target, or frm_main.cpp could not
    // include qt_dialogs.h.
    const std::string from = folderOf(file);
    const std::string to = folderOf(target);
    const bool header = file.size() > 2 && file.compare(file.size() - 2, 2, ".h") == 0;
    // The rooms of codec/ share one folder here, so they may include one another.
    if (to.empty() || from == to)
        return "";
    if (from == "app/ui" || from == "platform/qt")
        return ""; // the widgets layer sees everything
    if (to == "app/ui" || to == "platform/qt")
        return "only app/ui/ and platform/qt/ include the widgets layer";
    if (from == "surface")
        return "surface/ includes nothing but surface/";
    if (from == "platform")
        return to == "surface" ? "" : "platform/ seams include only surface/";
    // Compares the full path, not the folder: platform/settings.h is refused although it lies
    // beside error.h.
    if (from == "files")
        return target == "platform/error.h" ? "" : "files/ includes only platform/error.h";
    if (from == "options")
        return to == "files" ? "" : "options/ includes only files/";
    if (from == "codec")
        return to == "surface" || to == "platform" || to == "files"
                   ? ""
                   : "codec/ includes only surface/, the platform/ seams and files/";
    // theme/ may use codec/ but the check above refuses the reverse, so the two cannot depend on
    // each other.
    if (from == "theme")
        return to == "surface" || to == "platform" || to == "files" || to == "codec"
                   ? ""
                   : "theme/ includes only surface/, the platform/ seams, files/ and codec/";
    // From here on the including folder is app/, a subsystem or unknown.
    if (Bottom.count(to))
        return "";
    if (from == "app")
        return "";
    // The known folders without a rank have been dealt with above, so -1 now means a folder that
    // is not in the tables.
    if (rankOf(from) < 0)
        return "the folder " + from + "/ is not on the map";
    if (to == "app") {
        if (target == "app/editor.h" && !header)
            return "";
        return header ? "a subsystem header includes nothing of app/ (declare struct Editor)"
                      : "a procedure taking the Editor includes only app/editor.h of app/";
    }
    if (rankOf(to) < 0)
        return "the folder " + to + "/ is not on the map";
    // tools is 3 and selection 4, so tool_state.h may not include selection_state.h, while a
    // resources header (7) may include tools. A .cpp passes whichever way it looks: paint_down.cpp
    // in image (1) may include iconfile (5).
    if (header && rankOf(to) > rankOf(from))
        return "a subsystem header includes only the folders below its own (" + to +
               "/ lies above " + from + "/)";
    return "";
}

} // namespace

TEST(IncludeMap, EveryIncludeKeepsTheFolderMap) {
    const fs::path src = KILN_SOURCE_DIR;
    const std::set<std::string> widgetHeaders = namesIn(KILN_QT_WIDGETS_DIR);
    ASSERT_FALSE(widgetHeaders.empty()) << "no Qt Widgets headers at " << KILN_QT_WIDGETS_DIR;
    const std::vector<Include> includes = includesUnder(src);
    // A source folder that held little or nothing would give no faults and the test would pass;
    // the floor of 100 includes rules that out.
    ASSERT_GT(includes.size(), 100u);

    std::vector<std::string> faults;
    for (const Include& inc : includes) {
        const std::string from = folderOf(inc.file);
        const std::string where = "src/" + inc.file + ":" + std::to_string(inc.line) + ": ";
        // Does nothing, but must come first so that a program's quoted includes skip brokenRule.
        // Its angled ones fail this condition and go on to the Qt checks.
        if (inc.quoted && inc.program) {
            // A program (kilnedit's main, a build tool driving the editor)
            // stands above the map; it is still held to the Qt Widgets rule.
        } else if (inc.quoted) {
            if (std::string rule = brokenRule(inc.file, inc.target); !rule.empty())
                faults.push_back(where + "\"" + inc.target + "\": " + rule);
        } else if (WithoutQt.count(from) && isQt(inc)) {
            // Tested before the Qt Widgets rule, so a widget header in codec/ is reported once,
            // under the stricter rule.
            faults.push_back(where + "<" + inc.target + ">: " + from + "/ uses no Qt");
        } else if (from != "app/ui" && from != "platform/qt" && isQtWidgets(inc, widgetHeaders)) {
            faults.push_back(where + "<" + inc.target +
                             ">: only app/ui/ and platform/qt/ include Qt Widgets");
        }
    }
    std::string all;
    for (const std::string& f : faults)
        all += f + "\n";
    EXPECT_TRUE(faults.empty()) << all;
}

// The command-line programs link the libraries at the bottom that use no Qt:
// kilnconv the codec alone, kilntheme the theme library over it, and both
// the options library.
TEST(IncludeMap, TheCommandLineProgramsIncludeOnlyTheirLibraries) {
    // folders is what the check uses; library serves the message alone. Quoted includes without a
    // folder give "", which is in neither set, so they are reported too.
    const struct {
        const char* program;
        std::set<std::string> folders;
        const char* library;
    } programs[] = {
        {"kilnconv",
         {"codec", "files", "surface", "platform", "options"},
         "kilncodec and kilnoptions"},
        {"kilntheme",
         {"theme", "codec", "files", "surface", "platform", "options"},
         "kilnthemes and kilnoptions"},
    };
    std::vector<std::string> faults;
    for (const auto& p : programs) {
        const fs::path tool = fs::path(KILN_SOURCE_DIR) / ".." / "tools-cli" / p.program;
        ASSERT_TRUE(fs::is_directory(tool)) << tool;
        for (const Include& inc : includesUnder(tool)) {
            const std::string where = std::string("tools-cli/") + p.program + "/" + inc.file + ":" +
                                      std::to_string(inc.line) + ": ";
            if (inc.quoted && !p.folders.count(folderOf(inc.target)))
                faults.push_back(where + "\"" + inc.target + "\": " + p.program + " links " +
                                 p.library + " only");
            if (isQt(inc))
                faults.push_back(where + "<" + inc.target + ">: " + p.program + " uses no Qt");
        }
    }
    std::string all;
    for (const std::string& f : faults)
        all += f + "\n";
    EXPECT_TRUE(faults.empty()) << all;
}

// Works in both directions: each source must lie in a room from CodecRooms, and each such room
// must have its row in the README.
TEST(IncludeMap, EveryCodecSourceLivesInARoomTheMapNames) {
    const fs::path codec = fs::path(KILN_SOURCE_DIR) / "codec";
    std::vector<std::string> faults;
    for (const auto& entry : fs::recursive_directory_iterator(codec)) {
        const std::string ext = entry.path().extension().string();
        if (!entry.is_regular_file() || (ext != ".h" && ext != ".cpp"))
            continue;
        const fs::path relative = fs::relative(entry.path(), codec);
        const std::string room = relative.begin()->string();
        // Exactly two components pass: icon/icon_reader.cpp does, but convert.cpp straight in
        // codec/ and icon/sub/x.cpp do not. The second component is checked first because stepping
        // two places along a one-part path would run beyond its end.
        if (relative.has_parent_path() && CodecRooms.count(room) &&
            ++relative.begin() != relative.end() &&
            std::next(relative.begin(), 2) == relative.end())
            continue;
        faults.push_back("src/codec/" + relative.generic_string() + ": not in a room of codec/");
    }
    std::ifstream readme(fs::path(KILN_SOURCE_DIR) / "README.md");
    // The extra parentheses keep this from being read as a function declaration. If the README
    // cannot be opened the text is empty and each room is reported as having no row.
    const std::string map((std::istreambuf_iterator<char>(readme)),
                          std::istreambuf_iterator<char>());
    // Looks for the table cell as it is written, with backticks, closing slash and single spaces,
    // so a reformatted row counts as missing.
    for (const std::string& room : CodecRooms)
        if (map.find("| `codec/" + room + "/` |") == std::string::npos)
            faults.push_back("src/README.md has no row for codec/" + room + "/");
    std::string all;
    for (const std::string& f : faults)
        all += f + "\n";
    EXPECT_TRUE(faults.empty()) << all;
}

// Feeds brokenRule pairs of paths, which need not exist since it looks at the strings alone. This
// shows that the rules refuse as well as allow, which a source tree without breaches could not.
TEST(IncludeMap, TheRulesCatchWhatBreaksTheMap) {
    const struct {
        const char* file;
        const char* target;
        bool keeps;
    } rows[] = {
        {"codec/icon/icon_reader.cpp", "app/editor.h", false},
        {"codec/icon/icon_reader.cpp", "image/paint_down.h", false},
        {"codec/icon/icon_reader.cpp", "surface/bitmap.h", true},
        {"codec/icon/icon_reader.cpp", "platform/error.h", true},
        {"codec/icon/icon_reader.cpp", "platform/qt/qt_dialogs.h", false},
        {"surface/surface.cpp", "files/write.h", false},
        {"codec/icon/icon_writer.cpp", "files/write.h", true},
        {"files/write.cpp", "platform/error.h", true},
        {"files/write.cpp", "platform/settings.h", false},
        {"files/read.cpp", "codec/icon/icon_format.h", false},
        {"files/read.cpp", "surface/bitmap.h", false},
        {"platform/dialogs.h", "app/editor.h", false},
        {"iconfile/save_as.cpp", "app/editor.h", true},
        {"iconfile/save_as.cpp", "app/lifecycle.h", false},
        {"iconfile/save_as.h", "app/editor.h", false},
        {"iconfile/save_as.cpp", "image/paint_down.h", true},
        {"image/paint_down.cpp", "iconfile/live_preview.h", true},
        {"resources/tool_pictures.h", "tools/tool_state.h", true},
        {"tools/tool_state.h", "selection/selection_state.h", false},
        {"import/open.cpp", "app/ui/frm_main.h", false},
        {"app/lifecycle.cpp", "app/ui/frm_main.h", false},
        {"app/ui/frm_main.cpp", "platform/qt/qt_dialogs.h", true},
        {"newfolder/thing.cpp", "app/editor.h", false},
        {"theme/theme_source.cpp", "codec/icon/icon_reader.h", true},
        {"theme/theme_folder.cpp", "files/write.h", true},
        {"theme/theme_source.cpp", "image/document.h", false},
        {"codec/convert/convert.cpp", "theme/cursor_roles.h", false},
        {"options/parse_options.cpp", "files/shown_name.h", true},
        {"options/parse_options.cpp", "codec/scale/set_scaling.h", false},
        {"options/option_help.h", "app/start_arguments.h", false},
        {"app/start_arguments.cpp", "options/parse_options.h", true},
        {"codec/convert/convert.cpp", "options/parse_options.h", false},
    };
    for (const auto& r : rows)
        EXPECT_EQ(brokenRule(r.file, r.target).empty(), r.keeps)
            << r.file << " including " << r.target << ": " << brokenRule(r.file, r.target);
}
