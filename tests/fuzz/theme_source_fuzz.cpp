// libFuzzer entry for a theme's source folder: the input is cut into up to
// eight files, each a byte choosing its name from a list (cursors in each
// role's spellings, pictures, the hot spots, two scheme .inf files) and the
// bytes up to the next "\n==\n"; they are written to a fresh folder, which is
// read as kilntheme reads it. Any folder must give roles whose frames and
// steps agree, or an error; never a crash, an overflow, a hang or memory
// beyond the files' bounds. Metafiles are not drawn here (the helper process
// is not started under the fuzzer): a stand-in refuses them.
#include "codec/picture/metafile_renderer.h"
#include "files/shown_name.h"
#include "theme/theme_source.h"

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string_view>
#include <unistd.h>

std::optional<MetafilePicture> decodeMetafile(ByteView, int, std::string& fault,
                                              const MetafileRenderLimits&) {
    fault = "metafiles are not drawn under the fuzzer";
    return std::nullopt;
}

namespace {

namespace fs = std::filesystem;

constexpr const char* Names[] = {
    "Arrow.cur",       "Wait.ani",  "Help.png",     "default.ico", "hotspots", "scheme.inf",
    "other.inf",       "IBeam.CUR", "left_ptr.png", "pointer.cur", "two.cur",  "hotspots.txt",
    "AppStarting.ani", "text.ico",  "SizeAll.png",  "notes.txt",
};
constexpr std::size_t NameCount = sizeof Names / sizeof Names[0];
constexpr std::string_view Separator = "\n==\n";

const fs::path& folder() {
    static const fs::path path = [] {
        fs::path p =
            fs::temp_directory_path() / ("theme-source-fuzz-" + std::to_string(::getpid()));
        fs::create_directories(p);
        return p;
    }();
    return path;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const fs::path& dir = folder();
    for (const auto& e : fs::directory_iterator(dir))
        fs::remove(e.path());
    std::string_view input(reinterpret_cast<const char*>(data), size);
    for (int files = 0; files < 8 && !input.empty(); ++files) {
        const char* name = Names[static_cast<unsigned char>(input.front()) % NameCount];
        input.remove_prefix(1);
        const std::size_t end = input.find(Separator);
        const std::string_view content = input.substr(0, end);
        std::ofstream(dir / name, std::ios::binary)
            .write(content.data(), static_cast<std::streamsize>(content.size()));
        input.remove_prefix(end == std::string_view::npos ? input.size() : end + Separator.size());
    }

    KilnError error;
    const std::optional<ThemeSource> source = readThemeSource(dir.string(), error);
    if (!source) {
        if (error.description.empty())
            __builtin_trap();
        return 0;
    }
    bool any = false;
    for (const std::optional<RoleCursor>& role : source->roles) {
        if (!role)
            continue;
        any = true;
        if (role->frames.empty() || role->sequence.size() != role->jiffies.size())
            __builtin_trap();
        for (const CursorFrame& frame : role->frames)
            if (frame.design.colours.width() != DesignSide ||
                frame.design.colours.height() != DesignSide || frame.hotSpot.x < 0 ||
                frame.hotSpot.y < 0 || frame.hotSpot.x >= DesignSide ||
                frame.hotSpot.y >= DesignSide)
                __builtin_trap();
        for (const std::uint32_t step : role->sequence)
            if (step >= role->frames.size())
                __builtin_trap();
    }
    if (!any)
        __builtin_trap();
    for (const std::string& note : source->notes)
        if (fileio::printable(note) != note)
            __builtin_trap();
    return 0;
}
