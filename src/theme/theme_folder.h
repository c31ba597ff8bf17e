// Theme folders put in place whole or not at all.
//
// stage() writes a tree into a new hidden folder beside its destination
// (".NAME.kiln-XXXXXX", on the same file system) and flushes it to the
// device; commit() then gives each staged folder its name with one rename,
// swapping it with an earlier folder of the name, which is removed after.
// Until then nothing under the destination's name has changed, and a
// StagedFolders dropped before commit() removes what it staged.
#pragma once

#include "platform/error.h"
#include "theme/theme_tree.h"

#include <optional>
#include <string>
#include <vector>

// Why `path` may not be replaced by a tree marked as `tree` is: it exists and
// is not a folder holding the tree's marker line in its marker file. Nothing
// when it does not exist, is such a folder, or `force`.
std::optional<KilnError> refuseForeign(const std::string& path, const ThemeTree& tree, bool force);

// Every parent folder of `path` made as needed (mkdir -p).
std::optional<KilnError> makeFolders(const std::string& path);

class StagedFolders {
public:
    StagedFolders() = default;
    StagedFolders(const StagedFolders&) = delete;
    StagedFolders& operator=(const StagedFolders&) = delete;
    ~StagedFolders();

    std::optional<KilnError> stage(const std::string& path, const ThemeTree& tree);
    // The first failure, after which the folders not yet renamed are removed.
    std::optional<KilnError> commit();

private:
    struct Staged {
        std::string path, temp;
    };
    std::vector<Staged> staged_;
};
