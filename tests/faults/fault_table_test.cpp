// Every file the program writes, against the faults a real system gives: a
// full file system, one with no inodes left, a read-only one, a device that
// fails as the data is flushed to it, a folder that has gone, and one that the
// user may not write to. Whatever
// the fault, the user gets the message, the old file stays whole, nothing is
// left beside it, and the editor is as it was.
//
// The file systems are small tmpfs mounts in a mount namespace of the test's
// own, so they vanish with it; where mounting is not allowed (not root, or a
// container without the right) the rows that need a mount are skipped. A file
// size limit, which needs no mount, also stands in for a full disk. Folder
// permissions hold only for an ordinary user (root passes through them), so
// those rows run when the suite runs unprivileged and are skipped as root. The I/O
// errors come from io_error_injection.cpp, linked into this program and into a
// copy of the converter that those rows start.
#include "app/editor.h"
#include "app/hot_spot_commands.h"
#include "codec/icon/icon_type.h"
#include "iconfile/export_icon_set.h"
#include "iconfile/icon_test_files.h"
#include "iconfile/live_preview.h"
#include "iconfile/save_as.h"
#include "image/paint_down.h"
#include "platform/settings.h"
#include "support/fakes.h"
#include "support/file_faults.h"
#include "support/run_program.h"
#include "support/scoped_env.h"
#include "system/file_associations.h"

#include <gtest/gtest.h>

#include <csignal>
#include <fcntl.h>
#include <sched.h>
#include <sys/mount.h>
#include <sys/resource.h>
#include <unistd.h>

using namespace testicons;
namespace fs = std::filesystem;

namespace {

enum class Writer {
    SaveIcon24,
    SaveIcon256,
    SaveIcon16,
    SaveMonochrome,
    SaveCursor, // written in the program's folder, then moved across file systems
    ExportXCursor,
    ExportIconSet,
    Preview,
    Associations,
    ConvertOne,
    ConvertBatch,
};

enum class Fault {
    DiskFull,       // a tmpfs with no block left
    SizeLimit,      // RLIMIT_FSIZE, which fails a write as a full disk does
    NoInodes,       // a tmpfs with no inode left
    ReadOnly,       // a tmpfs mounted read-only
    IoError,        // a tmpfs whose flushes fail with EIO
    FolderGone,     // the folder named is not there
    ReadOnlyFolder, // a folder whose mode lets nobody write to it
};

const char* nameOf(Writer w) {
    constexpr const char* names[] = {"SaveIcon24",     "SaveIcon256", "SaveIcon16",
                                     "SaveMonochrome", "SaveCursor",  "ExportXCursor",
                                     "ExportIconSet",  "Preview",     "Associations",
                                     "ConvertOne",     "ConvertBatch"};
    return names[static_cast<int>(w)];
}

const char* nameOf(Fault f) {
    constexpr const char* names[] = {"DiskFull", "SizeLimit",  "NoInodes",      "ReadOnly",
                                     "IoError",  "FolderGone", "ReadOnlyFolder"};
    return names[static_cast<int>(f)];
}

const std::string Png = std::string(KILN_TEST_DATA) + "/valid/pattern.png";

// A private copy of the mount table for this process, made once; false when
// the system does not allow it.
bool ownMountNamespace() {
    static const bool made = ::unshare(CLONE_NEWNS) == 0 &&
                             ::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) == 0;
    return made;
}

// A tmpfs at `at` for the life of the object.
class SmallFileSystem {
public:
    SmallFileSystem(const std::string& at, const std::string& options) : at_(at) {
        mounted_ = ownMountNamespace() &&
                   ::mount("kiln-faults", at.c_str(), "tmpfs", 0, options.c_str()) == 0;
    }
    ~SmallFileSystem() {
        if (mounted_)
            ::umount2(at_.c_str(), MNT_DETACH);
    }
    SmallFileSystem(const SmallFileSystem&) = delete;
    SmallFileSystem& operator=(const SmallFileSystem&) = delete;
    bool mounted() const { return mounted_; }
    bool makeReadOnly() {
        return ::mount(nullptr, at_.c_str(), nullptr, MS_REMOUNT | MS_RDONLY, nullptr) == 0;
    }

private:
    std::string at_;
    bool mounted_ = false;
};

using testfaults::FileSizeLimit;

