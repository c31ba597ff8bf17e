#include "files/temp_files.h"

#include <csignal>
#include <mutex>
#include <unistd.h>

namespace fileio {

namespace {

struct Node {
    Node* next;
    std::string path; // never changed while listed: the handler reads it
};

// Changed only with the signals blocked (the blocking calls also keep the
// compiler from moving the stores past them); the handler only reads.
Node* listed = nullptr;
std::mutex listLock;

constexpr int Signals[] = {SIGINT, SIGTERM, SIGHUP};

// Blocks the termination signals in this thread for its life.
class SignalsBlocked {
public:
    SignalsBlocked() {
        sigset_t set;
        sigemptyset(&set);
        for (int s : Signals)
            sigaddset(&set, s);
        pthread_sigmask(SIG_BLOCK, &set, &old_);
    }
    ~SignalsBlocked() { pthread_sigmask(SIG_SETMASK, &old_, nullptr); }
    SignalsBlocked(const SignalsBlocked&) = delete;
    SignalsBlocked& operator=(const SignalsBlocked&) = delete;

private:
    sigset_t old_;
};

extern "C" void removeAndEnd(int signal) {
    for (Node* n = listed; n != nullptr; n = n->next)
        ::unlink(n->path.c_str());
    // SA_RESETHAND has put the default action back: the signal, blocked while
    // this handler runs, ends the process as soon as it returns.
    ::raise(signal);
}

} // namespace

void trackTemporary(const std::string& path) {
    Node* node = new Node{nullptr, path};
    const std::lock_guard<std::mutex> lock(listLock);
    const SignalsBlocked blocked;
    node->next = listed;
    listed = node;
}

void forgetTemporary(const std::string& path) {
    Node* found = nullptr;
    {
        const std::lock_guard<std::mutex> lock(listLock);
        const SignalsBlocked blocked;
        for (Node** at = &listed; *at != nullptr; at = &(*at)->next)
            if ((*at)->path == path) {
                found = *at;
                *at = found->next;
                break;
            }
    }
    delete found;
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
