// kilntheme's X cursor themes as toolkits find cursors in them: libXcursor's
// XcursorLibraryLoadImages(name, theme, size), with XCURSOR_PATH naming the
// tests' output folder alone. The source is made here, each role a pattern
// whose every pixel differs; what each size should show is worked out from
// the scaling rule by support/icon_set_design.h (the design rows and columns
// each size shows, the hot spot on the pixel its design pixel becomes), not by
// the program's own scaler.
#include "codec/icon/icon_set_writer.h"
#include "codec/icon/icon_type.h"
#include "codec/picture/png_encoder.h"

#include "support/argb.h"
#include "support/icon_set_design.h"
#include "support/run_program.h"
#include "support/temp_folder.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

// Last: Xlib's macros would clash with the headers above.
#include <X11/Xcursor/Xcursor.h>

namespace {

namespace fs = std::filesystem;
using testfiles::writeBytes;

// One folder for the whole program: libXcursor reads XCURSOR_PATH once.
const fs::path& outputRoot() {
    static const fs::path root = [] {
        fs::path p = fs::temp_directory_path() / ("pixelkiln-themes-" + std::to_string(::getpid()));
        fs::remove_all(p);
        fs::create_directories(p);
        ::setenv("XCURSOR_PATH", p.c_str(), 1);
        return p;
    }();
    return root;
}

struct RemoveRoot : ::testing::Environment {
    void TearDown() override {
        std::error_code ec;
        fs::remove_all(outputRoot(), ec);
    }
};
const auto* const removeRoot = ::testing::AddGlobalTestEnvironment(new RemoveRoot);

// A 32 x 32 design whose pixels all differ, with a transparent diagonal
// band; `seed` tells the roles apart.
Bitmap design(int seed) {
    Bitmap b(32, 32);
    for (int y = 0; y < 32; ++y)
        for (int x = 0; x < 32; ++x)
            b.at(x, y) = (x + y + seed) % 9 == 0 ? TransparentColor
                                                 : RGB(7 * x + seed, 8 * y, 40 * seed + x / 2);
    return b;
}

Bytes textOf(const std::string& s) {
    return Bytes(s.begin(), s.end());
}

// What the set rule shows at `size` (not 16) of a cursor's design.
std::vector<std::uint32_t> expectedPixels(const Bitmap& d, int size, HotSpot h) {
    const auto [columns, rows] = set_design::lineMaps(d, size, h);
    std::vector<std::uint32_t> out;
    for (int j = 0; j < size; ++j)
        for (int i = 0; i < size; ++i)
            out.push_back(argbOf(d.at(columns[i], rows[j])));
    return out;
}

std::vector<std::uint32_t> pixelsOf(const XcursorImage& image) {
    return {image.pixels, image.pixels + image.width * image.height};
}

struct Loaded {
    XcursorImages* images = nullptr;
    explicit Loaded(const std::string& name, const std::string& theme, int size)
        : images(XcursorLibraryLoadImages(name.c_str(), theme.c_str(), size)) {}
    ~Loaded() {
        if (images)
            XcursorImagesDestroy(images);
    }
    Loaded(const Loaded&) = delete;
    Loaded& operator=(const Loaded&) = delete;
};

const std::vector<int> DefaultSizes = {24, 32, 48, 64, 96};

// Roles of the source: a Windows name, a CSS name and a legacy name.
const Bitmap ArrowDesign = design(1);
const Bitmap HandDesign = design(2);
const Bitmap TextDesign = design(3);
constexpr HotSpot ArrowHot{3, 5}, HandHot{7, 9}, TextHot{15, 16};
// The I-beam's file also holds a 48 x 48 image of its own, with its own hot
// spot, which the theme uses at 48 instead of scaling the design.
constexpr HotSpot Text48Hot{20, 25};

MaskedPicture own48() {
    Bitmap b(48, 48);
    for (int y = 0; y < 48; ++y)
        for (int x = 0; x < 48; ++x)
            b.at(x, y) = x == y ? TransparentColor : RGB(5 * x, 200 - 4 * y, 77);
    return maskedPicture(b);
}

// The theme `theme` made from the three roles; the run's report.
ProgramRun makeTheme(const std::string& theme, const std::vector<std::string>& extra = {}) {
    testfiles::TempFolder source;
    writeBytes(source.path / "Arrow.cur", savedFileBytes(ArrowDesign, IconType::Cursor, ArrowHot));
    writeBytes(source.path / "pointer.png", encodePng(maskedDesign(HandDesign)));
    writeBytes(source.path / "hotspots", textOf("# pointer's hot spot\npointer.png 7 9\n"));
    const SetImage text[] = {{maskedDesign(TextDesign), TextHot}, {own48(), Text48Hot}};
    writeBytes(source.path / "xterm.cur", iconSetBytes(text, OutputKind::CursorSet));
    std::vector<std::string> args = {source.path.string(), "--name", theme, "--out-dir",
                                     outputRoot().string()};
    args.insert(args.end(), extra.begin(), extra.end());
    return runProgram(KILNTHEME_PATH, args);
}

struct RoleCase {
    const char* role;
    const Bitmap* design;
    HotSpot hotSpot;
    // Names from the CSS list, the legacy X names and the hashed names as
    // Adwaita links them.
    std::vector<const char*> names;
};

const std::vector<RoleCase>& roleCases() {
    static const std::vector<RoleCase> cases = {
        {"Arrow", &ArrowDesign, ArrowHot, {"default", "left_ptr", "arrow", "top_left_arrow"}},
        {"Hand",
         &HandDesign,
         HandHot,
         {"pointer", "hand", "hand2", "9d800788f1b08800ae810202380a0822",
          "e29285e634086352946a0e7090d73106"}},
        {"IBeam", &TextDesign, TextHot, {"text", "xterm"}},
    };
    return cases;
}

void expectImage(const std::string& name, const std::string& theme, int size, const Bitmap& d,
                 HotSpot h) {
    SCOPED_TRACE(name + " at " + std::to_string(size));
    Loaded loaded(name, theme, size);
    ASSERT_NE(loaded.images, nullptr);
    ASSERT_EQ(loaded.images->nimage, 1);
    const XcursorImage& image = *loaded.images->images[0];
    EXPECT_EQ(image.size, static_cast<unsigned>(size));
    ASSERT_EQ(image.width, static_cast<unsigned>(size));
    ASSERT_EQ(image.height, static_cast<unsigned>(size));
    const HotSpot scaled = set_design::expectedHotSpot(d, h, size);
    EXPECT_EQ(image.xhot, static_cast<unsigned>(scaled.x));
    EXPECT_EQ(image.yhot, static_cast<unsigned>(scaled.y));
    EXPECT_EQ(pixelsOf(image), expectedPixels(d, size, h));
}

TEST(ThemeLookup, EveryNameOfARoleGivesItsImageAtEverySize) {
    const ProgramRun run = makeTheme("Roles");
    ASSERT_EQ(run.exitCode, 0) << run.err;
    for (const RoleCase& r : roleCases())
        for (const char* name : r.names)
            for (const int size : DefaultSizes) {
                if (std::string(r.role) == "IBeam" && size == 48)
                    continue; // the file's own image, below
                expectImage(name, "Roles", size, *r.design, r.hotSpot);
            }
}

TEST(ThemeLookup, AFilesOwnImageOfASizeIsUsedAsItIs) {
    const ProgramRun run = makeTheme("OwnSize");
    ASSERT_EQ(run.exitCode, 0) << run.err;
    const MaskedPicture own = own48();
    std::vector<std::uint32_t> expected;
    for (int y = 0; y < 48; ++y)
        for (int x = 0; x < 48; ++x)
            expected.push_back(own.transparent(x, y) ? 0u : argbOf(own.colours.at(x, y)));
    for (const char* name : {"text", "xterm", "ibeam"}) {
        Loaded loaded(name, "OwnSize", 48);
        ASSERT_NE(loaded.images, nullptr) << name;
        const XcursorImage& image = *loaded.images->images[0];
        EXPECT_EQ(image.xhot, static_cast<unsigned>(Text48Hot.x)) << name;
        EXPECT_EQ(image.yhot, static_cast<unsigned>(Text48Hot.y)) << name;
        EXPECT_EQ(pixelsOf(image), expected) << name;
    }
    EXPECT_NE(run.out.find("IBeam: 48 from xterm.cur's own images"), std::string::npos) << run.out;
}

TEST(ThemeLookup, NamesWithoutTheirRoleGetTheNearestRoleOrNothing) {
    const ProgramRun run = makeTheme("StandIns", {"--sizes", "32,64"});
    ASSERT_EQ(run.exitCode, 0) << run.err;
    const struct {
        const char* name;
        const Bitmap* design; // nullptr: left to the inherited theme
        HotSpot hotSpot;
    } rows[] = {
        {"grab", &HandDesign, HandHot},
        {"grabbing", &HandDesign, HandHot},
        {"hand1", &HandDesign, HandHot},
        {"vertical-text", &TextDesign, TextHot},
        {"context-menu", &ArrowDesign, ArrowHot},
        // No busy cursor at all: progress falls to the arrow, wait has none.
        {"progress", &ArrowDesign, ArrowHot},
        {"left_ptr_watch", &ArrowDesign, ArrowHot},
        {"08e8e1c95fe2fc01f976f1e063a24ccd", &ArrowDesign, ArrowHot},
        {"help", &ArrowDesign, ArrowHot},
        {"wait", nullptr, {}},
        {"watch", nullptr, {}},
        {"crosshair", nullptr, {}},
        {"not-allowed", nullptr, {}},
        {"ns-resize", nullptr, {}},
        {"copy", nullptr, {}},
    };
    for (const auto& r : rows) {
        for (const int size : {32, 64}) {
            if (r.design) {
                expectImage(r.name, "StandIns", size, *r.design, r.hotSpot);
            } else {
                Loaded loaded(r.name, "StandIns", size);
                EXPECT_EQ(loaded.images, nullptr) << r.name;
            }
        }
    }
    // The report says which names another role draws, and what is left.
    EXPECT_NE(run.out.find("Hand draws grab grabbing hand1"), std::string::npos) << run.out;
    EXPECT_NE(run.out.find("IBeam draws vertical-text"), std::string::npos) << run.out;
    EXPECT_NE(run.out.find("Left to Adwaita: wait watch crosshair"), std::string::npos) << run.out;
    EXPECT_NE(run.out.find("exact: 32 64"), std::string::npos) << run.out;
}

TEST(ThemeLookup, TheReportNamesTheFilesAndTheSizesThatAreNotExact) {
    const ProgramRun run = makeTheme("Report");
    ASSERT_EQ(run.exitCode, 0) << run.err;
    for (const char* line :
         {"  Arrow       Arrow.cur, hot spot from the file -> cursors/default\n",
          "  Hand        pointer.png, hot spot from hotspots line 2 -> cursors/pointer\n",
          "  IBeam       xterm.cur, hot spot from the file -> cursors/text\n",
          "  Wait        (none)\n", "  exact: 32 64 96\n", "  not exact (lines kept): 24 48\n"})
        EXPECT_NE(run.out.find(line), std::string::npos) << line << "in\n" << run.out;
}

TEST(ThemeLookup, LinksAreRelativeAndTheIndexInheritsAsAsked) {
    const ProgramRun run = makeTheme("Links", {"--inherits", "breeze_cursors"});
    ASSERT_EQ(run.exitCode, 0) << run.err;
    const fs::path cursors = outputRoot() / "Links" / "cursors";
    EXPECT_EQ(fs::read_symlink(cursors / "left_ptr"), "default");
    EXPECT_EQ(fs::read_symlink(cursors / "hand2"), "pointer");
    EXPECT_TRUE(fs::is_regular_file(fs::symlink_status(cursors / "default")));
    const Bytes index = testfiles::readBytes(outputRoot() / "Links" / "index.theme");
    const std::string text(index.begin(), index.end());
    EXPECT_EQ(text.rfind("[Icon Theme]\nName=Links\n", 0), 0u) << text;
    EXPECT_NE(text.find("\nInherits=breeze_cursors\n"), std::string::npos) << text;
}

// An animated cursor put together here by the published layout: three frames
// (standard cursors, each with its own hot spot) played in the steps 0 1 2 1
// at 6, 12, 3 and 30 jiffies.
const Bitmap FrameDesigns[] = {design(4), design(5), design(6)};
constexpr HotSpot FrameHots[] = {{1, 2}, {3, 4}, {30, 29}};
const std::uint32_t Steps[] = {0, 1, 2, 1};
const std::uint32_t StepJiffies[] = {6, 12, 3, 30};
const std::uint32_t StepMs[] = {100, 200, 50, 500};

void putU32(Bytes& b, std::uint32_t v) {
    for (int i = 0; i < 4; ++i)
        b.push_back(static_cast<std::uint8_t>(v >> (8 * i)));
}

Bytes chunk(const char* id, const Bytes& data) {
    Bytes b(id, id + 4);
    putU32(b, static_cast<std::uint32_t>(data.size()));
    b.insert(b.end(), data.begin(), data.end());
    if (data.size() % 2)
        b.push_back(0);
    return b;
}

Bytes handMadeAni() {
    Bytes anih;
    for (const std::uint32_t v : {36u, 3u, 4u, 0u, 0u, 0u, 0u, 6u, 3u})
        putU32(anih, v); // size, frames, steps, w, h, bits, planes, rate, flags
    Bytes rate, seq;
    for (int s = 0; s < 4; ++s) {
        putU32(rate, StepJiffies[s]);
        putU32(seq, Steps[s]);
    }
    Bytes frames = {'f', 'r', 'a', 'm'};
    for (int f = 0; f < 3; ++f) {
        const Bytes icon =
            chunk("icon", savedFileBytes(FrameDesigns[f], IconType::Cursor, FrameHots[f]));
        frames.insert(frames.end(), icon.begin(), icon.end());
    }
    Bytes body = {'A', 'C', 'O', 'N'};
    for (const Bytes& c :
         {chunk("anih", anih), chunk("rate", rate), chunk("seq ", seq), chunk("LIST", frames)})
        body.insert(body.end(), c.begin(), c.end());
    return chunk("RIFF", body);
}

void expectAnimation(const std::string& name, const std::string& theme, int size) {
    SCOPED_TRACE(name + " at " + std::to_string(size));
    Loaded loaded(name, theme, size);
    ASSERT_NE(loaded.images, nullptr);
    ASSERT_EQ(loaded.images->nimage, 4);
    for (int s = 0; s < 4; ++s) {
        const XcursorImage& image = *loaded.images->images[s];
        const int f = static_cast<int>(Steps[s]);
        ASSERT_EQ(image.width, static_cast<unsigned>(size));
        EXPECT_EQ(image.delay, StepMs[s]) << "step " << s;
        const HotSpot h = set_design::expectedHotSpot(FrameDesigns[f], FrameHots[f], size);
        EXPECT_EQ(image.xhot, static_cast<unsigned>(h.x)) << "step " << s;
        EXPECT_EQ(image.yhot, static_cast<unsigned>(h.y)) << "step " << s;
        EXPECT_EQ(pixelsOf(image), expectedPixels(FrameDesigns[f], size, FrameHots[f]))
            << "step " << s;
    }
}

TEST(ThemeLookup, AnAnimatedRoleKeepsItsStepsAndDelaysAtEverySize) {
    testfiles::TempFolder source;
    writeBytes(source.path / "wait.ani", handMadeAni());
    writeBytes(source.path / "default.cur",
               savedFileBytes(ArrowDesign, IconType::Cursor, ArrowHot));
    const ProgramRun run =
        runProgram(KILNTHEME_PATH, {source.path.string(), "--name", "Busy", "--out-dir",
                                    outputRoot().string(), "--windows"});
    ASSERT_EQ(run.exitCode, 0) << run.err;
    EXPECT_NE(run.out.find("  Wait        wait.ani, 3 frames in 4 steps"), std::string::npos)
        << run.out;
    for (const char* name : {"wait", "watch"})
        for (const int size : DefaultSizes)
            expectAnimation(name, "Busy", size);
    // With no AppStarting cursor of its own, progress plays the same.
    expectAnimation("progress", "Busy", 32);

    // The Windows scheme's Wait.ani, made a theme again, plays the same.
    const ProgramRun again =
        runProgram(KILNTHEME_PATH, {(outputRoot() / "Busy-windows").string(), "--name", "BusyAgain",
                                    "--out-dir", outputRoot().string()});
    ASSERT_EQ(again.exitCode, 0) << again.err;
    EXPECT_NE(again.out.find("  Wait        Wait.ani, 3 frames in 4 steps"), std::string::npos)
        << again.out;
    for (const int size : DefaultSizes)
        expectAnimation("wait", "BusyAgain", size);
}

} // namespace
