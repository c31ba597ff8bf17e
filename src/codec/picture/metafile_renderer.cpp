/*
 * Draws a metafile by running a helper program over it twice, once on a white page and once on
 * black, and working out each pixel's colour and coverage from the pair. decodeMetafile reads the
 * layout, builds the two play streams and hands them to draw, which forks the helper with the
 * streams as its standard input and a pipe as its standard output. collect gathers the answer
 * under a deadline and a size limit, and draw then turns the exit status and the header into
 * either a fault text or a Bitmap. The helper's bytes are used as pixels only after header and
 * length match what was asked.
 */
#include "codec/picture/metafile_renderer.h"

#include "codec/bytes/byte_reader.h"
#include "codec/picture/metafile.h"
#include "codec/picture/metafile_pipe.h"

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cmath>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <poll.h>
#include <sys/mman.h>
#include <sys/resource.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

using Clock = std::chrono::steady_clock;

// A file descriptor closed when it goes.
class Fd {
public:
    explicit Fd(int fd = -1) : fd_(fd) {}
    Fd(const Fd&) = delete;
    Fd& operator=(const Fd&) = delete;
    ~Fd() { reset(); }
    int get() const { return fd_; }
    // Setting -1 after the close keeps the destructor from closing the same number again, which by
    // then may belong to another file. draw relies on this when it resets descriptors early.
    void reset() {
        if (fd_ >= 0)
            ::close(fd_);
        fd_ = -1;
    }

private:
    int fd_;
};

// write may take only part of the data, so the loop advances by what was taken. A signal arriving
// first is retried; a return of zero counts as failure, so the loop cannot spin without progress.
bool writeAll(int fd, const std::uint8_t* data, std::size_t size) {
    while (size > 0) {
        const ssize_t n = ::write(fd, data, size);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return false;
        data += n;
        size -= static_cast<std::size_t>(n);
    }
    return true;
}

bool writeStream(int fd, const Bytes& stream) {
    std::uint8_t length[4];
    const auto n = static_cast<std::uint32_t>(stream.size());
    // The length goes out low byte first whatever the machine's own order: 300 (0x12C) becomes 2C
    // 01 00 00.
    for (int i = 0; i < 4; ++i)
        length[i] = static_cast<std::uint8_t>(n >> (8 * i));
    return writeAll(fd, length, 4) && writeAll(fd, stream.data(), stream.size());
}

// The input as a file in memory: the child reads it at its own pace, so no
// pipe can fill up while we wait for its answer.
int inputFile(const Bytes& onWhite, const Bytes& onBlack) {
    const int fd = static_cast<int>(::syscall(SYS_memfd_create, "kilnwmf-input", MFD_CLOEXEC));
    if (fd < 0)
        return -1;
    // The child inherits the file offset along with the descriptor, so without the seek back to 0
    // it would start reading at the end and find nothing. White goes before black, the order in
    // which draw expects the planes back.
    if (!writeStream(fd, onWhite) || !writeStream(fd, onBlack) || ::lseek(fd, 0, SEEK_SET) != 0) {
        ::close(fd);
        return -1;
    }
    return fd;
}

void setLimit(int resource, rlim_t soft, rlim_t hard) {
    const rlimit r{soft, hard};
    ::setrlimit(resource, &r);
}

