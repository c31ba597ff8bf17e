// Whole-file reads and writes for the icon files, with failures turned into
// KilnError numbers in the manner of the classic runtime codes (the numbers
// live in platform/error.h). Each description names the file.
//
// A file the user chose is never written in place: replaceFile writes a new
// file beside it (under a short hidden name, ".kiln-XXXXXX.tmp", so that any
// name the file system takes can be replaced) and renames that over the old one
// only once it is whole, so a full disk or a failing drive leaves the old file
// as it was; the folder is then flushed so that the new name lasts too.
#pragma once

#include "codec/icon_format.h"
#include "platform/error.h"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace fileio {

// What the failed call was doing with `path`; it only matters for ENOENT.
enum class FileUse {
    Any,    // ENOENT: 76 path not found
    Read,   // ENOENT: 53 file not found
    Create, // ENOENT: 70 permission denied when the folder is there (a folder
            // such as /proc that takes no new files), otherwise 76
};

// The error for a failed system call on `path`, from its errno value: one
// table for every errno the file code can meet; 75 for any other.
KilnError errorFromErrno(int err, const std::string& path, FileUse use = FileUse::Any);

// The most bytes read from a file that is read whole, or from a stream.
inline constexpr std::size_t MaxReadBytes = 16u << 20;

// Reads the whole file; files longer than `limit` bytes are refused. What is
// not a plain file (a pipe, /dev/stdin, a device) is read to its end, up to the
// same bound.
std::optional<Bytes> readFile(const std::string& path, KilnError& error,
                              std::size_t limit = MaxReadBytes);

// Reads an open pipe or device to its end; more than `limit` bytes are
// refused as for a file that is too large.
std::optional<Bytes> readStream(int fd, const std::string& path, KilnError& error,
                                std::size_t limit = MaxReadBytes);

// Writes all of `bytes` to an open descriptor.
std::optional<KilnError> writeAll(int fd, ByteView bytes, const std::string& path);

// Writes `bytes` beside `path` and renames the result over it. On failure the
// old file (if any) is untouched and nothing is left beside it. A symbolic
// link is followed: the file it names is replaced or, when that does not exist
// yet, created; the link stays. A replaced file keeps its owner, group and
// permissions. Refused: a folder, a pipe, device or socket (75), and a
// read-only file (70, also for root when no one has write permission).
std::optional<KilnError> replaceFile(const std::string& path, ByteView bytes);

// A failed file of StagedFiles::commit, by the order of stage calls.
struct StagedFailure {
    std::size_t file;
    KilnError error;
};

// Many files replaced as replaceFile replaces one, with one flush of the file
// system for all of them instead of one per file: stage() writes each beside
// its target; commit() flushes and then renames each over its target. What is
// staged and not committed is removed.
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

// Creates or truncates `path` and writes `bytes` into it: for files of the
// program's own, such as the preview file.
std::optional<KilnError> writeFile(const std::string& path, ByteView bytes);

// Overwrites the first bytes of an existing file, leaving its length and the
// bytes after them as they were.
std::optional<KilnError> overwriteStart(const std::string& path, ByteView bytes);

// Moves `from` to `to`, replacing `to` only once the moved file is whole there;
// works across file systems. `to` is followed and refused as in replaceFile.
std::optional<KilnError> moveFile(const std::string& from, const std::string& to);

bool exists(const std::string& path);
// Removes a file if it exists; a missing file is no error.
std::optional<KilnError> removeFile(const std::string& path);

} // namespace fileio
