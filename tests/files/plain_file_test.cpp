// readPlainFile: what a reader that takes plain files alone is handed when
// the name leads elsewhere. Every row must come back at once with what the
// file is, never wait on a pipe or read a device to its end.
#include "files/read.h"

#include "support/temp_folder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;
using testfiles::TempFolder;

// A listening Unix socket bound at `path`, closed with the test.
struct BoundSocket {
    int fd = -1;
    explicit BoundSocket(const std::string& path) {
        fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
        // Zeroed first because the copy below writes no terminator; the bytes after the path are
        // already NUL.
        sockaddr_un address{};
        address.sun_family = AF_UNIX;
        // Stopping one byte short of the array keeps its last byte zero, so even a path that fills
        // the field stays terminated.
        path.copy(address.sun_path, sizeof address.sun_path - 1);
        ::bind(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address);
    }
    // Closing the descriptor does not remove the socket's name from the folder.
    ~BoundSocket() { ::close(fd); }
};

TEST(ReadPlainFile, RefusesWhatIsNoPlainFileSayingWhatItIs) {
    TempFolder dir;
    const fs::path d = dir.path;
    // Nothing ever opens the pipe for writing, so a reader that simply opened it would block here
    // and hang the test.
    ASSERT_EQ(::mkfifo((d / "pipe").c_str(), 0600), 0);
    // The device is reached through a link and never ends, so the reader has to judge the target,
    // not the link, and do so before reading.
    fs::create_symlink("/dev/zero", d / "zero");
    fs::create_directory(d / "folder");
    fs::create_symlink("nowhere", d / "dangling");
    // A link may be made before its target exists, which lets the two point at each other;
    // following either one never arrives at a file.
    fs::create_symlink("loop-b", d / "loop-a");
    fs::create_symlink("loop-a", d / "loop-b");
    BoundSocket socket((d / "socket").string());
    const struct {
        const char* name;
        int number;
        const char* said;
    } rows[] = {
        {"pipe", error_code::PathFileAccess, " is a pipe, not a file"},
        {"zero", error_code::PathFileAccess, " is a device, not a file"},
        {"folder", error_code::PathFileAccess, " is a folder"},
        {"dangling", error_code::FileNotFound, "File not found: "},
        {"loop-a", error_code::PathFileAccess, "(too many symbolic links)"},
        {"socket", error_code::PathFileAccess, "socket"},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        KilnError error;
        EXPECT_FALSE(fileio::readPlainFile(dir.file(row.name), error, 1024, "a test file"));
        EXPECT_EQ(error.number, row.number) << error.description;
        EXPECT_NE(error.description.find(row.said), std::string::npos) << error.description;
        // The texts in the table are only fragments, so the full path is looked for separately.
        EXPECT_NE(error.description.find(dir.file(row.name)), std::string::npos);
    }
}

TEST(ReadPlainFile, ReadsAPlainFileOrALinkToOneWithinItsBound) {
    TempFolder dir;
    // 100 bytes against a bound of 100: the bound is inclusive.
    testfiles::writeBytes(dir.file("small"), Bytes(100, 7));
    fs::create_symlink("small", dir.path / "link");
    KilnError error;
    for (const char* name : {"small", "link"}) {
        const std::optional<Bytes> read = fileio::readPlainFile(dir.file(name), error, 100, "x");
        ASSERT_TRUE(read) << error.description;
        EXPECT_EQ(*read, Bytes(100, 7));
    }

    // One byte over the bound is refused outright, not cut to 100 bytes. The whole message is
    // compared, since it carries both sizes and the description passed as last argument.
    testfiles::writeBytes(dir.file("big"), Bytes(101, 7));
    EXPECT_FALSE(fileio::readPlainFile(dir.file("big"), error, 100, "a test file"));
    EXPECT_EQ(error.description,
              "Path/File access error: " + dir.file("big") +
                  " is too large: 101 bytes, where a test file holds at most 100");
}

TEST(ReadPlainFile, ANameWithControlCharactersIsShownEscaped) {
    TempFolder dir;
    // No such file is created, so the call fails and its message has to show the name. The
    // expected text escapes only the last part, which relies on the temporary folder's own path
    // needing no escapes.
    const std::string path = dir.file("a\nb\x1B[2J");
    KilnError error;
    EXPECT_FALSE(fileio::readPlainFile(path, error, 100, "x"));
    EXPECT_EQ(error.description, "File not found: " + dir.file("a\\nb\\x1b[2J"));
}

} // namespace
