// The temporary files and folders that the writers of this program put beside
// their targets, known to the process so that a program ended by a signal can
// remove them first.
//
// The list is kept so that a signal handler may read it at any moment: it is
// only changed with the termination signals blocked in the changing thread.
// A handler installed by removeTemporariesOnSignals removes every listed file
// and folder (unlink, openat, getdents64 and unlinkat alone, which are safe in
// a handler) and then ends the process by the same signal, so its exit status
// still shows the signal.
#pragma once

#include <csignal>
#include <string>

namespace fileio {

// Lists the file `path` until forgetTemporary(path).
void trackTemporary(const std::string& path);
// Lists the folder `path`, which the handler removes with all it holds.
void trackTemporaryFolder(const std::string& path);
void forgetTemporary(const std::string& path);

// mkdtemp(3) on `pattern` (ending in XXXXXX, which it replaces), the folder
// listed as a temporary one before a signal can see it made: 0 or the errno.
int makeTemporaryFolder(std::string& pattern);

// Removes a folder and everything in it, links themselves and not what they
// name; a missing folder is no error. 0, or the errno of the first name that
// could not be removed (the rest is still tried). Safe in a signal handler.
int removeFolderTree(const char* path);

// Installs the handler for SIGINT, SIGTERM and SIGHUP. For a program whose
// only threads are its own, such as the converter.
void removeTemporariesOnSignals();

// The termination signals held back in this thread for the object's life:
// for a step that must not be cut in two, such as a pair of renames.
class TerminationSignalsHeld {
public:
    TerminationSignalsHeld();
    ~TerminationSignalsHeld();
    TerminationSignalsHeld(const TerminationSignalsHeld&) = delete;
    TerminationSignalsHeld& operator=(const TerminationSignalsHeld&) = delete;

private:
    sigset_t old_;
};

} // namespace fileio
