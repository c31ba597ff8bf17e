// kilntheme: makes an X cursor theme, and on request a Windows cursor scheme,
// from a folder of Windows cursors or pictures.
#include "codec/scale/set_sizes.h"
#include "files/shown_name.h"
#include "files/temp_files.h"
#include "options/option_help.h"
#include "options/parse_options.h"
#include "options/usage_error.h"
#include "theme/theme_folder.h"
#include "theme/theme_report.h"
#include "theme/theme_source.h"
#include "theme/windows_scheme.h"
#include "theme/xcursor_theme.h"

#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <optional>
#include <string>
#include <sys/stat.h>
#include <utility>
#include <vector>

#ifndef KILN_VERSION
// Builds a cursor theme from a folder of cursors and puts it in place in one go. main parses the
// options into Arguments, readRequest checks them and turns them into a Request with its defaults
// filled in, and makeTheme does the work. makeTheme reads the source, builds the trees in memory,
// takes the locks on the paths to be written, clears leftovers, refuses foreign folders, stages
// every tree and only then commits them. Wrong arguments leave through usageError, later errors
// through failure, which yields status 1. The report is printed after the commit.
#define KILN_VERSION "unknown"
#endif

namespace {

// What --help says before and after the options.
constexpr const char* About =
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
    "Every image keeps the file's own alpha (or its mask) as it is, soft shadows\n"
    "and all, in the X cursors and the Windows scheme alike; no pixel is made\n"
    "transparent for its colour.\n"
    "Sizes: a file's own image of a size asked is used as it is; otherwise its\n"
    "32 x 32 image (a file without one: its image nearest 32 x 32, reduced to\n"
    "32 x 32) is scaled, the hot spot with it (X * N / 32, rounded down):\n"
    "  32, 64, 96, ..., 256   exact: every pixel an N/32-pixel square block\n"
    "  16                     each 2 x 2 block the mean of its opaque pixels\n"
    "                         (with alpha: the mean alpha, the colours\n"
    "                         weighted by alpha)\n"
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
    "\n";

// Starts with an empty line because main prints it straight after the generated option list.
constexpr const char* AfterOptions =
    "\n"
    "Exit status: 0 the theme written, 1 an input or output error, 2 a usage\n"
    "error (a missing --out-dir folder, a name Windows refuses with --windows,\n"
    "--install without an absolute XDG_DATA_HOME or HOME among them).\n";

// The optionals keep "not given" apart from "given but empty". readRequest replaces a missing
// sizes or inherits by its default, and refuses an inf that was given empty.
struct Arguments {
    std::vector<std::string> sources;
    std::optional<std::string> name, outDir, sizes, inherits, inf;
    bool windows = false, install = false, force = false, help = false, version = false;
};

// kilntheme's options, in the order --help lists them.
std::vector<options::Option> optionTable(Arguments& a) {
    using options::Answer, options::Flag, options::Value;
    // The targets point into `a`, so it must outlive the table and not be moved before parsing is
    // done.
    return {
        {"--name", "NAME", Value{&a.name},
         "the theme's name and folder; with --windows also a\n"
         "Windows folder: UTF-8, without : * ? < > |, no trailing\n"
         "dot or blank, not a device name (CON, PRN, AUX, NUL,\n"
         "COM1, LPT1, ... in any case, with or without extension)"},
        {"--out-dir", "DIR", Value{&a.outDir},
         "where the theme's folder goes; a folder that must exist"},
        {"--sizes", "LIST", Value{&a.sizes},
         "sizes from 1 to 256 joined by commas, none twice\n"
         "(default 24,32,48,64,96)"},
        {"--inherits", "THEME", Value{&a.inherits},
         "the theme that draws the names this one lacks (default\n"
         "Adwaita)"},
        {"--windows", "", Flag{&a.windows},
         "also DIR/NAME-windows: each role as a .cur of the sizes\n"
         "Windows uses (32, 48, 64, 96, 128 and 256 when asked,\n"
         "32 always) or an .ani of such frames, with install.inf\n"
         "(right-click, Install: copies the files and makes the\n"
         "scheme the one in use, Windows' own cursor for each\n"
         "role it lacks) and uninstall.inf (removes them and the\n"
         "folder, and puts the Windows Default scheme back)"},
        {"--install", "", Flag{&a.install},
         "also install the theme for this user, in\n"
         "$XDG_DATA_HOME/icons/NAME (~/.local/share/icons/NAME);\n"
         "one of the two must be an absolute path"},
        {"--force", "", Flag{&a.force},
         "replace a DIR/NAME (or DIR/NAME-windows, or installed\n"
         "theme) that kilntheme did not write"},
        {"--inf", "FILE", Value{&a.inf},
         "the scheme .inf that decides the roles: its name in\n"
         "SOURCE (in any letter case) or a path to it"},
        // -h is taken too, though --help has never listed it.
        {.name = "--help", .target = Answer{&a.help}, .help = "this text", .alias = "-h"},
        {"--version", "", Answer{.asked = &a.version, .alone = true},
         "the program's version (given alone)"},
    };
}

int usageError(const std::string& what) {
    return options::usageError("kilntheme", what);
}

// Prints the error and returns the status, so a step of makeTheme can end with "return
// failure(...)". The loop over leftovers at its end calls it for the message alone.
int failure(const KilnError& error) {
    std::fprintf(stderr, "kilntheme: %s\n", fileio::printable(error.message()).c_str());
    return 1;
}

// A name that is one folder, and that an .inf and index.theme can hold as
// it is.
bool goodName(const std::string& s) {
    // The name is joined to the output folder with a slash, so ".." would lead out of it, and an
    // empty name would mean the folder itself. The test of the first character refuses every
    // hidden name as well.
    if (s.empty() || s == "." || s == ".." || s[0] == '.')
        return false;
    // Without the cast, bytes from 0x80 up are negative where char is signed and would pass for
    // control characters. The first byte of a UTF-8 "é", 0xC3, counts as 195 here and is let
    // through.
    for (const char c : s)
        if (static_cast<unsigned char>(c) < 0x20 || c == '/' || c == '\\' || c == '"' || c == '%' ||
            c == 0x7F)
            return false;
    // Blanks are allowed, so "My Theme" is a good name. The stricter rules for Windows are checked
    // apart, by windowsNameFault.
    return true;
}

// Why --out-dir's `path` is no folder to write in; empty when it is one.
std::string notAFolder(const std::string& path) {
    // stat follows symbolic links, so a link to a folder will do for --out-dir.
    struct stat st {};
    if (::stat(path.c_str(), &st) != 0)
        return "the folder " + fileio::shownPath(path) + " does not exist";
    if (!S_ISDIR(st.st_mode))
        return "--out-dir " + fileio::shownPath(path) + " is not a folder";
    return "";
}

// Compares what the paths lead to, not their text: device and inode are equal for "icons",
// "./icons" and a link to it.
bool sameFolder(const std::string& a, const std::string& b) {
    struct stat sa {
    }, sb{};
    // The fields are compared only when both calls succeeded. A path that cannot be looked up
    // makes the answer false, so the folders should exist before this is asked.
    return ::stat(a.c_str(), &sa) == 0 && ::stat(b.c_str(), &sb) == 0 && sa.st_dev == sb.st_dev &&
           sa.st_ino == sb.st_ino;
}

// The user's icons folder: under XDG_DATA_HOME, else under HOME, whichever
// is an absolute path first; empty when neither is.
std::string iconsFolder() {
    // getenv gives null for a variable that is not set, hence the pointer test before the first
    // character is read.
    const char* data = std::getenv("XDG_DATA_HOME");
    if (data && data[0] == '/')
        return std::string(data) + "/icons";
    // Reached too when XDG_DATA_HOME is set but relative. With XDG_DATA_HOME=data and HOME=/home/u
    // the result is /home/u/.local/share/icons.
    const char* home = std::getenv("HOME");
    if (home && home[0] == '/')
        return std::string(home) + "/.local/share/icons";
    // readRequest turns the empty path into a usage error, so makeTheme does not meet it with
    // --install.
    return {};
}

// What a run makes, its options checked.
struct Request {
    // An empty inf means that none was named. It cannot stand for an empty --inf, which
    // readRequest refuses.
    std::string source, name, outDir, inherits, inf;
    std::vector<int> sizes;
    bool windows = false, install = false, force = false;
    std::string icons; // with --install, the user's icons folder
};

// The request that `a` and the `operands` make, into `r`; the usage error
// when they make none, else empty.
std::string readRequest(const Arguments& a, const std::vector<std::string>& operands, Request& r) {
    // The first fault found is the one returned. `r` may be partly filled by then, so it is only
    // to be used when the returned text is empty.
    if (operands.size() != 1)
        return "expected one SOURCE folder";
    if (!a.name)
        return "--name is needed";
    if (!goodName(*a.name))
        return "bad --name '" + fileio::shownName(*a.name) +
               "': one folder name, not starting with '.', without / \\ \" or %";
    // A missing --out-dir and an empty one get the same message, and the test guards the
    // dereference below.
    if (!a.outDir || a.outDir->empty())
        return "--out-dir is needed";
    if (const std::string fault = notAFolder(*a.outDir); !fault.empty())
        return fault;
    // Asked only with --windows, so a name that Windows refuses can still be used for an X cursor
    // theme alone.
    if (a.windows)
        if (const std::string why = windowsNameFault(*a.name); !why.empty())
            return "--name cannot name a Windows scheme (--windows): " + why;
    // The environment is read only for --install; without it, a run does not depend on HOME being
    // set.
    r.icons = a.install ? iconsFolder() : std::string();
    if (a.install && r.icons.empty())
        return "--install needs a folder for the user's data: neither XDG_DATA_HOME nor HOME is "
               "an absolute path";
    // The name passes the same test as --name, and value_or keeps an empty value that was given,
    // so "--inherits=" is refused rather than replaced by the default.
    r.inherits = a.inherits.value_or("Adwaita");
    if (!goodName(r.inherits))
        return "bad --inherits '" + fileio::shownName(r.inherits) + "'";
    if (a.inf && a.inf->empty())
        return "--inf needs a file";
    // The default set. A list given with --sizes replaces it whole: --sizes 32 makes 32 alone, not
    // 32 added to these five.
    r.sizes = {24, 32, 48, 64, 96};
    if (a.sizes) {
        std::string fault;
        const std::optional<std::vector<int>> given = parseSetSizes(*a.sizes, fault);
        if (!given)
            return "bad --sizes '" + fileio::shownName(*a.sizes) + "': " + fault +
                   " (numbers from 1 to 256 joined by commas, such as 24,32,48)";
        r.sizes = *given;
    }
    // Every check is behind this point, and what follows only copies.
    r.source = operands[0];
    r.name = *a.name;
    r.outDir = *a.outDir;
    r.inf = a.inf.value_or("");
    r.windows = a.windows;
    r.install = a.install;
    r.force = a.force;
    return "";
}

// Writes the theme (and the scheme, and the installed copy) that `r` asks
// for; the exit status.
int makeTheme(Request r, const timespec& started) {
    // Filled by readThemeSource when it returns no source; the steps after it return their own
    // errors.
    KilnError error;
    const std::optional<ThemeSource> source = readThemeSource(r.source, r.sizes, error, r.inf);
    if (!source)
        return failure(error);
    // The sizes asked are checked against the source before any tree is built from them.
    if (auto e = checkImageBounds(*source, r.sizes))
        return failure(*e);

    // "out//" becomes "out", so that the joined paths hold one slash before the name. The length
    // test keeps "/" from being emptied.
    while (r.outDir.size() > 1 && r.outDir.back() == '/')
        r.outDir.pop_back();
    struct Output {
        std::string path;
        ThemeTree tree;
    };
    // The order counts: the X cursor theme is first, the Windows scheme second when asked for, the
    // installed copy last. The report below picks its paths by index.
    std::vector<Output> outputs;
    const ThemeTree xtheme = xcursorTheme(*source, r.name, r.sizes, r.inherits);
    outputs.push_back({r.outDir + "/" + r.name, xtheme});
    if (r.windows)
        outputs.push_back(
            {r.outDir + "/" + r.name + "-windows", windowsScheme(*source, r.name, r.sizes)});
    // Kept outside the list because the closing message names this path even when no separate copy
    // is added.
    std::string installed;
    if (r.install) {
        // Has to precede sameFolder, which answers false for a folder that does not exist yet.
        // Otherwise an --out-dir that leads to the same place could be missed, and one theme
        // folder would be listed twice.
        if (auto e = makeFolders(r.icons))
            return failure(*e);
        installed = r.icons + "/" + r.name;
        // Made in the icons folder itself, the theme is installed already.
        if (!sameFolder(r.icons, r.outDir))
            outputs.push_back({installed, xtheme});
    }

    // One run at a time writes these names, from the first check to the
    // last rename.
    std::vector<std::string> paths;
    for (const Output& o : outputs)
        paths.push_back(o.path);
    // Declared before `staged`, so on every return C++ destroys the staged folders first, while
    // the locks still exist.
    OutputLocks locks;
    // The callback only tells the user, on standard error, why the run seems to stand still; the
    // report on standard output is not mixed with it.
    if (auto e = locks.take(paths, [](const std::string& path) {
            std::fprintf(stderr, "kilntheme: waiting for another run that writes %s\n",
                         path.c_str());
        }))
        return failure(*e);
    // Comes after the locks are taken: before that, a hidden folder could belong to a run still at
    // work on the same name. A leftover that cannot be removed is only a warning, and the run goes
    // on.
    for (const std::string& path : paths)
        for (const KilnError& e : removeLeftovers(path, started))
            std::fprintf(stderr, "kilntheme: warning: a folder an interrupted run left stays: %s\n",
                         e.message().c_str());

    // Every refusal before anything is written.
    for (const Output& o : outputs)
        if (auto e = refuseForeign(o.path, o.tree, r.force))
            return failure(*e);
    // Staging and committing are separate so that all trees are written before one is put in
    // place. If the scheme fails to stage, the function returns before the theme has been
    // committed.
    StagedFolders staged;
    for (const Output& o : outputs)
        if (auto e = staged.stage(o.path, o.tree))
            return failure(*e);
    if (auto e = staged.commit())
        return failure(*e);

    // outputs[1] is the scheme only with --windows; with --install alone it may be the installed
    // copy or not exist, so the flag has to be tested first.
    ReportFacts facts{r.source, outputs[0].path,       r.windows ? outputs[1].path : std::string(),
                      r.sizes,  windowsSizes(r.sizes), r.inherits};
    // Printed only after the commit, so a report on standard output means that the theme is in
    // place.
    std::fputs(themeReport(*source, facts).c_str(), stdout);
    const std::string shownName = fileio::shownName(r.name);
    if (r.install)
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
    // With leftovers the status is 1 although the new theme stands, so a script cannot read 1 as
    // "nothing was written".
    return staged.leftovers().empty() ? 0 : 1;
}

} // namespace

