/*
 * Reads files whole into memory under a size bound. readFile and readPlainFile open the path,
 * check the type on the open descriptor and read a plain file to the size found then. For anything
 * else readFile goes on to readStream, which reads until the end, while readPlainFile refuses it.
 * Every read goes through readOnce, and a failure returns nothing with `error` filled in.
 */
#include "files/read.h"

#include "files/descriptor.h"
#include "files/errors.h"
#include "files/shown_name.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace fileio {

namespace {

KilnError tooLarge(const std::string& path) {
    return {error_code::PathFileAccess,
            "Path/File access error: " + shownPath(path) + " is too large to be a picture"};
}

// A comma goes before a digit when the count of digits left, itself included, is a multiple of
// three: 16777216 has eight digits, so commas fall before indexes 2 and 5, giving 16,777,216.
std::string withThousands(std::uint64_t n) {
    std::string digits = std::to_string(n), out;
    for (std::size_t i = 0; i < digits.size(); ++i) {
        if (i > 0 && (digits.size() - i) % 3 == 0)
            out += ',';
        out += digits[i];
    }
    return out;
}

// One read(2) into `to`, again when a signal cuts it short: the count read, 0
// at the end, or -1 with `error` set.
ssize_t readOnce(int fd, std::uint8_t* to, std::size_t size, const std::string& path,
                 KilnError& error) {
    for (;;) {
        const ssize_t n = ::read(fd, to, size);
        if (n >= 0)
            return n;
        if (errno != EINTR) {
            error = errorFromErrno(errno, path);
            return -1;
        }
    }
}

// The first `size` bytes of a plain file, fewer if it shrank while read.
std::optional<Bytes> readSized(int fd, std::size_t size, const std::string& path,
                               KilnError& error) {
    // The whole buffer is allocated up front, so callers check the size against their limit first.
    Bytes data(size);
    std::size_t got = 0;
    // One read may return less than asked, so the loop goes on from `got` until the buffer is full
    // or the file ends.
    while (got < data.size()) {
        const ssize_t n = readOnce(fd, data.data() + got, data.size() - got, path, error);
        if (n < 0)
            return std::nullopt;
        if (n == 0)
            break; // shrank while we read
        got += static_cast<std::size_t>(n);
    }
    data.resize(got);
    return data;
}

// What an opened file is; a folder is refused here, as reading one would be.
std::optional<struct stat> statOfOpened(int fd, const std::string& path, KilnError& error) {
    // fstat asks about the open descriptor, not the name, so the answer holds for the very file
    // that is read even if the path is renamed meanwhile.
    struct stat st {};
    if (::fstat(fd, &st) != 0) {
        error = errorFromErrno(errno, path);
        return std::nullopt;
    }
    if (S_ISDIR(st.st_mode)) {
        error = errorFromErrno(EISDIR, path);
        return std::nullopt;
    }
    return st;
}

} // namespace

std::optional<Bytes> readStream(int fd, const std::string& path, KilnError& error,
                                std::size_t limit) {
    Bytes data;
    std::uint8_t buffer[65536];
    for (;;) {
        const ssize_t n = readOnce(fd, buffer, sizeof buffer, path, error);
        if (n < 0)
            return std::nullopt;
        if (n == 0)
            return data;
        // data.size() never exceeds limit, so the subtraction cannot wrap. With a limit of
        // 100,000, a first chunk of 65,536 leaves 34,464: a next chunk of that size is accepted,
        // one byte more is refused.
        if (static_cast<std::size_t>(n) > limit - data.size()) {
            error = tooLarge(path);
            return std::nullopt;
        }
        data.insert(data.end(), buffer, buffer + n);
    }
}

std::optional<Bytes> readFile(const std::string& path, KilnError& error, std::size_t limit) {
    // Without O_NONBLOCK, opening a named pipe waits here until a writer opens it.
    Fd fd(::open(path.c_str(), O_RDONLY | O_CLOEXEC));
    if (fd.get() < 0) {
        const int err = errno;
        error = errorFromErrno(err, path, FileUse::Read);
        return std::nullopt;
    }
    const std::optional<struct stat> st = statOfOpened(fd.get(), path, error);
    if (!st)
        return std::nullopt;
    // A pipe or device has no useful st_size, so its length is only known at its end.
    if (!S_ISREG(st->st_mode))
        return readStream(fd.get(), path, error, limit);
    if (st->st_size > static_cast<off_t>(limit)) {
        error = tooLarge(path);
        return std::nullopt;
    }
    return readSized(fd.get(), static_cast<std::size_t>(st->st_size), path, error);
}

std::optional<Bytes> readPlainFile(const std::string& path, KilnError& error, std::size_t limit,
                                   std::string_view kind) {
    // O_NONBLOCK lets a pipe with no writer open at once, to be refused by type below; O_NOCTTY
    // keeps a terminal from becoming the controlling one.
    Fd fd(::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC));
    if (fd.get() < 0) {
        // Saved first, because the stat inside refuseSpecialFile can overwrite errno.
        const int err = errno;
        // A socket cannot be opened at all (ENXIO): say what it is.
        if (const std::optional<KilnError> special = refuseSpecialFile(path))
            error = *special;
        else
            error = errorFromErrno(err, path, FileUse::Read);
        return std::nullopt;
    }
    const std::optional<struct stat> st = statOfOpened(fd.get(), path, error);
    if (!st)
        return std::nullopt;
    if (!S_ISREG(st->st_mode)) {
        // Folders were refused by statOfOpened; a type that specialFileKind does not know gets the
        // general wording.
        const char* what = specialFileKind(st->st_mode);
        error = {error_code::PathFileAccess,
                 "Path/File access error: " + shownPath(path) + (what ? what : " is not a file")};
        return std::nullopt;
    }
    // A file of exactly `limit` bytes passes. One of 70,000 under a limit of 65,536 reads "is too
    // large: 70,000 bytes, where", then `kind`, then "holds at most 65,536".
    if (static_cast<std::uint64_t>(st->st_size) > limit) {
        error = {error_code::PathFileAccess,
                 "Path/File access error: " + shownPath(path) + " is too large: " +
                     withThousands(static_cast<std::uint64_t>(st->st_size)) + " bytes, where " +
                     std::string(kind) + " holds at most " + withThousands(limit)};
        return std::nullopt;
    }
    // The size read once: a file that grows meanwhile is read to that size.
    return readSized(fd.get(), static_cast<std::size_t>(st->st_size), path, error);
}

// Uses stat and never opens the path, since opening a pipe could wait. When stat fails it returns
// nothing, which leaves the error to the caller's own open.
std::optional<KilnError> refuseSpecialFile(const std::string& path) {
    struct stat st {};
    if (::stat(path.c_str(), &st) != 0)
        return std::nullopt;
    if (const char* kind = specialFileKind(st.st_mode))
        return KilnError{error_code::PathFileAccess,
                         "Path/File access error: " + shownPath(path) + kind};
    return std::nullopt;
}

// True for folders and devices too. False for a dangling link, and also when stat fails for
// another reason, such as a folder on the way that may not be searched.
bool exists(const std::string& path) {
    struct stat st {};
    return ::stat(path.c_str(), &st) == 0;
}

} // namespace fileio
