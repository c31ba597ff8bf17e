// kilnconv to PNG (--type png, the default for a .png output): the real
// binary's files read back by Pillow and compared with the pixels the set
// scaling rules give, worked out independently (support/icon_set_design.h).
// The inputs are written by Qt's own PNG writer.
#include "iconfile/icon_test_files.h"
#include "support/file_faults.h"
#include "support/icon_set_design.h"
#include "support/kilnconv.h"
#include "support/pillow.h"

#include <QImage>

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace testicons;

namespace {

// The design as a picture file: every `scale` x `scale` block one design
// pixel; its transparent pixels opaque in the editor's grey (which a PNG
// keeps opaque: only the one-image icon types make it transparent), or
// 0, 0, 0, 0 with `alpha`.
std::string designPicture(const TempFolder& dir, const std::string& name, int scale = 1,
                          bool alpha = false) {
    const Bitmap d = set_design::design();
    QImage image(32 * scale, 32 * scale, QImage::Format_ARGB32);
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) {
            const Colour c = d.at(x / scale, y / scale);
            const bool clear = alpha && c == TransparentColor;
            image.setPixel(x, y,
                           clear ? qRgba(0, 0, 0, 0)
                                 : qRgba(c & 0xFF, (c >> 8) & 0xFF, (c >> 16) & 0xFF, 255));
        }
    const std::string path = dir.file(name);
    EXPECT_TRUE(image.save(QString::fromStdString(path)));
    return path;
}

// How many pixels of the PNG at `path` differ from `want`, n x n; every
// pixel when Pillow cannot read it as an n x n RGBA picture.
std::size_t wrongPixels(const std::string& path, int n, const std::vector<set_design::Rgba>& want) {
    const std::optional<PillowImage> png = readWithPillow(path);
    const std::size_t all = static_cast<std::size_t>(n) * n;
    if (!png || png->mode != "RGBA" || png->width != n || png->height != n) {
        ADD_FAILURE() << path << " is no " << n << " x " << n << " RGBA PNG";
        return all;
    }
    return differingPixels(png->pixels, want);
}

// The same against the design at size n, read from a picture with alpha.
std::size_t wrongPixels(const std::string& path, int n) {
    return wrongPixels(path, n, set_design::expectedWithAlpha(set_design::design(), n));
}

class KilnconvPng : public ::testing::Test {
protected:
    void SetUp() override {
        if (!havePillow())
            GTEST_SKIP() << "python3-pil is not installed";
    }
    TempFolder dir;
};

TEST_F(KilnconvPng, OnePngOrOneFileASizeWithTheDesignsPixelsAndAlpha) {
    const std::string input = designPicture(dir, "design.bmp.png", 1, true);
    const struct {
        std::vector<std::string> args;                  // after INPUT
        std::vector<std::pair<const char*, int>> files; // written, with their size
    } rows[] = {
        {{"plain.png"}, {{"plain.png", 32}}},
        {{"UPPER.PNG"}, {{"UPPER.PNG", 32}}},
        {{"typed", "--type", "png"}, {{"typed", 32}}},
        {{"set.png", "--sizes", "16,24,64,256"},
         {{"set-16.png", 16}, {"set-24.png", 24}, {"set-64.png", 64}, {"set-256.png", 256}}},
        {{"web", "--type=png", "--sizes", "48"}, {{"web-48.png", 48}}},
        {{"odd.PNG", "--sizes", "20,1"}, {{"odd-20.png", 20}, {"odd-1.png", 1}}},
    };
    for (const auto& r : rows) {
        const TempFolder out;
        std::vector<std::string> args{input, out.file(r.args[0])};
        args.insert(args.end(), r.args.begin() + 1, r.args.end());
        const ProgramRun run = kilnconv(args);
        ASSERT_EQ(run.exitCode, 0) << r.args[0] << ": " << run.err;
        std::vector<std::string> names;
        for (const auto& [name, size] : r.files) {
            names.push_back(name);
            EXPECT_EQ(wrongPixels(out.file(name), size), 0u) << name;
        }
        std::sort(names.begin(), names.end());
        EXPECT_EQ(testfaults::namesIn(out.path), names) << r.args[0] << ": nothing else written";
    }
}

