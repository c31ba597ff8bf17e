#include "support/wine.h"

#include <chrono>
#include <sstream>
#include <unistd.h>

#ifndef KILN_WINE_LOAD_IMAGE
#define KILN_WINE_LOAD_IMAGE ""
#endif

namespace {

// Debian's wine64 package puts the loader beside the server, outside the
// search path; the wine package adds a wrapper in /usr/bin.
std::string wineDirectory() {
    for (const char* dir : {"/usr/lib/wine", "/usr/bin"})
        if (::access((std::string(dir) + "/wine64").c_str(), X_OK) == 0)
            return dir;
    return "";
}

// The environment every program of the prefix runs in. No display: the
// loader and the registry need none, and a test run under Xvfb or on a
// desktop gets the same answers.
std::vector<std::string> envArgs(const std::filesystem::path& prefix) {
    return {"-u",
            "DISPLAY",
            "-u",
            "WAYLAND_DISPLAY",
            "WINEPREFIX=" + prefix.string(),
            "WINEDEBUG=-all",
            "WINEDLLOVERRIDES=mscoree,mshtml="};
}

ProgramRun runIn(const std::filesystem::path& prefix, const std::string& program,
                 const std::vector<std::string>& args) {
    std::vector<std::string> all = envArgs(prefix);
    all.push_back(program);
    all.insert(all.end(), args.begin(), args.end());
    return runProgram("/usr/bin/env", all);
}

// For the programs that leave others running behind them (the server, and
// the services that wineboot starts), which would hold a pipe open: their
// output goes to `log`, read back when they fail.
ProgramRun runLogged(const std::filesystem::path& prefix, const std::filesystem::path& log,
                     const std::string& program, const std::vector<std::string>& args) {
    std::vector<std::string> all{"-c", "log=$1; shift; exec \"$@\" >\"$log\" 2>&1 </dev/null", "sh",
                                 log.string(), "/usr/bin/env"};
    const std::vector<std::string> env = envArgs(prefix);
    all.insert(all.end(), env.begin(), env.end());
    all.push_back(program);
    all.insert(all.end(), args.begin(), args.end());
    ProgramRun run = runProgram("/bin/sh", all);
    if (run.exitCode != 0) {
        const Bytes text = testfiles::readBytes(log);
        run.err += std::string(text.begin(), text.end());
    }
    return run;
}

std::filesystem::path prefixOf(const testfiles::TempFolder& folder) {
    return folder.path / "prefix";
}

std::string describe(const ProgramRun& run) {
    return "exit code " + std::to_string(run.exitCode) + ": " + run.err;
}

} // namespace

Wine::Wine() {
    const std::string dir = wineDirectory();
    if (dir.empty()) {
        problem_ = "wine64 is not installed (Debian's package wine64)";
        return;
    }
    const auto start = std::chrono::steady_clock::now();
    std::filesystem::create_directories(prefixOf(folder_));
    // Started first and kept: each program then finds it running instead of
    // starting one of its own and waiting for it to end.
    const ProgramRun server =
        runLogged(prefixOf(folder_), folder_.path / "wineserver.log", dir + "/wineserver", {"-p"});
    if (server.exitCode != 0) {
        problem_ = "wineserver did not start, " + describe(server);
        return;
    }
    const ProgramRun boot = runLogged(prefixOf(folder_), folder_.path / "wineboot.log",
                                      dir + "/wine64", {"wineboot", "-i"});
    setupSeconds_ = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    if (boot.exitCode != 0)
        problem_ = "wineboot failed, " + describe(boot);
    else if (!std::filesystem::exists(driveC() / "windows" / "system32" / "user32.dll"))
        problem_ = "wineboot made no C:\\windows\\system32";
}

Wine::~Wine() {
    const std::string dir = wineDirectory();
    if (!dir.empty())
        runIn(prefixOf(folder_), dir + "/wineserver", {"-k"});
}

ProgramRun Wine::run(const std::vector<std::string>& args) const {
    return runIn(prefixOf(folder_), wineDirectory() + "/wine64", args);
}

std::string Wine::windowsPath(const std::filesystem::path& path) {
    std::string name = "Z:" + std::filesystem::absolute(path).string();
    for (char& c : name)
        if (c == '/')
            c = '\\';
    return name;
}

std::filesystem::path Wine::driveC() const {
    return prefixOf(folder_) / "drive_c";
}

