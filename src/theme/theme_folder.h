// Theme folders put in place whole or not at all, one run at a time.
//
// OutputLocks holds a lock for each folder a run writes (flock on
// "DIR/.NAME.lock" beside "DIR/NAME"), so that runs writing the same names
// take their turns: each puts all of its folders in place before the next one
// starts, and a later run replaces an earlier one's folders as if the two had
// been run one after the other.
//
// stage() writes a tree into a new hidden folder beside its destination
// (".NAME.kiln-XXXXXX", on the same file system) and flushes it to the
// device; commit() then gives each staged folder its name with one rename,
// swapping it with an earlier folder of the name, which is removed after.
// Until then nothing under the destination's name has changed, and a
// StagedFolders dropped before commit() removes what it staged; so does a
// termination signal (files/temp_files.h), once the program has installed the
// handler.
#pragma once

#include "platform/error.h"
#include "theme/theme_tree.h"

#include <ctime>
#include <functional>
#include <optional>
#include <string>
#include <vector>

// Why `path` may not be replaced by a tree marked as `tree` is: it exists and
// is not a folder holding the tree's marker line in its marker file. Nothing
// when it does not exist, is such a folder, or `force`.
std::optional<KilnError> refuseForeign(const std::string& path, const ThemeTree& tree, bool force);

// Every parent folder of `path` made as needed (mkdir -p).
std::optional<KilnError> makeFolders(const std::string& path);

class OutputLocks {
public:
    OutputLocks() = default;
    OutputLocks(const OutputLocks&) = delete;
    OutputLocks& operator=(const OutputLocks&) = delete;
    // Releases the locks, removing their files.
    ~OutputLocks();

    // Takes the lock of every path (whose folders exist), in one order that
    // every run shares, so that two runs never wait for each other in a
    // circle. `waiting` is called with a path before waiting for another run
    // that holds its lock.
    std::optional<KilnError> take(const std::vector<std::string>& paths,
                                  const std::function<void(const std::string&)>& waiting);

private:
    struct Held {
        std::string file;
        int fd;
    };
    std::vector<Held> held_;
};

// Removes what runs before this one left beside `path` when a signal they did
// not catch (SIGKILL, a power cut) ended them: hidden folders named as
// stage() names them for `path`, owned by this user and last changed before
// `since`. For a caller holding the path's lock; what could not be removed is
// returned, one error a folder.
std::vector<KilnError> removeLeftovers(const std::string& path, const timespec& since);

class StagedFolders {
public:
    StagedFolders() = default;
    StagedFolders(const StagedFolders&) = delete;
    StagedFolders& operator=(const StagedFolders&) = delete;
    ~StagedFolders();

    std::optional<KilnError> stage(const std::string& path, const ThemeTree& tree);
    // The first failure, after which the folders not yet renamed are removed.
    std::optional<KilnError> commit();
    // After commit(): each earlier folder that was replaced but could not be
    // removed, under the hidden name it was left at.
    const std::vector<KilnError>& leftovers() const { return leftovers_; }

private:
    struct Staged {
        std::string path, temp;
    };
    std::vector<Staged> staged_;
    std::vector<KilnError> leftovers_;
};
