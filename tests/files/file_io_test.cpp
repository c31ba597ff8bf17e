/*
 * Drives the fileio functions that replace, write, overwrite, move and read files against real
 * file system faults, then checks the bytes on disk, the folder's names and the error reported.
 * The writing and moving calls return an optional error, so ASSERT_FALSE on their result means
 * success; readFile instead returns the content and fills an error passed to it. Most tests work
 * in a TempFolder of their own, while a few need special places such as /proc, /dev/full and
 * /dev/shm. The errno table in the middle fixes the numbers and wording that the other tests meet
 * through actual failures.
 */
#include "files/errors.h"
#include "files/read.h"
#include "files/write.h"
#include "iconfile/icon_test_files.h"
#include "support/file_faults.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <csignal>
#include <cstring>
#include <fcntl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

using namespace testicons;
namespace fs = std::filesystem;

namespace {

using testfaults::FileSizeLimit;
using testfaults::namesIn;

// The byte 0x5A differs from the fillers used for old files here, so old and new content cannot be
// mistaken for each other.
const Bytes NewContent(3266, 0x5A);

TEST(ReplaceFile, AWriteThatFailsPartWayLeavesTheOldFileWhole) {
    TempFolder dir;
    const std::string path = dir.file("smile.ico");
    const Bytes old(700, 0x11);
    writeBytes(path, old);
    std::optional<KilnError> error;
    {
        // The limit of 1000 lies between the old file's 700 bytes and the new 3266, so the write
        // can start but not finish. The inner block ends the limit before the checks run.
        FileSizeLimit limit(1000);
        error = fileio::replaceFile(path, NewContent);
    }
    ASSERT_TRUE(error);
    EXPECT_EQ(error->number, error_code::DiskFull);
    EXPECT_EQ(error->description, "Disk full: " + path);
    EXPECT_EQ(readBytes(path), old);
    EXPECT_EQ(namesIn(dir.path), std::vector<std::string>{"smile.ico"}); // nothing left beside it
}

TEST(ReplaceFile, WritesTheNewContentAndLeavesNothingBeside) {
    TempFolder dir;
    const std::string path = dir.file("smile.ico");
    // The old file is longer than the new content: writing over it without cutting it would leave
    // 9000 - 3266 = 5734 old bytes at the end, and the comparison would fail.
    writeBytes(path, Bytes(9000, 0x11));
    ASSERT_FALSE(fileio::replaceFile(path, NewContent));
    EXPECT_EQ(readBytes(path), NewContent);
    EXPECT_EQ(namesIn(dir.path), std::vector<std::string>{"smile.ico"});
}

TEST(ReplaceFile, KeepsTheOldFilesPermissions) {
    TempFolder dir;
    const std::string path = dir.file("smile.ico");
    writeBytes(path, Bytes(10, 0));
    // This is mode 0640, which differs from both 0600, usual for temporary files, and 0644, usual
    // for new ones. A match afterwards therefore has to come from the old file.
    fs::permissions(path, fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
    ASSERT_FALSE(fileio::replaceFile(path, NewContent));
    EXPECT_EQ(fs::status(path).permissions(),
              fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
}

TEST(ReplaceFile, ReplacesTheFileALinkNamesAndKeepsTheLink) {
    TempFolder dir;
    const std::string real = dir.file("real.ico");
    const std::string link = dir.file("link.ico");
    writeBytes(real, Bytes(10, 0));
    fs::create_symlink(real, link);
    // Renaming a new file onto the link's own path would put a plain file in place of the link and
    // leave real.ico old; the two checks below catch both.
    ASSERT_FALSE(fileio::replaceFile(link, NewContent));
    EXPECT_TRUE(fs::is_symlink(link));
    EXPECT_EQ(readBytes(real), NewContent);
}

TEST(ReplaceFile, PathErrorsCarryTheirNumbers) {
    TempFolder dir;
    writeBytes(dir.file("plain"), Bytes(1, 0));
    fs::create_directory(dir.path / "folder.ico");
    // The rows separate a fault in the way to the file (76) from one at the name itself, where a
    // folder already stands (75).
    const struct {
        std::string path;
        int number;
    } rows[] = {
        {dir.file("missing/a.ico"), error_code::PathNotFound},
        {dir.file("plain/a.ico"), error_code::PathNotFound}, // a file where a folder should be
        {dir.file("folder.ico"), error_code::PathFileAccess},
    };
    for (const auto& r : rows) {
        const auto error = fileio::replaceFile(r.path, NewContent);
        ASSERT_TRUE(error) << r.path;
        EXPECT_EQ(error->number, r.number) << r.path << ": " << error->description;
    }
}

TEST(ErrorFromErrno, EachErrnoHasItsNumberAndADescriptionNamingTheFile) {
    const std::string f = "/icons/a.ico";
    const struct {
        int err;
        int number;
        std::string description;
    } rows[] = {
        {EACCES, 70, "Permission denied: " + f},
        {EPERM, 70, "Permission denied: " + f},
        {EROFS, 70, "Permission denied: " + f + " (read-only file system)"},
        {ENOENT, 76, "Path not found: " + f},
        {ENOTDIR, 76, "Path not found: " + f},
        {ENOSPC, 61, "Disk full: " + f},
        {EDQUOT, 61, "Disk full: " + f + " (quota exceeded)"},
        {EFBIG, 61, "Disk full: " + f},
        {EIO, 57, "Device I/O error: " + f},
        {ESTALE, 57, "Device I/O error: " + f + " (stale network file handle)"},
        {ENXIO, 68, "Device unavailable: " + f},
        {ENODEV, 68, "Device unavailable: " + f},
        {EMFILE, 67, "Too many files: " + f + " (too many open files)"},
        {ENFILE, 67, "Too many files: " + f + " (too many open files)"},
        {ENAMETOOLONG, 75, "Path/File access error: " + f + " (name too long)"},
        {EISDIR, 75, "Path/File access error: " + f + " is a folder"},
        {ELOOP, 75, "Path/File access error: " + f + " (too many symbolic links)"},
        {ETXTBSY, 75, "Path/File access error: " + f + " is a running program"},
        {EEXIST, 75, "Path/File access error: " + f + " already exists"},
        {EBUSY, 75, "Path/File access error: " + f + " is busy"},
        {ENOMEM, 7, "Out of memory: " + f},
        {EPROTO, 75, "Path/File access error: " + f}, // anything else
    };
    // The description is compared whole, since users see it; strerror only labels a failing row.
    for (const auto& r : rows) {
        const KilnError error = fileio::errorFromErrno(r.err, f);
        EXPECT_EQ(error.number, r.number) << std::strerror(r.err);
        EXPECT_EQ(error.description, r.description) << std::strerror(r.err);
    }
    // A file to read that is not there is 53, wherever it was looked for.
    EXPECT_EQ(fileio::errorFromErrno(ENOENT, f, fileio::FileUse::Read).message(),
              "Error # 53 - File not found: " + f);
}

TEST(ReplaceFile, AFolderThatTakesNoNewFilesIsPermissionDeniedNotPathNotFound) {
    // /proc exists but refuses new files with ENOENT; the same answer the user
    // must get for a read-only folder (which root, running the tests, could write).
    const std::string path = "/proc/pixelkiln-" + std::to_string(::getpid()) + ".ico";
    const auto error = fileio::replaceFile(path, NewContent);
    ASSERT_TRUE(error);
    EXPECT_EQ(error->message(), "Error # 70 - Permission denied: " + path);
    // The direct write has to translate this ENOENT as well; a plain lookup in the table above
    // would give 76 instead of 70.
    const auto direct = fileio::writeFile(path, NewContent);
    ASSERT_TRUE(direct);
    EXPECT_EQ(direct->number, error_code::PermissionDenied);
}

TEST(ReplaceFile, ANameTooLongIsAnAccessError) {
    TempFolder dir;
    // The name has 300 + 4 = 304 bytes, over the 255 that Linux file systems commonly allow for
    // one part of a path.
    const std::string path = dir.file(std::string(300, 'a') + ".ico");
    const auto error = fileio::replaceFile(path, NewContent);
    ASSERT_TRUE(error);
    EXPECT_EQ(error->message(),
              "Error # 75 - Path/File access error: " + path + " (name too long)");
}

TEST(WriteAll, AFullDeviceIsDiskFull) {
    // /dev/full can be opened for writing, but writes to it fail with ENOSPC, which gives a full
    // disk without filling one.
    const int fd = ::open("/dev/full", O_WRONLY);
    ASSERT_GE(fd, 0);
    // writeAll works on a descriptor the caller opened and still has to close; the path passed
    // with it appears in the message.
    const auto error = fileio::writeAll(fd, NewContent, "/dev/full");
    ::close(fd);
    ASSERT_TRUE(error);
    EXPECT_EQ(error->number, error_code::DiskFull);
    EXPECT_EQ(error->message(), "Error # 61 - Disk full: /dev/full");
}

TEST(OverwriteStart, KeepsTheLengthAndTheBytesAfter) {
    TempFolder dir;
    const std::string path = dir.file("a.ico");
    writeBytes(path, Bytes{1, 2, 3, 4, 5, 6});
    ASSERT_FALSE(fileio::overwriteStart(path, Bytes{9, 9}));
    // Two bytes go over the first two of six: 1, 2 become 9, 9 and 3 to 6 stay, so the file is
    // neither cut nor replaced by the short content.
    EXPECT_EQ(readBytes(path), Bytes({9, 9, 3, 4, 5, 6}));
    // A missing file is an error here, not a reason to create one.
    const auto error = fileio::overwriteStart(dir.file("none.ico"), Bytes{9});
    ASSERT_TRUE(error);
    EXPECT_EQ(error->number, error_code::FileNotFound);
}

TEST(MoveFile, ReplacesTheTargetAndRemovesTheSource) {
    TempFolder dir;
    writeBytes(dir.file("temp.ico"), NewContent);
    writeBytes(dir.file("arrow.cur"), Bytes(5, 1));
    ASSERT_FALSE(fileio::moveFile(dir.file("temp.ico"), dir.file("arrow.cur")));
    EXPECT_EQ(readBytes(dir.file("arrow.cur")), NewContent);
    EXPECT_FALSE(fs::exists(dir.file("temp.ico")));
    // The first move used up the source, so the same call again reports 53 for the missing file,
    // although the target exists.
    const auto error = fileio::moveFile(dir.file("temp.ico"), dir.file("arrow.cur"));
    ASSERT_TRUE(error);
    EXPECT_EQ(error->number, error_code::FileNotFound);
}

TEST(MoveFile, CrossesFileSystems) {
    TempFolder dir;
    const fs::path other = "/dev/shm";
    struct stat a {
    }, b{};
    // Different st_dev values prove two file systems. A rename between them fails with EXDEV, so
    // the move has to copy the bytes and then remove the source; on a single file system the test
    // would prove nothing.
    if (::stat(dir.path.c_str(), &a) != 0 || ::stat(other.c_str(), &b) != 0 || a.st_dev == b.st_dev)
        GTEST_SKIP() << "no second file system at hand";
    // This file lies outside the TempFolder, in a folder shared by the whole machine, hence the
    // process id in its name.
    const std::string from = (other / ("pixelkiln-move-" + std::to_string(::getpid()))).string();
    writeBytes(from, NewContent);
    writeBytes(dir.file("arrow.cur"), Bytes(5, 1));
    ASSERT_FALSE(fileio::moveFile(from, dir.file("arrow.cur")));
    EXPECT_EQ(readBytes(dir.file("arrow.cur")), NewContent);
    EXPECT_FALSE(fs::exists(from));
}

TEST(ReadFile, RefusesMissingAndOversizedFiles) {
    TempFolder dir;
    KilnError error;
    EXPECT_FALSE(fileio::readFile(dir.file("none.ico"), error));
    EXPECT_EQ(error.number, error_code::FileNotFound);
    writeBytes(dir.file("big.ico"), Bytes(100, 0));
    // The limit is inclusive: 100 bytes are refused at 99 and accepted at 100.
    EXPECT_FALSE(fileio::readFile(dir.file("big.ico"), error, 99));
    EXPECT_EQ(error.number, error_code::PathFileAccess);
    EXPECT_TRUE(fileio::readFile(dir.file("big.ico"), error, 100));
}

} // namespace
