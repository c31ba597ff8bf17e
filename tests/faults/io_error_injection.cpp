// A device that fails as its data is flushed: fsync and syncfs on a file
// under the folder that KILN_EIO_UNDER names fail with EIO; every other call
// goes to the kernel as usual.
//
// Linked into the test program and into a copy of the converter: a program's
// own definitions take the place of the C library's for the code linked with
// it, static or not.
#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <sys/syscall.h>
#include <unistd.h>

namespace {

bool failsHere(int fd) {
    const char* under = std::getenv("KILN_EIO_UNDER");
    if (under == nullptr || *under == '\0')
        return false;
    char link[32];
    std::snprintf(link, sizeof link, "/proc/self/fd/%d", fd);
    char target[PATH_MAX];
    const ssize_t n = ::readlink(link, target, sizeof target - 1);
    if (n <= 0)
        return false;
    target[n] = '\0';
    const std::size_t length = std::strlen(under);
    return std::strncmp(target, under, length) == 0 && target[length] == '/';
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
    if (failsHere(fd)) {
        errno = EIO;
        return -1;
    }
    return static_cast<int>(::syscall(SYS_syncfs, fd));
}
