#include "codec/file_io.h"

#include <atomic>
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <fcntl.h>
#include <map>
#include <sys/stat.h>
#include <unistd.h>

namespace fileio {

namespace {

// Closes a descriptor on every way out of a scope.
class Fd {
public:
    explicit Fd(int fd) : fd_(fd) {}
    Fd(const Fd&) = delete;
    Fd& operator=(const Fd&) = delete;
    ~Fd() {
        if (fd_ >= 0)
            ::close(fd_);
    }
    int get() const { return fd_; }
    // Closes now and reports a failure of the close itself (NFS, quotas).
    int close() {
        const int r = ::close(fd_);
        fd_ = -1;
        return r;
    }

private:
    int fd_;
};

// The file a path finally names, through any symbolic links (the path itself
// when it does not exist yet), with its status when it exists.
struct Target {
    std::string path;
    bool exists = false;
    struct stat st {};
};

Target resolveTarget(const std::string& path) {
    Target t{path};
    if (::lstat(path.c_str(), &t.st) != 0)
        return t;
    if (S_ISLNK(t.st.st_mode)) {
        char buf[PATH_MAX];
        if (::realpath(path.c_str(), buf) != nullptr)
            t.path = buf;
        t.exists = ::stat(t.path.c_str(), &t.st) == 0;
        return t;
    }
    t.exists = true;
    return t;
}

// A name beside `path` that no other writer uses (O_EXCL settles the rest; the
// process id is taken once, a batch asks for a thousand names).
std::string siblingName(const std::string& path) {
    static const std::string process = std::to_string(::getpid());
    static std::atomic<unsigned> counter{0};
    return path + ".kiln-" + process + "-" + std::to_string(counter++) + ".tmp";
}

} // namespace

namespace {

struct ErrnoRow {
    int err;
    int number;
    const char* description;
    const char* detail; // after the path, or ""
};

// Every errno a file call here can return, with the number and text it is
// shown as. Faults of the medium, not of the path, come first.
constexpr ErrnoRow ErrnoTable[] = {
    {EACCES, error_code::PermissionDenied, "Permission denied", ""},
    {EPERM, error_code::PermissionDenied, "Permission denied", ""},
    {EROFS, error_code::PermissionDenied, "Permission denied", " (read-only file system)"},
    {ENOENT, error_code::PathNotFound, "Path not found", ""},
    {ENOTDIR, error_code::PathNotFound, "Path not found", ""},
    {ENOSPC, error_code::DiskFull, "Disk full", ""},
    {EDQUOT, error_code::DiskFull, "Disk full", " (quota exceeded)"},
    {EFBIG, error_code::DiskFull, "Disk full", ""}, // the file size limit
    {EIO, error_code::DeviceIoError, "Device I/O error", ""},
    {ESTALE, error_code::DeviceIoError, "Device I/O error", " (stale network file handle)"},
    {ETIMEDOUT, error_code::DeviceIoError, "Device I/O error", " (timed out)"},
    {ENXIO, error_code::DeviceUnavailable, "Device unavailable", ""},
    {ENODEV, error_code::DeviceUnavailable, "Device unavailable", ""},
    {EMFILE, error_code::TooManyFiles, "Too many files", " (too many open files)"},
    {ENFILE, error_code::TooManyFiles, "Too many files", " (too many open files)"},
    {ENAMETOOLONG, error_code::PathFileAccess, "Path/File access error", " (name too long)"},
    {EISDIR, error_code::PathFileAccess, "Path/File access error", " is a folder"},
    {ELOOP, error_code::PathFileAccess, "Path/File access error", " (too many symbolic links)"},
    {ETXTBSY, error_code::PathFileAccess, "Path/File access error", " is a running program"},
    {EEXIST, error_code::PathFileAccess, "Path/File access error", " already exists"},
    {EBUSY, error_code::PathFileAccess, "Path/File access error", " is busy"},
    {EXDEV, error_code::PathFileAccess, "Path/File access error", " (another file system)"},
    {EAGAIN, error_code::PathFileAccess, "Path/File access error", " is not ready"},
    {ENOMEM, error_code::OutOfMemory, "Out of memory", ""},
};

bool folderOfExists(const std::string& path) {
    const std::size_t slash = path.rfind('/');
    const std::string folder = slash == std::string::npos ? "."
                               : slash == 0               ? "/"
                                                          : path.substr(0, slash);
    struct stat st {};
    return ::stat(folder.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

} // namespace

KilnError errorFromErrno(int err, const std::string& path, FileUse use) {
    if (err == ENOENT && use == FileUse::Read)
        return {error_code::FileNotFound, "File not found: " + path};
    if (err == ENOENT && use == FileUse::Create && folderOfExists(path))
        err = EACCES;
    for (const ErrnoRow& row : ErrnoTable)
        if (row.err == err)
            return {row.number, row.description + (": " + path) + row.detail};
    return {error_code::PathFileAccess, "Path/File access error: " + path};
}

std::optional<Bytes> readFile(const std::string& path, KilnError& error, std::size_t limit) {
    Fd fd(::open(path.c_str(), O_RDONLY | O_CLOEXEC));
    if (fd.get() < 0) {
        const int err = errno;
        error = errorFromErrno(err, path, FileUse::Read);
        return std::nullopt;
    }
    struct stat st {};
    if (::fstat(fd.get(), &st) != 0) {
        error = errorFromErrno(errno, path);
        return std::nullopt;
    }
    if (S_ISDIR(st.st_mode)) {
        error = errorFromErrno(EISDIR, path);
        return std::nullopt;
    }
    if (st.st_size > static_cast<off_t>(limit)) {
        error = {error_code::PathFileAccess,
                 "Path/File access error: " + path + " is too large to be a picture"};
        return std::nullopt;
    }
    Bytes data(static_cast<std::size_t>(st.st_size));
    std::size_t got = 0;
    while (got < data.size()) {
        const ssize_t n = ::read(fd.get(), data.data() + got, data.size() - got);
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0) {
            error = errorFromErrno(errno, path);
            return std::nullopt;
        }
        if (n == 0)
            break; // shrank while we read
        got += static_cast<std::size_t>(n);
    }
    data.resize(got);
    return data;
}

std::optional<KilnError> writeAll(int fd, ByteView bytes, const std::string& path) {
    std::size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0)
            return errorFromErrno(errno, path);
        if (n == 0)
            return errorFromErrno(ENOSPC, path);
        done += static_cast<std::size_t>(n);
    }
    return std::nullopt;
}