// In the forked child: only async-signal-safe calls until exec.
[[noreturn]] void becomeHelper(const char* helper, char* const argv[], int input, int output,
                               const MetafileRenderLimits& limits) {
    // dup2 clears close-on-exec on the copies, so descriptors 0 and 1 survive exec although the
    // originals were opened with that flag.
    if (::dup2(input, 0) < 0 || ::dup2(output, 1) < 0)
        ::_exit(126);
    const int null = ::open("/dev/null", O_WRONLY);
    if (null >= 0)
        ::dup2(null, 2);
    // Nothing else of ours goes to the helper, whatever its close-on-exec flag.
    ::syscall(SYS_close_range, 3u, ~0u, 0u);
    // The signal mask and ignored signals are carried across exec, so the helper would otherwise
    // start with whatever our process had blocked or ignored.
    sigset_t none;
    ::sigemptyset(&none);
    ::sigprocmask(SIG_SETMASK, &none, nullptr);
    ::signal(SIGPIPE, SIG_DFL);
    setLimit(RLIMIT_AS, limits.addressSpace, limits.addressSpace);
    // SIGXCPU at the soft limit; the hard one, a second on, kills.
    setLimit(RLIMIT_CPU, limits.cpuSeconds, limits.cpuSeconds + 1);
    // A limit of 0 stops regular files from growing and raises SIGXFSZ, which draw reports by
    // name. Pipes are not subject to it, so the answer still gets through.
    setLimit(RLIMIT_FSIZE, 0, 0);
    setLimit(RLIMIT_CORE, 0, 0);
    setLimit(RLIMIT_NOFILE, 64, 64);
    ::execv(helper, argv);
    ::_exit(127);
}

struct ChildResult {
    Bytes output;
    bool timedOut = false;
    bool tooMuch = false;
    bool lost = false; // the child could not be waited for
    // The raw waitpid status, to be read with the W macros. After a kill by collect it shows
    // SIGKILL, so timedOut and tooMuch have to be looked at first.
    int status = 0;
};

// Reads the child's answer until it closes its output, it says more than
// `limit` bytes, or the time is up; then makes sure it is gone.
ChildResult collect(pid_t pid, int out, std::size_t limit, Clock::time_point deadline) {
    ChildResult r;
    std::uint8_t buffer[65536];
    for (;;) {
        const auto left =
            std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now());
        if (left.count() <= 0) {
            r.timedOut = true;
            break;
        }
        pollfd p{out, POLLIN, 0};
        // Waits a second at most per turn, which also keeps the value within an int for a very
        // long time-out. A turn without data goes back to the deadline check at the top.
        const int ready = ::poll(&p, 1, static_cast<int>(std::min<long long>(left.count(), 1000)));
        if (ready < 0 && errno == EINTR)
            continue;
        if (ready <= 0)
            continue;
        const ssize_t n = ::read(out, buffer, sizeof buffer);
        if (n < 0 && errno == EINTR)
            continue;
        // Zero means that every write end of the pipe is closed. A read error ends the loop the
        // same way, and an answer cut short by it fails the length check in draw.
        if (n <= 0)
            break;
        // Checked before the insert, so the output never grows past the limit. An answer of
        // exactly `limit` bytes passes, and the next read then finds the end.
        if (r.output.size() + static_cast<std::size_t>(n) > limit) {
            r.tooMuch = true;
            break;
        }
        r.output.insert(r.output.end(), buffer, buffer + n);
    }
    // The output is closed; the child has until the deadline to end.
    while (!r.timedOut && !r.tooMuch) {
        // Closing its output does not mean the child has ended, so this polls every 2 ms without
        // blocking; a blocking wait could outlast the deadline.
        const pid_t done = ::waitpid(pid, &r.status, WNOHANG);
        if (done == pid)
            return r;
        if (done < 0 && errno != EINTR) {
            r.lost = true;
            return r;
        }
        if (Clock::now() >= deadline)
            r.timedOut = true;
        else
            ::usleep(2000);
    }
    ::kill(pid, SIGKILL);
    // SIGKILL cannot be caught, so this blocking wait is short. It reaps the child, which would
    // otherwise remain as a zombie.
    while (::waitpid(pid, &r.status, 0) < 0 && errno == EINTR) {
    }
    return r;
}

std::string secondsText(std::chrono::milliseconds t) {
    const auto ms = t.count();
    std::string text = std::to_string(ms / 1000);
    if (ms % 1000 != 0) {
        // Adding 1000 keeps the leading zeros: 1050 ms leaves 50, then "1050", "050" and, trimmed,
        // "05", giving "1.05 s". The remainder is not 0 here, so the trimming always stops at a
        // digit.
        std::string fraction = std::to_string(1000 + ms % 1000).substr(1);
        while (fraction.back() == '0')
            fraction.pop_back();
        text += "." + fraction;
    }
    return text + " s";
}

