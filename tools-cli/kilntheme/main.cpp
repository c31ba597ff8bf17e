// kilntheme: makes an X cursor theme, and on request a Windows cursor scheme,
// from a folder of Windows cursors or pictures.
#include "codec/scale/set_sizes.h"
#include "files/shown_name.h"
#include "files/temp_files.h"
#include "theme/theme_folder.h"
#include "theme/theme_report.h"
#include "theme/theme_source.h"
#include "theme/windows_scheme.h"
#include "theme/xcursor_theme.h"

#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <string>
#include <sys/stat.h>
#include <vector>

#ifndef KILN_VERSION
#define KILN_VERSION "unknown"
#endif

namespace {

constexpr const char* Usage =
    "Usage: kilntheme SOURCE --name NAME --out-dir DIR [--sizes N,N,...]\n"
    "                 [--windows] [--install] [--inherits THEME] [--force]\n"
    "                 [--inf FILE]\n"
    "\n"
    "Makes the cursor theme DIR/NAME from the cursors in the folder SOURCE: an\n"
    "index.theme and, in cursors/, one X cursor file for each role the source\n"
    "has, at every size of --sizes, with every name that toolkits look the\n"
    "role up by (CSS names such as default and pointer, legacy X names such as\n"
    "left_ptr and hand2, and the hashed names of older toolkits) as a symbolic\n"
    "link to it. A name whose role the source lacks is drawn by the nearest\n"
    "role it has (grab by pointer, vertical-text by text, progress by wait);\n"
    "what is still missing comes from the inherited theme. kilntheme(1) lists\n"
    "every name.\n"
    "\n"
    "Which file plays which role:\n"
    "  - a Windows cursor scheme .inf in SOURCE decides when there is one (the\n"
    "    files it names, in any letter case, must be there); of several, the\n"
    "    first by name that names a cursor file, or the one --inf names;\n"
    "  - otherwise each file's name without its extension, in any letter case:\n"
    "    a Windows role (Arrow, Help, AppStarting, Wait, Crosshair, IBeam,\n"
    "    NWPen, No, SizeNS, SizeWE, SizeNWSE, SizeNESW, SizeAll, UpArrow, Hand,\n"
    "    Pin, Person), a CSS cursor name (default, pointer, text, wait,\n"
    "    progress, help, crosshair, not-allowed, ns-resize, ew-resize,\n"
    "    nwse-resize, nesw-resize, move, ...) or a legacy X name (left_ptr,\n"
    "    hand2, xterm, watch, left_ptr_watch, ...). Two files for one role: the\n"
    "    Windows name wins, then the CSS name.\n"
    "Files are .cur, .ani (animated: every frame kept, with its delay), .ico\n"
    "and .png (square, up to 256 pixels). Hot spots: a cursor's own; for .ico\n"
    "and .png a line \"NAME X Y\" of a file named hotspots in SOURCE (NAME the\n"
    "file's name with or without its extension, X and Y from 0 to 31 in the\n"
    "32 x 32 picture's pixels, # starts a comment line), else the centre 16 16.\n"
    "\n"
    "Sizes: a file's own image of a size asked is used as it is; otherwise its\n"
    "32 x 32 image (a file without one: its image nearest 32 x 32, reduced to\n"
    "32 x 32) is scaled, the hot spot with it (X * N / 32, rounded down):\n"
    "  32, 64, 96, ..., 256   exact: every pixel an N/32-pixel square block\n"
    "  16                     each 2 x 2 block the mean of its opaque pixels\n"
    "  others                 not exact: nearest neighbour\n"
    "\n"
    "The theme is written into a hidden folder beside DIR/NAME and renamed into\n"
    "place when whole; an earlier theme written by kilntheme is replaced the\n"
    "same way (if it cannot be removed then, the new one stays and the exit\n"
    "status is 1). Runs writing the same names take turns, each holding\n"
    "DIR/.NAME.lock. SIGINT, SIGTERM and SIGHUP remove the hidden folders; those\n"
    "a run killed otherwise left, the next run removes. A report of roles,\n"
    "names and sizes goes to the standard output; it names every file passed\n"
    "over (such as a pipe or a broken link where a cursor was looked for) and\n"
    "why. Names in it and in messages show control characters and bytes that\n"
    "are not UTF-8 as escapes (\\n, \\x1b, \\\\).\n"
    "\n"
    "  --name NAME      the theme's name and folder; with --windows also a\n"
    "                   Windows folder: UTF-8, without : * ? < > |, no trailing\n"
    "                   dot or blank, not a device name (CON, PRN, AUX, NUL,\n"
    "                   COM1, LPT1, ... in any case, with or without extension)\n"
    "  --out-dir DIR    where the theme's folder goes; a folder that must exist\n"
    "  --sizes LIST     sizes from 1 to 256 joined by commas, none twice\n"
    "                   (default 24,32,48,64,96)\n"
    "  --inherits THEME the theme that draws the names this one lacks (default\n"
    "                   Adwaita)\n"
    "  --windows        also DIR/NAME-windows: each role as a .cur of the sizes\n"
    "                   Windows uses (32, 48, 64, 96, 128 and 256 when asked,\n"
    "                   32 always) or an .ani of such frames, with install.inf\n"
    "                   (right-click, Install: copies the files and makes the\n"
    "                   scheme the one in use, Windows' own cursor for each\n"
    "                   role it lacks) and uninstall.inf (removes them and the\n"
    "                   folder, and puts the Windows Default scheme back)\n"
    "  --install        also install the theme for this user, in\n"
    "                   $XDG_DATA_HOME/icons/NAME (~/.local/share/icons/NAME);\n"
    "                   one of the two must be an absolute path\n"
    "  --force          replace a DIR/NAME (or DIR/NAME-windows, or installed\n"
    "                   theme) that kilntheme did not write\n"
    "  --inf FILE       the scheme .inf that decides the roles: its name in\n"
    "                   SOURCE (in any letter case) or a path to it\n"
    "  --help           this text\n"
    "  --version        the program's version (given alone)\n"
    "\n"
    "Exit status: 0 the theme written, 1 an input or output error, 2 a usage\n"
    "error (a missing --out-dir folder, a name Windows refuses with --windows,\n"
    "--install without an absolute XDG_DATA_HOME or HOME among them).\n";

// Messages name what they were given as shown_name.h shows it; what still
// holds a control character is escaped as a last step.
int usageError(const std::string& what) {
    std::fprintf(stderr, "kilntheme: %s\nTry 'kilntheme --help'.\n",
                 fileio::printable(what).c_str());
    return 2;
}

int failure(const KilnError& error) {
    std::fprintf(stderr, "kilntheme: %s\n", fileio::printable(error.message()).c_str());
    return 1;
}

struct Arguments {
    std::vector<std::string> sources;
    std::string name, outDir, sizes, inherits = "Adwaita", inf;
    bool nameGiven = false, outDirGiven = false, sizesGiven = false, inheritsGiven = false,
         infGiven = false;
    bool windows = false, install = false, force = false;
};

// As kilnconv: "--name value" or "--name=value", each given once.
bool optionValue(const std::string& name, int argc, char** argv, int& i, std::string& value,
                 bool& given, std::string& fault) {
    const std::string arg = argv[i];
    if (arg == name) {
        if (i + 1 == argc)
            fault = name + " needs a value";
        else
            value = argv[++i];
    } else if (arg.rfind(name + "=", 0) == 0) {
        value = arg.substr(name.size() + 1);
    } else {
        return false;
    }
    if (given && fault.empty())
        fault = name + " is given more than once";
    given = true;
    return true;
}

bool flag(const std::string& arg, const char* name, bool& value, std::string& fault) {
    if (arg != name)
        return false;
    if (value)
        fault = std::string(name) + " is given more than once";
    value = true;
    return true;
}

// A name that is one folder, and that an .inf and index.theme can hold as
// it is.
bool goodName(const std::string& s) {
    if (s.empty() || s == "." || s == ".." || s[0] == '.')
        return false;
    for (const char c : s)
        if (static_cast<unsigned char>(c) < 0x20 || c == '/' || c == '\\' || c == '"' || c == '%' ||
            c == 0x7F)
            return false;
    return true;
}

// Why --out-dir's `path` is no folder to write in; empty when it is one.
std::string notAFolder(const std::string& path) {
    struct stat st {};
    if (::stat(path.c_str(), &st) != 0)
        return "the folder " + fileio::shownPath(path) + " does not exist";
    if (!S_ISDIR(st.st_mode))
        return "--out-dir " + fileio::shownPath(path) + " is not a folder";
    return "";
}

bool sameFolder(const std::string& a, const std::string& b) {
    struct stat sa {
    }, sb{};
    return ::stat(a.c_str(), &sa) == 0 && ::stat(b.c_str(), &sb) == 0 && sa.st_dev == sb.st_dev &&
           sa.st_ino == sb.st_ino;
}

// The user's icons folder: under XDG_DATA_HOME, else under HOME, whichever
// is an absolute path first; empty when neither is.
std::string iconsFolder() {
    const char* data = std::getenv("XDG_DATA_HOME");
    if (data && data[0] == '/')
        return std::string(data) + "/icons";
    const char* home = std::getenv("HOME");
    if (home && home[0] == '/')
        return std::string(home) + "/.local/share/icons";
    return {};
}

} // namespace

