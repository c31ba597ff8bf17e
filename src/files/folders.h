// Names given that last: a folder flushed after a name in it changed, a whole
// file system flushed before many names change at once, and a staged folder
// put in place whole (kilntheme's themes), in one step where the file system
// can swap two names.
#pragma once

#include <string>

namespace fileio {

// Flushes a folder, so that a name just given in it survives a power cut.
// The name is already in place: a failure here is not reported.
void flushFolder(const std::string& folder);

// Flushes the file system that holds the file or folder `path`, so that
// everything written to it lasts: 0 or the errno.
int flushFileSystemOf(const std::string& path);

// Where a staged folder put in place left the folder it replaced.
struct PlacedFolder {
    int err = 0;         // 0, or the errno of the failure (nothing moved then)
    std::string earlier; // the name the replaced folder now has, to be removed
};

// Gives the folder `staged` the name `path`. When `path` names something it
// is swapped with `staged` in one step, else `staged` takes the free name, so
// no moment is without a folder at `path`. On a file system that cannot swap
// names, the earlier folder steps aside to `aside` first (tracked as a
// temporary folder), for as short a time as two renames take, which no signal
// cuts in two. `earlier` is `staged` or `aside`, either when nothing was
// replaced.
PlacedFolder placeFolder(const std::string& staged, const std::string& path,
                         const std::string& aside);

} // namespace fileio
