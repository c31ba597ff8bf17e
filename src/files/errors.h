// Failed file calls as KilnError numbers, in the manner of the classic runtime
// codes (the numbers live in platform/error.h). Each description names the
// file, as shown_name.h shows it.
#pragma once

#include "platform/error.h"

#include <string>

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

// " is a pipe, not a file" and the like for a file that holds no bytes of
// its own (a pipe, device or socket, by its st_mode); nullptr for any other.
const char* specialFileKind(unsigned mode);

// The folder part of `path`: "." for a bare name, "/" for a name at the root.
std::string folderOf(const std::string& path);

} // namespace fileio