// Takes the write permission from the folders of `files` (and from `top`) for
// the life of the object.
class ReadOnlyFolders {
public:
    ReadOnlyFolders(const fs::path& top, const std::vector<fs::path>& files) {
        folders_.push_back(top);
        for (const fs::path& f : files)
            folders_.push_back(f.parent_path());
        for (const fs::path& folder : folders_)
            fs::permissions(
                folder, fs::perms::owner_write | fs::perms::group_write | fs::perms::others_write,
                fs::perm_options::remove);
    }
    ~ReadOnlyFolders() {
        for (const fs::path& folder : folders_)
            fs::permissions(folder, fs::perms::owner_write, fs::perm_options::add);
    }
    ReadOnlyFolders(const ReadOnlyFolders&) = delete;
    ReadOnlyFolders& operator=(const ReadOnlyFolders&) = delete;

private:
    std::vector<fs::path> folders_;
};

// Uses up the blocks (`inodes` false) or the inodes of the file system that
// holds `folder`.
void fill(const fs::path& folder, bool inodes) {
    if (inodes) {
        for (int i = 0;; ++i) {
            const int fd = ::open((folder / ("inode-" + std::to_string(i))).c_str(),
                                  O_WRONLY | O_CREAT | O_EXCL, 0644);
            if (fd < 0)
                return;
            ::close(fd);
        }
    }
    const int fd = ::open((folder / "filler").c_str(), O_WRONLY | O_CREAT | O_EXCL, 0644);
    const std::vector<char> block(4096, 'f');
    while (fd >= 0 && ::write(fd, block.data(), block.size()) > 0) {
    }
    std::vector<char> one(1, 'f');
    while (fd >= 0 && ::write(fd, one.data(), 1) > 0) {
    }
    ::close(fd);
}

std::vector<std::string> listing(const fs::path& folder) {
    std::vector<std::string> names;
    std::error_code ec;
    for (fs::recursive_directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec))
        names.push_back(it->path().string());
    std::sort(names.begin(), names.end());
    return names;
}

// Points the XDG variables at `folder` for the life of the object.
struct XdgAt {
    explicit XdgAt(const fs::path& folder)
        : data("XDG_DATA_HOME", (folder / "data").string()),
          config("XDG_CONFIG_HOME", (folder / "config").string()) {}
    ScopedEnv data, config;
};

// Flushes of the files under `folder` fail with EIO, in this process and in
// the converter's copy that has the fault built in, while the object lives.
struct IoErrorsUnder {
    explicit IoErrorsUnder(const fs::path& folder)
        : under("KILN_EIO_UNDER", fs::canonical(folder).string()) {}
    ScopedEnv under;
};

// The files a writer writes in `folder`: the first is the one its message names.
std::vector<fs::path> filesOf(Writer w, const fs::path& folder) {
    switch (w) {
    case Writer::SaveCursor:
        return {folder / "old.cur"};
    case Writer::ExportXCursor:
        return {folder / "old-pointer"};
    case Writer::ExportIconSet:
        return {folder / "old-set.ico"};
    case Writer::Preview:
        return {PreviewPath(folder.string())};
    case Writer::Associations:
        return {folder / "data/applications/pixelkiln.desktop", folder / "config/mimeapps.list"};
    case Writer::ConvertOne:
        return {folder / "out.ico"};
    case Writer::ConvertBatch:
        return {folder / "pattern.ico"};
    default:
        return {folder / "old.ico"};
    }
}

Bitmap picture() {
    Bitmap b(32, 32, RGB(250, 10, 10));
    for (int i = 0; i < 32; ++i)
        b.at(i, 31 - i) = RGB(0, 0, 255);
    b.at(31, 0) = TransparentColor;
    return b;
}

// What a command may not change when it fails.
struct EditorState {
    Bitmap image;
    std::size_t undo, redo;
    std::int32_t undoCount;
    std::optional<Bitmap> current;
    std::string currentFile, caption;
    bool modified;

    explicit EditorState(const Editor& e)
        : image(e.surfaces.picReal.image()), undo(e.history.undoSize()), redo(e.history.redoSize()),
          undoCount(e.history.UndoCount()), current(e.history.current()),
          currentFile(e.document.CurrentFile), caption(e.document.Caption),
          modified(e.document.ImageModified) {}
    bool operator==(const EditorState&) const = default;
};

struct FaultRow {
    Writer writer;
    Fault fault;
};

class FaultTable : public ::testing::TestWithParam<FaultRow> {
protected:
    TempFolder dir;
    TestEditor t;
    Editor& e = t.e;
    fs::path program = dir.path / "program"; // the preview file's folder, on another file system

