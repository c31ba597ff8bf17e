// File > Export Icon Set: the sizes each kind starts with, what the next
// export remembers, the hot spot a cursor set gets, and the files written,
// read back here by hand from their bytes.
#include "app/editor.h"
#include "history/undo_commands.h"
#include "iconfile/export_icon_set.h"
#include "iconfile/export_set.h"
#include "iconfile/icon_test_files.h"
#include "image/paint_down.h"
#include "platform/settings.h"
#include "support/file_faults.h"
#include "support/icon_set_design.h"
#include "support/started_editor.h"

#include <gtest/gtest.h>

#include <cstring>

using namespace testicons;

namespace {

// The fixture the export tests share: an editor holding the 32 x 32 design as a picture already
// open from a file. One temporary folder serves both the settings and the exported files. The
// destructor body runs before dir is destroyed, so the settings stop pointing into the folder
// before it goes.
struct ExportEditor : StartedEditor {
    TempFolder dir;
    ExportEditor() {
        // A settings folder of its own keeps sizes, kinds and folders remembered by one test out
        // of the next. It lies inside dir, so a test that lists dir has to leave the name
        // "settings" out.
        UseSettingsFolder(dir.file("settings"));
        e.surfaces.picReal.setPicture(set_design::design());
        PushUndo(e);
        PaintDown(e);
        e.document.CurrentFile = "/icons/Arrow.ico";
        // The caption must go with the path. When it names no file, the save dialog offers
        // "Created-set.ico" in the last export folder rather than arrow-set.ico beside the
        // document.
        e.document.Caption = captionFor(e.document.CurrentFile);
        // Cleared after the painting steps, so a test that finds it true after an export knows the
        // export set it.
        e.document.ImageModified = false;
    }
    ~ExportEditor() { UseSettingsFolder(""); }
    // Runs the command with the dialog's answer and the path chosen.
    void exportTo(OutputKind kind, std::vector<int> sizes, const std::string& path) {
        // Both answers are queued before the command runs, because the command asks for the sizes
        // and then for the path within the one call.
        dialogs.iconSets.push_back(IconSetChoice{kind, std::move(sizes)});
        dialogs.saves.push_back(FileChoice{path, 1});
        mnuExportIconSet_Click(e);
    }
};

// One directory entry of an icon or cursor file.
struct Entry {
    // In pixels, with the stored 0 already turned into 256.
    int side;
    // The same two 16-bit fields mean different things by file type: planes and bits per pixel in
    // an icon (type 1), the hot spot's x and y in a cursor (type 2).
    int planesOrX, bitsOrY;
    // The image's size in bytes, and where it starts counted from the beginning of the file.
    std::uint32_t length, offset;
};

// Reads the 6-byte file header and then one 16-byte entry per image, so the second entry starts at
// byte 22. The checks are EXPECT because ASSERT cannot be used in a function that returns a value;
// a wrong header is reported and the reading goes on.
std::vector<Entry> directoryOf(const Bytes& f, int type) {
    EXPECT_EQ(u16(f, 0), 0);
    EXPECT_EQ(u16(f, 2), type);
    std::vector<Entry> entries;
    for (std::size_t i = 0; i < u16(f, 4); ++i) {
        const std::size_t at = 6 + 16 * i;
        // The side is a single byte, which cannot hold 256, so the format writes 0 for it.
        const int side = f.at(at) == 0 ? 256 : f.at(at);
        // Compares the stored bytes rather than side, so a 256 x 256 entry passes as 0 and 0.
        EXPECT_EQ(f.at(at + 1), f.at(at)) << "square";
        entries.push_back({side, u16(f, at + 4), u16(f, at + 6), u32(f, at + 8), u32(f, at + 12)});
    }
    return entries;
}

TEST(ExportSet, EachKindStartsWithTheSizesItsSystemAsksFor) {
    TempFolder dir;
    UseSettingsFolder(dir.file("settings"));
    const struct {
        OutputKind kind;
        std::vector<int> sizes;
    } rows[] = {
        {OutputKind::IconSet, {16, 24, 32, 48, 64, 256}},
        {OutputKind::CursorSet, {32, 48, 64, 96, 128}},
        {OutputKind::XCursor, {24, 32, 48, 64, 96}},
    };
    for (const auto& r : rows) {
        EXPECT_EQ(defaultExportSizes(r.kind), r.sizes);
        EXPECT_EQ(rememberedExportSizes(r.kind), r.sizes) << "nothing stored yet";
    }
    EXPECT_EQ(rememberedExportKind(), OutputKind::IconSet);
    // This test has no ExportEditor to undo the change of settings folder, so it does so itself.
    UseSettingsFolder("");
}

TEST(ExportSet, SixteenAndTheMultiplesOf32AreMarkedExact) {
    std::vector<std::string> texts;
    for (const SetSizeOption& o : exportSetOptions())
        texts.push_back(o.text);
    // The whole list is compared in order, so a size added, dropped or moved fails here as well.
    // The picture is 32 wide: 96 is three times that, while 48 would need one and a half pixels
    // for each.
    EXPECT_EQ(texts, (std::vector<std::string>{"16 x 16 (exact)", "20 x 20 (not exact)",
                                               "24 x 24 (not exact)", "32 x 32 (exact)",
                                               "40 x 40 (not exact)", "48 x 48 (not exact)",
                                               "64 x 64 (exact)", "96 x 96 (exact)",
                                               "128 x 128 (exact)", "256 x 256 (exact)"}));
}

TEST(ExportSet, TheNextExportStartsWithTheLastChoiceOfEachKind) {
    ExportEditor t;
    t.dialogs.iconSets.push_back(IconSetChoice{OutputKind::CursorSet, {20, 96}});
    t.dialogs.saves.push_back(std::nullopt); // the choice is kept even so
    // The sizes are answered and the save dialog is cancelled, so nothing is written, yet {20, 96}
    // has to be stored by the time this returns.
    mnuExportIconSet_Click(t.e);
    // Cancel on the sizes. The request is recorded all the same, which is how the test sees what
    // the second export started with.
    t.dialogs.iconSets.push_back(std::nullopt);
    mnuExportIconSet_Click(t.e);

    ASSERT_EQ(t.dialogs.iconSetRequests.size(), 2u);
    const IconSetRequest& next = t.dialogs.iconSetRequests[1];
    EXPECT_EQ(next.kind, OutputKind::CursorSet);
    EXPECT_EQ(next.checked.at(OutputKind::CursorSet), (std::vector<int>{20, 96}));
    EXPECT_EQ(next.checked.at(OutputKind::IconSet), defaultExportSizes(OutputKind::IconSet))
        << "other kinds as they were";
    EXPECT_EQ(next.checked.at(OutputKind::XCursor), defaultExportSizes(OutputKind::XCursor));
    // The one request comes from the first export.
    EXPECT_EQ(t.dialogs.saveRequests.size(), 1u) << "Cancel on the sizes asks for no file";

    // A stored list the dialog cannot show falls back to the defaults.
    for (const char* stored : {"", "16,,32", "16,300", "17,32", "32,32", "abc"}) {
        // Each string is bad in its own way: nothing at all, an empty item, 300 and 17 which are
        // not offered, 32 twice, and no number. The whole list is dropped, so "16,300" does not
        // give {16}, and the {20, 96} stored earlier does not come back either.
        SaveSetting("ExportSetCursorSizes", stored);
        EXPECT_EQ(rememberedExportSizes(OutputKind::CursorSet),
                  defaultExportSizes(OutputKind::CursorSet))
            << stored;
    }
    // The kind stored before this was CursorSet, so getting IconSet shows that an unknown word
    // leads to the default and not to the previous choice.
    SaveSetting("ExportSetKind", "png");
    EXPECT_EQ(rememberedExportKind(), OutputKind::IconSet);
}

TEST(ExportSet, AnIconSetHoldsTheChosenSizesAndLeavesTheDocumentAlone) {
    ExportEditor t;
    // Taken before the export, to show at the end that the export adds no undo step.
    const std::size_t undo = t.e.history.undoSize();
    const std::string path = t.dir.file("arrow.ico");
    t.exportTo(OutputKind::IconSet, {16, 24, 48, 256}, path);

    ASSERT_EQ(t.dialogs.saveRequests.size(), 1u);
    EXPECT_EQ(t.dialogs.saveRequests[0].filter, "Icon files (*.ico)|*.ico");
    EXPECT_EQ(t.dialogs.saveRequests[0].fileName, "arrow-set.ico");
    // The text after << is evaluated only when the check fails, which is when shown holds a
    // message, so front() is not called on an empty list.
    EXPECT_TRUE(t.dialogs.shown.empty()) << t.dialogs.shown.front().text;

    const Bytes f = readBytes(path);
    const std::vector<Entry> entries = directoryOf(f, 1);
    // Must stop the test on failure, since entries[2] and entries[3] are used below.
    ASSERT_EQ(entries.size(), 4u);
    const int sides[] = {16, 24, 48, 256};
    for (std::size_t i = 0; i < entries.size(); ++i) {
        EXPECT_EQ(entries[i].side, sides[i]);
        EXPECT_EQ(entries[i].planesOrX, 1);
        EXPECT_EQ(entries[i].bitsOrY, 32);
        EXPECT_LE(entries[i].offset + entries[i].length, f.size());
    }
    // The first four bytes of the PNG signature. An entry stored as a bitmap would begin with its
    // header size, 40, instead.
    const std::uint8_t png[] = {0x89, 'P', 'N', 'G'};
    EXPECT_EQ(std::memcmp(&f[entries[3].offset], png, 4), 0) << "256 x 256 as PNG";

    // The 48 x 48 image, not exact, against the nearest-neighbour rule worked
    // out independently: BGRA rows from the bottom, alpha 0 where transparent.
    const Entry& e48 = entries[2];
    // The pixel offsets below count on a 40-byte header, so another size ends the test here.
    ASSERT_EQ(u32(f, e48.offset), 40u);
    EXPECT_EQ(u32(f, e48.offset + 4), 48u);
    // The header's height covers the colour rows and the mask rows together: 2 x 48 = 96.
    EXPECT_EQ(u32(f, e48.offset + 8), 96u);
    EXPECT_EQ(u16(f, e48.offset + 14), 32);
    const std::vector<set_design::Rgba> want = set_design::expected(set_design::design(), 48);
    int differ = 0;
    for (int y = 0; y < 48; ++y)
        for (int x = 0; x < 48; ++x) {
            // Rows are stored from the bottom up, 4 bytes a pixel. The top left pixel (0, 0) is
            // therefore in the last row, at 40 + 4 * (47 * 48) = 9064 bytes into the image, and
            // (0, 47) comes first, at 40.
            const std::size_t at =
                e48.offset + 40 + 4 * (static_cast<std::size_t>(47 - y) * 48 + x);
            const set_design::Rgba got{f[at + 2], f[at + 1], f[at], f[at + 3]};
            // Differences are counted so that a wrong rule gives one failure with a total, not up
            // to 2304 of them.
            differ += got != want[static_cast<std::size_t>(y) * 48 + x];
        }
    EXPECT_EQ(differ, 0);

    // An export is not a save: the document keeps its path, caption, unmodified state and undo
    // history.
    EXPECT_EQ(t.e.document.CurrentFile, "/icons/Arrow.ico");
    EXPECT_EQ(t.e.document.Caption, captionFor("/icons/Arrow.ico"));
    EXPECT_FALSE(t.e.document.ImageModified);
    EXPECT_EQ(t.e.history.undoSize(), undo);
    EXPECT_EQ(GetSetting("ExportSetDir"), t.dir.path.string() + "/");
}

TEST(ExportSet, ACursorSetTakesTheHotSpotOrTheCentre) {
    ExportEditor t;
    t.dialogs.iconSets.push_back(std::nullopt);
    mnuExportIconSet_Click(t.e);
    const IconSetRequest asked = t.dialogs.iconSetRequests.back();
    // The centre of a 32 x 32 picture, 32 / 2 in each direction, since no hot spot has been set.
    EXPECT_EQ(asked.hotSpotX, 16);
    EXPECT_EQ(asked.hotSpotY, 16);
    EXPECT_EQ(asked.hotSpotNote,
              "No hot spot is set: the cursor's hot spot is the centre, (16, 16).");

    const std::string path = t.dir.file("pointer.cur");
    // At 24, not exact, the pixel the hot spot's pixel becomes, worked out by
    // set_design.
    const Bitmap d = set_design::design();
    struct Row {
        std::optional<HotSpot> set;
        // At 96 each pixel becomes a 3 x 3 block and the hot spot its top left corner, so (7, 31)
        // gives (21, 93). At 32 it stays as it is.
        std::vector<std::pair<int, HotSpot>> at; // size, hot spot there
    } rows[] = {
        {std::nullopt,
         {{24, set_design::expectedHotSpot(d, {16, 16}, 24)}, {32, {16, 16}}, {96, {48, 48}}}},
        {HotSpot{7, 31},
         {{24, set_design::expectedHotSpot(d, {7, 31}, 24)}, {32, {7, 31}}, {96, {21, 93}}}},
    };
    for (const Row& r : rows) {
        t.e.document.CursorHotSpot = r.set;
        // Both rows write to the same path, so the second export also replaces an existing file.
        // The name has its extension already, so the command asks nothing more.
        t.exportTo(OutputKind::CursorSet, {24, 32, 96}, path);
        const std::vector<Entry> entries = directoryOf(readBytes(path), 2);
        ASSERT_EQ(entries.size(), r.at.size());
        for (std::size_t i = 0; i < entries.size(); ++i) {
            EXPECT_EQ(entries[i].side, r.at[i].first);
            EXPECT_EQ(entries[i].planesOrX, r.at[i].second.x) << r.at[i].first;
            EXPECT_EQ(entries[i].bitsOrY, r.at[i].second.y) << r.at[i].first;
        }
    }
    EXPECT_EQ(t.dialogs.saveRequests.back().filter, "Cursor files (*.cur)|*.cur");
    EXPECT_EQ(t.dialogs.saveRequests.back().fileName, "arrow-set.cur");
    // The loop leaves (7, 31) set, so the note now has to name that point in place of the centre.
    t.dialogs.iconSets.push_back(std::nullopt);
    mnuExportIconSet_Click(t.e);
    EXPECT_EQ(t.dialogs.iconSetRequests.back().hotSpotNote,
              "The cursor's hot spot is (7, 31), scaled with each size.");
}

TEST(ExportSet, AnXCursorSetHasAnImageForEachNominalSize) {
    ExportEditor t;
    t.e.document.CursorHotSpot = HotSpot{3, 1};
    const std::string path = t.dir.file("left_ptr");
    t.exportTo(OutputKind::XCursor, {24, 48}, path);
    EXPECT_EQ(t.dialogs.saveRequests.back().filter, "X cursor files (*)|*");
    EXPECT_EQ(t.dialogs.saveRequests.back().fileName, "arrow");
    const Bytes f = readBytes(path);
    // An Xcursor file opens with a 16-byte header; the signature and the count at byte 12 are read
    // from it.
    ASSERT_GE(f.size(), 16u);
    EXPECT_EQ(std::string(f.begin(), f.begin() + 4), "Xcur");
    ASSERT_EQ(u32(f, 12), 2u);
    const std::uint32_t sizes[] = {24, 48};
    // On the pixel the design's hot spot pixel becomes at each size.
    const Bitmap d = t.e.surfaces.picReal.image();
    const HotSpot at24 = set_design::expectedHotSpot(d, {3, 1}, 24),
                  at48 = set_design::expectedHotSpot(d, {3, 1}, 48);
    const int hot[][2] = {{at24.x, at24.y}, {at48.x, at48.y}};
    for (std::size_t i = 0; i < 2; ++i) {
        // Table entries of 12 bytes follow the header, so they start at 16 and 28. Each holds a
        // type, the nominal size at +4 and the image's position in the file at +8.
        const std::size_t toc = 16 + 12 * i;
        EXPECT_EQ(u32(f, toc + 4), sizes[i]);
        const std::size_t image = u32(f, toc + 8);
        EXPECT_EQ(u32(f, image + 16), sizes[i]); // width
        EXPECT_EQ(u32(f, image + 20), sizes[i]); // height
        EXPECT_EQ(u32(f, image + 24), static_cast<std::uint32_t>(hot[i][0]));
        EXPECT_EQ(u32(f, image + 28), static_cast<std::uint32_t>(hot[i][1]));
    }
    // Header, two table entries, two 36-byte image headers and 4 bytes a pixel: 16 + 24 + 72 +
    // 11520 = 11632. An exact match means there is one image for each size and nothing after them.
    EXPECT_EQ(f.size(), 16 + 2 * 12 + 2 * 36 + 4 * (24 * 24 + 48 * 48));
}

TEST(ExportSet, AFailedWriteShowsTheErrorAndLeavesTheOldFileWhole) {
    ExportEditor t;
    const std::string path = t.dir.file("kept.ico");
    const Bytes old(3000, 0x5A);
    writeBytes(path, old);
    {
        // Lives only in this block, so the limit covers the first export and not the checks or the
        // second export below.
        const testfaults::FileSizeLimit full(1024);
        t.exportTo(OutputKind::IconSet, {16, 32, 64}, path);
    }
    ASSERT_EQ(t.dialogs.shown.size(), 1u);
    // rfind with position 0 can match only at the start, so 0 means the text begins with these
    // words.
    EXPECT_EQ(t.dialogs.shown[0].text.rfind("Error # ", 0), 0u) << t.dialogs.shown[0].text;
    EXPECT_EQ(t.dialogs.shown[0].title, "Pixelkiln");
    EXPECT_EQ(readBytes(path), old);
    std::vector<std::string> names = testfaults::namesIn(t.dir.path);
    // The fixture keeps its settings in the same folder; what remains must be the old file alone,
    // with no partly written one.
    std::erase(names, "settings");
    EXPECT_EQ(names, (std::vector<std::string>{"kept.ico"})) << "nothing left beside it";
    EXPECT_EQ(GetSetting("ExportSetDir"), "") << "a folder that took no file is not offered";
    EXPECT_FALSE(t.e.document.ImageModified);

    // A folder that is not there: error 76, as the other commands say it.
    t.exportTo(OutputKind::XCursor, {32}, t.dir.file("missing/left_ptr"));
    ASSERT_EQ(t.dialogs.shown.size(), 2u);
    EXPECT_EQ(t.dialogs.shown[1].text.rfind("Error # 76 - ", 0), 0u) << t.dialogs.shown[1].text;
}

// The save dialog of each kind, for a document with a file, without one,
// and one whose X cursor name would be its own file.
TEST(ExportSet, TheSaveDialogOffersANameBesideTheDocumentAndNeverTheDocument) {
    ExportEditor t;
    // A folder that differs from those of the documents, so the rows show when it is used: only
    // where the caption names no file.
    SaveSetting("ExportSetDir", "/exports/");
    const struct {
        const char* file;
        const char* caption; // nullptr: the caption that names the file
        OutputKind kind;
        // What the dialog must be offered. The document's name comes in lower case, MyApp as
        // myapp, while "Created" keeps its capital.
        const char *folder, *name, *suffix;
    } rows[] = {
        {"/icons/MyApp.ico", nullptr, OutputKind::IconSet, "/icons/", "myapp-set.ico", "ico"},
        {"/icons/MyApp.ico", nullptr, OutputKind::CursorSet, "/icons/", "myapp-set.cur", "cur"},
        {"/icons/MyApp.ico", nullptr, OutputKind::XCursor, "/icons/", "myapp", ""},
        {"/icons/pointer.cur", nullptr, OutputKind::CursorSet, "/icons/", "pointer-set.cur", "cur"},
        // After New the caption names no file: the folder last exported to.
        {"/icons/MyApp.ico", "Untitled", OutputKind::IconSet, "/exports/", "Created-set.ico",
         "ico"},
        {"", "Untitled", OutputKind::XCursor, "/exports/", "Created", ""},
        // An extensionless document is offered as "Created", its own name.
        {"/x/Created", nullptr, OutputKind::XCursor, "/x/", "Created-set", ""},
        {"/x/Created", nullptr, OutputKind::IconSet, "/x/", "Created-set.ico", "ico"},
    };
    for (const auto& r : rows) {
        t.e.document.CurrentFile = r.file;
        t.e.document.Caption = r.caption != nullptr ? r.caption : captionFor(r.file);
        const FileDialogRequest asked = exportSetSaveRequest(t.e.document, r.kind);
        EXPECT_EQ(asked.title, "Export Icon Set") << r.file;
        EXPECT_EQ(asked.initDir, r.folder) << r.file;
        EXPECT_EQ(asked.fileName, r.name) << r.file;
        EXPECT_EQ(asked.defaultSuffix, r.suffix) << r.file;
        EXPECT_EQ(asked.filter, exportSetFilter(r.kind));
        // An X cursor has no extension to tell it from the document: "/x/Created" would be offered
        // as itself, and "-set" is added to prevent that.
        EXPECT_NE(asked.initDir + asked.fileName, t.e.document.CurrentFile);
    }

    // What the command hands the dialog is that request.
    t.e.document.CurrentFile = "/icons/MyApp.ico";
    t.e.document.Caption = captionFor(t.e.document.CurrentFile);
    t.dialogs.iconSets.push_back(IconSetChoice{OutputKind::CursorSet, {32}});
    // Cancelling here writes nothing, but the request has been recorded by then.
    t.dialogs.saves.push_back(std::nullopt);
    mnuExportIconSet_Click(t.e);
    ASSERT_EQ(t.dialogs.saveRequests.size(), 1u);
    EXPECT_EQ(t.dialogs.saveRequests[0].fileName, "myapp-set.cur");
    EXPECT_EQ(t.dialogs.saveRequests[0].initDir, "/icons/");
    EXPECT_EQ(t.dialogs.saveRequests[0].title, "Export Icon Set");
}

// A name typed without an extension gets the kind's, so the Open dialog's
// filter lists the set; a name with one, and an X cursor, stay as typed.
TEST(ExportSet, ANameTypedWithoutAnExtensionGetsTheKinds) {
    ExportEditor t;
    const struct {
        OutputKind kind;
        const char* typed;
        const char* written;
    } rows[] = {
        {OutputKind::CursorSet, "pointer-set", "pointer-set.cur"},
        {OutputKind::IconSet, "app", "app.ico"},
        {OutputKind::IconSet, "app.set", "app.set"},
        {OutputKind::CursorSet, "Pointer.CUR", "Pointer.CUR"},
        {OutputKind::XCursor, "left_ptr", "left_ptr"},
    };
    for (const auto& r : rows) {
        // A new folder for each row, so the listing shows exactly the file that row wrote.
        const TempFolder out;
        t.exportTo(r.kind, {32, 48}, out.file(r.typed));
        std::vector<std::string> names = testfaults::namesIn(out.path);
        EXPECT_EQ(names, (std::vector<std::string>{r.written})) << r.typed;
    }
    // A folder whose name holds a dot does not count as the name's extension.
    const TempFolder out;
    std::filesystem::create_directory(out.file("v1.2"));
    // The last dot of this path is in the folder's name. A search of the whole path would find an
    // extension there and leave "app" without its own.
    t.exportTo(OutputKind::IconSet, {16}, out.file("v1.2/app"));
    EXPECT_EQ(testfaults::namesIn(out.path / "v1.2"), (std::vector<std::string>{"app.ico"}));
    // Covers the whole test: adding an extension gives neither an error nor a question while the
    // resulting name is free.
    EXPECT_TRUE(t.dialogs.shown.empty()) << t.dialogs.shown.front().text;
}

// The dialog asked about the name as typed; the file with the extension added
// is only replaced after a question of its own.
TEST(ExportSet, AnExistingFileNamedByTheAddedExtensionIsReplacedOnlyOnYes) {
    ExportEditor t;
    const std::string typed = t.dir.file("pointer-set");
    const std::string written = typed + ".cur";
    const Bytes old(100, 0x5A);
    writeBytes(written, old);

    t.dialogs.answers.push_back(Answer::No);
    t.exportTo(OutputKind::CursorSet, {32}, typed);
    ASSERT_EQ(t.dialogs.shown.size(), 1u);
    // The question gives the name with the extension added, which the user did not type, and
    // without its folder.
    EXPECT_EQ(t.dialogs.shown[0],
              (Message{"pointer-set.cur already exists.\nDo you want to replace it?",
                       "Export Icon Set", Buttons::YesNo, MessageIcon::Exclamation}));
    EXPECT_EQ(readBytes(written), old);
    // After No, nothing may be written under the typed name either.
    EXPECT_FALSE(std::filesystem::exists(typed));

    t.dialogs.answers.push_back(Answer::Yes);
    t.exportTo(OutputKind::CursorSet, {32}, typed);
    EXPECT_EQ(t.dialogs.shown.size(), 2u);
    const Bytes f = readBytes(written);
    ASSERT_GE(f.size(), 6u);
    // Bytes 2 and 3 hold the file type. The old content was 0x5A throughout, so a 2 shows the file
    // was replaced.
    EXPECT_EQ(u16(f, 2), 2) << "the cursor set";

    // A name chosen whole in the dialog was asked about there.
    t.exportTo(OutputKind::CursorSet, {48}, written);
    // No answer is queued for this export, and the count of messages staying at 2 shows that it
    // asked nothing.
    EXPECT_EQ(t.dialogs.shown.size(), 2u);
}

} // namespace
