// The metafile helper's sandbox: what a helper taken over by its input might
// try is stopped and leaves nothing behind, each layer holds on its own, and a
// kernel without one of them still gets its drawings.
#include "codec/metafile.h"
#include "codec/metafile_pipe.h"
#include "codec/metafile_renderer.h"
#include "support/scoped_env.h"

#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <cerrno>
#include <cstddef>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <linux/filter.h>
#include <linux/landlock.h>
#include <linux/seccomp.h>
#include <netinet/in.h>
#include <optional>
#include <signal.h>
#include <string>
#include <sys/mman.h>
#include <sys/prctl.h>
#include <sys/socket.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace {

namespace fs = std::filesystem;

const std::string Broke = "the metafile helper broke its sandbox and was stopped";
const std::string Refused = "the metafile helper reached outside its sandbox and was refused";
const std::string Aborted = "the metafile helper crashed while drawing the file (signal 6)";

Bytes ellipse() {
    std::ifstream in(std::string(KILN_TEST_DATA) + "/valid/ellipse.wmf", std::ios::binary);
    EXPECT_TRUE(in.good());
    return Bytes(std::istreambuf_iterator<char>(in), {});
}

long landlockAbi() {
    return ::syscall(SYS_landlock_create_ruleset, nullptr, 0, LANDLOCK_CREATE_RULESET_VERSION);
}

bool kernelFiltersCalls() {
    return ::prctl(PR_GET_SECCOMP, 0, 0, 0, 0) >= 0;
}

// A path of this test's own, gone before and after.
fs::path scratch(const std::string& name) {
    const fs::path p =
        fs::temp_directory_path() / ("kilnwmf_sandbox_" + std::to_string(::getpid()) + "_" + name);
    fs::remove(p);
    return p;
}

// A TCP listener on the loopback, to see whether anything connected.
class Listener {
public:
    Listener() : fd_(::socket(AF_INET, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0)) {
        sockaddr_in at{};
        at.sin_family = AF_INET;
        at.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t size = sizeof at;
        if (::bind(fd_, reinterpret_cast<sockaddr*>(&at), size) == 0 && ::listen(fd_, 4) == 0 &&
            ::getsockname(fd_, reinterpret_cast<sockaddr*>(&at), &size) == 0)
            port_ = ntohs(at.sin_port);
    }
    ~Listener() { ::close(fd_); }
    Listener(const Listener&) = delete;
    Listener& operator=(const Listener&) = delete;
    int port() const { return port_; }
    bool reached() const {
        const int c = ::accept4(fd_, nullptr, nullptr, SOCK_CLOEXEC);
        if (c < 0)
            return false;
        ::close(c);
        return true;
    }

private:
    int fd_;
    int port_ = 0;
};

TEST(MetafileSandbox, WhatTheHelperTriesOnceConfinedIsStopped) {
    const Bytes bytes = ellipse();
    const long abi = landlockAbi();
    const bool filtered = kernelFiltersCalls();
    const fs::path target = scratch("target");
    Listener listener;
    ASSERT_NE(listener.port(), 0);
    // The message when the call filter is there, else when Landlock (of at
    // least that version) is; a row neither layer stops is not run.
    const struct {
        const char* name;
        std::string fault;
        const std::string* byFilter;
        const std::string* byLandlock;
        long landlockVersion;
    } cases[] = {
        {"write a file", "write:" + target.string(), &Broke, &Refused, 1},
        {"run a program", "exec:" + target.string(), &Broke, &Refused, 1},
        {"connect", "connect:" + std::to_string(listener.port()), &Broke, &Refused, 4},
        // Reading is allowed by the filter; only Landlock knows where.
        {"read outside the fonts", "read:/etc/passwd", nullptr, &Refused, 1},
        // A crash stays a crash, not a breach, whatever layers there are.
        {"abort", "crash-confined", &Aborted, &Aborted, -1},
    };
    for (const auto& c : cases) {
        const std::string* expected = filtered && c.byFilter     ? c.byFilter
                                      : abi >= c.landlockVersion ? c.byLandlock
                                                                 : nullptr;
        if (expected == nullptr) {
            std::printf("not run, the kernel lacks the layer that stops it: %s\n", c.name);
            continue;
        }
        ScopedEnv misbehave(metafile_pipe::FaultVariable, c.fault);
        std::string fault;
        EXPECT_FALSE(decodeMetafile(bytes, 32, fault)) << c.name;
        EXPECT_EQ(fault, *expected) << c.name;
        EXPECT_FALSE(fs::exists(target)) << c.name;
        EXPECT_FALSE(listener.reached()) << c.name;
        fs::remove(target);
    }
    std::string fault;
    EXPECT_TRUE(decodeMetafile(bytes, 32, fault)) << fault;
}

