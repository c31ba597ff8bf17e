#include "iconfile/live_preview.h"

#include "app/editor.h"
#include "codec/icon/icon_reader.h"
#include "codec/icon/icon_type.h"
#include "codec/scale/set_scaling.h"
#include "files/write.h"
#include "iconfile/read_back.h"

#include <QDir>
#include <QStandardPaths>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

void drawSmallIcon(Surfaces& surfaces, const IconImage* icon) {
    surfaces.picReal16.setPicture(icon ? smallIconView(*icon, surfaces.picReal16.backColor())
                                       : Bitmap());
}

// The preview file, open for the whole sequence: one open keeps the sequence
// short where opening a file is the slow part. It is not truncated on opening
// (cutting a file to nothing and writing it again costs milliseconds on ext4):
// its whole length is overwritten instead.
class PreviewFile {
public:
    explicit PreviewFile(const std::string& path)
        : fd_(path.empty() ? -1 : ::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0666)) {}
    PreviewFile(const PreviewFile&) = delete;
    PreviewFile& operator=(const PreviewFile&) = delete;
    ~PreviewFile() {
        if (fd_ >= 0)
            ::close(fd_);
    }
    bool open() const { return fd_ >= 0; }
    bool writeStart(ByteView bytes) {
        return ::pwrite(fd_, bytes.data(), bytes.size(), 0) == static_cast<ssize_t>(bytes.size());
    }
    // Makes the file exactly these bytes, dropping what a longer file had after them.
    bool writeWhole(ByteView bytes) {
        struct stat st {};
        if (!writeStart(bytes) || ::fstat(fd_, &st) != 0)
            return false;
        const auto length = static_cast<off_t>(bytes.size());
        return st.st_size == length || ::ftruncate(fd_, length) == 0;
    }
    // The file's first `length` bytes (fewer if it is shorter).
    std::optional<Bytes> read(std::size_t length) {
        Bytes data(length);
        const ssize_t n = ::pread(fd_, data.data(), data.size(), 0);
        if (n < 0)
            return std::nullopt;
        data.resize(static_cast<std::size_t>(n));
        return data;
    }

private:
    int fd_;
};

} // namespace

std::string PreviewPath(const std::string& folder, const std::string& name) {
    if (folder.empty())
        return {};
    return folder + (folder.back() == '/' ? "" : "/") + name;
}

std::string PreviewPath(const ProgramPaths& paths) {
    return PreviewPath(paths.programFolder, paths.previewName);
}

PreviewClaim::PreviewClaim(const std::string& folder) {
    if (folder.empty())
        return;
    for (int n = 1; n <= 99; ++n) {
        const std::string name = n == 1 ? PreviewFileName : "temp-" + std::to_string(n) + ".ico";
        const std::string lock = PreviewPath(folder, name) + ".lock";
        const int fd = ::open(lock.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
        if (fd < 0)
            return; // no locks here: the usual name, as for a single editor
        // Locked, and still the file of that name: an editor ending at this
        // moment may have removed the name after we opened it.
        struct stat held {
        }, named{};
        if (::flock(fd, LOCK_EX | LOCK_NB) == 0 && ::fstat(fd, &held) == 0 &&
            ::stat(lock.c_str(), &named) == 0 && held.st_ino == named.st_ino &&
            held.st_dev == named.st_dev) {
            fd_ = fd;
            lockPath_ = lock;
            name_ = name;
            return;
        }
        ::close(fd);
    }
}

PreviewClaim::~PreviewClaim() {
    if (fd_ < 0)
        return;
    // Removed while still held, so no other editor can be holding it.
    ::unlink(lockPath_.c_str());
    ::close(fd_);
}

std::string PreviewFolderFor(const std::string& programDir) {
    // An installed program's folder is the system's even for a user who may
    // write there (root): a file left there would belong to no package.
    const bool installed =
        !programDir.empty() &&
        QDir(QString::fromStdString(programDir + "/../share/pixelkiln")).exists();
    if (!programDir.empty() && !installed && ::access(programDir.c_str(), W_OK) == 0)
        return programDir;
    const QString cache =
        QStandardPaths::writableLocation(QStandardPaths::GenericCacheLocation) + "/pixelkiln";
    QDir().mkpath(cache);
    return cache.toStdString();
}

Bitmap smallIconView(const IconImage& icon, Colour background) {
    // The same blocks as a set's 16 x 16 image, so the view shows what a set holds.
    return blockMeans(icon.colours, icon.mask, 16, background).colours;
}

void GetSmallIcon(Surfaces& surfaces, ByteView iconFile, const std::string& name) {
    KilnError error;
    const std::optional<IconImage> icon = ReadIcon(iconFile, name, error);
    drawSmallIcon(surfaces, icon ? &*icon : nullptr);
}

void SaveTemp(Editor& e) {
    // Every refresh of the preview ends a Set as Cursor try-out: the pointer
    // kind goes back to the ordinary one, the picture and the button stay.
    e.cursorTryOut.pointer.MousePointer = PointerKind::Default;
    const std::string path = PreviewPath(e.paths);
    const Bitmap source = e.surfaces.picReal.image();
    e.host.processEvents();
    // The picture the encoder read back between its passes is the one the
    // bytes hold, so it serves the hidden surfaces and the view: a refresh
    // encodes once and reads once.
    static_assert(PreviewFileType == IconType::Icon24);
    const EncodedIcon preview = encodeIcon24(source);
    if (!preview.picture)
        return drawSmallIcon(e.surfaces, nullptr);
    const IconImage& icon = *preview.picture;
    // The hidden surfaces hold the read-back, as after every second pass.
    ReadBackIcon(e.readBack, icon);

    // The preview file is the program's own, so it is written in place. What
    // cannot be written is not reported: the 16 x 16 view is then drawn from
    // the same bytes in memory.
    PreviewFile file(path);
    if (!file.open())
        return drawSmallIcon(e.surfaces, &icon);
    if (!file.writeWhole(preview.file)) {
        // Written part way (a full disk, a file size limit): a file that is
        // partly the old picture must not be read later as the cursor.
        (void)fileio::removeFile(path);
        return drawSmallIcon(e.surfaces, &icon);
    }
    // The view shows what the file holds. Read back, that is the bytes just
    // written, whose picture is known; a file changed under us is read anew,
    // and one that cannot be read leaves the view empty.
    const std::optional<Bytes> written = file.read(preview.file.size());
    if (written && *written == preview.file)
        return drawSmallIcon(e.surfaces, &icon);
    GetSmallIcon(e.surfaces, written ? ByteView(*written) : ByteView(), path);
}

void DeleteTemp(const ProgramPaths& paths) {
    const std::string path = PreviewPath(paths);
    if (!path.empty())
        (void)fileio::removeFile(path);
}
