#include "sandbox.h"

#include <cerrno>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <initializer_list>
#include <linux/landlock.h>
#include <seccomp.h>
#include <string>
#include <sys/mman.h>
#include <sys/prctl.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>

namespace kilnwmf {
namespace {

// Where libwmf and FreeType look for fonts and font maps, and where the
// libraries live (for anything loaded late). Missing ones are skipped.
constexpr const char* ReadableFolders[] = {
    "/usr/share/fonts",
    "/usr/local/share/fonts",
    "/usr/share/libwmf",
    "/usr/share/ghostscript",
    "/var/lib/ghostscript",
    "/etc/libwmf.fontmap",
    "/usr/lib",
    "/usr/lib64",
    "/lib",
    "/lib64",
    "/usr/local/lib",
};

// The access rights of the ABI versions after the first, by value: the
// installed kernel headers may be older than the running kernel.
constexpr std::uint64_t FsRefer = 1ULL << 13;                // ABI 2
constexpr std::uint64_t FsTruncate = 1ULL << 14;             // ABI 3
constexpr std::uint64_t FsIoctlDev = 1ULL << 15;             // ABI 5
constexpr std::uint64_t NetBindTcp = 1ULL << 0;              // ABI 4
constexpr std::uint64_t NetConnectTcp = 1ULL << 1;           // ABI 4
constexpr std::uint64_t ScopeAbstractUnixSocket = 1ULL << 0; // ABI 6
constexpr std::uint64_t ScopeSignal = 1ULL << 1;             // ABI 6
constexpr std::uint64_t FsRead = LANDLOCK_ACCESS_FS_READ_FILE | LANDLOCK_ACCESS_FS_READ_DIR;

// The kernel's ruleset attributes as of ABI 6; older kernels are given the
// prefix they know.
struct RulesetAttr {
    std::uint64_t handledAccessFs;
    std::uint64_t handledAccessNet;
    std::uint64_t scoped;
};

using metafile_pipe::LayerReport;
using metafile_pipe::LayerState;

void sayWithout(const char* layer, LayerReport r) {
    std::fprintf(stderr, "kilnwmf: running without %s: %s\n", layer,
                 metafile_pipe::layerReason(r.state, r.error).c_str());
}

// Landlock answers EOPNOTSUPP when built in but turned off; a kernel without
// seccomp filters answers its prctl with EINVAL.
LayerReport refusal(int error) {
    switch (error) {
    case ENOSYS:
    case EINVAL:
        return {LayerState::NotInKernel, 0};
    case EOPNOTSUPP:
        return {LayerState::TurnedOff, 0};
    default:
        return {LayerState::Refused,
                static_cast<std::uint8_t>(error > 0 && error < 256 ? error : 0)};
    }
}

// Why it could not, or a layer in force once the process is confined.
LayerReport restrictFiles() {
    const long abi =
        ::syscall(SYS_landlock_create_ruleset, nullptr, 0, LANDLOCK_CREATE_RULESET_VERSION);
    if (abi < 0)
        return refusal(errno);
    RulesetAttr attr{};
    std::size_t attrSize = sizeof attr.handledAccessFs;
    attr.handledAccessFs = (LANDLOCK_ACCESS_FS_MAKE_SYM << 1) - 1;
    if (abi >= 2)
        attr.handledAccessFs |= FsRefer;
    if (abi >= 3)
        attr.handledAccessFs |= FsTruncate;
    if (abi >= 4) {
        attr.handledAccessNet = NetBindTcp | NetConnectTcp;
        attrSize = offsetof(RulesetAttr, scoped);
    }
    if (abi >= 5)
        attr.handledAccessFs |= FsIoctlDev;
    if (abi >= 6) {
        attr.scoped = ScopeAbstractUnixSocket | ScopeSignal;
        attrSize = sizeof attr;
    }
    const int ruleset =
        static_cast<int>(::syscall(SYS_landlock_create_ruleset, &attr, attrSize, 0u));
    if (ruleset < 0)
        return refusal(errno);
    for (const char* folder : ReadableFolders) {
        const int fd = ::open(folder, O_PATH | O_CLOEXEC);
        if (fd < 0)
            continue;
        struct stat st {};
        landlock_path_beneath_attr rule{};
        rule.parent_fd = fd;
        // A rule on a file may grant only what applies to files.
        rule.allowed_access = ::fstat(fd, &st) == 0 && S_ISDIR(st.st_mode)
                                  ? FsRead
                                  : std::uint64_t{LANDLOCK_ACCESS_FS_READ_FILE};
        ::syscall(SYS_landlock_add_rule, ruleset, LANDLOCK_RULE_PATH_BENEATH, &rule, 0u);
        ::close(fd);
    }
    LayerReport result;
    if (::prctl(PR_SET_NO_NEW_PRIVS, 1, 0, 0, 0) != 0 ||
        ::syscall(SYS_landlock_restrict_self, ruleset, 0u) != 0)
        result = {LayerState::Refused, static_cast<std::uint8_t>(errno < 256 ? errno : 0)};
    ::close(ruleset);
    return result;
}

bool allow(scmp_filter_ctx filter, int call) {
    return seccomp_rule_add(filter, SCMP_ACT_ALLOW, call, 0) == 0;
}

template <typename... Conditions>
bool allowIf(scmp_filter_ctx filter, int call, Conditions... conditions) {
    const scmp_arg_cmp list[] = {conditions...};
    return seccomp_rule_add_array(filter, SCMP_ACT_ALLOW, call, sizeof...(Conditions), list) == 0;
}

// Why it could not, or a layer in force once the filter is in place.
LayerReport filterCalls() {
    // Kernels before 4.14 can only kill the thread; this process has one.
    const std::uint32_t kill = seccomp_api_get() >= 3 ? SCMP_ACT_KILL_PROCESS : SCMP_ACT_KILL;
    scmp_filter_ctx filter = seccomp_init(kill);
    if (filter == nullptr)
        return {LayerState::NotBuilt, 0};
    bool ok = seccomp_attr_set(filter, SCMP_FLTATR_ACT_BADARCH, kill) == 0 &&
              seccomp_attr_set(filter, SCMP_FLTATR_API_SYSRAWRC, 1) == 0;
    for (const int call : {
             SCMP_SYS(read),
             SCMP_SYS(write),
             SCMP_SYS(writev),
             SCMP_SYS(close),
             SCMP_SYS(lseek),
             SCMP_SYS(fstat),
             SCMP_SYS(newfstatat),
             SCMP_SYS(brk),
             SCMP_SYS(munmap),
             SCMP_SYS(mremap),
             SCMP_SYS(sysinfo),
             SCMP_SYS(rt_sigreturn),
             SCMP_SYS(rt_sigprocmask),
             SCMP_SYS(rt_sigaction),
             SCMP_SYS(getpid),
             SCMP_SYS(gettid),
             SCMP_SYS(exit),
             SCMP_SYS(exit_group),
         })
        ok = ok && allow(filter, call);
    // Memory may be mapped, but never made executable: no code arrives later.
    ok = ok && allowIf(filter, SCMP_SYS(mmap), SCMP_A2(SCMP_CMP_MASKED_EQ, PROT_EXEC, 0));
    ok = ok && allowIf(filter, SCMP_SYS(mprotect), SCMP_A2(SCMP_CMP_MASKED_EQ, PROT_EXEC, 0));
    // Files open for reading only, and create or truncate nothing.
    const scmp_datum_t writing = O_ACCMODE | O_CREAT | O_TRUNC;
    ok = ok && allowIf(filter, SCMP_SYS(openat), SCMP_A2(SCMP_CMP_MASKED_EQ, writing, O_RDONLY));
#ifdef __NR_open
    ok = ok && allowIf(filter, SCMP_SYS(open), SCMP_A1(SCMP_CMP_MASKED_EQ, writing, O_RDONLY));
#endif
    // FreeType marks the font files it opens close-on-exec.
    for (const int command : {F_GETFD, F_SETFD, F_GETFL})
        ok = ok && allowIf(filter, SCMP_SYS(fcntl),
                           SCMP_A1(SCMP_CMP_EQ, static_cast<scmp_datum_t>(command)));
    // abort() signals itself; no other process.
    const auto self = static_cast<scmp_datum_t>(::getpid());
    ok = ok && allowIf(filter, SCMP_SYS(tgkill), SCMP_A0(SCMP_CMP_EQ, self));
    LayerReport result;
    if (!ok)
        result = {LayerState::NotBuilt, 0};
    else if (const int error = seccomp_load(filter); error != 0)
        result = refusal(-error);
    seccomp_release(filter);
    return result;
}

} // namespace

SandboxReport enterSandbox() {
    const char* skip = std::getenv(metafile_pipe::SkipLayerVariable);
    const std::string skipped = skip != nullptr ? skip : "";
    const LayerReport left{LayerState::SkippedByTest, 0};
    SandboxReport report;
    // Landlock first: once the filter is in, its calls are refused.
    report.landlock = skipped == "landlock" || skipped == "both" ? left : restrictFiles();
    if (!report.landlock.inForce())
        sayWithout("Landlock", report.landlock);
    report.seccomp = skipped == "seccomp" || skipped == "both" ? left : filterCalls();
    if (!report.seccomp.inForce())
        sayWithout("seccomp", report.seccomp);
    return report;
}

} // namespace kilnwmf