// The helper run by hand under a filter of ours that refuses it one layer, as
// a kernel without that layer would.
struct HelperRun {
    int status = -1;
    std::size_t answered = 0;
    std::string complaint; // its standard error
};

std::string contents(int fd) {
    std::string text;
    char buffer[4096];
    ::lseek(fd, 0, SEEK_SET);
    for (ssize_t n; (n = ::read(fd, buffer, sizeof buffer)) > 0;)
        text.append(buffer, static_cast<std::size_t>(n));
    return text;
}

void put(int fd, const Bytes& stream) {
    const auto n = static_cast<std::uint32_t>(stream.size());
    const std::uint8_t length[4] = {static_cast<std::uint8_t>(n), static_cast<std::uint8_t>(n >> 8),
                                    static_cast<std::uint8_t>(n >> 16),
                                    static_cast<std::uint8_t>(n >> 24)};
    ASSERT_EQ(::write(fd, length, 4), 4);
    ASSERT_EQ(::write(fd, stream.data(), stream.size()), static_cast<ssize_t>(stream.size()));
}

enum class Refuse { Landlock, Seccomp };

HelperRun runRefused(Refuse layer, const std::string& fault) {
    const Bytes bytes = ellipse();
    std::string why;
    const std::optional<MetafileLayout> layout = readMetafileLayout(bytes, why);
    EXPECT_TRUE(layout) << why;
    if (!layout)
        return {};
    const int in = static_cast<int>(::syscall(SYS_memfd_create, "in", MFD_CLOEXEC));
    const int out = static_cast<int>(::syscall(SYS_memfd_create, "out", MFD_CLOEXEC));
    const int err = static_cast<int>(::syscall(SYS_memfd_create, "err", MFD_CLOEXEC));
    put(in, metafilePlayStream(bytes, *layout, 32, 32, false));
    put(in, metafilePlayStream(bytes, *layout, 32, 32, true));
    ::lseek(in, 0, SEEK_SET);

    // ENOSYS for Landlock; for seccomp, ENOSYS from its own call and EINVAL
    // from prctl, what a kernel without it answers.
    constexpr auto Errno = [](int e) { return SECCOMP_RET_ERRNO | static_cast<__u32>(e); };
    const __u32 nr =
        static_cast<__u32>(layer == Refuse::Landlock ? SYS_landlock_create_ruleset : SYS_seccomp);
    sock_filter code[] = {
        BPF_STMT(BPF_LD | BPF_W | BPF_ABS, offsetof(seccomp_data, nr)),
        BPF_JUMP(BPF_JMP | BPF_JEQ | BPF_K, nr, 0, 1),
        BPF_STMT(BPF_RET | BPF_K, Errno(ENOSYS)),
        BPF_JUMP(BPF_JMP | BPF_JEQ | BPF_K, SYS_prctl, 0, 3),
        BPF_STMT(BPF_LD | BPF_W | BPF_ABS, offsetof(seccomp_data, args[0])),
        BPF_JUMP(BPF_JMP | BPF_JEQ | BPF_K, layer == Refuse::Seccomp ? PR_SET_SECCOMP : ~__u32{0},
                 0, 1),
        BPF_STMT(BPF_RET | BPF_K, Errno(EINVAL)),
        BPF_STMT(BPF_RET | BPF_K, SECCOMP_RET_ALLOW),
    };
    const sock_fprog program{static_cast<unsigned short>(std::size(code)), code};

    const std::string helper = metafileHelperPath();
    const std::string variable = std::string(metafile_pipe::FaultVariable) + "=" + fault;
    char* argv[] = {const_cast<char*>(helper.c_str()), const_cast<char*>("32"),
                    const_cast<char*>("32"), nullptr};
    char* envp[] = {const_cast<char*>(variable.c_str()), nullptr};
    const pid_t pid = ::fork();
    if (pid == 0) {
        if (::dup2(in, 0) < 0 || ::dup2(out, 1) < 0 || ::dup2(err, 2) < 0 ||
            ::prctl(PR_SET_NO_NEW_PRIVS, 1, 0, 0, 0) != 0 ||
            ::prctl(PR_SET_SECCOMP, SECCOMP_MODE_FILTER, &program) != 0)
            ::_exit(126);
        ::execve(helper.c_str(), argv, fault.empty() ? envp + 1 : envp);
        ::_exit(127);
    }
    HelperRun r;
    while (::waitpid(pid, &r.status, 0) < 0 && errno == EINTR) {
    }
    r.answered = contents(out).size();
    r.complaint = contents(err);
    for (const int fd : {in, out, err})
        ::close(fd);
    return r;
}

