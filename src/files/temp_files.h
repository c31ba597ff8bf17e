// The temporary files that the writers of this folder put beside their
// targets, known to the process so that a program ended by a signal can remove
// them first.
//
// The list is kept so that a signal handler may read it at any moment: it is
// only changed with the termination signals blocked in the changing thread.
// A handler installed by removeTemporariesOnSignals removes every listed file
// (unlink alone, which is safe in a handler) and then ends the process by the
// same signal, so its exit status still shows the signal.
#pragma once

#include <string>

namespace fileio {

// Lists `path` until forgetTemporary(path).
void trackTemporary(const std::string& path);
void forgetTemporary(const std::string& path);

// Installs the handler for SIGINT, SIGTERM and SIGHUP. For a program whose
// only threads are its own, such as the converter.
void removeTemporariesOnSignals();

} // namespace fileio
