#include "files/staged_files.h"

#include "files/beside.h"
#include "files/errors.h"
#include "files/folders.h"
#include "files/temp_files.h"

#include <map>
#include <set>
#include <sys/stat.h>
#include <unistd.h>

namespace fileio {

StagedFiles::~StagedFiles() {
    for (const Staged& s : staged_) {
        ::unlink(s.temp.c_str());
        forgetTemporary(s.temp);
    }
}

std::optional<KilnError> StagedFiles::stage(const std::string& path, ByteView bytes) {
    Beside b;
    if (auto e = writeBeside(path, bytes, false, b))
        return e;
    // Files staged one after another mostly share a folder, and so a file
    // system: its device is looked up again only when the folder changes.
    const std::string folder = folderOf(b.target);
    if (staged_.empty() || folder != lastFolder_) {
        struct stat st {};
        lastDevice_ = ::stat(folder.c_str(), &st) == 0 ? static_cast<std::uint64_t>(st.st_dev) : 0;
        lastFolder_ = folder;
    }
    staged_.push_back({path, b.temp, b.target, lastDevice_});
    return std::nullopt;
}

std::vector<StagedFailure> StagedFiles::commit() {
    std::vector<StagedFailure> failures;
    std::vector<Staged> staged = std::move(staged_);
    staged_.clear();
    // One flush for each file system the files are on.
    std::map<std::uint64_t, int> flushErrors;
    for (const Staged& s : staged) {
        if (flushErrors.count(s.device))
            continue;
        flushErrors[s.device] = flushFileSystemOf(s.temp);
    }
    std::set<std::string> renamedIn; // the folders to flush once the names are given
    for (std::size_t i = 0; i < staged.size(); ++i) {
        const Staged& s = staged[i];
        if (const int err = flushErrors[s.device]) {
            failures.push_back({i, errorFromErrno(err, s.path)});
            ::unlink(s.temp.c_str());
            forgetTemporary(s.temp);
        } else if (auto e = renameOver({s.temp, s.target}, s.path)) {
            failures.push_back({i, *e});
        } else {
            renamedIn.insert(folderOf(s.target));
        }
    }
    for (const std::string& folder : renamedIn)
        flushFolder(folder);
    return failures;
}

} // namespace fileio