TEST_F(KilnconvPng, FitScalesTheWholePictureToEachSize) {
    // Enlarged twice by repeated pixels, the design comes back exactly.
    const std::string input = designPicture(dir, "double.png", 2, true);
    const ProgramRun one = kilnconv({"--fit", input, dir.file("fitted.png")});
    ASSERT_EQ(one.exitCode, 0) << one.err;
    EXPECT_EQ(wrongPixels(dir.file("fitted.png"), 32), 0u);

    const ProgramRun set = kilnconv({"--fit", "--sizes", "32", input, dir.file("sized.png")});
    ASSERT_EQ(set.exitCode, 0) << set.err;
    EXPECT_EQ(wrongPixels(dir.file("sized-32.png"), 32), 0u);
}

TEST_F(KilnconvPng, ABatchWritesEachInputsPngsIntoTheFolder) {
    const std::string a = designPicture(dir, "a.png", 1, true);
    const std::string b = designPicture(dir, "b.bmp");
    std::filesystem::create_directory(dir.file("out"));
    const ProgramRun run =
        kilnconv({"--type", "png", "--sizes", "16,32", "--out-dir", dir.file("out"), a, b});
    ASSERT_EQ(run.exitCode, 0) << run.err;
    EXPECT_EQ(testfaults::namesIn(dir.file("out")),
              (std::vector<std::string>{"a-16.png", "a-32.png", "b-16.png", "b-32.png"}));
    EXPECT_EQ(wrongPixels(dir.file("out/a-16.png"), 16), 0u);
    EXPECT_EQ(wrongPixels(dir.file("out/a-32.png"), 32), 0u);
    // A BMP has no alpha: every pixel of it is opaque, the grey too.
    EXPECT_EQ(
        wrongPixels(dir.file("out/b-32.png"), 32, set_design::opaqueDesign(set_design::design())),
        0u);

    // Two inputs of one name: the second is refused, the first written.
    std::filesystem::create_directory(dir.file("again"));
    std::filesystem::create_directory(dir.file("sub"));
    const std::string otherA = designPicture(dir, "sub/a.bmp");
    const ProgramRun twice = kilnconv({"--type", "png", "--out-dir", dir.file("again"), a, otherA});
    EXPECT_EQ(twice.exitCode, 1);
    EXPECT_NE(twice.err.find("is also the output of " + a), std::string::npos) << twice.err;
    EXPECT_EQ(testfaults::namesIn(dir.file("again")), (std::vector<std::string>{"a.png"}));
}

TEST_F(KilnconvPng, UsageAndInputErrorsWriteNothing) {
    const std::string input = designPicture(dir, "in.png");
    const struct {
        std::vector<std::string> args;
        int exitCode;
        const char* message;
    } rows[] = {
        {{input, dir.file("o.png"), "--hotspot", "1,1"}, 2, "--hotspot needs the type cur or"},
        {{input, dir.file("o"), "--type", "png", "--hotspot=1,1"}, 2, "--hotspot needs the type"},
        {{input, dir.file("o.png"), "--sizes", "0"}, 2, "bad --sizes '0'"},
        {{dir.file("missing.png"), dir.file("o.png"), "--sizes", "16,32"}, 1, "Error # 53"},
    };
    for (const auto& r : rows) {
        const ProgramRun run = kilnconv(r.args);
        EXPECT_EQ(run.exitCode, r.exitCode) << r.message;
        EXPECT_NE(run.err.find(r.message), std::string::npos) << run.err;
    }
    EXPECT_EQ(testfaults::namesIn(dir.path), (std::vector<std::string>{"in.png"}));
}

} // namespace