// The sandbox as the answer's header gives it; nothing when a state is not
// one the helper may send.
struct Sandbox {
    metafile_pipe::LayerReport landlock;
    metafile_pipe::LayerReport seccomp;
};

std::optional<metafile_pipe::LayerReport> layerOf(std::uint32_t half) {
    using metafile_pipe::LayerState;
    // The low byte is the state and the high byte the error: 0x2601 splits into state 1 and error
    // 38. An error beside any state other than Refused makes the whole report invalid.
    const auto state = static_cast<std::uint8_t>(half & 0xFF);
    const auto error = static_cast<std::uint8_t>(half >> 8);
    if (state > metafile_pipe::LastLayerState ||
        (error != 0 && static_cast<LayerState>(state) != LayerState::Refused))
        return std::nullopt;
    return metafile_pipe::LayerReport{static_cast<LayerState>(state), error};
}

std::optional<Sandbox> sandboxOf(const Bytes& answer, int width, int height) {
    // The length comes first because the comparisons after it read inside the header. A longer
    // answer passes here; the callers check the exact size, which differs between a drawing and a
    // refusal.
    if (answer.size() < metafile_pipe::HeaderSize ||
        std::memcmp(answer.data(), metafile_pipe::Magic, 4) != 0 ||
        le32(answer, 4) != static_cast<std::uint32_t>(width) ||
        le32(answer, 8) != static_cast<std::uint32_t>(height))
        return std::nullopt;
    const std::uint32_t word = le32(answer, 12);
    // Landlock's report is in the low 16 bits and seccomp's in the high 16: 0x00020001 gives them
    // states 1 and 2.
    const auto landlock = layerOf(word & 0xFFFF), seccomp = layerOf(word >> 16);
    if (!landlock || !seccomp)
        return std::nullopt;
    return Sandbox{*landlock, *seccomp};
}

// "kilnwmf: running without seccomp: the kernel does not have it", a line for
// each layer missing; empty when both are in force. Our words, not the helper's.
std::string sandboxWarning(const Sandbox& s) {
    std::string text;
    const auto without = [&text](const char* name, metafile_pipe::LayerReport layer) {
        if (layer.inForce())
            return;
        text += (text.empty() ? "" : "\n") + std::string("kilnwmf: running without ") + name +
                ": " + metafile_pipe::layerReason(layer.state, layer.error);
    };
    without("Landlock", s.landlock);
    without("seccomp", s.seccomp);
    return text;
}

std::string unconfinedRefusal(const Sandbox& s) {
    using metafile_pipe::layerReason;
    return std::string("metafiles are not drawn without a sandbox, and here the metafile helper "
                       "has neither layer of it (Landlock: ") +
           layerReason(s.landlock.state, s.landlock.error) +
           "; seccomp: " + layerReason(s.seccomp.state, s.seccomp.error) + "); set " +
           metafile_pipe::AllowUnconfinedVariable + "=1 to draw them unconfined";
}

// A helper that refused to draw unconfined answers with its header alone,
// which must show both layers missing.
std::string unconfinedFault(const Bytes& answer, int width, int height) {
    const std::optional<Sandbox> sandbox = sandboxOf(answer, width, height);
    if (!sandbox || answer.size() != metafile_pipe::HeaderSize || sandbox->landlock.inForce() ||
        sandbox->seccomp.inForce())
        return "the metafile helper gave a malformed answer";
    return unconfinedRefusal(*sandbox);
}

struct Drawing {
    Bitmap pixels;
    std::string sandboxWarning;
};

