// A device that fails as its data is flushed: fsync and syncfs on a file
// under the folder that KILN_EIO_UNDER names fail with EIO; every other call
// goes to the kernel as usual.
//
// Two more faults for kilntheme's folders, each off unless its variable is
// set: syncfs on a folder whose path holds KILN_STALL_SYNC_OF creates the
// file KILN_STALL_NOTE and then waits for a signal for ever (a run held in
// the middle of its work, for a test to stop); unlinkat of a name whose last
// part is KILN_UNLINK_REFUSED fails with EACCES (a file that cannot be
// removed, even by root).
//
// Linked into the test program and into a copy of the converter: a program's
// own definitions take the place of the C library's for the code linked with
// it, static or not.
#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <sys/syscall.h>
#include <unistd.h>

namespace {

// The path of what `fd` is open on, or nothing.
bool pathOf(int fd, char (&target)[PATH_MAX]) {
    char link[32];
    std::snprintf(link, sizeof link, "/proc/self/fd/%d", fd);
    const ssize_t n = ::readlink(link, target, sizeof target - 1);
    if (n <= 0)
        return false;
    target[n] = '\0';
    return true;
}

bool failsHere(int fd) {
    const char* under = std::getenv("KILN_EIO_UNDER");
    if (under == nullptr || *under == '\0')
        return false;
    char target[PATH_MAX];
    if (!pathOf(fd, target))
        return false;
    const std::size_t length = std::strlen(under);
    return std::strncmp(target, under, length) == 0 && target[length] == '/';
}

// The folder `fd` is open on holds KILN_STALL_SYNC_OF in its path.
bool stallsHere(int fd) {
    const char* part = std::getenv("KILN_STALL_SYNC_OF");
    if (part == nullptr || *part == '\0')
        return false;
    char target[PATH_MAX];
    return pathOf(fd, target) && std::strstr(target, part) != nullptr;
}

} // namespace

extern "C" int fsync(int fd) {
    if (failsHere(fd)) {
        errno = EIO;
        return -1;
    }
    return static_cast<int>(::syscall(SYS_fsync, fd));
}

extern "C" int syncfs(int fd) noexcept {
    if (stallsHere(fd)) {
        if (const char* note = std::getenv("KILN_STALL_NOTE"))
            ::close(::open(note, O_WRONLY | O_CREAT | O_CLOEXEC, 0644));
        for (;;)
            ::pause();
    }
    if (failsHere(fd)) {
        errno = EIO;
        return -1;
    }
    return static_cast<int>(::syscall(SYS_syncfs, fd));
}

extern "C" int unlinkat(int dirfd, const char* path, int flags) noexcept {
    const char* refused = std::getenv("KILN_UNLINK_REFUSED");
    const char* slash = std::strrchr(path, '/');
    if (refused != nullptr && *refused != '\0' &&
        std::strcmp(slash != nullptr ? slash + 1 : path, refused) == 0) {
        errno = EACCES;
        return -1;
    }
    return static_cast<int>(::syscall(SYS_unlinkat, dirfd, path, flags));
}
