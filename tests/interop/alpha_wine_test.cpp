// A source's own alpha through kilntheme and kilnconv, as Windows' loader
// (Wine's LoadImageW) and libXcursor read the results. The sources are made
// here by other programs (support/soft_alpha.h): cursors by icotool with soft
// shadows, edges between alpha 128 and 254 and opaque pixels of the editor's
// grey RGB(197,197,197), an animated cursor of three such frames, and a PNG
// by Pillow. What Wine reads of a source at 32 (or Pillow of the PNG) is what
// every output must hold at 32, alpha included: the Windows files exactly,
// the X cursors premultiplied as their format wants. A file's own image of
// another size is used as it is; at 16 the alpha rule of set_scaling.h is
// worked out here.
#include "support/pillow.h"
#include "support/run_program.h"
#include "support/soft_alpha.h"
#include "support/temp_folder.h"
#include "support/wine_suite.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

// Last: Xlib's macros would clash with the headers above.
#include <X11/Xcursor/Xcursor.h>

namespace {

namespace fs = std::filesystem;
using testfiles::readBytes;
using testfiles::TempFolder;
using testfiles::writeBytes;

// 0xAARRGGBB, straight alpha, rows from the top.
using Pixels = std::vector<std::uint32_t>;

std::uint32_t premultiplied(std::uint32_t argb) {
    const double a = argb >> 24;
    auto times = [&](int shift) {
        return static_cast<std::uint32_t>(std::lround(((argb >> shift) & 0xFF) * a / 255.0));
    };
    return (argb & 0xFF000000u) | times(16) << 16 | times(8) << 8 | times(0);
}

Pixels premultiplied(Pixels px) {
    for (std::uint32_t& p : px)
        p = premultiplied(p);
    return px;
}

int differing(const Pixels& got, const Pixels& want) {
    if (got.size() != want.size())
        return static_cast<int>(std::max(got.size(), want.size()));
    int wrong = 0;
    for (std::size_t i = 0; i < got.size(); ++i)
        wrong += got[i] != want[i];
    return wrong;
}

bool softIn(const Pixels& px) {
    for (const std::uint32_t p : px)
        if ((p >> 24) != 0 && (p >> 24) != 255)
            return true;
    return false;
}

// 2 x 2 blocks by the alpha rule: the mean alpha, the colours weighted by
// alpha, each rounded half up.
Pixels halvedByAlpha(const Pixels& px, int n) {
    Pixels out;
    for (int y = 0; y < n / 2; ++y)
        for (int x = 0; x < n / 2; ++x) {
            double a = 0, c[3] = {0, 0, 0};
            for (int k = 0; k < 4; ++k) {
                const std::uint32_t p =
                    px[static_cast<std::size_t>((2 * y + k / 2) * n + 2 * x + k % 2)];
                a += p >> 24;
                for (int i = 0; i < 3; ++i)
                    c[i] += ((p >> (16 - 8 * i)) & 0xFF) * double(p >> 24);
            }
            std::uint32_t q = static_cast<std::uint32_t>(std::floor(a / 4 + 0.5)) << 24;
            for (int i = 0; a > 0 && i < 3; ++i)
                q |= static_cast<std::uint32_t>(std::floor(c[i] / a + 0.5)) << (16 - 8 * i);
            out.push_back(q);
        }
    return out;
}

// The images libXcursor loads of the nominal size `size`, each as pixels.
std::vector<Pixels> xcursorImages(const fs::path& file, int size) {
    std::vector<Pixels> out;
    XcursorImages* images = XcursorFilenameLoadImages(file.c_str(), size);
    if (images == nullptr)
        return out;
    for (int i = 0; i < images->nimage; ++i) {
        const XcursorImage* image = images->images[i];
        if (static_cast<int>(image->width) == size && static_cast<int>(image->height) == size)
            out.emplace_back(image->pixels, image->pixels + static_cast<std::size_t>(size) * size);
    }
    XcursorImagesDestroy(images);
    return out;
}

// The picture Pillow reads, as 0xAARRGGBB.
Pixels pillowPixels(const std::string& path) {
    Pixels out;
    if (const std::optional<PillowImage> image = readWithPillow(path))
        for (const set_design::Rgba& p : image->pixels)
            out.push_back(std::uint32_t{p.a} << 24 | std::uint32_t{p.r} << 16 |
                          std::uint32_t{p.g} << 8 | p.b);
    return out;
}

// An animated cursor of `frames` (whole cursor files), each step 6 jiffies,
// laid out by hand: RIFF "ACON", "anih", then "LIST" "fram" of "icon" chunks.
Bytes aniOf(const std::vector<Bytes>& frames) {
    auto u32 = [](Bytes& b, std::uint32_t v) {
        for (int i = 0; i < 4; ++i)
            b.push_back(static_cast<std::uint8_t>(v >> (8 * i)));
    };
    auto text = [](Bytes& b, const char* s) {
        for (int i = 0; i < 4; ++i)
            b.push_back(static_cast<std::uint8_t>(s[i]));
    };
    Bytes list;
    text(list, "fram");
    for (const Bytes& f : frames) {
        text(list, "icon");
        u32(list, static_cast<std::uint32_t>(f.size()));
        list.insert(list.end(), f.begin(), f.end());
        if (f.size() % 2)
            list.push_back(0);
    }
    Bytes body;
    text(body, "ACON");
    text(body, "anih");
    u32(body, 36);
    const auto n = static_cast<std::uint32_t>(frames.size());
    for (const std::uint32_t v : {36u, n, n, 0u, 0u, 0u, 0u, 6u, 1u})
        u32(body, v);
    text(body, "LIST");
    u32(body, static_cast<std::uint32_t>(list.size()));
    body.insert(body.end(), list.begin(), list.end());
    Bytes file;
    text(file, "RIFF");
    u32(file, static_cast<std::uint32_t>(body.size()));
    file.insert(file.end(), body.begin(), body.end());
    return file;
}

// Wine's reading of `file` at `size`: its pixels, straight alpha.
Pixels wineRead(const Wine& wine, const fs::path& file, int size) {
    std::string error;
    const auto image = loadImageInWine(wine, file, WineImageKind::Cursor, size, error);
    EXPECT_TRUE(image) << file << ": " << error;
    if (!image || image->width != size || image->height != size)
        return {};
    EXPECT_TRUE(image->hasAlpha) << file;
    Pixels out;
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x)
            out.push_back(image->argb(x, y));
    return out;
}

