// The step that replaceFile and StagedFiles share: a new file written beside
// the file a path finally names, then renamed over it. For the writers in this
// folder only.
#pragma once

#include "files/bytes.h"
#include "platform/error.h"

#include <optional>
#include <string>
#include <sys/stat.h>

namespace fileio {

// The file a path finally names, through any symbolic links (the path itself
// when it does not exist yet, or the name a dangling link points at), with its
// status when it exists. `err` is ELOOP for a ring of links.
struct Target {
    std::string path;
    bool exists = false;
    struct stat st {};
    int err = 0;
};

Target resolveTarget(const std::string& path);

// Why the existing file `t` may not be replaced, or nothing.
std::optional<KilnError> replaceRefusal(const Target& t, const std::string& path);

// A new file written beside the file that `path` finally names.
struct Beside {
    std::string temp;
    std::string target;
};

// Writes `bytes` to a new file beside the target, with the old file's owner
// and permissions; flushes it to the device when `flush`. On failure nothing
// is left beside. The new file is tracked (temp_files.h) until it is renamed
// or removed.
std::optional<KilnError> writeBeside(const std::string& path, ByteView bytes, bool flush,
                                     Beside& out);

// Renames the new file over its target; the folder is flushed by the caller
// (folders.h).
std::optional<KilnError> renameOver(const Beside& b, const std::string& path);

} // namespace fileio
