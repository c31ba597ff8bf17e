// Whole-file reads, bounded, for pictures and icon files.
#pragma once

#include "files/bytes.h"
#include "platform/error.h"

#include <cstddef>
#include <optional>
#include <string>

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

bool exists(const std::string& path);

// Why `path` is no file to open for its contents: it names a pipe (which
// would wait for a writer), a device or a socket (75). Nothing for a plain
// file, a folder or a path that names nothing.
std::optional<KilnError> refuseSpecialFile(const std::string& path);

} // namespace fileio
