// File > Recent Files: the list's rules, its text in the settings store, and
// the opening of an entry (and of a dropped file, which goes the same way).
#include "iconfile/icon_test_files.h"
#include "import/open.h"
#include "import/recent_files.h"
#include "platform/settings.h"
#include "support/editor_in_folder.h"
#include "support/gesture.h"
#include "support/started_editor.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <sys/stat.h>

namespace {

using testicons::TempFolder;
namespace fs = std::filesystem;

const std::string Data = std::string(KILN_TEST_DATA) + "/";
const Message SavePrompt{"Save Current Edited Icon?", "Save As", Buttons::YesNo};

// Builds the expected list in exactly the order given, with plain push_back, so that the rules
// under test have no part in the expectation.
RecentFiles numbered(std::initializer_list<int> numbers) {
    RecentFiles list;
    for (const int n : numbers)
        list.push_back("/icons/" + std::to_string(n) + ".ico");
    return list;
}

TEST(RecentFileRules, TheLatestFirstEachOnceAtMostEight) {
    RecentFiles list;
    // The list comes back as a result and must be assigned. After ten additions 10 stands first,
    // and 1 and 2 have dropped off the end.
    for (int n = 1; n <= 10; ++n)
        list = withRecentFile(list, "/icons/" + std::to_string(n) + ".ico");
    EXPECT_EQ(list, numbered({10, 9, 8, 7, 6, 5, 4, 3}));
    list = withRecentFile(list, "/icons/5.ico");
    EXPECT_EQ(list, numbered({5, 10, 9, 8, 7, 6, 4, 3})) << "moved up, not added";
    // Another spelling of the same path is the same entry.
    list = withRecentFile(list, "/icons/./old/../3.ico");
    EXPECT_EQ(list, numbered({3, 5, 10, 9, 8, 7, 6, 4}));
    list = withRecentFile(list, "//icons//7.ico");
    EXPECT_EQ(list, numbered({7, 3, 5, 10, 9, 8, 6, 4}));
    // Removal also compares cleaned-up paths: this spelling finds /icons/9.ico. The shorter list
    // is only compared, so list itself still holds all eight for the next check.
    EXPECT_EQ(withoutRecentFile(list, "/icons/../icons/9.ico"), numbered({7, 3, 5, 10, 8, 6, 4}));
    EXPECT_EQ(withRecentFile(list, ""), list) << "no name, no entry";
}

TEST(RecentFileRules, ARelativePathIsTakenFromTheCurrentFolder) {
    TempFolder dir;
    // The current folder belongs to the whole process. It is put back before the expectations, so
    // a failure cannot leave later tests in the temporary folder.
    const fs::path home = fs::current_path();
    fs::create_directory(dir.file("inner"));
    fs::current_path(dir.file("inner"));
    // No a.ico is ever created here: the path is worked out from the name and the current folder
    // alone, so the list can also name files that are not there.
    const RecentFiles list = withRecentFile({}, "../a.ico");
    const RecentFiles again = withRecentFile(list, dir.file("a.ico"));
    fs::current_path(home);
    EXPECT_EQ(list, RecentFiles{dir.file("a.ico")});
    EXPECT_EQ(again, list);
}

TEST(RecentFileRules, TheStoredTextKeepsEveryByteOfAName) {
    std::string everything = "/icons/";
    // Byte 0 is left out because a path cannot contain it; the other 255 values all take part.
    for (int c = 1; c < 256; ++c)
        everything += static_cast<char>(c);
    // The second name holds a '|', which separates entries, and a literal "%41", which would come
    // back as "A" if the '%' itself were not encoded.
    const RecentFiles list = {everything, "/icons/a|b%41\n.ico", "/icons/ leading space",
                              "/icons/\xff\xfe not UTF-8", "/icons/\"quoted\",;=#[x]\\.ico"};
    const std::string text = encodeRecentFiles(list);
    // Where char is signed, bytes from 0x80 up are negative and fail the first comparison; where
    // it is unsigned, they fail the second.
    for (const char c : text)
        ASSERT_TRUE(c >= 0x20 && c < 0x7F) << "plain ASCII on one line: " << text;
    EXPECT_EQ(decodeRecentFiles(text), list);
}

TEST(RecentFileRules, AnEditedStoreStillGivesAListByTheRules) {
    EXPECT_EQ(decodeRecentFiles(""), RecentFiles{});
    // Empty pieces between separators are dropped, and the second /a is dropped in favour of the
    // first, so the order stays /a, /b.
    EXPECT_EQ(decodeRecentFiles("|/a||/b|/a|"), (RecentFiles{"/a", "/b"}));
    // A '%' without two hex digits is itself.
    EXPECT_EQ(decodeRecentFiles("/50%|/x%zz|/%4|/%41"),
              (RecentFiles{"/50%", "/x%zz", "/%4", "/A"}));
    EXPECT_EQ(decodeRecentFiles("/1|/2|/3|/4|/5|/6|/7|/8|/9|/10").size(), MaxRecentFiles);
}

TEST(RecentFileRules, TheMenuShowsEachNameOnOneLineWithItsNumber) {
    EXPECT_EQ(recentFileLabel(0, "/icons/a.ico"), "&1 /icons/a.ico");
    // Index 7 is shown as 8. The '&' in the name is doubled so that the menu draws it instead of
    // taking it as a shortcut mark, and the newline and the tab each become '?'.
    EXPECT_EQ(recentFileLabel(7, "/R&D/two\nlines\t.ico"), "&8 /R&&D/two?lines?.ico");
}

// The store is the settings folder's: what one editor remembered, the next
// one started finds.
TEST(RecentFileStore, TheListOutlivesTheProgram) {
    TempFolder dir;
    UseSettingsFolder(dir.file("settings"));
    const std::string odd = dir.file("new\nline|and%25.ico");
    RememberRecentFile(dir.file("a.ico"));
    RememberRecentFile(odd);
    RememberRecentFile(dir.file("b.ico"));
    // Remembered a second time, a.ico moves ahead of b.ico instead of appearing twice.
    RememberRecentFile(dir.file("a.ico"));
    // Going to another folder and back shows that the list is read from the store: a copy kept in
    // memory would still be there at the empty folder.
    UseSettingsFolder(dir.file("elsewhere"));
    EXPECT_EQ(LoadRecentFiles(), RecentFiles{});
    UseSettingsFolder(dir.file("settings"));
    EXPECT_EQ(LoadRecentFiles(), (RecentFiles{dir.file("a.ico"), dir.file("b.ico"), odd}));
    ForgetRecentFile(odd);
    EXPECT_EQ(LoadRecentFiles(), (RecentFiles{dir.file("a.ico"), dir.file("b.ico")}));
    // The settings folder is shared by the process, so it is not left pointing into this test's
    // temporary folder.
    UseSettingsFolder("");
}

// Gives each test two files that open, an icon and a PNG, copied into its own folder so that a
// test may delete or replace them without touching the fixtures.
class RecentFileCommand : public EditorWithSettingsTest<StartedEditor> {
protected:
    // a and b are already set here although they are declared further down: member initialisers
    // run before the constructor's body.
    RecentFileCommand() {
        fs::copy_file(Data + "valid/magick_32bit.ico", a);
        fs::copy_file(Data + "valid/pattern.png", b);
    }
    // Draws one stroke so that the next opening has unsaved work to ask about. A failed ASSERT
    // leaves only this helper, not the test that called it.
    void edit() {
        drag(e, mouse::Left, cell(3, 3), cell(9, 3));
        ASSERT_TRUE(e.document.ImageModified);
    }

