/*
 * Puts finished theme folders under their names and keeps runs that write the same names from
 * overlapping. Lock files, staging folders and folders set aside are all hidden entries beside the
 * destination, told apart by their suffixes. A caller takes the locks first, since
 * removeLeftovers() counts on them, then stages its trees and commits them together. commit()
 * places whatever was staged, so it must not follow a failed stage(). Both classes clean up in
 * their destructors, and the locks should outlive the staged folders.
 */
#include "theme/theme_folder.h"

#include "files/errors.h"
#include "files/folders.h"
#include "files/read.h"
#include "files/temp_files.h"
#include "files/write.h"

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <dirent.h>
#include <fcntl.h>
#include <filesystem>
#include <sstream>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

constexpr const char* StagingInfix = ".kiln-";
// Must equal the number of X's in stage()'s template, or isStagingName() would know none of the
// folders stage() makes.
constexpr std::size_t StagingRandom = 6; // mkdtemp's XXXXXX
constexpr const char* AsideSuffix = ".old";

std::string baseOf(const std::string& path) {
    const std::size_t slash = path.find_last_of('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

// "DIR/.NAME" + suffix, beside "DIR/NAME".
std::string hiddenBeside(const std::string& path, const std::string& suffix) {
    return fileio::folderOf(path) + "/." + baseOf(path) + suffix;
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

// Removes a temporary folder and forgets it: 0 or the errno of the first
// name that stayed.
int removeTemporary(const std::string& temp) {
    // The name is forgotten only after the removal, and also when that fails, so the caller has to
    // report what stayed.
    const int err = fileio::removeFolderTree(temp.c_str());
    fileio::forgetTemporary(temp);
    return err;
}

// The path with its folder part resolved, so that two spellings of one folder
// sort alike.
std::string canonical(const std::string& path) {
    // Only the folder part goes through realpath, as the theme itself may not exist yet: /b/./Kiln
    // and /b/Kiln both give /b/Kiln. If the folder cannot be resolved, the path stays as given.
    char resolved[PATH_MAX];
    if (::realpath(fileio::folderOf(path).c_str(), resolved) == nullptr)
        return path;
    return std::string(resolved) + "/" + baseOf(path);
}

// A name stage() gives a folder for `base`, or that commit() sets an old one
// aside under: ".BASE.kiln-XXXXXX", maybe with ".old".
bool isStagingName(const std::string& name, const std::string& base) {
    const std::string prefix = "." + base + StagingInfix;
    if (name.compare(0, prefix.size(), prefix) != 0)
        return false;
    // For the base Kiln, `.Kiln.kiln-Ab12Cd.old` leaves `Ab12Cd.old`, ten characters, which is cut
    // to the six random ones and checked like a name without the suffix.
    std::string rest = name.substr(prefix.size());
    if (rest.size() == StagingRandom + std::char_traits<char>::length(AsideSuffix) &&
        rest.compare(StagingRandom, std::string::npos, AsideSuffix) == 0)
        rest.resize(StagingRandom);
    return rest.size() == StagingRandom && std::all_of(rest.begin(), rest.end(), [](char c) {
               return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
           });
}

bool before(const timespec& a, const timespec& b) {
    return a.tv_sec < b.tv_sec || (a.tv_sec == b.tv_sec && a.tv_nsec < b.tv_nsec);
}

} // namespace

std::optional<KilnError> refuseForeign(const std::string& path, const ThemeTree& tree, bool force) {
    struct stat st {};
    // lstat judges a link itself, not what it leads to: a link to a marked theme folder is no
    // folder here and is refused without `force`.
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

OutputLocks::~OutputLocks() {
    // The file goes while it is still locked: a run that opened it meanwhile
    // finds, once it has the lock, that the name no longer leads to it.
    for (auto h = held_.rbegin(); h != held_.rend(); ++h) {
        ::unlink(h->file.c_str());
        fileio::forgetTemporary(h->file);
        ::close(h->fd);
    }
}

std::optional<KilnError> OutputLocks::take(const std::vector<std::string>& paths,
                                           const std::function<void(const std::string&)>& waiting) {
    std::vector<std::pair<std::string, std::string>> order; // canonical, as given
    for (const std::string& p : paths)
        order.emplace_back(canonical(p), p);
    std::sort(order.begin(), order.end());
    // Two spellings of one folder must give one lock: flock treats a second open of the same file
    // as another holder, even within one process, so the run would wait for itself forever.
    order.erase(std::unique(order.begin(), order.end(),
                            [](const auto& a, const auto& b) { return a.first == b.first; }),
                order.end());
    for (const auto& [key, path] : order) {
        const std::string file = hiddenBeside(key, ".lock");
        for (bool told = false;;) {
            // An existing file is opened as it is, since it may be the one another run holds.
            // O_CLOEXEC keeps a program started later from inheriting the descriptor and, with it,
            // the lock.
            const int fd = ::open(file.c_str(), O_RDONLY | O_CREAT | O_NOFOLLOW | O_CLOEXEC, 0644);
            if (fd < 0)
                return fileio::errorFromErrno(errno, hiddenBeside(path, ".lock"),
                                              fileio::FileUse::Create);
            struct stat mine {};
            if (::fstat(fd, &mine) != 0 || !S_ISREG(mine.st_mode)) {
                ::close(fd);
                return KilnError{error_code::PathFileAccess,
                                 hiddenBeside(path, ".lock") + " is not a lock file"};
            }
            // Tries without blocking first, so that `waiting` can be called before the run stops
            // here; `told` lives outside the attempts and keeps that to one call a path.
            int r = ::flock(fd, LOCK_EX | LOCK_NB);
            if (r != 0 && errno == EWOULDBLOCK) {
                if (!told && waiting)
                    waiting(path);
                told = true;
                while ((r = ::flock(fd, LOCK_EX)) != 0 && errno == EINTR) {
                }
            }
            if (r != 0) {
                const int err = errno;
                ::close(fd);
                return fileio::errorFromErrno(err, hiddenBeside(path, ".lock"));
            }
            // The run that held it may have removed the file as it let go:
            // then the lock is on a file no one else will find.
            struct stat named {};
            // Say this run waits on inode 10 while its holder unlinks it, and a third run then
            // creates inode 11 under the name. The lock won on inode 10 guards nothing, so the
            // numbers differ, the descriptor is closed and the loop opens the name afresh.
            if (::lstat(file.c_str(), &named) == 0 && named.st_dev == mine.st_dev &&
                named.st_ino == mine.st_ino) {
                fileio::trackTemporary(file);
                held_.push_back({file, fd});
                break;
            }
            ::close(fd);
        }
    }
    return std::nullopt;
}

std::vector<KilnError> removeLeftovers(const std::string& path, const timespec& since) {
    std::vector<KilnError> errors;
    const std::string folder = fileio::folderOf(path);
    const std::string base = baseOf(path);
    DIR* dir = ::opendir(folder.c_str());
    if (dir == nullptr)
        return errors;
    // The names are gathered before anything is removed, because readdir need not give a steady
    // listing of a folder that changes while it is read.
    std::vector<std::string> found;
    while (const dirent* e = ::readdir(dir))
        if (isStagingName(e->d_name, base))
            found.emplace_back(e->d_name);
    ::closedir(dir);
    for (const std::string& name : found) {
        const std::string left = folder + "/" + name;
        struct stat st {};
        // The name alone is not enough to delete by: links and plain files, other users' folders
        // and folders changed at or after `since` are all left alone.
        if (::lstat(left.c_str(), &st) != 0 || !S_ISDIR(st.st_mode) || st.st_uid != ::geteuid() ||
            !before(st.st_mtim, since))
            continue;
        if (const int err = fileio::removeFolderTree(left.c_str()))
            errors.push_back(fileio::errorFromErrno(err, left));
    }
    return errors;
}

StagedFolders::~StagedFolders() {
    for (const Staged& s : staged_)
        removeTemporary(s.temp);
}

std::optional<KilnError> StagedFolders::stage(const std::string& path, const ThemeTree& tree) {
    std::string temp = hiddenBeside(path, std::string(StagingInfix) + "XXXXXX");
    if (const int err = fileio::makeTemporaryFolder(temp))
        return fileio::errorFromErrno(err, path, fileio::FileUse::Create);
    // Listed before it is filled, so that a failure in any step below still leaves the destructor
    // a folder to remove.
    staged_.push_back({path, temp});
    // mkdtemp makes the folder private; a theme is read by everyone.
    ::chmod(temp.c_str(), 0755);
    // mkdir makes one level and fails on a name that exists, so the tree must list a parent before
    // its children and each folder once.
    for (const std::string& folder : tree.folders)
        if (::mkdir((temp + "/" + folder).c_str(), 0755) != 0)
            return fileio::errorFromErrno(errno, path + "/" + folder, fileio::FileUse::Create);
    for (const TreeFile& file : tree.files)
        if (auto e = fileio::writeFile(temp + "/" + file.path, file.bytes))
            return KilnError{e->number, path + "/" + file.path + ": " + e->description};
    for (const TreeLink& link : tree.links)
        if (::symlink(link.target.c_str(), (temp + "/" + link.path).c_str()) != 0)
            return fileio::errorFromErrno(errno, path + "/" + link.path, fileio::FileUse::Create);
    // The contents must reach the device before commit() renames the folder; otherwise a power cut
    // could leave the final name on files that are not all written.
    if (const int err = fileio::flushFileSystemOf(temp))
        return fileio::errorFromErrno(err, path);
    return std::nullopt;
}

std::optional<KilnError> StagedFolders::commit() {
    std::optional<KilnError> failure;
    // Taking the list out leaves the destructor and a second commit() nothing to do, so from here
    // on each temporary folder has to be dealt with in this loop.
    std::vector<Staged> staged = std::move(staged_);
    staged_.clear();
    for (const Staged& s : staged) {
        if (failure) {
            removeTemporary(s.temp);
            continue;
        }
        // The name for setting an old folder aside is built from the staging name, so
        // isStagingName() knows it and a later run can remove it if this one is killed.
        const fileio::PlacedFolder placed =
            fileio::placeFolder(s.temp, s.path, s.temp + AsideSuffix);
        if (placed.err != 0) {
            failure = fileio::errorFromErrno(placed.err, s.path, fileio::FileUse::Create);
            removeTemporary(s.temp);
            continue;
        }
        const std::string& old = placed.earlier;
        if (const int err = removeTemporary(old)) {
            const KilnError e = fileio::errorFromErrno(err, old);
            leftovers_.push_back({e.number, s.path +
                                                " is in place, but the folder it replaced "
                                                "could not be removed: " +
                                                e.description});
        }
        // The rename is an entry in the parent folder, so that folder is flushed too.
        fileio::flushFolder(fileio::folderOf(s.path));
    }
    return failure;
}
