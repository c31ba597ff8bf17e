// Whole-file reads and writes for the icon files, with failures turned into
// KilnError numbers in the manner of the classic runtime codes:
// 53 file not found, 57 device I/O error, 61 disk full, 70 permission denied,
// 75 path/file access error, 76 path not found. Each description names the file.
//
// A file the user chose is never written in place: replaceFile writes a new
// file beside it and renames that over the old one only once it is whole, so a
// full disk or a failing drive leaves the old file as it was.
#pragma once

#include "codec/icon_format.h"
#include "platform/error.h"

#include <cstddef>
#include <optional>
#include <string>

namespace fileio {

constexpr int DeviceIoError = 57;

// The error for a failed system call on `path`, from its errno value.
KilnError errorFromErrno(int err, const std::string& path);

// Reads the whole file; files longer than `limit` bytes are refused.
std::optional<Bytes> readFile(const std::string& path, KilnError& error,
                              std::size_t limit = 16u << 20);

// Writes all of `bytes` to an open descriptor.
std::optional<KilnError> writeAll(int fd, ByteView bytes, const std::string& path);

// Writes `bytes` beside `path` and renames the result over it. On failure the
// old file (if any) is untouched and nothing is left beside it. A symbolic
// link is followed: the file it names is replaced, the link stays.
std::optional<KilnError> replaceFile(const std::string& path, ByteView bytes);

// Creates or truncates `path` and writes `bytes` into it: for files of the
// program's own, such as the preview file.
std::optional<KilnError> writeFile(const std::string& path, ByteView bytes);

// Overwrites the first bytes of an existing file, leaving its length and the
// bytes after them as they were.
std::optional<KilnError> overwriteStart(const std::string& path, ByteView bytes);

// Moves `from` to `to`, replacing `to` only once the moved file is whole there;
// works across file systems.
std::optional<KilnError> moveFile(const std::string& from, const std::string& to);

bool exists(const std::string& path);
// Removes a file if it exists; a missing file is no error.
std::optional<KilnError> removeFile(const std::string& path);

} // namespace fileio
