#include "codec/file_io.h"

#include "codec/temp_files.h"

#include <atomic>
#include <cerrno>
#include <chrono>
#include <climits>
#include <cstdlib>
#include <fcntl.h>
#include <map>
#include <set>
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
// when it does not exist yet, or the name a dangling link points at), with its
// status when it exists. `err` is ELOOP for a ring of links.
struct Target {
    std::string path;
    bool exists = false;
    struct stat st {};
    int err = 0;
};

std::string folderOf(const std::string& path) {
    const std::size_t slash = path.rfind('/');
    return slash == std::string::npos ? "." : slash == 0 ? "/" : path.substr(0, slash);
}

Target resolveTarget(const std::string& path) {
    Target t{path};
    for (int hops = 0; hops < 40; ++hops) {
        if (::lstat(t.path.c_str(), &t.st) != 0)
            return t;
        if (!S_ISLNK(t.st.st_mode)) {
            t.exists = true;
            return t;
        }
        char buf[PATH_MAX];
        const ssize_t n = ::readlink(t.path.c_str(), buf, sizeof buf);
        if (n <= 0 || static_cast<std::size_t>(n) >= sizeof buf)
            return t; // the link itself is replaced
        const std::string to(buf, static_cast<std::size_t>(n));
        t.path = to.front() == '/' ? to : folderOf(t.path) + "/" + to;
    }
    t.err = ELOOP;
    return t;
}

// A short name beside `path` that no other writer uses: short, so that a file
// whose own name is as long as the file system allows still has one. O_EXCL
// settles any clash.
std::string siblingName(const std::string& path) {
    static std::atomic<std::uint64_t> counter{0};
    std::uint64_t x =
        (static_cast<std::uint64_t>(::getpid()) << 32) ^ counter++ ^
        static_cast<std::uint64_t>(std::chrono::steady_clock::now().time_since_epoch().count());
    // splitmix64, so that neighbouring counts give unrelated names
    x += 0x9E3779B97F4A7C15ull;
    x = (x ^ (x >> 30)) * 0xBF58476D1CE4E5B9ull;
    x = (x ^ (x >> 27)) * 0x94D049BB133111EBull;
    x ^= x >> 31;
    constexpr char Letters[] = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
    std::string name = ".kiln-";
    for (int i = 0; i < 6; ++i, x /= 62)
        name += Letters[x % 62];
    name += ".tmp";
    const std::size_t slash = path.rfind('/');
    return slash == std::string::npos ? name : path.substr(0, slash + 1) + name;
}

// Flushes a folder, so that a name just given in it survives a power cut.
// The file is already in place: a failure here is not reported.
void flushFolder(const std::string& folder) {
    const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0)
        return;
    (void)::fsync(fd);
    ::close(fd);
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
    struct stat st {};
    return ::stat(folderOf(path).c_str(), &st) == 0 && S_ISDIR(st.st_mode);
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

KilnError tooLarge(const std::string& path) {
    return {error_code::PathFileAccess,
            "Path/File access error: " + path + " is too large to be a picture"};
}