namespace {

// A new file written beside the file that `path` finally names.
struct Beside {
    std::string temp;
    std::string target;
};

// Writes `bytes` to a new file beside the target, with the old file's
// permissions; flushes it to the device when `flush`. On failure nothing is
// left beside.
std::optional<KilnError> writeBeside(const std::string& path, ByteView bytes, bool flush,
                                     Beside& out) {
    const Target target = resolveTarget(path);
    out.target = target.path;
    const bool hadOld = target.exists;
    const struct stat& old = target.st;
    if (hadOld && S_ISDIR(old.st_mode))
        return errorFromErrno(EISDIR, path);

    int raw = -1;
    for (int attempt = 0; attempt < 100 && raw < 0; ++attempt) {
        out.temp = siblingName(out.target);
        raw = ::open(out.temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (raw < 0 && errno != EEXIST)
            return errorFromErrno(errno, path, FileUse::Create);
    }
    if (raw < 0)
        return errorFromErrno(EEXIST, path);
    Fd fd(raw);
    auto fail = [&](const KilnError& e) {
        ::unlink(out.temp.c_str());
        return std::optional<KilnError>(e);
    };
    if (hadOld)
        (void)::fchmod(fd.get(), old.st_mode & 07777); // keep the old file's permissions
    if (auto e = writeAll(fd.get(), bytes, path))
        return fail(*e);
    if (flush && ::fsync(fd.get()) != 0 && errno != EINVAL)
        return fail(errorFromErrno(errno, path));
    if (fd.close() != 0)
        return fail(errorFromErrno(errno, path));
    return std::nullopt;
}

std::optional<KilnError> renameOver(const Beside& b, const std::string& path) {
    if (::rename(b.temp.c_str(), b.target.c_str()) == 0)
        return std::nullopt;
    const KilnError error = errorFromErrno(errno, path);
    ::unlink(b.temp.c_str());
    return error;
}

} // namespace

std::optional<KilnError> replaceFile(const std::string& path, ByteView bytes) {
    Beside b;
    if (auto e = writeBeside(path, bytes, true, b))
        return e;
    return renameOver(b, path);
}

StagedFiles::~StagedFiles() {
    for (const Staged& s : staged_)
        ::unlink(s.temp.c_str());
}

std::optional<KilnError> StagedFiles::stage(const std::string& path, ByteView bytes) {
    Beside b;
    if (auto e = writeBeside(path, bytes, false, b))
        return e;
    // Files staged one after another mostly share a folder, and so a file
    // system: its device is looked up again only when the folder changes.
    const std::string folder = b.target.substr(0, b.target.rfind('/') + 1);
    if (staged_.empty() || folder != lastFolder_) {
        struct stat st {};
        lastDevice_ = ::stat(folder.empty() ? "." : folder.c_str(), &st) == 0
                          ? static_cast<std::uint64_t>(st.st_dev)
                          : 0;
        lastFolder_ = folder;
    }
    staged_.push_back({path, b.temp, b.target, lastDevice_});
    return std::nullopt;
}

std::vector<StagedFailure> StagedFiles::commit() {
    std::vector<StagedFailure> failures;
    std::vector<Staged> staged = std::move(staged_);
    staged_.clear();
    // One flush for each file system the files are on.
    std::map<std::uint64_t, int> flushErrors;
    for (const Staged& s : staged) {
        if (flushErrors.count(s.device))
            continue;
        int err = 0;
        const int fd = ::open(s.temp.c_str(), O_RDONLY | O_CLOEXEC);
        if (fd < 0 || ::syncfs(fd) != 0)
            err = errno;
        if (fd >= 0)
            ::close(fd);
        flushErrors[s.device] = err;
    }
    for (std::size_t i = 0; i < staged.size(); ++i) {
        const Staged& s = staged[i];
        if (const int err = flushErrors[s.device]) {
            failures.push_back({i, errorFromErrno(err, s.path)});
            ::unlink(s.temp.c_str());
        } else if (auto e = renameOver({s.temp, s.target}, s.path)) {
            failures.push_back({i, *e});
        }
    }
    return failures;
}

std::optional<KilnError> writeFile(const std::string& path, ByteView bytes) {
    Fd fd(::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666));
    if (fd.get() < 0)
        return errorFromErrno(errno, path, FileUse::Create);
    if (auto e = writeAll(fd.get(), bytes, path))
        return e;
    if (fd.close() != 0)
        return errorFromErrno(errno, path);
    return std::nullopt;
}