int main(int argc, char** argv) {
    // Folders left by earlier runs are those older than this one.
    timespec started{};
    ::clock_gettime(CLOCK_REALTIME, &started);
    fileio::removeTemporariesOnSignals();
    Arguments a;
    bool optionsEnded = false;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        std::string fault;
        if (optionsEnded || arg.empty() || arg[0] != '-') {
            a.sources.push_back(arg);
        } else if (arg == "--") {
            optionsEnded = true;
        } else if (arg == "--help" || arg == "-h") {
            std::fputs(Usage, stdout);
            return 0;
        } else if (arg == "--version") {
            if (argc != 2)
                return usageError("--version takes no other arguments");
            std::fputs("kilntheme " KILN_VERSION "\n", stdout);
            return 0;
        } else if (flag(arg, "--windows", a.windows, fault) ||
                   flag(arg, "--install", a.install, fault) ||
                   flag(arg, "--force", a.force, fault) ||
                   optionValue("--name", argc, argv, i, a.name, a.nameGiven, fault) ||
                   optionValue("--out-dir", argc, argv, i, a.outDir, a.outDirGiven, fault) ||
                   optionValue("--sizes", argc, argv, i, a.sizes, a.sizesGiven, fault) ||
                   optionValue("--inherits", argc, argv, i, a.inherits, a.inheritsGiven, fault) ||
                   optionValue("--inf", argc, argv, i, a.inf, a.infGiven, fault)) {
            if (!fault.empty())
                return usageError(fault);
        } else {
            return usageError("unknown option " + fileio::shownName(arg));
        }
    }
    if (a.sources.size() != 1)
        return usageError("expected one SOURCE folder");
    if (!a.nameGiven)
        return usageError("--name is needed");
    if (!goodName(a.name))
        return usageError("bad --name '" + fileio::shownName(a.name) +
                          "': one folder name, not starting with '.', without / \\ \" or %");
    if (!a.outDirGiven || a.outDir.empty())
        return usageError("--out-dir is needed");
    if (const std::string fault = notAFolder(a.outDir); !fault.empty())
        return usageError(fault);
    if (a.windows)
        if (const std::string why = windowsNameFault(a.name); !why.empty())
            return usageError("--name cannot name a Windows scheme (--windows): " + why);
    const std::string icons = a.install ? iconsFolder() : std::string();
    if (a.install && icons.empty())
        return usageError("--install needs a folder for the user's data: neither XDG_DATA_HOME "
                          "nor HOME is an absolute path");
    if (!goodName(a.inherits))
        return usageError("bad --inherits '" + fileio::shownName(a.inherits) + "'");
    if (a.infGiven && a.inf.empty())
        return usageError("--inf needs a file");
    std::vector<int> sizes = {24, 32, 48, 64, 96};
    if (a.sizesGiven) {
        std::string fault;
        const std::optional<std::vector<int>> given = parseSetSizes(a.sizes, fault);
        if (!given)
            return usageError("bad --sizes '" + fileio::shownName(a.sizes) + "': " + fault +
                              " (numbers from 1 to 256 joined by commas, such as 24,32,48)");
        sizes = *given;
    }

    KilnError error;
    const std::optional<ThemeSource> source = readThemeSource(a.sources[0], sizes, error, a.inf);
    if (!source)
        return failure(error);
    if (auto e = checkImageBounds(*source, sizes))
        return failure(*e);

    while (a.outDir.size() > 1 && a.outDir.back() == '/')
        a.outDir.pop_back();
    struct Output {
        std::string path;
        ThemeTree tree;
    };
    std::vector<Output> outputs;
    const ThemeTree xtheme = xcursorTheme(*source, a.name, sizes, a.inherits);
    outputs.push_back({a.outDir + "/" + a.name, xtheme});
    if (a.windows)
        outputs.push_back(
            {a.outDir + "/" + a.name + "-windows", windowsScheme(*source, a.name, sizes)});
    std::string installed;
    if (a.install) {
        if (auto e = makeFolders(icons))
            return failure(*e);
        installed = icons + "/" + a.name;
        // Made in the icons folder itself, the theme is installed already.
        if (!sameFolder(icons, a.outDir))
            outputs.push_back({installed, xtheme});
    }

    // One run at a time writes these names, from the first check to the
    // last rename.
    std::vector<std::string> paths;
    for (const Output& o : outputs)
        paths.push_back(o.path);
    OutputLocks locks;
    if (auto e = locks.take(paths, [](const std::string& path) {
            std::fprintf(stderr, "kilntheme: waiting for another run that writes %s\n",
                         path.c_str());
        }))
        return failure(*e);
    for (const std::string& path : paths)
        for (const KilnError& e : removeLeftovers(path, started))
            std::fprintf(stderr, "kilntheme: warning: a folder an interrupted run left stays: %s\n",
                         e.message().c_str());

    // Every refusal before anything is written.
    for (const Output& o : outputs)
        if (auto e = refuseForeign(o.path, o.tree, a.force))
            return failure(*e);
    StagedFolders staged;
    for (const Output& o : outputs)
        if (auto e = staged.stage(o.path, o.tree))
            return failure(*e);
    if (auto e = staged.commit())
        return failure(*e);

    ReportFacts facts{
        a.sources[0], outputs[0].path,     a.windows ? outputs[1].path : std::string(),
        sizes,        windowsSizes(sizes), a.inherits};
    std::fputs(themeReport(*source, facts).c_str(), stdout);
    const std::string shownName = fileio::shownName(a.name);
    if (a.install)
        std::printf("Installed in %s. To use it:\n"
                    "  GNOME:  gsettings set org.gnome.desktop.interface cursor-theme '%s'\n"
                    "  KDE:    System Settings > Cursors, or plasma-apply-cursortheme '%s'\n"
                    "  any X11 program: XCURSOR_THEME='%s'\n",
                    fileio::shownPath(installed).c_str(), shownName.c_str(), shownName.c_str(),
                    shownName.c_str());
    // The new folders are in place; an old one left beside them is still a
    // fault the caller should hear of.
    for (const KilnError& e : staged.leftovers())
        failure(e);
    return staged.leftovers().empty() ? 0 : 1;
}
