/*
 * Turns the errno of a failed file call into the number and text the user sees. errorFromErrno
 * first settles ENOENT, whose meaning depends on what the caller was doing, then looks the value
 * up in ErrnoTable and falls back to a general access error. The helpers that split off a folder
 * and name special file types also serve the other file code.
 */
#include "files/errors.h"

#include "files/shown_name.h"

#include <cerrno>
#include <sys/stat.h>

namespace fileio {

namespace {

// The shown text is description, ": ", the path, then detail with nothing added between, so a
// detail must bring its own leading space. EISDIR on x reads "Path/File access error: x is a
// folder".
struct ErrnoRow {
    int err;
    int number;
    const char* description;
    const char* detail; // after the path, or ""
};

// Every errno a file call here can return, with the number and text it is
// shown as. Faults of the medium, not of the path, come first.
constexpr ErrnoRow ErrnoTable[] = {
    {EACCES, error_code::PermissionDenied, "Permission denied", ""},
    {EPERM, error_code::PermissionDenied, "Permission denied", ""},
    {EROFS, error_code::PermissionDenied, "Permission denied", " (read-only file system)"},
    {ENOENT, error_code::PathNotFound, "Path not found", ""},
    {ENOTDIR, error_code::PathNotFound, "Path not found", ""},
    {ENOSPC, error_code::DiskFull, "Disk full", ""},
    {EDQUOT, error_code::DiskFull, "Disk full", " (quota exceeded)"},
    {EFBIG, error_code::DiskFull, "Disk full", ""}, // the file size limit
    {EIO, error_code::DeviceIoError, "Device I/O error", ""},
    {ESTALE, error_code::DeviceIoError, "Device I/O error", " (stale network file handle)"},
    {ETIMEDOUT, error_code::DeviceIoError, "Device I/O error", " (timed out)"},
    {ENXIO, error_code::DeviceUnavailable, "Device unavailable", ""},
    {ENODEV, error_code::DeviceUnavailable, "Device unavailable", ""},
    {EMFILE, error_code::TooManyFiles, "Too many files", " (too many open files)"},
    {ENFILE, error_code::TooManyFiles, "Too many files", " (too many open files)"},
    {ENAMETOOLONG, error_code::PathFileAccess, "Path/File access error", " (name too long)"},
    {EISDIR, error_code::PathFileAccess, "Path/File access error", " is a folder"},
    {ELOOP, error_code::PathFileAccess, "Path/File access error", " (too many symbolic links)"},
    {ETXTBSY, error_code::PathFileAccess, "Path/File access error", " is a running program"},
    {EEXIST, error_code::PathFileAccess, "Path/File access error", " already exists"},
    {EBUSY, error_code::PathFileAccess, "Path/File access error", " is busy"},
    {EXDEV, error_code::PathFileAccess, "Path/File access error", " (another file system)"},
    {EAGAIN, error_code::PathFileAccess, "Path/File access error", " is not ready"},
    {ENOMEM, error_code::OutOfMemory, "Out of memory", ""},
};

// stat follows links, so a link to a folder counts as one. Any failure of stat counts as no
// folder.
bool folderOfExists(const std::string& path) {
    struct stat st {};
    return ::stat(folderOf(path).c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

} // namespace

const char* specialFileKind(unsigned mode) {
    // The type is a number within the S_IFMT bits, not a set of flags, so the whole field is
    // masked out and compared; testing single bits would confuse types that share them. Plain
    // files and folders both give nullptr.
    const unsigned type = mode & S_IFMT;
    return type == S_IFIFO                      ? " is a pipe, not a file"
           : type == S_IFCHR || type == S_IFBLK ? " is a device, not a file"
           : type == S_IFSOCK                   ? " is a socket, not a file"
                                                : nullptr;
}

// Only the last slash counts: "a/b.png" gives "a", but "a/b/" gives "a/b". The path is not looked
// up on disk.
std::string folderOf(const std::string& path) {
    const std::size_t slash = path.rfind('/');
    return slash == std::string::npos ? "." : slash == 0 ? "/" : path.substr(0, slash);
}

// err is a copy, so the stat made by folderOfExists cannot disturb it through errno.
KilnError errorFromErrno(int err, const std::string& path, FileUse use) {
    if (err == ENOENT && use == FileUse::Read)
        return {error_code::FileNotFound, "File not found: " + shownPath(path)};
    // The folder is there yet refuses the new name, so "Path not found" would mislead. As EACCES
    // it picks up the "Permission denied" row below; with the folder missing it stays ENOENT.
    if (err == ENOENT && use == FileUse::Create && folderOfExists(path))
        err = EACCES;
    // The inner parentheses build a std::string first, since two char pointers cannot be added.
    for (const ErrnoRow& row : ErrnoTable)
        if (row.err == err)
            return {row.number, row.description + (": " + shownPath(path)) + row.detail};
    // An errno without a row, such as EINVAL, still names the path but gives no reason.
    return {error_code::PathFileAccess, "Path/File access error: " + shownPath(path)};
}

} // namespace fileio
