// kilntheme among other runs and signals: runs at once writing one name take
// their turns, a run stopped by a signal leaves nothing, folders such a run
// left are removed by the next one, and an earlier folder that cannot be
// removed is reported. The stop in the middle of a run and the file that
// cannot be removed come from the copy of the program built with
// faults/io_error_injection.cpp, so no step depends on timing.
#include "codec/icon/icon_type.h"

#include "support/run_program.h"
#include "support/scoped_env.h"
#include "support/temp_folder.h"

#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <map>
#include <spawn.h>
#include <string>
#include <sys/stat.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace {

namespace fs = std::filesystem;
using testfiles::readBytes;
using testfiles::TempFolder;
using testfiles::writeBytes;

Bytes cursorFile(Colour c, HotSpot h) {
    return savedFileBytes(Bitmap(32, 32, c), IconType::Cursor, h);
}

std::vector<std::string> namesIn(const fs::path& folder) {
    std::vector<std::string> names;
    for (const auto& e : fs::directory_iterator(folder))
        names.push_back(e.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

// Every name under a folder, hidden ones and links included, with its bytes.
std::map<std::string, Bytes> contents(const fs::path& folder) {
    std::map<std::string, Bytes> out;
    for (const auto& e : fs::recursive_directory_iterator(folder)) {
        const std::string rel = fs::relative(e.path(), folder).string();
        if (e.is_symlink()) {
            const std::string target = fs::read_symlink(e.path()).string();
            out[rel] = Bytes(target.begin(), target.end());
        } else {
            out[rel] = e.is_regular_file() ? readBytes(e.path()) : Bytes();
        }
    }
    return out;
}

// Starts `program` with its standard output thrown away and its error output
// in `err`.
pid_t start(const char* program, const std::vector<std::string>& args, const std::string& err) {
    std::vector<char*> argv{const_cast<char*>(program)};
    for (const std::string& a : args)
        argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 2, err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    pid_t pid = -1;
    if (posix_spawn(&pid, program, &actions, nullptr, argv.data(), environ) != 0)
        pid = -1;
    posix_spawn_file_actions_destroy(&actions);
    return pid;
}

std::string textIn(const fs::path& p) {
    const Bytes b = readBytes(p);
    return std::string(b.begin(), b.end());
}

// Ten runs at once, each from its own source (an arrow of its own colour),
// over several rounds: every run ends well, and the theme and the scheme in
// place afterwards always come from one run. What each run writes is known
// from a run of the same source alone.
TEST(KilnthemeRuns, RunsAtOnceLeaveOneRunsThemeAndSchemeTogether) {
    constexpr int Runs = 10, Rounds = 6;
    TempFolder work, out;
    std::vector<std::pair<Bytes, Bytes>> made; // each source's X cursor and .cur
    for (int i = 0; i < Runs; ++i) {
        const fs::path source = work.path / ("src" + std::to_string(i));
        fs::create_directories(source);
        writeBytes(source / "Arrow.cur", cursorFile(RGB(20 * i, 100, 7), {i, 2 * i}));
        const fs::path alone = work.path / ("alone" + std::to_string(i));
        fs::create_directories(alone);
        const ProgramRun run =
            runProgram(KILNTHEME_PATH,
                       {source.string(), "--name", "T", "--out-dir", alone.string(), "--windows"});
        ASSERT_EQ(run.exitCode, 0) << run.err;
        made.emplace_back(readBytes(alone / "T" / "cursors" / "default"),
                          readBytes(alone / "T-windows" / "Arrow.cur"));
    }
    const auto whose = [&](const Bytes& xcursor, const Bytes& cur) {
        int x = -1, w = -1;
        for (int i = 0; i < Runs; ++i) {
            x = made[static_cast<std::size_t>(i)].first == xcursor ? i : x;
            w = made[static_cast<std::size_t>(i)].second == cur ? i : w;
        }
        return std::make_pair(x, w);
    };
    for (int round = 0; round < Rounds; ++round) {
        SCOPED_TRACE("round " + std::to_string(round));
        std::vector<pid_t> pids;
        for (int i = 0; i < Runs; ++i)
            pids.push_back(start(KILNTHEME_PATH,
                                 {(work.path / ("src" + std::to_string(i))).string(), "--name", "T",
                                  "--out-dir", out.path.string(), "--windows"},
                                 work.file("err" + std::to_string(i))));
        for (int i = 0; i < Runs; ++i) {
            ASSERT_GT(pids[static_cast<std::size_t>(i)], 0);
            int status = 0;
            ASSERT_EQ(::waitpid(pids[static_cast<std::size_t>(i)], &status, 0),
                      pids[static_cast<std::size_t>(i)]);
            EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0)
                << "run " << i << ": " << textIn(work.file("err" + std::to_string(i)));
        }
        const auto [x, w] = whose(readBytes(out.path / "T" / "cursors" / "default"),
                                  readBytes(out.path / "T-windows" / "Arrow.cur"));
        EXPECT_GE(x, 0);
        EXPECT_EQ(x, w) << "the theme of run " << x << " beside the scheme of run " << w;
        EXPECT_EQ(namesIn(out.path), (std::vector<std::string>{"T", "T-windows"}));
    }
}

// A run held while it flushes its second staging folder (the Windows scheme;
// the theme's is whole by then), then stopped: it ends by the signal, and the
// output folder holds exactly what it held before, the earlier theme and
// scheme whole, no staging folder and no lock file.
TEST(KilnthemeRuns, ASignalMidWayRemovesTheStagingFoldersAndTheLocks) {
    for (const int signal : {SIGINT, SIGTERM, SIGHUP}) {
        SCOPED_TRACE(strsignal(signal));
        TempFolder source, out, work;
        writeBytes(source.path / "Arrow.cur", cursorFile(RGB(1, 2, 3), {1, 1}));
        const std::vector<std::string> args = {source.path.string(), "--name",   "T", "--out-dir",
                                               out.path.string(),    "--windows"};
        ASSERT_EQ(runProgram(KILNTHEME_PATH, args).exitCode, 0);
        const auto before = contents(out.path);
        writeBytes(source.path / "Help.cur", cursorFile(RGB(4, 5, 6), {2, 2}));

        const std::string note = work.file("held");
        const ScopedEnv stall("KILN_STALL_SYNC_OF", "/.T-windows.kiln-");
        const ScopedEnv told("KILN_STALL_NOTE", note);
        const pid_t pid = start(KILNTHEME_IO_ERRORS_PATH, args, work.file("err"));
        ASSERT_GT(pid, 0);
        // The loop only bounds a run that went wrong; the run waits for the
        // signal however long it takes to come.
        for (int i = 0; i < 6000 && !fs::exists(note); ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        EXPECT_TRUE(fs::exists(note)) << "the run was not held: " << textIn(work.file("err"));
        int staging = 0, locks = 0;
        for (const std::string& name : namesIn(out.path)) {
            staging += name.find(".kiln-") != std::string::npos;
            locks += name.size() > 5 && name.compare(name.size() - 5, 5, ".lock") == 0;
        }
        EXPECT_EQ(staging, 2) << "both folders staged when the signal comes";
        EXPECT_EQ(locks, 2);

        ::kill(pid, signal);
        int status = 0;
        ASSERT_EQ(::waitpid(pid, &status, 0), pid);
        ASSERT_TRUE(WIFSIGNALED(status)) << "exit status " << status;
        EXPECT_EQ(WTERMSIG(status), signal);
        EXPECT_EQ(contents(out.path), before);
    }
}

void setAge(const fs::path& p, int seconds) {
    const fs::file_time_type when =
        fs::file_time_type::clock::now() + std::chrono::seconds(seconds);
    fs::last_write_time(p, when);
}

// Folders named as kilntheme stages them, that runs stopped by SIGKILL or a
// power cut left: the next run removes those of its own names that are older
// than itself and belong to its user, links removed and not followed, and
// leaves the rest.
TEST(KilnthemeRuns, TheNextRunRemovesWhatStoppedRunsLeft) {
    TempFolder source, out, elsewhere;
    writeBytes(source.path / "Arrow.cur", cursorFile(RGB(1, 2, 3), {1, 1}));
    writeBytes(elsewhere.path / "precious", Bytes(3, 7));
    const auto leave = [&](const std::string& name, int age) {
        const fs::path left = out.path / name;
        fs::create_directories(left / "cursors");
        writeBytes(left / "cursors" / "default", Bytes(100, 1));
        fs::create_symlink(elsewhere.path / "precious", left / "cursors" / "link");
        fs::create_directory_symlink(elsewhere.path, left / "folder-link");
        setAge(left / "cursors", age);
        setAge(left, age);
    };
    const std::vector<std::string> removed = {".T.kiln-Ab12Cd", ".T-windows.kiln-x9Y8z7",
                                              ".T.kiln-Ab12Cd.old"};
    for (const std::string& name : removed)
        leave(name, -3600);
    const std::vector<std::string> kept = {
        ".T.kiln-Ab12C",      // not a name mkdtemp gives
        ".T.kiln-Ab12Cd.bak", // nor this
        ".Tx.kiln-Ab12Cd",    // another theme's
        ".T.kiln-later1",     // changed after the run started
    };
    for (const std::string& name : kept)
        leave(name, name == ".T.kiln-later1" ? 3600 : -3600);
    writeBytes(out.path / ".T.kiln-file12", Bytes(1, 1)); // not a folder
    std::vector<std::string> keptNames = kept;
    keptNames.push_back(".T.kiln-file12");
    if (::geteuid() == 0) {
        leave(".T.kiln-other1", -3600);
        fs::path other = out.path / ".T.kiln-other1";
        ASSERT_EQ(::lchown(other.c_str(), 65534, 65534), 0);
        setAge(other, -3600);
        keptNames.push_back(".T.kiln-other1");
    }

    const ProgramRun run =
        runProgram(KILNTHEME_PATH, {source.path.string(), "--name", "T", "--out-dir",
                                    out.path.string(), "--windows"});
    ASSERT_EQ(run.exitCode, 0) << run.err;
    EXPECT_EQ(run.err, "");
    std::vector<std::string> want = keptNames;
    want.insert(want.end(), {"T", "T-windows"});
    std::sort(want.begin(), want.end());
    EXPECT_EQ(namesIn(out.path), want);
    EXPECT_EQ(readBytes(elsewhere.path / "precious"), Bytes(3, 7));

    // One that cannot be removed is said, and does not stop the run.
    leave(".T.kiln-stuck1", -3600);
    writeBytes(out.path / ".T.kiln-stuck1" / "cursors" / "stuck", Bytes(1, 2));
    setAge(out.path / ".T.kiln-stuck1" / "cursors", -3600);
    setAge(out.path / ".T.kiln-stuck1", -3600);
    const ScopedEnv refused("KILN_UNLINK_REFUSED", "stuck");
    const ProgramRun stuck =
        runProgram(KILNTHEME_IO_ERRORS_PATH, {source.path.string(), "--name", "T", "--out-dir",
                                              out.path.string(), "--windows"});
    EXPECT_EQ(stuck.exitCode, 0) << stuck.err;
    EXPECT_EQ(stuck.err, "kilntheme: warning: a folder an interrupted run left stays: Error # 70 - "
                         "Permission denied: " +
                             (out.path / ".T.kiln-stuck1").string() + "\n");
    EXPECT_TRUE(fs::exists(out.path / ".T.kiln-stuck1" / "cursors" / "stuck"));
}

// The earlier theme, swapped out of its name, holds a file that cannot be
// removed: the new theme is in place and reported, and the run says which
// folder stayed and fails; the next run removes it.
TEST(KilnthemeRuns, AReplacedFolderThatCannotBeRemovedIsAnError) {
    TempFolder source, out;
    writeBytes(source.path / "Arrow.cur", cursorFile(RGB(1, 2, 3), {1, 1}));
    const std::vector<std::string> args = {source.path.string(), "--name",          "T",
                                           "--out-dir",          out.path.string(), "--windows"};
    ASSERT_EQ(runProgram(KILNTHEME_PATH, args).exitCode, 0);
    writeBytes(out.path / "T" / "cursors" / "stuck", Bytes(1, 2));
    writeBytes(source.path / "Help.cur", cursorFile(RGB(4, 5, 6), {2, 2}));
    {
        const ScopedEnv refused("KILN_UNLINK_REFUSED", "stuck");
        const ProgramRun run = runProgram(KILNTHEME_IO_ERRORS_PATH, args);
        EXPECT_EQ(run.exitCode, 1);
        const std::string said = "kilntheme: Error # 70 - " + (out.path / "T").string() +
                                 " is in place, but the folder it replaced could not be removed: "
                                 "Permission denied: " +
                                 (out.path / ".T.kiln-").string();
        EXPECT_EQ(run.err.rfind(said, 0), 0u) << run.err;
        EXPECT_NE(run.out.find("Help"), std::string::npos) << "the report of the new theme";
    }
    EXPECT_TRUE(fs::is_regular_file(out.path / "T" / "cursors" / "help"));
    EXPECT_TRUE(fs::is_regular_file(out.path / "T-windows" / "Help.cur"));
    EXPECT_EQ(namesIn(out.path).size(), 3u);

    const ProgramRun next = runProgram(KILNTHEME_PATH, args);
    EXPECT_EQ(next.exitCode, 0) << next.err;
    EXPECT_EQ(namesIn(out.path), (std::vector<std::string>{"T", "T-windows"}));
}

} // namespace
