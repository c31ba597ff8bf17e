#include "theme/theme_folder.h"

#include "files/errors.h"
#include "files/read.h"
#include "files/write.h"

#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <filesystem>
#include <sstream>
#include <sys/stat.h>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

std::string baseOf(const std::string& path) {
    const std::size_t slash = path.find_last_of('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

// Whether the folder's marker file holds the marker line. Only a plain file
// of at most MarkerFileBytes is read: a pipe there would hang the run, a link
// to a device would fill the memory.
bool holdsMarker(const std::string& folder, const ThemeTree& tree) {
    constexpr std::size_t MarkerFileBytes = 1u << 16;
    KilnError unread;
    const std::optional<Bytes> bytes =
        fileio::readPlainFile(folder + "/" + tree.markerFile, unread, MarkerFileBytes, "a marker");
    if (!bytes)
        return false;
    std::istringstream in(std::string(bytes->begin(), bytes->end()));
    std::string line;
    while (std::getline(in, line))
        if (line.rfind(tree.markerLine, 0) == 0)
            return true;
    return false;
}

// Flushes a folder, so that a name just given in it survives a power cut.
// The folder is already in place: a failure here is not reported.
void flushFolder(const std::string& folder) {
    const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd >= 0) {
        ::fsync(fd);
        ::close(fd);
    }
}

void removeTree(const std::string& path) {
    std::error_code ec;
    fs::remove_all(path, ec);
}

std::optional<KilnError> flushTree(const std::string& folder, const std::string& path) {
    const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0)
        return fileio::errorFromErrno(errno, path);
    const int r = ::syncfs(fd);
    const int err = errno;
    ::close(fd);
    if (r != 0)
        return fileio::errorFromErrno(err, path);
    return std::nullopt;
}

} // namespace

std::optional<KilnError> refuseForeign(const std::string& path, const ThemeTree& tree, bool force) {
    struct stat st {};
    if (force || ::lstat(path.c_str(), &st) != 0)
        return std::nullopt;
    if (S_ISDIR(st.st_mode) && holdsMarker(path, tree))
        return std::nullopt;
    return KilnError{error_code::PathFileAccess,
                     path + " exists and is not a theme kilntheme wrote; give --force to "
                            "replace it"};
}

std::optional<KilnError> makeFolders(const std::string& path) {
    std::error_code ec;
    fs::create_directories(path, ec);
    if (ec)
        return fileio::errorFromErrno(ec.value(), path, fileio::FileUse::Create);
    return std::nullopt;
}

StagedFolders::~StagedFolders() {
    for (const Staged& s : staged_)
        removeTree(s.temp);
}

std::optional<KilnError> StagedFolders::stage(const std::string& path, const ThemeTree& tree) {
    std::string temp = fileio::folderOf(path) + "/." + baseOf(path) + ".kiln-XXXXXX";
    if (::mkdtemp(temp.data()) == nullptr)
        return fileio::errorFromErrno(errno, path, fileio::FileUse::Create);
    staged_.push_back({path, temp});
    // mkdtemp makes the folder private; a theme is read by everyone.
    ::chmod(temp.c_str(), 0755);
    for (const std::string& folder : tree.folders)
        if (::mkdir((temp + "/" + folder).c_str(), 0755) != 0)
            return fileio::errorFromErrno(errno, path + "/" + folder, fileio::FileUse::Create);
    for (const TreeFile& file : tree.files)
        if (auto e = fileio::writeFile(temp + "/" + file.path, file.bytes))
            return KilnError{e->number, path + "/" + file.path + ": " + e->description};
    for (const TreeLink& link : tree.links)
        if (::symlink(link.target.c_str(), (temp + "/" + link.path).c_str()) != 0)
            return fileio::errorFromErrno(errno, path + "/" + link.path, fileio::FileUse::Create);
    return flushTree(temp, path);
}

std::optional<KilnError> StagedFolders::commit() {
    std::optional<KilnError> failure;
    std::vector<Staged> staged = std::move(staged_);
    staged_.clear();
    for (const Staged& s : staged) {
        if (failure) {
            removeTree(s.temp);
            continue;
        }
        struct stat st {};
        const bool replacing = ::lstat(s.path.c_str(), &st) == 0;
        int r =
            replacing
                ? ::renameat2(AT_FDCWD, s.temp.c_str(), AT_FDCWD, s.path.c_str(), RENAME_EXCHANGE)
                : ::renameat2(AT_FDCWD, s.temp.c_str(), AT_FDCWD, s.path.c_str(), RENAME_NOREPLACE);
        if (r != 0 && (errno == EINVAL || errno == ENOSYS)) {
            // A file system that cannot swap names: the old folder steps
            // aside first, for as short a time as two renames take.
            const std::string old = s.temp + ".old";
            r = replacing ? ::rename(s.path.c_str(), old.c_str()) : 0;
            if (r == 0 && ::rename(s.temp.c_str(), s.path.c_str()) != 0) {
                const int err = errno;
                if (replacing)
                    ::rename(old.c_str(), s.path.c_str());
                errno = err;
                r = -1;
            }
            if (r == 0 && replacing)
                removeTree(old);
        }
        if (r != 0) {
            failure = fileio::errorFromErrno(errno, s.path, fileio::FileUse::Create);
            removeTree(s.temp);
            continue;
        }
        // After a swap the temporary name holds the earlier folder.
        removeTree(s.temp);
        flushFolder(fileio::folderOf(s.path));
    }
    return failure;
}
