// The metafile helper's sandbox: what a helper taken over by its input might
// try is stopped and leaves nothing behind, each layer holds on its own, a
// kernel without one of them still gets its drawings and is told so (once a
// run by kilnconv), and with neither nothing is drawn unless the user allows it.
#include "codec/picture/metafile.h"
#include "codec/picture/metafile_pipe.h"
#include "codec/picture/metafile_renderer.h"
#include "support/kilnconv.h"
#include "support/scoped_env.h"
#include "support/temp_folder.h"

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

enum class Refuse { Landlock, Seccomp, Both };

// `environment`: the helper's whole environment ("NAME=value").
HelperRun runRefused(Refuse layer, const std::vector<std::string>& environment) {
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
    // from prctl, what a kernel without it answers. ~0 matches no call.
    constexpr auto Errno = [](int e) { return SECCOMP_RET_ERRNO | static_cast<__u32>(e); };
    const bool noLandlock = layer != Refuse::Seccomp, noSeccomp = layer != Refuse::Landlock;
    const __u32 landlockNr = noLandlock ? SYS_landlock_create_ruleset : ~__u32{0};
    const __u32 seccompNr = noSeccomp ? SYS_seccomp : ~__u32{0};
    const __u32 prctlOption = noSeccomp ? PR_SET_SECCOMP : ~__u32{0};
    sock_filter code[] = {
        BPF_STMT(BPF_LD | BPF_W | BPF_ABS, offsetof(seccomp_data, nr)),
        BPF_JUMP(BPF_JMP | BPF_JEQ | BPF_K, landlockNr, 0, 1),
        BPF_STMT(BPF_RET | BPF_K, Errno(ENOSYS)),
        BPF_JUMP(BPF_JMP | BPF_JEQ | BPF_K, seccompNr, 0, 1),
        BPF_STMT(BPF_RET | BPF_K, Errno(ENOSYS)),
        BPF_JUMP(BPF_JMP | BPF_JEQ | BPF_K, SYS_prctl, 0, 3),
        BPF_STMT(BPF_LD | BPF_W | BPF_ABS, offsetof(seccomp_data, args[0])),
        BPF_JUMP(BPF_JMP | BPF_JEQ | BPF_K, prctlOption, 0, 1),
        BPF_STMT(BPF_RET | BPF_K, Errno(EINVAL)),
        BPF_STMT(BPF_RET | BPF_K, SECCOMP_RET_ALLOW),
    };
    const sock_fprog program{static_cast<unsigned short>(std::size(code)), code};

    const std::string helper = metafileHelperPath();
    char* argv[] = {const_cast<char*>(helper.c_str()), const_cast<char*>("32"),
                    const_cast<char*>("32"), nullptr};
    std::vector<char*> envp;
    for (const std::string& variable : environment)
        envp.push_back(const_cast<char*>(variable.c_str()));
    envp.push_back(nullptr);
    const pid_t pid = ::fork();
    if (pid == 0) {
        if (::dup2(in, 0) < 0 || ::dup2(out, 1) < 0 || ::dup2(err, 2) < 0 ||
            ::prctl(PR_SET_NO_NEW_PRIVS, 1, 0, 0, 0) != 0 ||
            ::prctl(PR_SET_SECCOMP, SECCOMP_MODE_FILTER, &program) != 0)
            ::_exit(126);
        ::execve(helper.c_str(), argv, envp.data());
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
    const std::string fault = std::string(metafile_pipe::FaultVariable) + "=";
    const std::string allow = std::string(metafile_pipe::AllowUnconfinedVariable) + "=1";
    const std::size_t whole = metafile_pipe::outputSize(32, 32);
    const struct {
        const char* name;
        Refuse refused;
        std::vector<std::string> environment;
        int exitCode; // -1: killed by `signal`
        int signal;
        std::size_t answered;
    } cases[] = {
        {"draws without Landlock", Refuse::Landlock, {}, 0, 0, whole},
        {"draws without seccomp", Refuse::Seccomp, {}, 0, 0, whole},
        {"the filter stops a write", Refuse::Landlock, {fault + write}, -1, SIGSYS, 0},
        {"Landlock refuses a write",
         Refuse::Seccomp,
         {fault + write},
         metafile_pipe::RefusedExit,
         0,
         0},
        {"Landlock refuses a read",
         Refuse::Seccomp,
         {fault + "read:/etc/passwd"},
         metafile_pipe::RefusedExit,
         0,
         0},
        {"Landlock refuses a program",
         Refuse::Seccomp,
         {fault + "exec:" + target.string()},
         metafile_pipe::RefusedExit,
         0,
         0},
        // With neither layer, the header alone, and libwmf never runs.
        {"draws nothing with neither",
         Refuse::Both,
         {},
         metafile_pipe::UnconfinedExit,
         0,
         metafile_pipe::HeaderSize},
        {"an allowance other than 1 is none",
         Refuse::Both,
         {std::string(metafile_pipe::AllowUnconfinedVariable) + "=yes"},
         metafile_pipe::UnconfinedExit,
         0,
         metafile_pipe::HeaderSize},
        {"draws with neither when allowed", Refuse::Both, {allow}, 0, 0, whole},
    };
    for (const auto& c : cases) {
        const HelperRun r = runRefused(c.refused, c.environment);
        EXPECT_EQ(exited(r.status), c.exitCode) << c.name;
        EXPECT_EQ(killedBy(r.status), c.signal) << c.name;
        EXPECT_EQ(r.answered, c.answered) << c.name;
        EXPECT_FALSE(fs::exists(target)) << c.name;
        fs::remove(target);
        // A line naming each layer it runs without, and nothing else.
        std::string said;
        for (const char* layer : {"Landlock", "seccomp"})
            if (c.refused == Refuse::Both || (c.refused == Refuse::Landlock) == (layer[0] == 'L'))
                said += "kilnwmf: running without " + std::string(layer) +
                        ": the kernel does not have it\n";
        EXPECT_EQ(r.complaint, said) << c.name;
    }
}

// What the programs are told of the helper's sandbox, with the helper made to
// leave out a layer (its test seam): a layer missing is a warning in our
// words beside a drawing like any other; both missing is a refusal that says
// how to allow it, unless allowed.
TEST(MetafileSandbox, AMissingLayerIsToldAndBothMissingIsRefused) {
    const Bytes bytes = ellipse();
    std::string fault;
    const std::optional<MetafilePicture> confined = decodeMetafile(bytes, 32, fault);
    ASSERT_TRUE(confined) << fault;
    EXPECT_EQ(confined->sandboxWarning, "");

    const std::string skipped = "skipped for a test (KILNWMF_TEST_SKIP_LAYER)";
    const std::string noLandlock = "kilnwmf: running without Landlock: " + skipped;
    const std::string noSeccomp = "kilnwmf: running without seccomp: " + skipped;
    const std::string refusal =
        "metafiles are not drawn without a sandbox, and here the metafile helper has neither "
        "layer of it (Landlock: " +
        skipped + "; seccomp: " + skipped +
        "); set PIXELKILN_ALLOW_UNCONFINED_WMF=1 to draw them unconfined";
    const struct {
        const char* skip;
        const char* allow; // nullptr: not set
        bool drawn;
        std::string said; // the warning when drawn, else the fault
    } cases[] = {
        {"landlock", nullptr, true, noLandlock},
        {"seccomp", nullptr, true, noSeccomp},
        {"both", nullptr, false, refusal},
        {"both", "0", false, refusal},
        {"both", "", false, refusal},
        {"both", "1", true, noLandlock + "\n" + noSeccomp},
        // The allowance changes nothing while a layer is there.
        {"seccomp", "1", true, noSeccomp},
    };
    for (const auto& c : cases) {
        const std::string name =
            std::string(c.skip) + ", allowed: " + (c.allow ? c.allow : "unset");
        ScopedEnv skip(metafile_pipe::SkipLayerVariable, c.skip);
        std::optional<ScopedEnv> allow;
        if (c.allow != nullptr)
            allow.emplace(metafile_pipe::AllowUnconfinedVariable, c.allow);
        fault.clear();
        const std::optional<MetafilePicture> p = decodeMetafile(bytes, 32, fault);
        ASSERT_EQ(p.has_value(), c.drawn) << name << ": " << fault;
        if (!c.drawn) {
            EXPECT_EQ(fault, c.said) << name;
            continue;
        }
        EXPECT_EQ(p->sandboxWarning, c.said) << name;
        EXPECT_EQ(p->topLeft, confined->topLeft) << name;
    }
}

// kilnconv passes the warning on once a run, however many metafiles it draws,
// and refuses them, exit status 1 and no output, when both layers are missing.
TEST(MetafileSandbox, KilnconvTellsAMissingLayerOnceARun) {
    testfiles::TempFolder dir;
    const std::string valid = std::string(KILN_TEST_DATA) + "/valid/";
    const std::string first = valid + "ellipse.wmf", second = valid + "quadrants_window.wmf";
    const fs::path out = dir.path / "out";
    const std::string skipped = ": skipped for a test (KILNWMF_TEST_SKIP_LAYER)\n";
    const std::string noLandlock = "kilnwmf: running without Landlock" + skipped;
    const std::string noSeccomp = "kilnwmf: running without seccomp" + skipped;
    const std::string how = "set PIXELKILN_ALLOW_UNCONFINED_WMF=1 to draw them unconfined\n";
    const struct {
        const char* skip;
        bool allowed;
        std::vector<std::string> args; // {OUT} stands for the output folder
        int exitCode;
        std::string err; // exactly, or, for a refusal, how it ends
        int written;
    } cases[] = {
        {"", false, {"--type", "cur", "--out-dir", "{OUT}", first, second}, 0, "", 2},
        {"seccomp", false, {"--type", "cur", "--out-dir", "{OUT}", first, second}, 0, noSeccomp, 2},
        {"landlock",
         false,
         {"--type", "ico24", "--fit", "--out-dir", "{OUT}", first, second},
         0,
         noLandlock,
         2},
        {"seccomp", false, {first, "{OUT}/one.ico"}, 0, noSeccomp, 1},
        {"both", false, {first, "{OUT}/one.ico"}, 1, how, 0},
        {"both", false, {"--type", "cur", "--out-dir", "{OUT}", first, second}, 1, how, 0},
        {"both",
         true,
         {"--type", "cur", "--out-dir", "{OUT}", first, second},
         0,
         noLandlock + noSeccomp,
         2},
    };
    for (const auto& c : cases) {
        const std::string name = std::string(c.skip) + (c.allowed ? " allowed " : " ") + c.args[0];
        fs::remove_all(out);
        fs::create_directories(out);
        std::vector<std::string> args = c.args;
        for (std::string& a : args)
            if (a.rfind("{OUT}", 0) == 0)
                a = out.string() + a.substr(5);
        ScopedEnv skip(metafile_pipe::SkipLayerVariable, c.skip);
        std::optional<ScopedEnv> allow;
        if (c.allowed)
            allow.emplace(metafile_pipe::AllowUnconfinedVariable, "1");
        const ProgramRun run = kilnconv(args);
        EXPECT_EQ(run.exitCode, c.exitCode) << name << ": " << run.err;
        if (c.exitCode == 0) {
            EXPECT_EQ(run.err, c.err) << name;
        } else {
            // One refusal an input, each naming why and how to allow it.
            EXPECT_TRUE(run.err.size() >= c.err.size() &&
                        run.err.compare(run.err.size() - c.err.size(), c.err.size(), c.err) == 0)
                << name << ": " << run.err;
            EXPECT_EQ(run.err.find("kilnwmf: running without"), std::string::npos) << name;
            EXPECT_NE(run.err.find("(Landlock: skipped for a test"), std::string::npos) << name;
        }
        EXPECT_EQ(std::distance(fs::directory_iterator(out), fs::directory_iterator()), c.written)
            << name;
    }
}

} // namespace
