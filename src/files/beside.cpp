#include "files/beside.h"

#include "files/descriptor.h"
#include "files/errors.h"
#include "files/temp_files.h"
#include "files/write.h"

#include <atomic>
#include <cerrno>
#include <chrono>
#include <climits>
#include <cstdint>
#include <fcntl.h>
#include <unistd.h>

namespace fileio {

namespace {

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

} // namespace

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
    if (const char* kind = specialFileKind(t.st.st_mode))
        return KilnError{error_code::PathFileAccess, "Path/File access error: " + path + kind};
    if (::access(t.path.c_str(), W_OK) != 0)
        return errorFromErrno(errno, path);
    if ((t.st.st_mode & (S_IWUSR | S_IWGRP | S_IWOTH)) == 0)
        return errorFromErrno(EACCES, path);
    return std::nullopt;
}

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

std::optional<KilnError> renameOver(const Beside& b, const std::string& path) {
    std::optional<KilnError> error;
    if (::rename(b.temp.c_str(), b.target.c_str()) != 0) {
        error = errorFromErrno(errno, path);
        ::unlink(b.temp.c_str());
    }
    forgetTemporary(b.temp);
    return error;
}

} // namespace fileio