// The clock is read before all else, and so before makeTheme may wait for a lock. Folders made by
// another run during that wait are then not older than `started`.
int main(int argc, char** argv) {
    // Folders left by earlier runs are those older than this one.
    timespec started{};
    ::clock_gettime(CLOCK_REALTIME, &started);
    fileio::removeTemporariesOnSignals();
    Arguments a;
    const std::vector<options::Option> table = optionTable(a);
    // The vector skips the program's name, so the operands hold only what the user gave;
    // readRequest expects exactly one.
    const options::Parsed parsed =
        options::parseOptions(table, std::vector<std::string>(argv + 1, argv + argc));
    if (!parsed.fault.empty())
        return usageError(parsed.fault);
    // Answered before readRequest, which would otherwise complain of the missing SOURCE and
    // --name.
    if (a.help) {
        std::fputs((About + options::optionHelp(table, 19) + AfterOptions).c_str(), stdout);
        return 0;
    }
    if (a.version) {
        // Literals joined at compile time, so KILN_VERSION must be a quoted string wherever a
        // build defines it.
        std::fputs("kilntheme " KILN_VERSION "\n", stdout);
        return 0;
    }
    Request r;
    // Past this test `r` is complete, and no later step looks at the raw arguments again.
    if (const std::string fault = readRequest(a, parsed.operands, r); !fault.empty())
        return usageError(fault);
    // The request is handed over whole because main has no further use for it; makeTheme shortens
    // outDir in its own copy.
    return makeTheme(std::move(r), started);
}
