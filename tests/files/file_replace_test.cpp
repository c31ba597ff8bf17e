// Replacing a file the user named, whatever stands at that name, and leaving
// nothing behind when the converter is stopped part way.
#include "codec/convert/convert.h"
#include "files/read.h"
#include "files/staged_files.h"
#include "files/write.h"
#include "iconfile/icon_test_files.h"
#include "support/file_faults.h"
#include "support/kilnconv.h"

#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <fcntl.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

extern char** environ;

using namespace testicons;
namespace fs = std::filesystem;

namespace {

const Bytes NewContent(1150, 0x5A);
const std::string Png = std::string(KILN_TEST_DATA) + "/valid/pattern.png";

using testfaults::namesIn;

// Looks for ".kiln-" anywhere in a name, the mark by which these tests know a temporary file. If
// the naming of temporary files changes, this has to change too, or the checks for leftovers would
// pass without testing anything.
bool hasTemporary(const fs::path& dir) {
    for (const std::string& name : namesIn(dir))
        if (name.find(".kiln-") != std::string::npos)
            return true;
    return false;
}

TEST(ReplaceFile, EveryNameTheFileSystemTakesCanBeWrittenAndReplaced) {
    TempFolder dir;
    // Linux file systems commonly allow 255 bytes in a name. These lengths leave 18, 9 and 0 bytes
    // to spare, so a temporary name made by adding a longer suffix to the target's name would be
    // refused.
    for (std::size_t length : {237u, 246u, 255u}) {
        // The length counts the extension: 255 is 251 letters and the four bytes of ".ico".
        const std::string name = std::string(length - 4, 'n') + ".ico";
        const std::string path = dir.file(name);
        // The first call creates the file and the second replaces it, two cases that can fail
        // separately.
        ASSERT_FALSE(fileio::replaceFile(path, Bytes(10, 1))) << length;
        const auto error = fileio::replaceFile(path, NewContent); // over an existing one
        ASSERT_FALSE(error) << length << ": " << error->message();
        EXPECT_EQ(readBytes(path), NewContent);
        // The staged route has to cope with the same names: stage prepares the new bytes and
        // commit puts them in place, an empty result meaning that nothing failed.
        fileio::StagedFiles staged;
        ASSERT_FALSE(staged.stage(path, Bytes(3, 7))) << length;
        EXPECT_TRUE(staged.commit().empty());
        EXPECT_EQ(readBytes(path), Bytes(3, 7));
        EXPECT_EQ(namesIn(dir.path), std::vector<std::string>{name});
        // Clears the folder, so that the next length again expects exactly one name in it.
        fs::remove(path);
    }
}

TEST(ReplaceFile, ALinkIsFollowedToItsFileEvenWhenThatIsNotThereYet) {
    TempFolder dir;
    fs::create_directory(dir.path / "real");
    const struct {
        const char* link;
        std::string to; // as stored in the link
        const char* written;
    } rows[] = {
        {"dangling.ico", "real/new.ico", "real/new.ico"},
        {"absolute.ico", dir.file("real/abs.ico"), "real/abs.ico"},
        {"chain.ico", "dangling.ico", "real/new.ico"}, // a link to a link
    };
    // The order of the rows matters: chain.ico points to dangling.ico, which the first row
    // creates. By then real/new.ico exists too, so the chain covers replacing a file where the
    // first row covers creating one.
    for (const auto& r : rows) {
        // A relative target counts from the folder that holds the link, not from the working
        // directory, so "real/new.ico" has to end up under dir.
        fs::create_symlink(r.to, dir.path / r.link);
        const auto error = fileio::replaceFile(dir.file(r.link), NewContent);
        ASSERT_FALSE(error) << r.link << ": " << error->message();
        EXPECT_TRUE(fs::is_symlink(dir.path / r.link)) << r.link;
        EXPECT_EQ(readBytes(dir.path / r.written), NewContent) << r.link;
    }
    // The two links name each other, so following them never reaches a file; the error has to name
    // the path the caller gave, not a link met on the way.
    fs::create_symlink("ring2.ico", dir.path / "ring1.ico");
    fs::create_symlink("ring1.ico", dir.path / "ring2.ico");
    const auto ring = fileio::replaceFile(dir.file("ring1.ico"), NewContent);
    ASSERT_TRUE(ring);
    EXPECT_EQ(ring->message(), "Error # 75 - Path/File access error: " + dir.file("ring1.ico") +
                                   " (too many symbolic links)");
    EXPECT_TRUE(fs::is_symlink(dir.path / "ring1.ico"));
    // Both folders are searched, because a temporary file could lie beside the link or beside the
    // file it leads to.
    EXPECT_FALSE(hasTemporary(dir.path) || hasTemporary(dir.path / "real"));
}

TEST(ReplaceFile, OnlyAPlainWritableFileIsReplaced) {
    TempFolder dir;
    const std::string pipe = dir.file("pipe.ico");
    // Nothing reads this pipe, so an ordinary open for writing would block for ever. The refusal
    // has to come before such an open.
    ASSERT_EQ(::mkfifo(pipe.c_str(), 0644), 0);
    const std::string readOnly = dir.file("locked.ico");
    writeBytes(readOnly, Bytes(4, 9));
    fs::permissions(readOnly, fs::perms::owner_read | fs::perms::group_read);
    const std::string viaLink = dir.file("null.ico");
    fs::create_symlink("/dev/null", viaLink);
    const struct {
        std::string path;
        std::string message;
    } rows[] = {
        {pipe, "Error # 75 - Path/File access error: " + pipe + " is a pipe, not a file"},
        {"/dev/null", "Error # 75 - Path/File access error: /dev/null is a device, not a file"},
        {viaLink, "Error # 75 - Path/File access error: " + viaLink + " is a device, not a file"},
        // Refused for root too, who could write it.
        {readOnly, "Error # 70 - Permission denied: " + readOnly},
    };
    for (const auto& r : rows) {
        const auto error = fileio::replaceFile(r.path, NewContent);
        ASSERT_TRUE(error) << r.path;
        EXPECT_EQ(error->message(), r.message);
        // Staging has to refuse the target at once with the same message, rather than leave the
        // fault for commit to find.
        fileio::StagedFiles staged;
        const auto stagedError = staged.stage(r.path, NewContent);
        ASSERT_TRUE(stagedError) << r.path;
        EXPECT_EQ(stagedError->message(), r.message);
        // The source does not exist either, so getting the target's message shows that moveFile
        // checks the target first.
        const auto moved = fileio::moveFile(dir.file("none"), r.path);
        ASSERT_TRUE(moved) << r.path;
        EXPECT_EQ(moved->message(), r.message);
    }
    // lstat does not open the pipe, so it cannot block; the type shows that no plain file took the
    // pipe's place.
    struct stat st {};
    ASSERT_EQ(::lstat(pipe.c_str(), &st), 0);
    EXPECT_TRUE(S_ISFIFO(st.st_mode));
    EXPECT_EQ(readBytes(readOnly), Bytes(4, 9));
    EXPECT_TRUE(fs::is_symlink(viaLink));
    EXPECT_FALSE(hasTemporary(dir.path));
}

TEST(ReplaceFile, KeepsTheOwnerGroupAndModeOfTheReplacedFile) {
    TempFolder dir;
    const std::string path = dir.file("shared.ico");
    writeBytes(path, Bytes(10, 0));
    const bool root = ::geteuid() == 0;
    // Only root may give a file to another owner. The ids are plain numbers and need no matching
    // accounts.
    if (root) {
        ASSERT_EQ(::chown(path.c_str(), 4321, 8765), 0);
    }
    ASSERT_EQ(::chmod(path.c_str(), 02640), 0); // set-group-id survives a change of owner
    struct stat before {};
    ASSERT_EQ(::stat(path.c_str(), &before), 0);
    ASSERT_FALSE(fileio::replaceFile(path, NewContent));
    struct stat after {};
    ASSERT_EQ(::stat(path.c_str(), &after), 0);
    // The new inode number is what gives the next checks their meaning: a file written over in
    // place would keep its owner and mode without any work.
    EXPECT_NE(after.st_ino, before.st_ino); // a new file, not the old one written over
    EXPECT_EQ(after.st_uid, before.st_uid);
    EXPECT_EQ(after.st_gid, before.st_gid);
    // The mask 07777 drops the file type but keeps the set-id and sticky bits with the
    // permissions; 0777 would miss the loss of the set-group-id bit in 02640.
    EXPECT_EQ(after.st_mode & 07777, before.st_mode & 07777);
    EXPECT_EQ(readBytes(path), NewContent);
    // The skip stands last, so an ordinary user's run has already made every check above and only
    // then reports what it could not cover.
    if (!root)
        GTEST_SKIP() << "another owner needs root; the mode alone was checked";
}

TEST(ReadFile, APipeIsReadToItsEndUpToTheBound) {
    // An empty pipe is a successful read of no bytes, and the limit is inclusive: 100 passes where
    // 101 fails. The 200000 bytes exceed the usual 65536 a Linux pipe holds, so that row needs
    // repeated reads.
    const struct {
        std::size_t size;
        std::size_t limit;
        bool read;
    } rows[] = {{0, 100, true}, {100, 100, true}, {101, 100, false}, {200000, 300000, true}};
    for (const auto& r : rows) {
        int fds[2];
        ASSERT_EQ(::pipe(fds), 0);
        const Bytes sent(r.size, 0x33);
        // Writing from this thread would block once the pipe was full, with no one reading yet.
        // The writer closes its end when done, and that close is the end of file the reader waits
        // for.
        std::thread writer([&] {
            std::size_t done = 0;
            while (done < sent.size()) {
                // A write may take only part of the bytes, so the loop goes on from where the last
                // one stopped.
                const ssize_t n = ::write(fds[1], sent.data() + done, sent.size() - done);
                if (n <= 0)
                    break; // the reader gave up
                done += static_cast<std::size_t>(n);
            }
            ::close(fds[1]);
        });
        // This name lets readFile open the pipe by path like any other file, though its size
        // cannot be known beforehand.
        const std::string path = "/proc/self/fd/" + std::to_string(fds[0]);
        KilnError error;
        const auto got = fileio::readFile(path, error, r.limit);
        ::close(fds[0]);
        // The read end is closed before the join, so a writer still blocked on a full pipe cannot
        // keep the test waiting for ever.
        writer.join();
        if (r.read) {
            ASSERT_TRUE(got) << r.size << ": " << error.message();
            EXPECT_EQ(*got, sent);
        } else {
            ASSERT_FALSE(got) << r.size;
            EXPECT_EQ(error.message(), "Error # 75 - Path/File access error: " + path +
                                           " is too large to be a picture");
        }
    }
}

TEST(Kilnconv, ReadsAPictureFromStandardInput) {
    TempFolder dir;
    const std::string out = dir.file("piped.ico");
    const Bytes png = readBytes(Png);
    const ProgramRun run = kilnconv({"/dev/stdin", out}, {.input = png});
    EXPECT_EQ(run.exitCode, 0) << run.err;
    KilnError error;
    // The command names no type, so equal bytes also show that Icon24 is what the converter picks
    // for this picture.
    const auto direct = convertedBytes(Png, IconType::Icon24, error);
    ASSERT_TRUE(direct) << error.message();
    EXPECT_EQ(readBytes(out), *direct);

    Bytes huge = readBytes(Png);
    // One byte over the bound, and still beginning with a valid picture, so it is the size that is
    // refused and not the format.
    huge.resize(fileio::MaxReadBytes + 1, 0);
    const ProgramRun big = kilnconv({"/dev/stdin", dir.file("big.ico")}, {.input = huge});
    EXPECT_EQ(big.exitCode, 1);
    EXPECT_EQ(big.err, "kilnconv: Error # 75 - Path/File access error: /dev/stdin is too large "
                       "to be a picture\n");
    // The refused run must not leave a big.ico, not even an empty one.
    EXPECT_EQ(namesIn(dir.path), std::vector<std::string>{"piped.ico"});
}

TEST(Kilnconv, ARefusedOutputIsReportedAndLeftAsItWas) {
    TempFolder dir;
    const std::string locked = dir.file("locked.ico");
    writeBytes(locked, Bytes(4, 9));
    ::chmod(locked.c_str(), 0444);
    const std::string pipe = dir.file("pipe.ico");
    ASSERT_EQ(::mkfifo(pipe.c_str(), 0644), 0);
    const struct {
        std::string output;
        std::string message;
    } rows[] = {
        {locked, "Error # 70 - Permission denied: " + locked},
        {pipe, "Error # 75 - Path/File access error: " + pipe + " is a pipe, not a file"},
    };
    // The same refusals as in the replaceFile test, now seen from outside: exit status 1 and one
    // line on standard error.
    for (const auto& r : rows) {
        const ProgramRun run = kilnconv({Png, r.output});
        EXPECT_EQ(run.exitCode, 1);
        EXPECT_EQ(run.err, "kilnconv: " + r.message + "\n");
    }
    EXPECT_EQ(readBytes(locked), Bytes(4, 9));
    EXPECT_FALSE(hasTemporary(dir.path));
}

// A batch whose second input is a pipe no one writes: kilnconv has written the
// first output beside its target and waits there until the signal comes.
TEST(Kilnconv, AnInterruptedBatchRemovesItsTemporaryFilesAndEndsByTheSignal) {
    for (int signal : {SIGINT, SIGTERM, SIGHUP}) {
        TempFolder dir;
        const std::string out = dir.file("out");
        fs::create_directory(out);
        writeBytes(dir.file("out/pattern.ico"), Bytes(6, 1)); // an old output stays whole
        const std::string stall = dir.file("stall.png");
        ASSERT_EQ(::mkfifo(stall.c_str(), 0644), 0);
        const std::vector<std::string> args{"--type", "ico24", "--out-dir", out, Png, stall};
        // argv holds pointers into the strings of args, so args must stay unchanged until the
        // process has started; the list has to end with a null pointer.
        std::vector<char*> argv{const_cast<char*>(KILNCONV_PATH)};
        for (const std::string& a : args)
            argv.push_back(const_cast<char*>(a.c_str()));
        argv.push_back(nullptr);
        pid_t pid = 0;
        ASSERT_EQ(posix_spawn(&pid, KILNCONV_PATH, nullptr, nullptr, argv.data(), environ), 0);
        // Waits for the first output's temporary file; no time limit is asserted,
        // the loop only bounds a run that went wrong.
        bool staged = false;
        // Sending the signal earlier could stop kilnconv before it had anything to remove. The
        // bound is 6000 waits of 10 ms, about a minute.
        for (int i = 0; i < 6000 && !staged; ++i) {
            staged = hasTemporary(out);
            if (!staged)
                std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        // EXPECT rather than ASSERT: the test has to go on to stop and reap the child even when no
        // temporary file appeared.
        EXPECT_TRUE(staged) << "kilnconv wrote no temporary file";
        ::kill(pid, signal);
        int status = 0;
        ASSERT_EQ(::waitpid(pid, &status, 0), pid);
        // True only if the signal itself ended the process. A handler that cleaned up and then
        // called exit would fail here, and a calling shell could not tell that the run was
        // interrupted.
        ASSERT_TRUE(WIFSIGNALED(status)) << "exit status " << status;
        EXPECT_EQ(WTERMSIG(status), signal);
        // The one name left shows that the temporary file is gone, and the old six bytes that the
        // finished first output was never put in place.
        EXPECT_EQ(namesIn(out), std::vector<std::string>{"pattern.ico"}) << strsignal(signal);
        EXPECT_EQ(readBytes(dir.file("out/pattern.ico")), Bytes(6, 1));
    }
}

} // namespace