// The source folder, made once for the suite: Arrow.cur (32 and 48, hot spot
// 3, 4), Wait.ani of three frames (32, hot spot 5, 6) whose cursor files stay
// in `makers` as frame-N.cur, and text.png (32); and what Wine and Pillow
// read of them, each read once (every call of Wine takes seconds).
struct Sources {
    TempFolder makers, folder;
    bool made = false;
    Pixels arrow32, arrow48, text;
    std::vector<Pixels> frames;

    explicit Sources(const Wine& wine) {
        if (!soft_alpha::icotoolCursor(makers, "Arrow.cur", {32, 48}, 3, 4) ||
            !soft_alpha::png(folder.file("text.png"), 32))
            return;
        fs::copy_file(makers.file("Arrow.cur"), folder.path / "Arrow.cur");
        std::vector<Bytes> files;
        for (int f = 0; f < 3; ++f) {
            const std::string name = "frame-" + std::to_string(f) + ".cur";
            if (!soft_alpha::icotoolCursor(makers, name, {32}, 5, 6, f + 1))
                return;
            files.push_back(readBytes(makers.file(name)));
            frames.push_back(wineRead(wine, makers.file(name), 32));
        }
        writeBytes(folder.path / "Wait.ani", aniOf(files));
        arrow32 = wineRead(wine, folder.path / "Arrow.cur", 32);
        arrow48 = wineRead(wine, folder.path / "Arrow.cur", 48);
        text = pillowPixels(folder.file("text.png"));
        made = true;
    }
};

class AlphaInWine : public WineSuite {
protected:
    void SetUp() override {
        WineSuite::SetUp();
        if (!sources)
            sources = std::make_unique<Sources>(*wine);
        if (!sources->made)
            GTEST_SKIP() << "icotool or python3-pil is missing";
        // Soft shadows and edges, and opaque pixels of the editor's grey.
        for (const Pixels* px : {&sources->arrow32, &sources->frames[0], &sources->text}) {
            ASSERT_TRUE(softIn(*px));
            ASSERT_NE(std::count(px->begin(), px->end(), 0xFFC5C5C5u), 0);
        }
    }
    static void TearDownTestSuite() {
        sources.reset();
        WineSuite::TearDownTestSuite();
    }
    Pixels wineRead(const fs::path& file, int size) { return ::wineRead(*wine, file, size); }

