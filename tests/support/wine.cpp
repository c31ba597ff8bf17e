#include "support/wine.h"

#include <chrono>
#include <cstdio>
#include <sstream>
#include <system_error>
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
// desktop gets the same answers. Of Wine's debug output only its errors,
// which are what says why a program failed.
std::vector<std::string> envArgs(const std::filesystem::path& prefix) {
    return {"-u",
            "DISPLAY",
            "-u",
            "WAYLAND_DISPLAY",
            "WINEPREFIX=" + prefix.string(),
            "WINEDEBUG=-all,err+all",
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

// The last `limit` bytes of a program's output, control characters but the
// line break escaped, so that whatever Wine wrote reads as text.
std::string excerpt(const std::string& text, std::size_t limit = 2000) {
    std::string tail = text;
    while (!tail.empty() && (tail.back() == '\n' || tail.back() == '\r'))
        tail.pop_back();
    std::string out = tail.size() > limit ? "..." : "";
    if (tail.size() > limit)
        tail = tail.substr(tail.size() - limit);
    static const char* hex = "0123456789abcdef";
    for (const char ch : tail) {
        const auto c = static_cast<unsigned char>(ch);
        if (c == '\r') // Windows programs end their lines with it
            continue;
        if (c == '\n' || (c >= 0x20 && c != 0x7F))
            out += ch;
        else
            out += std::string("\\x") + hex[c >> 4] + hex[c & 15];
    }
    return out;
}

std::string describe(const ProgramRun& run) {
    std::string text = "exit code " + std::to_string(run.exitCode);
    text += run.err.empty() ? ", nothing on standard error" : ": " + excerpt(run.err);
    if (run.err.empty() && !run.out.empty())
        text += "; standard output: " + excerpt(run.out);
    return text;
}

} // namespace

Wine::Wine() : Wine(wineDirectory()) {}

Wine::Wine(const std::string& directory) : directory_(directory) {
    if (directory_.empty()) {
        problem_ = "wine64 is not installed (Debian's package wine64)";
        return;
    }
    const auto start = std::chrono::steady_clock::now();
    problem_ = startUp();
    if (!problem_.empty()) {
        // A server or wineboot that lost a race for the machine: once more in
        // a fresh prefix, and only that.
        firstFailure_ = problem_;
        std::printf("[ retried  ] Wine's start-up failed, trying once more: %s\n",
                    firstFailure_.c_str());
        std::fflush(stdout);
        stopServer();
        std::error_code ec;
        std::filesystem::remove_all(prefixOf(folder_), ec);
        problem_ = startUp();
        if (!problem_.empty())
            problem_ += " (the first try failed too: " + firstFailure_ + ")";
    }
    setupSeconds_ = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

std::string Wine::startUp() {
    std::filesystem::create_directories(prefixOf(folder_));
    // Started first and kept: each program then finds it running instead of
    // starting one of its own and waiting for it to end.
    const ProgramRun server = runLogged(prefixOf(folder_), folder_.path / "wineserver.log",
                                        directory_ + "/wineserver", {"-p"});
    if (server.exitCode != 0)
        return "wineserver did not start, " + describe(server);
    const ProgramRun boot = runLogged(prefixOf(folder_), folder_.path / "wineboot.log",
                                      directory_ + "/wine64", {"wineboot", "-i"});
    if (boot.exitCode != 0)
        return "wineboot failed, " + describe(boot);
    if (!std::filesystem::exists(driveC() / "windows" / "system32" / "user32.dll"))
        return "wineboot made no C:\\windows\\system32";
    return "";
}

void Wine::stopServer() const {
    if (!directory_.empty())
        runIn(prefixOf(folder_), directory_ + "/wineserver", {"-k"});
}

Wine::~Wine() {
    stopServer();
}

ProgramRun Wine::run(const std::vector<std::string>& args) const {
    return runIn(prefixOf(folder_), directory_ + "/wine64", args);
}

std::string Wine::reasonFor(const ProgramRun& run) const {
    std::string text = describe(run);
    const Bytes log = testfiles::readBytes(folder_.path / "wineserver.log");
    if (!log.empty())
        text += "; the server's log: " + excerpt(std::string(log.begin(), log.end()));
    return text;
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
        error = "wine_load_image " + wine.reasonFor(run);
        return std::nullopt;
    }
    WineImage image;
    if (!parseImage(run.out, image)) {
        error = "wine_load_image wrote something unexpected: " + excerpt(run.out.substr(0, 200)) +
                "; standard error: " + excerpt(run.err);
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
    std::string error;
    return regQueryInWine(wine, key, error);
}

std::optional<std::vector<WineRegValue>> regQueryInWine(const Wine& wine, const std::string& key,
                                                        std::string& error) {
    const ProgramRun run = wine.run({"reg", "query", key});
    if (run.exitCode != 0) {
        // reg says "ERROR: ..." on standard error when the key is not there.
        error = "reg query " + key + ": " + wine.reasonFor(run);
        return std::nullopt;
    }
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
