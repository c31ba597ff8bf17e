// Open and Save of every page: icons and cursors of several sizes made by
// other programs (ImageMagick, icotool) open as pages and, saved again, read
// back pixel for pixel in Pillow and ImageMagick, with icotool's hot spots;
// a one-image save type asks before it drops pages; Export Icon Set writes a
// page drawn by hand as drawn.
#include "codec/scale/fit_picture.h"
#include "codec/scale/set_scaling.h"
#include "history/undo_commands.h"
#include "iconfile/export_icon_set.h"
#include "iconfile/save_as.h"
#include "iconfile/save_pages.h"
#include "image/page_commands.h"
#include "image/page_current.h"
#include "import/open.h"
#include "support/editor_in_folder.h"
#include "support/gesture.h"
#include "support/pillow.h"
#include "support/soft_alpha.h"
#include "support/started_editor.h"

#include <gtest/gtest.h>

#include <algorithm>

#include <unistd.h>

namespace {

using set_design::Rgba;
using testfiles::readBytes;

// Debian's ImageMagick 6 under its own name.
std::string imageMagick() {
    for (const char* p : {"/usr/bin/convert-im6.q16", "/usr/bin/convert"})
        if (::access(p, X_OK) == 0)
            return p;
    return "";
}

bool haveIcotool() {
    return std::system("command -v icotool >/dev/null 2>&1") == 0;
}

// Transparent pixels as 0, 0, 0, 0 whatever colour a reader gives them.
std::vector<Rgba> shown(std::vector<Rgba> pixels) {
    for (Rgba& p : pixels)
        if (p.a == 0)
            p = {};
    return pixels;
}

// A keyed picture's pixels, row by row from the top.
std::vector<Rgba> pixelsOf(const Bitmap& picture) {
    std::vector<Rgba> out;
    for (int y = 0; y < picture.height(); ++y)
        for (int x = 0; x < picture.width(); ++x)
            out.push_back(set_design::rgbaOf(picture.at(x, y)));
    return out;
}

// Image `index` of an icon or cursor file as ImageMagick reads it.
std::vector<Rgba> magickPixels(const std::string& magick, const std::string& file, int index) {
    return shown(set_design::fromRaw(commandOutput(
        magick + " '" + file + "[" + std::to_string(index) + "]' -depth 8 rgba:- 2>/dev/null")));
}

struct PagesFileTest : EditorWithSettingsTest<StartedEditor> {
    std::string magick = imageMagick();