std::optional<Drawing> draw(const Bytes& onWhite, const Bytes& onBlack, int width, int height,
                            const MetafileRenderLimits& limits, std::string& fault) {
    const std::string helper = metafileHelperPath();
    // Tested before anything is created, so that a missing helper gets a fault naming its path
    // rather than a bare exit code from the child.
    if (::access(helper.c_str(), X_OK) != 0) {
        fault = "the metafile helper " + helper + " is missing, so metafiles cannot be drawn";
        return std::nullopt;
    }
    Fd input(inputFile(onWhite, onBlack));
    int pipeFds[2];
    if (input.get() < 0 || ::pipe2(pipeFds, O_CLOEXEC) != 0) {
        fault =
            std::string("the metafile helper could not be started (") + std::strerror(errno) + ")";
        return std::nullopt;
    }
    Fd out(pipeFds[0]);
    Fd childOut(pipeFds[1]);

    // The arguments are built before the fork, since the child may not allocate memory between
    // fork and exec.
    std::string w = std::to_string(width), h = std::to_string(height);
    char* argv[] = {const_cast<char*>(helper.c_str()), w.data(), h.data(), nullptr};
    const auto deadline = Clock::now() + limits.timeout;
    const pid_t pid = ::fork();
    if (pid < 0) {
        fault =
            std::string("the metafile helper could not be started (") + std::strerror(errno) + ")";
        return std::nullopt;
    }
    if (pid == 0)
        becomeHelper(helper.c_str(), argv, input.get(), childOut.get(), limits);
    // The parent has to drop its copy of the write end, or the pipe would never report its end and
    // collect would wait until the deadline.
    childOut.reset();
    input.reset();

    const std::size_t expected = metafile_pipe::outputSize(width, height);
    const ChildResult r = collect(pid, out.get(), expected, deadline);
    if (r.timedOut) {
        fault = "drawing the metafile took longer than " + secondsText(limits.timeout) +
                " and was stopped";
        return std::nullopt;
    }
    if (r.tooMuch) {
        fault = "the metafile helper gave more output than asked for";
        return std::nullopt;
    }
    if (r.lost) {
        fault = "the metafile helper could not be followed";
        return std::nullopt;
    }
    if (WIFSIGNALED(r.status)) {
        const int sig = WTERMSIG(r.status);
        if (sig == SIGXCPU)
            fault = "drawing the metafile used more than " + std::to_string(limits.cpuSeconds) +
                    " s of processor time and was stopped";
        else if (sig == SIGXFSZ)
            fault = "the metafile helper tried to write a file and was stopped";
        else if (sig == SIGSYS) // its system-call filter
            fault = "the metafile helper broke its sandbox and was stopped";
        else
            fault = "the metafile helper crashed while drawing the file (signal " +
                    std::to_string(sig) + ")";
        return std::nullopt;
    }
    if (!WIFEXITED(r.status) || WEXITSTATUS(r.status) != 0) {
        // Exit code 127 is what becomeHelper returns when exec fails. Its 126, for a failed dup2,
        // has no text of its own and falls to the general one.
        const int code = WIFEXITED(r.status) ? WEXITSTATUS(r.status) : -1;
        if (code == 127)
            fault = "the metafile helper " + helper + " could not be run";
        else if (code == metafile_pipe::RefusedExit)
            fault = "the metafile helper reached outside its sandbox and was refused";
        else if (code == metafile_pipe::UnconfinedExit)
            fault = unconfinedFault(r.output, width, height);
        else
            fault = "the metafile could not be drawn";
        return std::nullopt;
    }
    const std::optional<Sandbox> sandbox = sandboxOf(r.output, width, height);
    if (!sandbox || r.output.size() != expected) {
        fault = "the metafile helper gave a malformed answer";
        return std::nullopt;
    }
    const std::uint8_t* o = r.output.data();
    // Each drawing takes 3 bytes a pixel, so at 32 x 32 the black one starts 3072 bytes after the
    // white one.
    const std::size_t plane =
        3 * static_cast<std::size_t>(width) * static_cast<std::size_t>(height);
    return Drawing{combineDrawings(o + metafile_pipe::HeaderSize,
                                   o + metafile_pipe::HeaderSize + plane, width, height),
                   sandboxWarning(*sandbox)};
}

} // namespace