std::optional<Bytes> readStream(int fd, const std::string& path, KilnError& error,
                                std::size_t limit) {
    Bytes data;
    std::uint8_t buffer[65536];
    for (;;) {
        const ssize_t n = ::read(fd, buffer, sizeof buffer);
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0) {
            error = errorFromErrno(errno, path);
            return std::nullopt;
        }
        if (n == 0)
            return data;
        if (static_cast<std::size_t>(n) > limit - data.size()) {
            error = tooLarge(path);
            return std::nullopt;
        }
        data.insert(data.end(), buffer, buffer + n);
    }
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
    if (!S_ISREG(st.st_mode))
        return readStream(fd.get(), path, error, limit);
    if (st.st_size > static_cast<off_t>(limit)) {
        error = tooLarge(path);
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

// Why the existing file `t` may not be replaced, or nothing. Only a plain file
// is: renaming over a pipe or a device would put a file in its place, and a
// reader waiting on it would never see the bytes. A read-only file is refused
// as the save dialog refuses it; root may write any file, so a file with no
// write permission for anyone counts as read-only too.
std::optional<KilnError> replaceRefusal(const Target& t, const std::string& path) {
    if (t.err != 0)
        return errorFromErrno(t.err, path);
    if (!t.exists)
        return std::nullopt;
    const mode_t type = t.st.st_mode & S_IFMT;
    if (type == S_IFDIR)
        return errorFromErrno(EISDIR, path);
    const char* kind = type == S_IFIFO                      ? " is a pipe, not a file"
                       : type == S_IFCHR || type == S_IFBLK ? " is a device, not a file"
                       : type == S_IFSOCK                   ? " is a socket, not a file"
                                                            : nullptr;
    if (kind != nullptr)
        return KilnError{error_code::PathFileAccess, "Path/File access error: " + path + kind};
    if (::access(t.path.c_str(), W_OK) != 0)
        return errorFromErrno(errno, path);
    if ((t.st.st_mode & (S_IWUSR | S_IWGRP | S_IWOTH)) == 0)
        return errorFromErrno(EACCES, path);
    return std::nullopt;
}

// Gives the new file the old one's owner, group and permissions, as far as
// this process may (the owner only for root; the group for a member of it).
void keepOwnership(int fd, const struct stat& old) {
    struct stat now {};
    if (::fstat(fd, &now) == 0 && (now.st_uid != old.st_uid || now.st_gid != old.st_gid) &&
        ::fchown(fd, old.st_uid, old.st_gid) != 0)
        (void)::fchown(fd, static_cast<uid_t>(-1), old.st_gid);
    // After the change of owner, which clears the set-id bits.
    (void)::fchmod(fd, old.st_mode & 07777);
}

// A new file written beside the file that `path` finally names.
struct Beside {
    std::string temp;
    std::string target;
};

// Writes `bytes` to a new file beside the target, with the old file's owner
// and permissions; flushes it to the device when `flush`. On failure nothing
// is left beside. The new file is tracked (temp_files.h) until it is renamed
// or removed.
std::optional<KilnError> writeBeside(const std::string& path, ByteView bytes, bool flush,
                                     Beside& out) {
    const Target target = resolveTarget(path);
    if (auto refusal = replaceRefusal(target, path))
        return refusal;
    out.target = target.path;

    int raw = -1;
    for (int attempt = 0; attempt < 100 && raw < 0; ++attempt) {
        out.temp = siblingName(out.target);
        // Tracked before it exists: a signal between the two finds nothing to
        // remove, rather than missing a file.
        trackTemporary(out.temp);
        raw = ::open(out.temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        const int err = errno;
        if (raw < 0)
            forgetTemporary(out.temp);
        if (raw < 0 && err != EEXIST)
            return errorFromErrno(err, path, FileUse::Create);
    }
    if (raw < 0)
        return errorFromErrno(EEXIST, path);
    Fd fd(raw);
    auto fail = [&](const KilnError& e) {
        ::unlink(out.temp.c_str());
        forgetTemporary(out.temp);
        return std::optional<KilnError>(e);
    };
    if (target.exists)
        keepOwnership(fd.get(), target.st);
    if (auto e = writeAll(fd.get(), bytes, path))
        return fail(*e);
    if (flush && ::fsync(fd.get()) != 0 && errno != EINVAL)
        return fail(errorFromErrno(errno, path));
    if (fd.close() != 0)
        return fail(errorFromErrno(errno, path));
    return std::nullopt;
}

// Renames the new file over its target; the folder is flushed by the caller.
std::optional<KilnError> renameOver(const Beside& b, const std::string& path) {
    std::optional<KilnError> error;
    if (::rename(b.temp.c_str(), b.target.c_str()) != 0) {
        error = errorFromErrno(errno, path);
        ::unlink(b.temp.c_str());
    }
    forgetTemporary(b.temp);
    return error;
}

} // namespace

std::optional<KilnError> replaceFile(const std::string& path, ByteView bytes) {
    Beside b;
    if (auto e = writeBeside(path, bytes, true, b))
        return e;
    if (auto e = renameOver(b, path))
        return e;
    flushFolder(folderOf(b.target));
    return std::nullopt;
}

StagedFiles::~StagedFiles() {
    for (const Staged& s : staged_) {
        ::unlink(s.temp.c_str());
        forgetTemporary(s.temp);
    }
}

std::optional<KilnError> StagedFiles::stage(const std::string& path, ByteView bytes) {
    Beside b;
    if (auto e = writeBeside(path, bytes, false, b))
        return e;
    // Files staged one after another mostly share a folder, and so a file
    // system: its device is looked up again only when the folder changes.
    const std::string folder = folderOf(b.target);
    if (staged_.empty() || folder != lastFolder_) {
        struct stat st {};
        lastDevice_ = ::stat(folder.c_str(), &st) == 0 ? static_cast<std::uint64_t>(st.st_dev) : 0;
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
    std::set<std::string> renamedIn; // the folders to flush once the names are given
    for (std::size_t i = 0; i < staged.size(); ++i) {
        const Staged& s = staged[i];
        if (const int err = flushErrors[s.device]) {
            failures.push_back({i, errorFromErrno(err, s.path)});
            ::unlink(s.temp.c_str());
            forgetTemporary(s.temp);
        } else if (auto e = renameOver({s.temp, s.target}, s.path)) {
            failures.push_back({i, *e});
        } else {
            renamedIn.insert(folderOf(s.target));
        }
    }
    for (const std::string& folder : renamedIn)
        flushFolder(folder);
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
    const Target resolved = resolveTarget(to);
    if (auto refusal = replaceRefusal(resolved, to))
        return refusal;
    const std::string& target = resolved.path;
    if (::rename(from.c_str(), target.c_str()) == 0) {
        flushFolder(folderOf(target));
        return std::nullopt;
    }
    const int err = errno;
    if (err != EXDEV)
        return err == ENOENT && !exists(from) ? errorFromErrno(ENOENT, from, FileUse::Read)
                                              : errorFromErrno(err, to, FileUse::Create);
    // Another file system: copy beside the target, then drop the original.
    KilnError error;
    auto data = readFile(from, error);
    if (!data)
        return error;
    if (auto e = replaceFile(to, *data))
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
