// File > Export Picture: the image as a PNG with alpha, read back by Pillow
// and compared with the pixels worked out from the image itself; the save
// dialog's name, title and folder; failures and what the export leaves alone.
#include "app/editor.h"
#include "history/undo_commands.h"
#include "iconfile/export_picture.h"
#include "iconfile/icon_test_files.h"
#include "image/paint_down.h"
#include "platform/settings.h"
#include "support/file_faults.h"
#include "support/icon_set_design.h"
#include "support/pillow.h"
#include "support/started_editor.h"

#include <gtest/gtest.h>

using namespace testicons;

namespace {

struct PictureEditor : StartedEditor {
    TempFolder dir;
    explicit PictureEditor(const Bitmap& image = set_design::design()) {
        UseSettingsFolder(dir.file("settings"));
        e.surfaces.picReal.setPicture(image);
        PushUndo(e);
        PaintDown(e);
        e.document.CurrentFile = "/icons/Arrow.ico";
        e.document.Caption = captionFor(e.document.CurrentFile);
        e.document.ImageModified = false;
    }
    ~PictureEditor() { UseSettingsFolder(""); }
    void exportTo(const std::string& path) {
        dialogs.saves.push_back(FileChoice{path, 1});
        mnuExportPicture_Click(e);
    }
};

// The image's pixels as a PNG reader should see them: the transparent colour
// as 0, 0, 0, 0, every other colour opaque.
std::vector<set_design::Rgba> expectedPixels(const Bitmap& image) {
    std::vector<set_design::Rgba> pixels;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            pixels.push_back(set_design::rgbaOf(image.at(x, y)));
    return pixels;
}

TEST(ExportPicture, PillowReadsThePngWithTheImagesPixelsAndAlpha) {
    if (!havePillow())
        GTEST_SKIP() << "python3-pil is not installed";
    // The set design mixes colours with transparent pixels in every count a
    // 2 x 2 block can hold; the others are the edge cases of the key colour:
    // all transparent, and colours one step away from it, which stay opaque.
    Bitmap nearKey(32, 32, RGB(197, 197, 196));
    nearKey.at(0, 0) = RGB(198, 197, 197);
    nearKey.at(31, 31) = TransparentColor;
    nearKey.at(5, 7) = Black;
    nearKey.at(6, 7) = White;
    const Bitmap images[] = {set_design::design(), Bitmap(32, 32, TransparentColor), nearKey};
    for (const Bitmap& image : images) {
        PictureEditor t(image);
        const std::string path = t.dir.file("arrow.png");
        t.exportTo(path);
        EXPECT_TRUE(t.dialogs.shown.empty()) << t.dialogs.shown.front().text;
        const std::optional<PillowImage> png = readWithPillow(path);
        ASSERT_TRUE(png) << "Pillow cannot read " << path;
        EXPECT_EQ(png->mode, "RGBA");
        EXPECT_EQ(png->width, 32);
        EXPECT_EQ(png->height, 32);
        EXPECT_EQ(differingPixels(png->pixels, expectedPixels(image)), 0u);
    }
}

TEST(ExportPicture, ItIsNoSaveAndRemembersItsOwnFolder) {
    PictureEditor t;
    t.e.document.ImageModified = true;
    const std::size_t undo = t.e.history.undoSize();
    t.exportTo(t.dir.file("arrow.png"));
    EXPECT_EQ(t.e.document.CurrentFile, "/icons/Arrow.ico");
    EXPECT_EQ(t.e.document.Caption, captionFor("/icons/Arrow.ico"));
    EXPECT_TRUE(t.e.document.ImageModified) << "the work is still unsaved";
    EXPECT_EQ(t.e.history.undoSize(), undo);
    EXPECT_EQ(GetSetting("ExportPictureDir"), t.dir.path.string() + "/");
    EXPECT_EQ(GetSetting("ExportSetDir"), "") << "a folder of its own";
    EXPECT_EQ(GetSetting("SaveDir"), "");

    // Cancel writes nothing.
    t.dialogs.saves.push_back(std::nullopt);
    mnuExportPicture_Click(t.e);
    EXPECT_EQ(testfaults::namesIn(t.dir.path), (std::vector<std::string>{"arrow.png", "settings"}));
}

TEST(ExportPicture, TheSaveDialogOffersAPngNameAndNeverTheDocument) {
    PictureEditor t;
    const struct {
        const char* file;
        const char* caption; // nullptr: the caption that names the file
        const char* remembered;
        const char *folder, *name;
    } rows[] = {
        {"/icons/Arrow.ico", nullptr, "", "/icons/", "arrow.png"},
        {"/icons/Arrow.ico", nullptr, "/web/", "/web/", "arrow.png"},
        {"/icons/Arrow.ico", "Untitled", "", "", "Created.png"},
        // An opened PNG is not offered to be written over by its 32 x 32 image.
        {"/pictures/logo.png", nullptr, "", "/pictures/", "logo-32.png"},
        {"/pictures/logo.png", nullptr, "/pictures/", "/pictures/", "logo-32.png"},
        {"/pictures/logo.png", nullptr, "/web/", "/web/", "logo.png"},
    };
    for (const auto& r : rows) {
        SaveSetting("ExportPictureDir", r.remembered);
        t.e.document.CurrentFile = r.file;
        t.e.document.Caption = r.caption != nullptr ? r.caption : captionFor(r.file);
        const FileDialogRequest asked = exportPictureSaveRequest(t.e.document);
        EXPECT_EQ(asked.title, "Export Picture");
        EXPECT_EQ(asked.filter, "PNG pictures (*.png)|*.png");
        EXPECT_EQ(asked.defaultSuffix, "png");
        EXPECT_EQ(asked.initDir, r.folder) << r.file << " " << r.remembered;
        EXPECT_EQ(asked.fileName, r.name) << r.file << " " << r.remembered;
    }
}

TEST(ExportPicture, ANameTypedWithoutAnExtensionGetsPng) {
    PictureEditor t;
    t.exportTo(t.dir.file("web-icon"));
    t.exportTo(t.dir.file("kept.PNG"));
    EXPECT_EQ(testfaults::namesIn(t.dir.path),
              (std::vector<std::string>{"kept.PNG", "settings", "web-icon.png"}));
    const Bytes f = readBytes(t.dir.file("web-icon.png"));
    const std::uint8_t signature[] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    ASSERT_GE(f.size(), 8u);
    EXPECT_TRUE(std::equal(signature, signature + 8, f.begin()));

    // The added extension names a file the dialog did not ask about.
    writeBytes(t.dir.file("kept.png"), Bytes(10, 1));
    t.dialogs.answers.push_back(Answer::No);
    t.exportTo(t.dir.file("kept"));
    ASSERT_EQ(t.dialogs.shown.size(), 1u);
    EXPECT_EQ(t.dialogs.shown[0].text, "kept.png already exists.\nDo you want to replace it?");
    EXPECT_EQ(t.dialogs.shown[0].title, "Export Picture");
    EXPECT_EQ(readBytes(t.dir.file("kept.png")), Bytes(10, 1));
}

TEST(ExportPicture, AFailedWriteShowsTheErrorAndLeavesTheOldFileWhole) {
    PictureEditor t;
    const std::string path = t.dir.file("kept.png");
    const Bytes old(3000, 0x5A);
    writeBytes(path, old);
    {
        const testfaults::FileSizeLimit full(64);
        t.exportTo(path);
    }
    ASSERT_EQ(t.dialogs.shown.size(), 1u);
    EXPECT_EQ(t.dialogs.shown[0].text.rfind("Error # ", 0), 0u) << t.dialogs.shown[0].text;
    EXPECT_EQ(t.dialogs.shown[0].title, "Pixelkiln");
    EXPECT_EQ(readBytes(path), old);
    std::vector<std::string> names = testfaults::namesIn(t.dir.path);
    std::erase(names, "settings");
    EXPECT_EQ(names, (std::vector<std::string>{"kept.png"})) << "nothing left beside it";
    EXPECT_EQ(GetSetting("ExportPictureDir"), "") << "a folder that took no file is not offered";

    t.exportTo(t.dir.file("missing/arrow.png"));
    ASSERT_EQ(t.dialogs.shown.size(), 2u);
    EXPECT_EQ(t.dialogs.shown[1].text.rfind("Error # 76 - ", 0), 0u) << t.dialogs.shown[1].text;
}

} // namespace