TEST(MetafileSandbox, EachLayerHoldsWithoutTheOther) {
    if (landlockAbi() < 1 || !kernelFiltersCalls())
        GTEST_SKIP() << "this kernel lacks Landlock or seccomp";
    const fs::path target = scratch("layer");
    const std::string write = "write:" + target.string();
    const auto exited = [](int code) { return WIFEXITED(code) ? WEXITSTATUS(code) : -1; };
    const auto killedBy = [](int code) { return WIFSIGNALED(code) ? WTERMSIG(code) : 0; };
    const struct {
        const char* name;
        Refuse refused;
        std::string fault;
        int exitCode; // -1: killed by `signal`
        int signal;
        std::size_t answered;
    } cases[] = {
        {"draws without Landlock", Refuse::Landlock, "", 0, 0, metafile_pipe::outputSize(32, 32)},
        {"draws without seccomp", Refuse::Seccomp, "", 0, 0, metafile_pipe::outputSize(32, 32)},
        {"the filter stops a write", Refuse::Landlock, write, -1, SIGSYS, 0},
        {"Landlock refuses a write", Refuse::Seccomp, write, metafile_pipe::RefusedExit, 0, 0},
        {"Landlock refuses a read", Refuse::Seccomp, "read:/etc/passwd", metafile_pipe::RefusedExit,
         0, 0},
        {"Landlock refuses a program", Refuse::Seccomp, "exec:" + target.string(),
         metafile_pipe::RefusedExit, 0, 0},
    };
    for (const auto& c : cases) {
        const HelperRun r = runRefused(c.refused, c.fault);
        EXPECT_EQ(exited(r.status), c.exitCode) << c.name;
        EXPECT_EQ(killedBy(r.status), c.signal) << c.name;
        EXPECT_EQ(r.answered, c.answered) << c.name;
        EXPECT_FALSE(fs::exists(target)) << c.name;
        fs::remove(target);
        // One line naming the layer it runs without, and nothing else.
        const std::string layer = c.refused == Refuse::Landlock ? "Landlock" : "seccomp";
        EXPECT_EQ(r.complaint,
                  "kilnwmf: running without " + layer + ": the kernel does not have it\n")
            << c.name;
    }
}

} // namespace