    const std::string a = dir.file("a.ico"), b = dir.file("b.png");
};

TEST_F(RecentFileCommand, OpensAfterTheUnsavedChangesQuestion) {
    // Remembered in this order the list reads a, b, so opening b has to move it to the front for
    // the later check to hold.
    RememberRecentFile(b);
    RememberRecentFile(a);
    edit();
    t.dialogs.answers = {Answer::No};
    mnuRecentFile_Click(e, b);
    ASSERT_EQ(t.dialogs.shown.size(), 1u);
    EXPECT_EQ(t.dialogs.shown[0], SavePrompt);
    EXPECT_EQ(e.document.CurrentFile, b);
    EXPECT_EQ(e.document.Caption, "Pixelkiln 3.0 [" + b + "]");
    EXPECT_EQ(e.document.FileType, std::nullopt) << "a PNG is no icon";
    EXPECT_FALSE(e.document.ImageModified);
    EXPECT_EQ(e.history.undoSize(), 1u);
    EXPECT_EQ(LoadRecentFiles(), (RecentFiles{b, a}));
    EXPECT_EQ(GetSetting("OpenDir"), "") << "the open dialog's folder is its own";
    EXPECT_TRUE(t.dialogs.openRequests.empty());

    // Opening b cleared ImageModified, so no answer is queued for another question.
    mnuRecentFile_Click(e, a);
    EXPECT_EQ(e.document.CurrentFile, a);
    EXPECT_EQ(e.document.FileType, IconType::Icon24);
    EXPECT_EQ(LoadRecentFiles(), (RecentFiles{a, b}));
}

TEST_F(RecentFileCommand, EscapeOnTheQuestionKeepsTheWork) {
    RememberRecentFile(a);
    edit();
    // Taken after the stroke, so the comparison below covers the unsaved drawing itself.
    const Bitmap drawn = e.surfaces.picReal.image();
    t.dialogs.answers = {Answer::Cancel};
    mnuRecentFile_Click(e, a);
    EXPECT_EQ(e.surfaces.picReal.image(), drawn);
    EXPECT_TRUE(e.document.ImageModified);
    EXPECT_EQ(e.document.CurrentFile, "");
}

TEST_F(RecentFileCommand, AFileThatIsGoneLeavesTheListWithAMessage) {
    RememberRecentFile(b);
    RememberRecentFile(a);
    // The entry stays on the list while its file goes. With unsaved work present too, the missing
    // file must be noticed before the save question, as no answer is queued for one.
    fs::remove(b);
    edit();
    const Bitmap drawn = e.surfaces.picReal.image();
    mnuRecentFile_Click(e, b);
    ASSERT_EQ(t.dialogs.shown.size(), 1u) << "no question: there is nothing to open";
    EXPECT_EQ(t.dialogs.shown[0].text, "Error # 53 - File not found: " + b +
                                           "\n\nIt is taken off the list of recent files.");
    EXPECT_EQ(t.dialogs.shown[0].title, "Pixelkiln");
    EXPECT_EQ(LoadRecentFiles(), RecentFiles{a});
    EXPECT_EQ(e.surfaces.picReal.image(), drawn);
    EXPECT_TRUE(e.document.ImageModified);

    // A name that is there but does not open stays on the list: Open says
    // what is wrong, and it may be put right.
    t.dialogs.shown.clear();
    t.dialogs.answers = {Answer::No};
    fs::remove(a);
    // A folder now has the remembered name: the path exists, so it is not taken for a missing
    // file, but it cannot be opened as a picture.
    fs::create_directory(a);
    mnuRecentFile_Click(e, a);
    // The first message is the save question, answered with No, and the second the error. The path
    // exists, so the question comes before the attempt to open.
    ASSERT_EQ(t.dialogs.shown.size(), 2u);
    EXPECT_EQ(t.dialogs.shown[1].text,
              "Error # 75 - Path/File access error: " + a + " is a folder");
    EXPECT_EQ(LoadRecentFiles(), RecentFiles{a});
}

// A file named without the dialog meets the command line's checks: what is no
// plain file is refused before anything waits on it, and a bad picture says
// why. Nothing changes, and the list keeps only files that opened.
TEST_F(RecentFileCommand, APipeADeviceOrABadPictureIsRefused) {
    const std::string pipe = dir.file("waiting.ico");
    // Nothing ever writes to this pipe, so an ordinary blocking open for reading would hang the
    // test. The kind of file has to be checked before it is opened.
    ASSERT_EQ(::mkfifo(pipe.c_str(), 0600), 0);
    const std::string bad = dir.file("bad.ico");
    fs::copy_file(Data + "invalid/not_a_picture.ico", bad);
    const struct {
        std::string path;
        std::string message; // its start
    } rows[] = {
        {pipe, "Error # 75 - Path/File access error: " + pipe + " is a pipe, not a file"},
        {"/dev/zero", "Error # 75 - Path/File access error: /dev/zero is a device, not a file"},
        {bad, "Error # 481 - Invalid picture: " + bad + ": "},
    };
    const Bitmap sample = e.surfaces.picReal.image();
    for (const auto& r : rows) {
        t.dialogs.shown.clear();
        OpenFileByName(e, r.path);
        ASSERT_EQ(t.dialogs.shown.size(), 1u) << r.path;
        // Only the start is compared, since the row for the bad picture leaves the decoder's
        // reason open.
        EXPECT_EQ(t.dialogs.shown[0].text.rfind(r.message, 0), 0u) << t.dialogs.shown[0].text;
        EXPECT_EQ(e.surfaces.picReal.image(), sample) << r.path;
        EXPECT_EQ(e.document.CurrentFile, "") << r.path;
        EXPECT_EQ(e.document.Caption, "Pixelkiln 3.0") << r.path;
        // One state is what a started editor has, so a refused file adds no undo step.
        EXPECT_EQ(e.history.undoSize(), 1u) << r.path;
    }
    EXPECT_EQ(LoadRecentFiles(), RecentFiles{});
}

TEST_F(RecentFileCommand, OpenAndTheCommandLineAddToTheList) {
    // One entry for each use of the dialog: the first chooses a, the second, without a value, is a
    // cancel and must leave the list alone.
    t.dialogs.opens = {FileChoice{a, 1}, std::nullopt};
    mnuOpen_Click(e);
    mnuOpen_Click(e); // cancelled
    EXPECT_EQ(LoadRecentFiles(), RecentFiles{a});
    // A second editor started with a path uses the same settings folder, so b goes in front of the
    // a that the first editor remembered.
    StartedEditor started(b);
    EXPECT_EQ(started.e.document.CurrentFile, b);
    EXPECT_EQ(LoadRecentFiles(), (RecentFiles{b, a}));
    // A start with a file that does not exist adds nothing: a name gets on the list only once it
    // has opened.
    StartedEditor missing(dir.file("none.ico"));
    EXPECT_EQ(LoadRecentFiles(), (RecentFiles{b, a}));
}

} // namespace