    // A picture of `side` pixels drawn by ImageMagick without smoothing: a
    // red block, an opaque block of the editor's transparent grey, a green
    // disc, the rest transparent; each size drawn at its own scale.
    std::string drawnPng(int side) {
        const std::string path = dir.file("p" + std::to_string(side) + ".png");
        const auto at = [&](int v) { return std::to_string(v * side / 64); };
        commandOutput(magick + " -size " + std::to_string(side) + "x" + std::to_string(side) +
                      " xc:none +antialias -fill 'rgb(200,30,40)' -draw 'rectangle " + at(4) + "," +
                      at(6) + " " + at(40) + "," + at(50) +
                      "' -fill 'rgb(197,197,197)' -draw 'rectangle " + at(10) + "," + at(12) + " " +
                      at(20) + "," + at(22) + "' -fill 'rgb(10,200,90)' -draw 'circle " + at(46) +
                      "," + at(46) + " " + at(60) + "," + at(50) + "' 'PNG32:" + path + "'");
        return path;
    }
    void open(const std::string& path) {
        t.dialogs.opens.push_back(FileChoice{path, 1});
        mnuOpen_Click(e);
        ASSERT_EQ(e.document.CurrentFile, path);
    }
    // Save, then each image of `saved` as Pillow and ImageMagick read it
    // equals the same image of `source`.
    void expectSameImages(const std::string& source, const std::string& saved,
                          const std::vector<int>& sides, bool pillow) {
        for (std::size_t i = 0; i < sides.size(); ++i) {
            const int side = sides[i];
            const std::vector<Rgba> want = magickPixels(magick, source, static_cast<int>(i));
            ASSERT_EQ(want.size(), static_cast<std::size_t>(side * side)) << side;
            EXPECT_EQ(differingPixels(magickPixels(magick, saved, static_cast<int>(i)), want), 0u)
                << "ImageMagick, " << side;
            if (!pillow)
                continue;
            const std::optional<PillowImage> got = readWithPillow(saved, side);
            const std::optional<PillowImage> was = readWithPillow(source, side);
            ASSERT_TRUE(got && was) << side;
            EXPECT_EQ(differingPixels(shown(got->pixels), shown(was->pixels)), 0u)
                << "Pillow, " << side;
            EXPECT_EQ(differingPixels(shown(got->pixels), want), 0u)
                << "Pillow and ImageMagick agree, " << side;
        }
    }
};

TEST_F(PagesFileTest, AnIconOfSeveralSizesOpensAsPagesAndSavesBackPixelForPixel) {
    if (magick.empty() || !havePillow())
        GTEST_SKIP() << "ImageMagick or python3-pil is not installed";
    const std::vector<int> sides{16, 24, 32, 48, 256};
    std::string command = magick;
    for (const int side : sides)
        command += " '" + drawnPng(side) + "'";
    const std::string path = dir.file("five.ico");
    commandOutput(command + " '" + path + "'");
    const std::string source = dir.file("five-source.ico");
    std::filesystem::copy_file(path, source);

    open(path);
    EXPECT_EQ(pageSides(e.document.pages), sides);
    EXPECT_EQ(e.document.pages.currentSide, 32);
    EXPECT_FALSE(e.document.ImageModified);
    for (const Page& p : e.document.pages.pages)
        EXPECT_FALSE(p.followsDesign) << p.side << ": the file's own";

    EXPECT_EQ(mnuSaveCurrent_Click(e), SaveOutcome::Saved);
    EXPECT_TRUE(t.dialogs.shown.empty()) << t.dialogs.shown[0].text;
    EXPECT_FALSE(e.document.ImageModified);
    expectSameImages(source, path, sides, true);
    // Named on the command line, the file opens with its pages too.
    StartedEditor started(path);
    EXPECT_EQ(pageSides(started.e.document.pages), sides);
    EXPECT_TRUE(started.e.document.KeepsEverySize);

    // Opened again, the saved file gives the same pages; a stroke on the 32
    // is saved with the others untouched.
    open(path);
    drag(e, mouse::Left, cell(1, 30), cell(30, 30));
    const Bitmap design = e.surfaces.picReal.image();
    EXPECT_EQ(mnuSaveCurrent_Click(e), SaveOutcome::Saved);
    const std::optional<PillowImage> saved32 = readWithPillow(path, 32);
    ASSERT_TRUE(saved32);
    EXPECT_EQ(shown(saved32->pixels)[30 * 32 + 5], set_design::rgbaOf(Black));
    for (const int side : {16, 48, 256}) {
        const std::optional<PillowImage> got = readWithPillow(path, side);
        const std::optional<PillowImage> was = readWithPillow(source, side);
        ASSERT_TRUE(got && was);
        EXPECT_EQ(differingPixels(shown(got->pixels), shown(was->pixels)), 0u) << side;
    }
}

TEST_F(PagesFileTest, ACursorOfSeveralSizesKeepsEachPagesHotSpot) {
    if (magick.empty() || !haveIcotool())
        GTEST_SKIP() << "ImageMagick or icotool (icoutils) is not installed";
    const std::string path = dir.file("three.cur");
    commandOutput("icotool -c --cursor -o '" + path + "' -X 1 -Y 2 '" + drawnPng(16) +
                  "' -X 5 -Y 7 '" + drawnPng(32) + "' -X 40 -Y 3 '" + drawnPng(48) + "'");
    const std::string source = dir.file("three-source.cur");
    std::filesystem::copy_file(path, source);

    open(path);
    EXPECT_EQ(pageSides(e.document.pages), (std::vector<int>{16, 32, 48}));
    EXPECT_EQ(e.document.CursorHotSpot, (HotSpot{5, 7}));
    EXPECT_EQ(findPage(e.document.pages, 48)->hotSpot, (HotSpot{40, 3}));
    EXPECT_EQ(mnuSaveCurrent_Click(e), SaveOutcome::Saved);

    const std::string listing = commandOutput("icotool -l '" + path + "' 2>&1");
    EXPECT_EQ(listing, "--cursor --index=1 --width=16 --height=16 --bit-depth=32 --palette-size=0 "
                       "--hotspot-x=1 --hotspot-y=2\n"
                       "--cursor --index=2 --width=32 --height=32 --bit-depth=32 --palette-size=0 "
                       "--hotspot-x=5 --hotspot-y=7\n"
                       "--cursor --index=3 --width=48 --height=48 --bit-depth=32 --palette-size=0 "
                       "--hotspot-x=40 --hotspot-y=3\n");
    expectSameImages(source, path, {16, 32, 48}, false);
}

// Soft alpha in a file stays in its pages, reaches the writer's images, and
// survives an edit of the pixels it does not touch; the question before a
// one-image save counts what it drops.
TEST_F(PagesFileTest, SoftAlphaOfAFileStaysInItsPages) {
    if (!soft_alpha::magickIcon(dir, "soft.ico", {16, 32, 48}))
        GTEST_SKIP() << "ImageMagick or python3-pil is not installed";
    const std::string path = dir.file("soft.ico");
    const std::string source = dir.file("soft-source.ico");
    std::filesystem::copy_file(path, source);
    open(path);
    EXPECT_TRUE(e.document.KeepsEverySize);
    const auto sameAsPillow = [&](const MaskedPicture& page, int side, const char* what) {
        const std::optional<PillowImage> was = readWithPillow(path, side);
        ASSERT_TRUE(was);
        ASSERT_EQ(page.side(), side);
        std::size_t wrong = 0;
        for (int y = 0; y < side; ++y)
            for (int x = 0; x < side; ++x) {
                const Rgba w = was->pixels[static_cast<std::size_t>(y * side + x)];
                const Colour c = page.colours.at(x, y);
                wrong += alphaAt(page, x, y) != w.a ||
                         (w.a > 0 && c != static_cast<Colour>(RGB(w.r, w.g, w.b)));
            }
        EXPECT_EQ(wrong, 0u) << what << ", " << side;
    };
    const PageSet whole = wholePages(e);
    for (const int side : {16, 32, 48})
        sameAsPillow(*findPage(whole, side)->picture, side, "page");
    const OutputImages images = pageImages(whole, designHotSpot(e));
    ASSERT_EQ(images.images.size(), 3u);
    for (const SetImage& image : images.images)
        sameAsPillow(image.picture, image.picture.side(), "writer's image");

    // Saved, every image reads back as the source's, alpha included.
    EXPECT_EQ(mnuSaveCurrent_Click(e), SaveOutcome::Saved);
    if (!magick.empty())
        expectSameImages(source, path, {16, 32, 48}, true);

    const std::optional<PillowImage> was32 = readWithPillow(source, 32);
    ASSERT_TRUE(was32);
    const int soft = static_cast<int>(std::count_if(was32->pixels.begin(), was32->pixels.end(),
                                                    [](Rgba p) { return p.a > 0 && p.a < 255; }));
    ASSERT_GT(soft, 0) << "the drawing has soft edges";
    // Opaque pixels of the editor's transparent colour turn transparent.
    const int grey =
        static_cast<int>(std::count_if(was32->pixels.begin(), was32->pixels.end(), [](Rgba p) {
            return p.a >= 128 && p.r == 197 && p.g == 197 && p.b == 197;
        }));
    ASSERT_GT(grey, 0) << "the drawing has pixels of RGB(197,197,197)";
    t.dialogs.saves.push_back(FileChoice{dir.file("one.ico"), 1});
    t.dialogs.answers = {Answer::Cancel};
    EXPECT_EQ(mnuSave_Click(e), SaveOutcome::Cancelled);
    ASSERT_EQ(t.dialogs.shown.size(), 1u);
    EXPECT_EQ(t.dialogs.shown[0].text,
              "The saved file will hold the 32 x 32 page alone, without the 16 x 16 and 48 x 48 "
              "pages, the alpha of " +
                  std::to_string(soft) + " pixels of the 32 x 32 page and the opacity of " +
                  std::to_string(grey) +
                  " pixels of RGB(197,197,197) on the 32 x 32 page. To keep them, save as Icon "
                  "with every size or Cursor with every size.\n\nSave it?");

    // A stroke along the top row: the rows below keep their alpha.
    drag(e, mouse::Left, cell(0, 0), cell(31, 0));
    const MaskedPicture edited = *findPage(wholePages(e), 32)->picture;
    for (int x = 0; x < 32; ++x)
        EXPECT_EQ(alphaAt(edited, x, 0), 255) << x;
    std::size_t wrong = 0;
    for (int y = 1; y < 32; ++y)
        for (int x = 0; x < 32; ++x)
            wrong += alphaAt(edited, x, y) != was32->pixels[static_cast<std::size_t>(y * 32 + x)].a;
    EXPECT_EQ(wrong, 0u);

    // A page added now follows the 32 with its alpha: at 64 every pixel a
    // 2 x 2 block of the same alpha.
    ASSERT_TRUE(AddSize(e, 64));
    const MaskedPicture& page64 = *findPage(e.document.pages, 64)->picture;
    wrong = 0;
    for (int y = 1; y < 32; ++y)
        for (int x = 0; x < 32; ++x)
            wrong += alphaAt(page64, 2 * x + 1, 2 * y + 1) !=
                     was32->pixels[static_cast<std::size_t>(y * 32 + x)].a;
    EXPECT_EQ(wrong, 0u);
}

TEST_F(PagesFileTest, AOneImageSaveSaysWhichPagesItDropsWithCancelTheDefault) {
    ASSERT_TRUE(AddSize(e, 16));
    ASSERT_TRUE(AddSize(e, 48));
    MakePageCurrent(e, 16);
    const std::string path = dir.file("one.ico");
    t.dialogs.saves.push_back(FileChoice{path, 3});
    t.dialogs.answers = {Answer::Cancel};
    EXPECT_EQ(mnuSave_Click(e), SaveOutcome::Cancelled);
    ASSERT_EQ(t.dialogs.shown.size(), 1u);
    EXPECT_EQ(t.dialogs.shown[0],
              (Message{"The saved file will hold the 32 x 32 page alone, without the 16 x 16 "
                       "and 48 x 48 pages. To keep them, save as Icon with every size or "
                       "Cursor with every size.\n\nSave it?",
                       "Save As", Buttons::OkCancel, MessageIcon::Exclamation, Answer::Cancel}));
    EXPECT_FALSE(std::filesystem::exists(path));
    EXPECT_EQ(pageSides(e.document.pages), (std::vector<int>{16, 32, 48}));
    EXPECT_EQ(e.document.pages.currentSide, 16);
    EXPECT_EQ(GetSetting("SaveIndex"), "") << "nothing remembered";
    // OK: the 32 page alone is written, the others go, and Undo brings
    // them back.
    const Bitmap design = designImage(e);
    t.dialogs.shown.clear();
    t.dialogs.saves.push_back(FileChoice{path, 1});
    t.dialogs.answers = {Answer::Ok};
    EXPECT_EQ(mnuSave_Click(e), SaveOutcome::Saved);
    EXPECT_EQ(readBytes(path).size(), 3266u);
    EXPECT_EQ(e.document.pages, designPages());
    EXPECT_EQ(e.surfaces.picReal.image(), design);
    UndoStep(e);
    EXPECT_EQ(pageSides(e.document.pages), (std::vector<int>{16, 32, 48}));
    // With one page and nothing else, no question, as before.
    mnuNew_Click(e);
    t.dialogs.shown.clear();
    t.dialogs.saves.push_back(FileChoice{path, 2});
    EXPECT_EQ(mnuSave_Click(e), SaveOutcome::Saved);
    EXPECT_TRUE(t.dialogs.shown.empty());
}

TEST_F(PagesFileTest, SaveAsWithEverySizeWritesEveryPageAndSaveKeepsDoingSo) {
    if (!havePillow())
        GTEST_SKIP() << "python3-pil is not installed";
    drag(e, mouse::Left, cell(0, 0), cell(31, 31));
    ASSERT_TRUE(AddSize(e, 16));
    ASSERT_TRUE(AddSize(e, 24));
    MakePageCurrent(e, 16);
    e.surfaces.picReal.PSet(15, 0, RGB(255, 255, 0));
    PushUndo(e);
    const MaskedPicture drawn16 = storedPagePicture(e.surfaces.picReal.image(), nullptr);
    const std::string path = dir.file("every.ico");
    t.dialogs.saves.push_back(FileChoice{path, 6});
    ASSERT_EQ(mnuSave_Click(e), SaveOutcome::Saved);
    EXPECT_TRUE(t.dialogs.shown.empty());
    EXPECT_EQ(GetSetting("SaveIndex"), "6");
    EXPECT_EQ(e.document.CurrentFile, path);
    EXPECT_EQ(e.document.pages.currentSide, 16) << "nothing reloaded";

    const std::optional<PillowImage> got16 = readWithPillow(path, 16);
    const std::optional<PillowImage> got32 = readWithPillow(path, 32);
    ASSERT_TRUE(got16 && got32);
    EXPECT_EQ(shown(got16->pixels), pixelsOf(keyedPicture(drawn16)));
    EXPECT_EQ(shown(got16->pixels)[15], (Rgba{255, 255, 0, 255}));
    EXPECT_EQ(shown(got32->pixels), pixelsOf(designImage(e)));

    // Save writes every page again, the cursor kind as a cursor.
    RemoveSize(e, 24);
    EXPECT_EQ(mnuSaveCurrent_Click(e), SaveOutcome::Saved);
    EXPECT_EQ(commandOutput("icotool -l '" + path + "' 2>&1").find("--width=24"),
              std::string::npos);
    const std::string cur = dir.file("every.cur");
    t.dialogs.saves.push_back(FileChoice{cur, 7});
    ASSERT_EQ(mnuSave_Click(e), SaveOutcome::Saved);
    EXPECT_EQ(e.document.FileType, IconType::Cursor);
    EXPECT_EQ(readBytes(cur)[2], 2) << "resource type 2";
}

TEST_F(PagesFileTest, ExportIconSetWritesAPageDrawnByHandAsDrawn) {
    if (!havePillow())
        GTEST_SKIP() << "python3-pil is not installed";
    ASSERT_TRUE(AddSize(e, 16));
    ASSERT_TRUE(AddSize(e, 24));
    MakePageCurrent(e, 16);
    e.surfaces.picReal.PSet(0, 0, RGB(255, 255, 0));
    PushUndo(e);
    const Bitmap drawn16 = e.surfaces.picReal.image();
    const std::string path = dir.file("set.ico");
    t.dialogs.iconSets.push_back(IconSetChoice{OutputKind::IconSet, {16, 24, 32}});
    t.dialogs.saves.push_back(FileChoice{path, 1});
    mnuExportIconSet_Click(e);
    ASSERT_EQ(t.dialogs.iconSetRequests.size(), 1u);
    EXPECT_EQ(t.dialogs.iconSetRequests[0].design, designImage(e)) << "the 32, not the 16";

    const std::optional<PillowImage> got16 = readWithPillow(path, 16);
    const std::optional<PillowImage> got24 = readWithPillow(path, 24);
    ASSERT_TRUE(got16 && got24);
    EXPECT_EQ(shown(got16->pixels), pixelsOf(drawn16));
    // The 24 follows the 32: made from it, not from the drawn 16.
    EXPECT_EQ(shown(got24->pixels), pixelsOf(keyedPicture(scaledDesign(designImage(e), 24))));
}

} // namespace
