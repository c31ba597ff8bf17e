/*
 * Starts a program with its three standard streams on pipes and feeds and collects them in one
 * poll loop, so that neither side can stall on a full pipe. Each turn sends some of the input and
 * takes what has arrived, until all three of our ends are closed or the deadline passes. Only then
 * is the child reaped and its status turned into an exit code or a note in the error text. The
 * shell variant below just reads standard output to its end.
 */
#include "support/run_program.h"

#include <array>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <poll.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace {

constexpr std::chrono::seconds TimeLimit{60};

// The ends of a pipe, closed with the object. Both are close-on-exec: the
// program gets its own end through dup2, which leaves the flag behind.
class Pipe {
public:
    Pipe() { ok_ = ::pipe2(fd_, O_CLOEXEC) == 0; }
    ~Pipe() {
        close(0);
        close(1);
    }
    Pipe(const Pipe&) = delete;
    Pipe& operator=(const Pipe&) = delete;
    bool ok() const { return ok_; }
    int end(int i) const { return fd_[i]; }
    void close(int i) {
        if (fd_[i] >= 0)
            ::close(fd_[i]);
        // The -1 makes a second close do nothing and takes the end out of the poll loop, as poll
        // skips negative descriptors.
        fd_[i] = -1;
    }

private:
    int fd_[2] = {-1, -1};
    bool ok_ = false;
};

// Spawn actions: the three pipes as the program's standard streams.
class Actions {
public:
    Actions(const Pipe& in, const Pipe& out, const Pipe& err, const std::string& dir) {
        posix_spawn_file_actions_init(&a_);
        posix_spawn_file_actions_adddup2(&a_, in.end(0), 0);
        posix_spawn_file_actions_adddup2(&a_, out.end(1), 1);
        posix_spawn_file_actions_adddup2(&a_, err.end(1), 2);
        // The child changes folder before it executes the program, so a relative program path is
        // then looked up from there.
        if (!dir.empty())
            posix_spawn_file_actions_addchdir_np(&a_, dir.c_str());
    }
    ~Actions() { posix_spawn_file_actions_destroy(&a_); }
    Actions(const Actions&) = delete;
    Actions& operator=(const Actions&) = delete;
    const posix_spawn_file_actions_t* get() const { return &a_; }

private:
    posix_spawn_file_actions_t a_;
};

// Reads what is there into `text`; closes the end at the end of the output.
void drain(Pipe& p, std::string& text) {
    char buf[4096];
    // One read per call: 10000 waiting bytes take at least three, while the loop serves the other
    // streams in between. A return of 0 means that no writer is left.
    const ssize_t n = ::read(p.end(0), buf, sizeof buf);
    if (n > 0)
        text.append(buf, static_cast<std::size_t>(n));
    else if (n == 0 || (errno != EINTR && errno != EAGAIN))
        p.close(0);
}

} // namespace

ProgramRun runProgram(const std::string& program, const std::vector<std::string>& args,
                      const RunOptions& options) {
    ProgramRun run;
    Pipe in, out, err;
    if (!in.ok() || !out.ok() || !err.ok()) {
        run.err = "no pipe";
        return run;
    }
    std::vector<char*> argv{const_cast<char*>(program.c_str())};
    for (const std::string& a : args)
        argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    pid_t pid = 0;
    const int spawned =
        posix_spawn(&pid, program.c_str(), Actions(in, out, err, options.workingDirectory).get(),
                    nullptr, argv.data(), environ);
    // Our copies of the child's ends must go: while we held a write end open, the output would
    // never reach its end.
    in.close(0);
    out.close(1);
    err.close(1);
    if (spawned != 0) {
        run.err = "not started: " + std::string(std::strerror(spawned));
        return run;
    }

    // Ignored only now, so that the program starts with SIGPIPE as ours was;
    // here a program that stops reading its input fails a write instead.
    const auto oldPipe = std::signal(SIGPIPE, SIG_IGN);
    ::fcntl(in.end(1), F_SETFL, O_NONBLOCK);
    std::size_t written = 0;
    if (options.input.empty())
        in.close(1);
    const auto deadline = std::chrono::steady_clock::now() + TimeLimit;
    bool late = false;
    while (in.end(1) >= 0 || out.end(0) >= 0 || err.end(0) >= 0) {
        pollfd fds[3] = {{in.end(1), POLLOUT, 0}, {out.end(0), POLLIN, 0}, {err.end(0), POLLIN, 0}};
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
            deadline - std::chrono::steady_clock::now());
        // The time left shrinks with every turn, so steady output does not extend the limit. A
        // poll cut short by a signal returns -1 with revents still 0, and the loop simply goes
        // round again.
        if (left.count() <= 0 || ::poll(fds, 3, static_cast<int>(left.count())) == 0) {
            late = true;
            break;
        }
        if (fds[0].revents != 0) {
            const ssize_t n =
                ::write(in.end(1), options.input.data() + written, options.input.size() - written);
            // A write may take only part: of 100000 bytes, 65536 may go now and the other 34464 on
            // a later turn.
            if (n > 0)
                written += static_cast<std::size_t>(n);
            if ((n < 0 && errno != EINTR && errno != EAGAIN) || written == options.input.size())
                in.close(1);
        }
        if (fds[1].revents != 0)
            drain(out, run.out);
        if (fds[2].revents != 0)
            drain(err, run.err);
    }
    std::signal(SIGPIPE, oldPipe);

    if (late)
        ::kill(pid, SIGKILL);
    // A killed child is waited for too, so no zombie stays behind; its exitCode remains -1.
    int status = 0;
    while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
    if (late)
        run.err += "[did not finish]";
    else if (WIFEXITED(status))
        run.exitCode = WEXITSTATUS(status);
    else
        run.err += "[ended by signal " + std::to_string(WTERMSIG(status)) + "]";
    return run;
}

std::string commandOutput(const std::string& shellCommand) {
    std::string out;
    if (std::FILE* p = ::popen(shellCommand.c_str(), "r")) {
        std::array<char, 4096> buffer;
        std::size_t n;
        // Appended by count, so zero bytes in the output survive.
        while ((n = std::fread(buffer.data(), 1, buffer.size(), p)) > 0)
            out.append(buffer.data(), n);
        ::pclose(p);
    }
    return out;
}
