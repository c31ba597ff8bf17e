#include "files/temp_files.h"

#include <cerrno>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <mutex>
#include <sys/syscall.h>
#include <unistd.h>

namespace fileio {

namespace {

struct Node {
    Node* next;
    std::string path; // never changed while listed: the handler reads it
    bool folder;
};

// Changed only with the signals blocked (the blocking calls also keep the
// compiler from moving the stores past them); the handler only reads.
Node* listed = nullptr;
std::mutex listLock;

constexpr int Signals[] = {SIGINT, SIGTERM, SIGHUP};

// A folder tree deeper than this is not ours: what lies below stays.
constexpr int MaxDepth = 16;

// The kernel's record of one name in a folder, as getdents64 hands it.
struct FolderEntry {
    std::uint64_t inode;
    std::int64_t offset;
    unsigned short length;
    unsigned char type;
    char name[1];
};

int removeAt(int parent, const char* name, int depth);

// Removes every name in the open folder `fd`. Passes are repeated while they
// remove something, since names removed during a pass may hide others from it.
int emptyFolder(int fd, int depth) {
    alignas(8) char buffer[2048];
    int first = 0;
    for (bool removed = true; removed && first == 0;) {
        removed = false;
        if (::lseek(fd, 0, SEEK_SET) != 0)
            return errno;
        for (;;) {
            const long n = ::syscall(SYS_getdents64, fd, buffer, sizeof buffer);
            if (n < 0)
                return first != 0 ? first : errno;
            if (n == 0)
                break;
            for (long at = 0; at < n;) {
                const auto* entry = reinterpret_cast<const FolderEntry*>(buffer + at);
                at += entry->length;
                const char* name = entry->name;
                if (std::strcmp(name, ".") == 0 || std::strcmp(name, "..") == 0)
                    continue;
                const int e = removeAt(fd, name, depth);
                if (e == 0)
                    removed = true;
                else if (first == 0)
                    first = e;
            }
        }
    }
    return first;
}

// Removes `name` in the folder `parent`: a file or link by unlinkat, a folder
// after what it holds.
int removeAt(int parent, const char* name, int depth) {
    if (::unlinkat(parent, name, 0) == 0 || errno == ENOENT)
        return 0;
    if (errno != EISDIR)
        return errno;
    if (depth == 0)
        return ELOOP;
    const int fd = ::openat(parent, name, O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0)
        return errno == ENOENT ? 0 : errno;
    int first = emptyFolder(fd, depth - 1);
    ::close(fd);
    if (::unlinkat(parent, name, AT_REMOVEDIR) != 0 && errno != ENOENT && first == 0)
        first = errno;
    return first;
}

extern "C" void removeAndEnd(int signal) {
    const int saved = errno;
    for (Node* n = listed; n != nullptr; n = n->next) {
        if (n->folder)
            removeFolderTree(n->path.c_str());
        else
            ::unlink(n->path.c_str());
    }
    errno = saved;
    // SA_RESETHAND has put the default action back: the signal, blocked while
    // this handler runs, ends the process as soon as it returns.
    ::raise(signal);
}

void track(const std::string& path, bool folder) {
    Node* node = new Node{nullptr, path, folder};
    const std::lock_guard<std::mutex> lock(listLock);
    const TerminationSignalsHeld held;
    node->next = listed;
    listed = node;
}

} // namespace

TerminationSignalsHeld::TerminationSignalsHeld() {
    sigset_t set;
    sigemptyset(&set);
    for (int s : Signals)
        sigaddset(&set, s);
    pthread_sigmask(SIG_BLOCK, &set, &old_);
}

TerminationSignalsHeld::~TerminationSignalsHeld() {
    pthread_sigmask(SIG_SETMASK, &old_, nullptr);
}

void trackTemporary(const std::string& path) {
    track(path, false);
}

void trackTemporaryFolder(const std::string& path) {
    track(path, true);
}

void forgetTemporary(const std::string& path) {
    Node* found = nullptr;
    {
        const std::lock_guard<std::mutex> lock(listLock);
        const TerminationSignalsHeld held;
        for (Node** at = &listed; *at != nullptr; at = &(*at)->next)
            if ((*at)->path == path) {
                found = *at;
                *at = found->next;
                break;
            }
    }
    delete found;
}

int makeTemporaryFolder(std::string& pattern) {
    // A signal that comes while the folder is made waits until it is listed.
    const std::lock_guard<std::mutex> lock(listLock);
    const TerminationSignalsHeld held;
    if (::mkdtemp(pattern.data()) == nullptr)
        return errno;
    listed = new Node{listed, pattern, true};
    return 0;
}

int removeFolderTree(const char* path) {
    return removeAt(AT_FDCWD, path, MaxDepth);
}

void removeTemporariesOnSignals() {
    struct sigaction action {};
    action.sa_handler = removeAndEnd;
    action.sa_flags = SA_RESETHAND;
    sigemptyset(&action.sa_mask);
    for (int s : Signals)
        sigaddset(&action.sa_mask, s);
    for (int s : Signals)
        ::sigaction(s, &action, nullptr);
}

} // namespace fileio