    FaultTable() {
        fs::create_directory(program);
        UseSettingsFolder(dir.file("settings"));
        e.paths.programFolder = program.string();
        e.paths.programPath = "/opt/pixelkiln/kilnedit";
        e.document.CurrentFile = "/icons/earlier.ico";
        e.document.Caption = captionFor(e.document.CurrentFile);
        e.surfaces.picReal = Surface(32, 32, TransparentColor);
        e.surfaces.picReal.setPicture(Bitmap(32, 32, White));
        PaintDown(e);
        e.surfaces.picReal.setPicture(picture());
        PaintDown(e);
        (void)e.history.UndoStep(); // something to redo as well
        e.surfaces.picReal.setPicture(picture());
        e.document.ImageModified = true;
    }
    ~FaultTable() override { UseSettingsFolder(""); }

    // Runs the writer's command on files in `folder`; the message it showed
    // or printed ("" for none).
    std::string run(Writer w, const fs::path& folder, const char* converter) {
        const std::string target = filesOf(w, folder).front().string();
        switch (w) {
        case Writer::Preview: {
            e.paths.programFolder = folder.string();
            SaveTemp(e);
            e.paths.programFolder = program.string();
            return shown();
        }
        case Writer::ExportXCursor:
            t.dialogs.saves.push_back(FileChoice{target, 1});
            mnuExportXCursor_Click(e);
            return shown();
        case Writer::ExportIconSet:
            // Bitmap images and the 256 x 256 PNG one.
            t.dialogs.iconSets.push_back(IconSetChoice{OutputKind::IconSet, {16, 32, 48, 256}});
            t.dialogs.saves.push_back(FileChoice{target, 1});
            mnuExportIconSet_Click(e);
            return shown();
        case Writer::Associations: {
            const XdgAt xdg(folder);
            t.dialogs.answers = {Answer::Yes};
            mnuAssoc_Click(e);
            return shown(1); // after the question
        }
        case Writer::ConvertOne:
        case Writer::ConvertBatch: {
            // The converter or its copy with the I/O errors built in.
            const ProgramRun converted =
                w == Writer::ConvertOne
                    ? runProgram(converter, {Png, target})
                    : runProgram(converter, {"--type", "ico24", "--out-dir", folder.string(), Png});
            const std::string& err = converted.err;
            const bool usage = err.find("Try 'kilnconv --help'") != std::string::npos;
            EXPECT_EQ(converted.exitCode, err.empty() ? 0 : usage ? 2 : 1) << err;
            const std::string prefix = "kilnconv: ";
            if (err.rfind(prefix, 0) != 0 || err.back() != '\n')
                return err;
            return err.substr(prefix.size(), err.size() - prefix.size() - 1);
        }
        default:
            t.dialogs.saves.push_back(
                FileChoice{target, static_cast<int>(w) - static_cast<int>(Writer::SaveIcon24) + 1});
            const SaveOutcome outcome = mnuSave_Click(e);
            const std::string message = shown();
            EXPECT_EQ(outcome, message.empty() ? SaveOutcome::Saved : SaveOutcome::Failed);
            return message;
        }
    }

    // The messages shown from the `first` on, joined.
    std::string shown(std::size_t first = 0) const {
        std::string all;
        for (std::size_t i = first; i < t.dialogs.shown.size(); ++i)
            all += (all.empty() ? "" : " | ") + t.dialogs.shown[i].text;
        return all;
    }
};