namespace {

// The helper's output (see wine_load_image.c) read back; false when it does
// not have the form it should.
bool parseImage(const std::string& text, WineImage& image) {
    std::istringstream in(text);
    std::string word, colour;
    if (!(in >> word >> image.width >> image.height) || word != "size")
        return false;
    if (!(in >> word >> image.hotX >> image.hotY) || word != "hotspot")
        return false;
    if (!(in >> word >> colour) || word != "colour")
        return false;
    image.colour = colour == "yes";
    if (image.width <= 0 || image.height <= 0 || image.width > 4096 || image.height > 4096)
        return false;
    const auto count = static_cast<std::size_t>(image.width) * image.height;
    if (!(in >> word) || word != "pixels")
        return false;
    image.pixels.resize(count);
    for (std::uint32_t& p : image.pixels) {
        if (!(in >> word) || word.size() != 8)
            return false;
        p = static_cast<std::uint32_t>(std::stoul(word, nullptr, 16));
        image.hasAlpha = image.hasAlpha || (p >> 24) != 0;
    }
    if (!(in >> word) || word != "mask")
        return false;
    image.mask.clear();
    for (int y = 0; y < image.height; ++y) {
        if (!(in >> word) || word.size() != static_cast<std::size_t>(image.width))
            return false;
        for (const char c : word)
            image.mask.push_back(c == '1');
    }
    return true;
}

} // namespace

std::optional<WineImage> loadImageInWine(const Wine& wine, const std::filesystem::path& path,
                                         WineImageKind kind, int size, std::string& error) {
    const std::string helper = KILN_WINE_LOAD_IMAGE;
    if (helper.empty() || ::access(helper.c_str(), R_OK) != 0) {
        error = "wine_load_image.exe was not built: x86_64-w64-mingw32-gcc (Debian's package "
                "gcc-mingw-w64-x86-64-win32) was missing when the build was configured";
        return std::nullopt;
    }
    const ProgramRun run =
        wine.run({helper, Wine::windowsPath(path),
                  kind == WineImageKind::Cursor ? "cursor" : "icon", std::to_string(size)});
    if (run.exitCode != 0) {
        error = "wine_load_image " + describe(run);
        return std::nullopt;
    }
    WineImage image;
    if (!parseImage(run.out, image)) {
        error = "wine_load_image wrote something unexpected: " + run.out.substr(0, 200);
        return std::nullopt;
    }
    return image;
}

ProgramRun installInfInWine(const Wine& wine, const std::filesystem::path& inf,
                            const std::string& section) {
    // InstallHinfSection takes the rest of its command line, unquoted, as
    // the path, as the shell's "Install" passes it. Wine joins the arguments
    // with spaces and quotes those that hold one, so the path goes in words.
    std::vector<std::string> args{"rundll32", "setupapi.dll,InstallHinfSection", section, "132"};
    std::istringstream words(Wine::windowsPath(inf));
    for (std::string word; std::getline(words, word, ' ');)
        args.push_back(word);
    return wine.run(args);
}

std::optional<std::vector<WineRegValue>> regQueryInWine(const Wine& wine, const std::string& key) {
    const ProgramRun run = wine.run({"reg", "query", key});
    if (run.exitCode != 0)
        return std::nullopt;
    // A blank line, the key's full name, then one line a value:
    //   "    NAME    TYPE    DATA" (NAME may hold spaces, DATA may be empty),
    // then a blank line and the subkeys' names, which are not wanted here.
    std::vector<WineRegValue> values;
    std::istringstream in(run.out);
    std::string line;
    bool inValues = false;
    while (std::getline(in, line)) {
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        if (line.rfind("    ", 0) != 0) {
            if (inValues)
                break;
            inValues = !line.empty(); // the key's name
            continue;
        }
        const std::size_t typeAt = line.find("    REG_", 4);
        if (typeAt == std::string::npos)
            continue;
        WineRegValue v;
        v.name = line.substr(4, typeAt - 4);
        const std::size_t dataAt = line.find("    ", typeAt + 4);
        v.type = line.substr(typeAt + 4,
                             dataAt == std::string::npos ? std::string::npos : dataAt - typeAt - 4);
        if (dataAt != std::string::npos)
            v.data = line.substr(dataAt + 4);
        values.push_back(v);
    }
    return values;
}