std::string metafileHelperPathFor(const std::string& programPath) {
    const std::size_t slash = programPath.rfind('/');
    if (slash == std::string::npos)
        return "kilnwmf";
    const std::string folder = programPath.substr(0, slash + 1);
    const std::string beside = folder + "kilnwmf";
    // For "/opt/bin/app" this tries "/opt/bin/kilnwmf", then
    // "/opt/bin/../libexec/pixelkiln/kilnwmf".
    if (::access(beside.c_str(), X_OK) == 0)
        return beside;
    const std::string installed = folder + "../libexec/pixelkiln/kilnwmf";
    if (::access(installed.c_str(), X_OK) == 0)
        return installed;
    return beside;
}

std::string metafileHelperPath() {
    if (const char* env = std::getenv("PIXELKILN_KILNWMF"); env != nullptr && *env != '\0')
        return env;
    char self[PATH_MAX];
    // readlink writes no terminating zero, so the string is built from the returned length.
    const ssize_t n = ::readlink("/proc/self/exe", self, sizeof self - 1);
    if (n <= 0)
        return "kilnwmf";
    return metafileHelperPathFor(std::string(self, static_cast<std::size_t>(n)));
}

Bitmap combineDrawings(const std::uint8_t* onWhite, const std::uint8_t* onBlack, int width,
                       int height) {
    Bitmap out(width, height, TransparentColor);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            const std::size_t i = 3 * (static_cast<std::size_t>(y) * width + x);
            // On white a pixel is c*a + 255*(1 - a), on black c*a: the
            // difference is the part of the page that shows through.
            int showing = 0;
            for (int k = 0; k < 3; ++k)
                showing += onWhite[i + k] - onBlack[i + k];
            // With white (211, 51, 51) and black (160, 0, 0) the differences add up to 153, so
            // coverage is 1 - 153/765 = 0.8 and red comes back as 160/0.8 = 200. The clamp covers
            // pairs no real blend gives, such as black brighter than white.
            const double coverage = std::clamp(1.0 - showing / (3.0 * 255.0), 0.0, 1.0);
            // Skipped pixels keep the TransparentColor the bitmap was filled with. The threshold
            // also keeps the division below away from zero.
            if (coverage < 0.5)
                continue;
            int c[3];
            for (int k = 0; k < 3; ++k)
                c[k] = std::clamp(static_cast<int>(std::lround(onBlack[i + k] / coverage)), 0, 255);
            out.at(x, y) = RGB(c[0], c[1], c[2]);
        }
    return out;
}

std::optional<MetafilePicture> decodeMetafile(ByteView bytes, int keep, std::string& fault,
                                              const MetafileRenderLimits& limits) {
    const std::optional<MetafileLayout> layout = readMetafileLayout(bytes, fault);
    if (!layout)
        return std::nullopt;
    MetafilePicture picture;
    picture.width = layout->width;
    picture.height = layout->height;
    // A negative `keep` counts as 0, since std::clamp needs its upper bound to be no less than its
    // lower one.
    const int w = std::clamp(layout->width, 0, std::max(keep, 0));
    const int h = std::clamp(layout->height, 0, std::max(keep, 0));
    if (w > metafile_pipe::MaxSide || h > metafile_pipe::MaxSide) {
        fault = "metafiles are drawn at most " + std::to_string(metafile_pipe::MaxSide) +
                " pixels a side";
        return std::nullopt;
    }
    // With nothing to keep, the natural size is still reported and no helper is started.
    if (w == 0 || h == 0)
        return picture;
    const Bytes onWhite = metafilePlayStream(bytes, *layout, w, h, false);
    const Bytes onBlack = metafilePlayStream(bytes, *layout, w, h, true);
    if (onBlack.size() > metafile_pipe::MaxStream) {
        fault = "the metafile is too large";
        return std::nullopt;
    }
    std::optional<Drawing> drawing = draw(onWhite, onBlack, w, h, limits, fault);
    if (!drawing)
        return std::nullopt;
    picture.topLeft = std::move(drawing->pixels);
    picture.sandboxWarning = std::move(drawing->sandboxWarning);
    return picture;
}
