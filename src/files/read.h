// Whole-file reads, bounded, for pictures and icon files.
#pragma once

#include "files/bytes.h"
#include "platform/error.h"

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace fileio {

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

// Reads a plain file whole, for a reader that takes nothing else (a theme's
// source files, the marker of a folder it wrote): opened without waiting (a
// pipe with no writer is refused, not waited for), its type checked on the
// open file, so that a pipe, a device, a socket or a folder is refused with
// what it is (" is a pipe, not a file"), and no more than `limit` bytes read.
// A file above the bound is refused as "too large", naming `kind` ("a
// scheme .inf") and the bound. A link is followed; a link to nothing is "not
// found", a loop of links says so.
std::optional<Bytes> readPlainFile(const std::string& path, KilnError& error, std::size_t limit,
                                   std::string_view kind);

bool exists(const std::string& path);

// Why `path` is no file to open for its contents: it names a pipe (which
// would wait for a writer), a device or a socket (75). Nothing for a plain
// file, a folder or a path that names nothing.
std::optional<KilnError> refuseSpecialFile(const std::string& path);

} // namespace fileio
