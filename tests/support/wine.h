// Windows' own loader, registry and setup functions, asked through Wine from
// a test. One `Wine` is a throwaway prefix in a temporary folder with its
// server kept running; make one for a whole suite (SetUpTestSuite), as its
// first start takes seconds:
//   static std::unique_ptr<Wine> wine;  // in SetUpTestSuite: wine = std::make_unique<Wine>();
//   ASSERT_TRUE(wine->ready()) << wine->problem();
//   std::string error;
//   const auto image = loadImageInWine(*wine, "set.cur", WineImageKind::Cursor, 48, error);
// Needs wine64 (Debian's package of that name) and, when the build was
// configured, the cross compiler x86_64-w64-mingw32-gcc that built the
// helper wine_load_image.exe; `problem()` names what is missing.
#pragma once

#include "support/run_program.h"
#include "support/temp_folder.h"

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

class Wine {
public:
    // Makes the prefix (wineboot) and starts a server that stays until the
    // object goes; neither Mono nor Gecko is asked for, and no display is used.
    // A start-up that fails (the server, wineboot, or a prefix without
    // system32), as one may on a loaded machine, is tried once more in a fresh
    // prefix, the first failure's reason printed; nothing else is ever tried
    // twice.
    Wine();
    // The same with Wine's programs (wineserver, wine64) taken from
    // `directory`, for the harness's own tests.
    explicit Wine(const std::string& directory);
    ~Wine();
    Wine(const Wine&) = delete;
    Wine& operator=(const Wine&) = delete;

    bool ready() const { return problem_.empty(); }
    // Why the prefix could not be made; empty once it is ready.
    const std::string& problem() const { return problem_; }
    // Why the first start-up failed when it was tried again; else empty.
    const std::string& firstFailure() const { return firstFailure_; }
    // How long making the prefix took, a second try included.
    double setupSeconds() const { return setupSeconds_; }

    // Runs `wine64 ARGS...` in the prefix: a Windows program (a path, or a
    // program of Wine's own such as "reg") and its arguments. Wine's own
    // error messages (its "err" channel) go to the run's `err`.
    ProgramRun run(const std::vector<std::string>& args) const;
    // Why a run failed, for a test's message: its exit code (or how it
    // ended), its error output and, when it wrote no error, its output, and
    // what the server logged; each cut to its last 2,000 bytes, control
    // characters escaped.
    std::string reasonFor(const ProgramRun& run) const;

    // The name a Windows program gives a file of ours: Z: is the root folder.
    static std::string windowsPath(const std::filesystem::path& path);
    // The prefix's C: drive, where %10% (C:\windows) and the registry's
    // paths lie.
    std::filesystem::path driveC() const;

private:
    std::string startUp();
    void stopServer() const;

    std::string directory_;
    testfiles::TempFolder folder_;
    std::string problem_;
    std::string firstFailure_;
    double setupSeconds_ = 0;
};

enum class WineImageKind { Icon, Cursor };

// What LoadImageW made of a file, read back through GetIconInfo and GetDIBits.
struct WineImage {
    int width = 0;
    int height = 0;
    int hotX = 0; // ICONINFO's xHotspot; an icon's is its centre
    int hotY = 0;
    // False for a monochrome image, whose `pixels` are then its XOR bits
    // (0x00000000 or 0x00FFFFFF).
    bool colour = true;
    std::vector<std::uint32_t> pixels; // 0xAARRGGBB, rows from the top
    std::vector<bool> mask;            // the AND bits, true where set
    // Some pixel's alpha is not 0: Windows draws the image by its alpha and
    // not by the mask.
    bool hasAlpha = false;

    std::uint32_t at(int x, int y) const { return pixels[static_cast<std::size_t>(y * width + x)]; }
    bool maskAt(int x, int y) const { return mask[static_cast<std::size_t>(y * width + x)]; }
    // The pixel as drawn over nothing, 0xAARRGGBB: an alpha image's pixel as
    // it is; otherwise opaque where the mask is clear, alpha 0 where it is set.
    std::uint32_t argb(int x, int y) const {
        if (hasAlpha)
            return at(x, y);
        return maskAt(x, y) ? at(x, y) & 0xFFFFFFu : at(x, y) | 0xFF000000u;
    }
};

// LoadImageW(NULL, path, IMAGE_ICON or IMAGE_CURSOR, size, size,
// LR_LOADFROMFILE). Size 0: the loader's own choice. Nothing, with `error`
// saying why (Wine::reasonFor), when the loader refused the file or the
// helper or Wine failed.
std::optional<WineImage> loadImageInWine(const Wine& wine, const std::filesystem::path& path,
                                         WineImageKind kind, int size, std::string& error);

// setupapi's InstallHinfSection(SECTION, 132, path), as rundll32 runs it
// when an .inf is installed from its menu. 132: no reboot, no questions.
ProgramRun installInfInWine(const Wine& wine, const std::filesystem::path& inf,
                            const std::string& section = "DefaultInstall");

struct WineRegValue {
    std::string name; // "(Default)" for the key's own value, as reg prints it
    std::string type; // "REG_SZ", "REG_EXPAND_SZ", "REG_DWORD", ...
    std::string data; // as reg prints it (a DWORD as 0x...)
};

// The values of one key (not its subkeys), e.g. "HKCU\\Control Panel\\Cursors";
// nothing when the key does not exist or reg failed, `error` saying which.
std::optional<std::vector<WineRegValue>> regQueryInWine(const Wine& wine, const std::string& key,
                                                        std::string& error);
std::optional<std::vector<WineRegValue>> regQueryInWine(const Wine& wine, const std::string& key);