    inline static std::unique_ptr<Sources> sources;
};

TEST_F(AlphaInWine, KilnthemeKeepsEverySourcesAlphaAndGrey) {
    const Sources& in = *sources;
    TempFolder out;
    const ProgramRun made =
        runProgram(KILNTHEME_PATH, {in.folder.path.string(), "--name", "Soft", "--out-dir",
                                    out.path.string(), "--windows", "--sizes", "16,24,32,48"});
    ASSERT_EQ(made.exitCode, 0) << made.err;
    const fs::path windows = out.path / "Soft-windows";
    const fs::path cursors = out.path / "Soft" / "cursors";

    // The still cursor: its own 32 and 48 as they are, 16 made of the 32.
    EXPECT_EQ(differing(wineRead(windows / "Arrow.cur", 32), in.arrow32), 0);
    EXPECT_EQ(differing(wineRead(windows / "Arrow.cur", 48), in.arrow48), 0);
    const std::vector<Pixels> x32 = xcursorImages(cursors / "default", 32);
    ASSERT_EQ(x32.size(), 1u);
    EXPECT_EQ(differing(x32[0], premultiplied(in.arrow32)), 0);
    const std::vector<Pixels> x48 = xcursorImages(cursors / "default", 48);
    ASSERT_EQ(x48.size(), 1u);
    EXPECT_EQ(differing(x48[0], premultiplied(in.arrow48)), 0);
    const std::vector<Pixels> x16 = xcursorImages(cursors / "default", 16);
    ASSERT_EQ(x16.size(), 1u);
    EXPECT_EQ(differing(x16[0], premultiplied(halvedByAlpha(in.arrow32, 32))), 0);
    const std::vector<Pixels> x24 = xcursorImages(cursors / "default", 24);
    ASSERT_EQ(x24.size(), 1u);
    EXPECT_TRUE(softIn(x24[0])) << "the sizes made of the 32 keep its alpha";

    // Every frame of the animation, in both themes.
    const std::vector<Pixels> wait = xcursorImages(cursors / "wait", 32);
    ASSERT_EQ(wait.size(), 3u);
    for (std::size_t f = 0; f < 3; ++f)
        EXPECT_EQ(differing(wait[f], premultiplied(in.frames[f])), 0) << f;
    EXPECT_EQ(differing(wineRead(windows / "Wait.ani", 32), in.frames[0]), 0);

    // The PNG as Pillow reads it.
    EXPECT_EQ(differing(wineRead(windows / "IBeam.cur", 32), in.text), 0);
    const std::vector<Pixels> xText = xcursorImages(cursors / "text", 32);
    ASSERT_EQ(xText.size(), 1u);
    EXPECT_EQ(differing(xText[0], premultiplied(in.text)), 0);
}

TEST_F(AlphaInWine, KilnconvKeepsTheSourcesAlphaAndGrey) {
    const Sources& in = *sources;
    TempFolder out;
    const std::string arrow = in.folder.file("Arrow.cur");
    const ProgramRun xcursor =
        runProgram(KILNCONV_PATH, {arrow, out.file("arrow"), "--type", "xcursor"});
    ASSERT_EQ(xcursor.exitCode, 0) << xcursor.err;
    const std::vector<Pixels> x = xcursorImages(out.path / "arrow", 32);
    ASSERT_EQ(x.size(), 1u);
    EXPECT_EQ(differing(x[0], premultiplied(in.arrow32)), 0);

    const ProgramRun set =
        runProgram(KILNCONV_PATH, {arrow, out.file("set.cur"), "--sizes", "16,32"});
    ASSERT_EQ(set.exitCode, 0) << set.err;
    EXPECT_EQ(differing(wineRead(out.path / "set.cur", 32), in.arrow32), 0);
    EXPECT_EQ(differing(wineRead(out.path / "set.cur", 16), halvedByAlpha(in.arrow32, 32)), 0);

    const ProgramRun ani = runProgram(
        KILNCONV_PATH, {in.folder.file("Wait.ani"), out.file("wait"), "--type", "xcursor"});
    ASSERT_EQ(ani.exitCode, 0) << ani.err;
    const std::vector<Pixels> frames = xcursorImages(out.path / "wait", 32);
    ASSERT_EQ(frames.size(), 3u);
    for (std::size_t f = 0; f < 3; ++f)
        EXPECT_EQ(differing(frames[f], premultiplied(in.frames[f])), 0) << f;
}

} // namespace