TEST_P(FaultTable, TheUserIsToldAndNothingIsLostOrLeftBehind) {
    const auto [writer, fault] = GetParam();
    const fs::path mountPoint = dir.path / "disk";
    fs::create_directory(mountPoint);
    const fs::path folder = fault == Fault::FolderGone ? mountPoint / "gone" : mountPoint;
    std::optional<SmallFileSystem> disk;
    std::optional<FileSizeLimit> limit;
    std::optional<IoErrorsUnder> ioErrors;
    std::optional<ReadOnlyFolders> readOnlyFolders;
    if (fault == Fault::ReadOnlyFolder && ::geteuid() == 0)
        GTEST_SKIP() << "root writes to any folder; run the suite as an ordinary user";
    if (fault == Fault::DiskFull || fault == Fault::NoInodes || fault == Fault::ReadOnly ||
        fault == Fault::IoError) {
        disk.emplace(mountPoint.string(),
                     fault == Fault::NoInodes ? "size=1m,nr_inodes=32" : "size=256k");
        if (!disk->mounted())
            GTEST_SKIP() << "no tmpfs could be mounted here (needs root and a mount namespace)";
    }

    // The old files, each different from anything the command writes.
    const std::vector<fs::path> files = filesOf(writer, folder);
    std::vector<Bytes> old;
    if (fault != Fault::FolderGone) {
        for (const fs::path& f : files) {
            fs::create_directories(f.parent_path());
            old.push_back(writer == Writer::Preview
                              ? savedFileBytes(Bitmap(32, 32, RGB(0, 128, 0)), PreviewFileType)
                              : Bytes(700 + old.size(), 0x11));
            writeBytes(f, old.back());
        }
    }
    switch (fault) {
    case Fault::DiskFull:
        fill(folder, false);
        break;
    case Fault::SizeLimit:
        limit.emplace(100); // less than any file written here
        break;
    case Fault::NoInodes:
        fill(folder, true);
        break;
    case Fault::ReadOnly:
        ASSERT_TRUE(disk->makeReadOnly());
        break;
    case Fault::ReadOnlyFolder:
        readOnlyFolders.emplace(mountPoint, files);
        break;
    case Fault::IoError:
    case Fault::FolderGone:
        break;
    }
    const std::vector<std::string> before = listing(mountPoint);
    const EditorState state(e);
    // What the preview shows when its file can be written, for comparison.
    TestEditor reference;
    reference.e.paths.programFolder = program.string();
    reference.e.surfaces.picReal = Surface(32, 32, TransparentColor);
    reference.e.surfaces.picReal.setPicture(e.surfaces.picReal.image());
    SaveTemp(reference.e);

    if (fault == Fault::IoError)
        ioErrors.emplace(folder);
    const std::string message =
        run(writer, folder, fault == Fault::IoError ? KILNCONV_IO_ERRORS_PATH : KILNCONV_PATH);
    limit.reset();
    ioErrors.reset();
    readOnlyFolders.reset();

    const std::string target = files.front().string();
    std::string expected;
    switch (fault) {
    case Fault::DiskFull:
    case Fault::NoInodes:
        expected = "Error # 61 - Disk full: " + target;
        break;
    case Fault::SizeLimit:
        // The limit holds on every file system: the cursor fails where it is
        // first written, in the program's folder.
        expected = "Error # 61 - Disk full: " +
                   (writer == Writer::SaveCursor ? PreviewPath(program.string()) : target);
        break;
    case Fault::ReadOnly:
        expected = "Error # 70 - Permission denied: " + target + " (read-only file system)";
        break;
    case Fault::IoError:
        expected = "Error # 57 - Device I/O error: " + target;
        break;
    case Fault::FolderGone:
        // The converter checks its output folder once, before any input.
        expected = writer == Writer::ConvertBatch
                       ? "the folder " + folder.string() + " does not exist\nTry 'kilnconv --help'."
                       : "Error # 76 - Path not found: " + target;
        break;
    case Fault::ReadOnlyFolder:
        expected = "Error # 70 - Permission denied: " + target;
        break;
    }
    if (writer == Writer::Preview) {
        // The program's own file: a failure is not reported, the small view is
        // drawn from the bytes in memory.
        EXPECT_EQ(message, "");
        EXPECT_EQ(e.surfaces.picReal16.image(), reference.e.surfaces.picReal16.image());
        // Old, new or gone (removed when written part way), never part of each.
        if (!old.empty() && fs::exists(files.front())) {
            const Bytes now = readBytes(files.front());
            EXPECT_TRUE(now == old.front() ||
                        now == savedFileBytes(e.surfaces.picReal.image(), PreviewFileType))
                << "the preview file is neither the old one nor the new one whole";
        }
    } else {
        EXPECT_EQ(message, expected);
        for (std::size_t i = 0; i < old.size(); ++i)
            EXPECT_EQ(readBytes(files[i]), old[i]) << files[i];
    }
    std::vector<std::string> after = listing(mountPoint);
    if (writer == Writer::Preview && !old.empty() && !fs::exists(files.front())) {
        after.push_back(files.front().string()); // removed on purpose, see above
        std::sort(after.begin(), after.end());
    }
    EXPECT_EQ(after, before) << "a file was left behind or lost";
    EXPECT_TRUE(EditorState(e) == state) << "the editor's image, history or naming changed";
}

std::vector<FaultRow> everyRow() {
    std::vector<FaultRow> rows;
    for (int w = 0; w <= static_cast<int>(Writer::ConvertBatch); ++w)
        for (int f = 0; f <= static_cast<int>(Fault::ReadOnlyFolder); ++f)
            // The association files' folders are made as they are needed, so
            // a folder that has gone is no fault for them.
            if (w != static_cast<int>(Writer::Associations) ||
                f != static_cast<int>(Fault::FolderGone))
                rows.push_back({static_cast<Writer>(w), static_cast<Fault>(f)});
    return rows;
}

INSTANTIATE_TEST_SUITE_P(EveryFileWritten, FaultTable, ::testing::ValuesIn(everyRow()),
                         [](const ::testing::TestParamInfo<FaultRow>& row) {
                             return std::string(nameOf(row.param.writer)) + "_" +
                                    nameOf(row.param.fault);
                         });

} // namespace
