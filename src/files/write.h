// Writing the files the user chose, and the program's own.
//
// A file the user chose is never written in place: replaceFile writes a new
// file beside it (under a short hidden name, ".kiln-XXXXXX.tmp", so that any
// name the file system takes can be replaced) and renames that over the old one
// only once it is whole, so a full disk or a failing drive leaves the old file
// as it was; the folder is then flushed so that the new name lasts too.
#pragma once

#include "files/bytes.h"
#include "platform/error.h"

#include <optional>
#include <string>

namespace fileio {

// Writes all of `bytes` to an open descriptor.
std::optional<KilnError> writeAll(int fd, ByteView bytes, const std::string& path);

// Writes `bytes` beside `path` and renames the result over it. On failure the
// old file (if any) is untouched and nothing is left beside it. A symbolic
// link is followed: the file it names is replaced or, when that does not exist
// yet, created; the link stays. A replaced file keeps its owner, group and
// permissions. Refused: a folder, a pipe, device or socket (75), and a
// read-only file (70, also for root when no one has write permission).
std::optional<KilnError> replaceFile(const std::string& path, ByteView bytes);

// Creates or truncates `path` and writes `bytes` into it: for files of the
// program's own, such as the preview file.
std::optional<KilnError> writeFile(const std::string& path, ByteView bytes);

// Overwrites the first bytes of an existing file, leaving its length and the
// bytes after them as they were.
std::optional<KilnError> overwriteStart(const std::string& path, ByteView bytes);

// Moves `from` to `to`, replacing `to` only once the moved file is whole there;
// works across file systems. `to` is followed and refused as in replaceFile.
std::optional<KilnError> moveFile(const std::string& from, const std::string& to);

// Removes a file if it exists; a missing file is no error.
std::optional<KilnError> removeFile(const std::string& path);

} // namespace fileio
