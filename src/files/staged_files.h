// Many files replaced as replaceFile (files/write.h) replaces one, with one
// flush of the file system for all of them instead of one per file.
#pragma once

#include "files/bytes.h"
#include "platform/error.h"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace fileio {

// A failed file of StagedFiles::commit, by the order of stage calls.
struct StagedFailure {
    std::size_t file;
    KilnError error;
};

// stage() writes each file beside its target; commit() flushes and then
// renames each over its target. What is staged and not committed is removed.
class StagedFiles {
public:
    StagedFiles() = default;
    StagedFiles(const StagedFiles&) = delete;
    StagedFiles& operator=(const StagedFiles&) = delete;
    ~StagedFiles();

    std::optional<KilnError> stage(const std::string& path, ByteView bytes);
    std::vector<StagedFailure> commit();

private:
    struct Staged {
        std::string path, temp, target;
        std::uint64_t device;
    };
    std::vector<Staged> staged_;
    std::string lastFolder_;
    std::uint64_t lastDevice_ = 0;
};

} // namespace fileio