std::optional<KilnError> overwriteStart(const std::string& path, ByteView bytes) {
    Fd fd(::open(path.c_str(), O_WRONLY | O_CLOEXEC));
    if (fd.get() < 0)
        return errorFromErrno(errno, path, FileUse::Read);
    if (auto e = writeAll(fd.get(), bytes, path))
        return e;
    if (fd.close() != 0)
        return errorFromErrno(errno, path);
    return std::nullopt;
}

std::optional<KilnError> moveFile(const std::string& from, const std::string& to) {
    const std::string target = resolveTarget(to).path;
    if (::rename(from.c_str(), target.c_str()) == 0)
        return std::nullopt;
    const int err = errno;
    if (err != EXDEV)
        return err == ENOENT && !exists(from) ? errorFromErrno(ENOENT, from, FileUse::Read)
                                              : errorFromErrno(err, to, FileUse::Create);
    // Another file system: copy beside the target, then drop the original.
    KilnError error;
    auto data = readFile(from, error);
    if (!data)
        return error;
    if (auto e = replaceFile(target, *data))
        return e;
    return removeFile(from);
}

bool exists(const std::string& path) {
    struct stat st {};
    return ::stat(path.c_str(), &st) == 0;
}

std::optional<KilnError> removeFile(const std::string& path) {
    if (::unlink(path.c_str()) == 0 || errno == ENOENT)
        return std::nullopt;
    return errorFromErrno(errno, path);
}

} // namespace fileio
