/*
 * Puts bytes into files, either over the old file by way of a finished copy or straight into the
 * opened file. Both direct forms share one open, write and close routine built on the write loop,
 * while replacing goes through a file beside the target and a rename. Moving tries a plain rename
 * first and falls back on read, replace and remove. Failures come back as errors, and an empty
 * optional means success.
 */
#include "files/write.h"

#include "files/beside.h"
#include "files/descriptor.h"
#include "files/errors.h"
#include "files/folders.h"
#include "files/read.h"

#include <cerrno>
#include <fcntl.h>
#include <unistd.h>

namespace fileio {

std::optional<KilnError> writeAll(int fd, ByteView bytes, const std::string& path) {
    std::size_t done = 0;
    // A write may take only part: of 10 bytes it may accept 6, and the next call then starts at
    // offset 6 with 4 left. Empty input makes no call.
    while (done < bytes.size()) {
        const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0)
            return errorFromErrno(errno, path);
        // Without this a write that takes nothing would loop forever.
        if (n == 0)
            return errorFromErrno(ENOSPC, path);
        done += static_cast<std::size_t>(n);
    }
    return std::nullopt;
}

std::optional<KilnError> replaceFile(const std::string& path, ByteView bytes) {
    Beside b;
    if (auto e = writeBeside(path, bytes, true, b))
        return e;
    if (auto e = renameOver(b, path))
        return e;
    flushFolder(folderOf(b.target));
    return std::nullopt;
}

namespace {

// Opens `path` for writing with `flags` added and writes `bytes` from its
// start. `use` names a missing file when the open fails.
std::optional<KilnError> openAndWrite(const std::string& path, int flags, FileUse use,
                                      ByteView bytes) {
    Fd fd(::open(path.c_str(), flags | O_WRONLY | O_CLOEXEC, 0666));
    if (fd.get() < 0)
        return errorFromErrno(errno, path, use);
    if (auto e = writeAll(fd.get(), bytes, path))
        return e;
    // Closed by hand because close can still report a failed write.
    if (fd.close() != 0)
        return errorFromErrno(errno, path);
    return std::nullopt;
}

} // namespace

std::optional<KilnError> writeFile(const std::string& path, ByteView bytes) {
    return openAndWrite(path, O_CREAT | O_TRUNC, FileUse::Create, bytes);
}

std::optional<KilnError> overwriteStart(const std::string& path, ByteView bytes) {
    // No O_CREAT, so a missing file is an error, and no O_TRUNC, so the tail survives.
    return openAndWrite(path, 0, FileUse::Read, bytes);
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
    // Saved first, since the calls below may change errno.
    const int err = errno;
    if (err != EXDEV)
        return err == ENOENT && !exists(from) ? errorFromErrno(ENOENT, from, FileUse::Read)
                                              : errorFromErrno(err, to, FileUse::Create);
    // Another file system: copy beside the target, then drop the original.
    KilnError error;
    auto data = readFile(from, error);
    if (!data)
        return error;
    // The original goes only after this has succeeded.
    if (auto e = replaceFile(to, *data))
        return e;
    return removeFile(from);
}

std::optional<KilnError> removeFile(const std::string& path) {
    if (::unlink(path.c_str()) == 0 || errno == ENOENT)
        return std::nullopt;
    return errorFromErrno(errno, path);
}

} // namespace fileio
