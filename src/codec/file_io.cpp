#include "codec/file_io.h"

#include <atomic>
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <fcntl.h>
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

// The file a path finally names, through any symbolic links; the path itself
// when it does not exist yet.
std::string resolveTarget(const std::string& path) {
    struct stat st {};
    if (::lstat(path.c_str(), &st) != 0 || !S_ISLNK(st.st_mode))
        return path;
    char buf[PATH_MAX];
    if (::realpath(path.c_str(), buf) == nullptr)
        return path;
    return buf;
}

std::string siblingName(const std::string& path) {
    static std::atomic<unsigned> counter{0};
    return path + ".kiln-" + std::to_string(::getpid()) + "-" + std::to_string(counter++) + ".tmp";
}

} // namespace

KilnError errorFromErrno(int err, const std::string& path) {
    switch (err) {
    case ENOENT:
    case ENOTDIR:
        return {error_code::PathNotFound, "Path not found: " + path};
    case EACCES:
    case EPERM:
    case EROFS:
    case ETXTBSY:
        return {error_code::PermissionDenied, "Permission denied: " + path};
    case ENOSPC:
    case EDQUOT:
    case EFBIG:
        return {error_code::DiskFull, "Disk full: " + path};
    case EIO:
        return {DeviceIoError, "Device I/O error: " + path};
    default:
        return {error_code::PathFileAccess, "Path/File access error: " + path};
    }
}

std::optional<Bytes> readFile(const std::string& path, KilnError& error, std::size_t limit) {
    Fd fd(::open(path.c_str(), O_RDONLY | O_CLOEXEC));
    if (fd.get() < 0) {
        const int err = errno;
        error = err == ENOENT ? KilnError{error_code::FileNotFound, "File not found: " + path}
                              : errorFromErrno(err, path);
        return std::nullopt;
    }
    struct stat st {};
    if (::fstat(fd.get(), &st) != 0) {
        error = errorFromErrno(errno, path);
        return std::nullopt;
    }
    if (S_ISDIR(st.st_mode)) {
        error = {error_code::PathFileAccess, "Path/File access error: " + path + " is a folder"};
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

std::optional<KilnError> replaceFile(const std::string& path, ByteView bytes) {
    const std::string target = resolveTarget(path);
    struct stat old {};
    const bool hadOld = ::stat(target.c_str(), &old) == 0;
    if (hadOld && S_ISDIR(old.st_mode))
        return KilnError{error_code::PathFileAccess,
                         "Path/File access error: " + path + " is a folder"};

    std::string temp;
    int raw = -1;
    for (int attempt = 0; attempt < 100 && raw < 0; ++attempt) {
        temp = siblingName(target);
        raw = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (raw < 0 && errno != EEXIST)
            return errorFromErrno(errno, path);
    }
    if (raw < 0)
        return errorFromErrno(EEXIST, path);
    Fd fd(raw);
    auto fail = [&](const KilnError& e) {
        ::unlink(temp.c_str());
        return std::optional<KilnError>(e);
    };
    if (hadOld)
        (void)::fchmod(fd.get(), old.st_mode & 07777); // keep the old file's permissions
    if (auto e = writeAll(fd.get(), bytes, path))
        return fail(*e);
    if (::fsync(fd.get()) != 0 && errno != EINVAL)
        return fail(errorFromErrno(errno, path));
    if (fd.close() != 0)
        return fail(errorFromErrno(errno, path));
    if (::rename(temp.c_str(), target.c_str()) != 0)
        return fail(errorFromErrno(errno, path));
    return std::nullopt;
}

std::optional<KilnError> writeFile(const std::string& path, ByteView bytes) {
    Fd fd(::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666));
    if (fd.get() < 0)
        return errorFromErrno(errno, path);
    if (auto e = writeAll(fd.get(), bytes, path))
        return e;
    if (fd.close() != 0)
        return errorFromErrno(errno, path);
    return std::nullopt;
}

std::optional<KilnError> overwriteStart(const std::string& path, ByteView bytes) {
    Fd fd(::open(path.c_str(), O_WRONLY | O_CLOEXEC));
    if (fd.get() < 0)
        return errno == ENOENT ? KilnError{error_code::FileNotFound, "File not found: " + path}
                               : errorFromErrno(errno, path);
    if (auto e = writeAll(fd.get(), bytes, path))
        return e;
    if (fd.close() != 0)
        return errorFromErrno(errno, path);
    return std::nullopt;
}

std::optional<KilnError> moveFile(const std::string& from, const std::string& to) {
    const std::string target = resolveTarget(to);
    if (::rename(from.c_str(), target.c_str()) == 0)
        return std::nullopt;
    if (errno != EXDEV)
        return errno == ENOENT && !exists(from)
                   ? KilnError{error_code::FileNotFound, "File not found: " + from}
                   : errorFromErrno(errno, to);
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
