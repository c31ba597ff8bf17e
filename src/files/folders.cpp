/*
 * Flushes folders and file systems, and moves a staged folder to its final name. placeFolder
 * flushes nothing itself, and the caller must remove whatever is left under the name it returns in
 * `earlier`.
 */
#include "files/folders.h"

#include "files/temp_files.h"

#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace fileio {

void flushFolder(const std::string& folder) {
    const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0)
        return;
    (void)::fsync(fd);
    ::close(fd);
}

int flushFileSystemOf(const std::string& path) {
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    // errno is read before close can change it, and syncfs is skipped when the open failed.
    const int err = fd < 0 || ::syncfs(fd) != 0 ? errno : 0;
    if (fd >= 0)
        ::close(fd);
    return err;
}

PlacedFolder placeFolder(const std::string& staged, const std::string& path,
                         const std::string& aside) {
    struct stat st {};
    const bool replacing = ::lstat(path.c_str(), &st) == 0;
    // RENAME_NOREPLACE makes a name taken since the lstat fail with EEXIST instead of being
    // replaced.
    int r = replacing
                ? ::renameat2(AT_FDCWD, staged.c_str(), AT_FDCWD, path.c_str(), RENAME_EXCHANGE)
                : ::renameat2(AT_FDCWD, staged.c_str(), AT_FDCWD, path.c_str(), RENAME_NOREPLACE);
    if (r == 0)
        return {0, staged}; // after a swap the staged name holds the earlier folder
    // These two mean the flag or the call is unsupported, so plain renames follow; other errors
    // end here.
    if (errno != EINVAL && errno != ENOSYS)
        return {errno, staged};
    trackTemporaryFolder(aside);
    const TerminationSignalsHeld held;
    r = replacing ? ::rename(path.c_str(), aside.c_str()) : 0;
    if (r == 0 && ::rename(staged.c_str(), path.c_str()) != 0) {
        const int err = errno;
        // Puts the earlier folder back; err keeps the first failure's errno.
        if (replacing)
            ::rename(aside.c_str(), path.c_str());
        errno = err;
        r = -1;
    }
    if (r != 0) {
        const int err = errno;
        forgetTemporary(aside);
        return {err, staged};
    }
    forgetTemporary(staged);
    return {0, aside};
}

} // namespace fileio
