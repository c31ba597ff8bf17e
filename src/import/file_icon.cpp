/*
 * Finds a 32 x 32 picture for a path by trying sources in order. IconOfFile resolves a link, then
 * goes by suffix: programs and icon files pass through the codec readers, a desktop entry through
 * the picture or theme name it gives. What is left goes to typeIcon, which tries the MIME type's
 * icon names in the theme and ends in a fallback picture. A program or icon file that cannot be
 * read is an error, while a desktop entry without a usable picture gets its type's icon. Theme
 * lookups need a running QGuiApplication and yield nothing without one.
 */
#include "import/file_icon.h"

#include "import/qimage_bitmap.h"

#include "codec/bytes/byte_source.h"
#include "codec/icon/icon_reader.h"
#include "codec/picture/picture_limits.h"
#include "codec/program/pe_resources.h"
#include "codec/scale/set_scaling.h"
#include "files/read.h"
#include "resources/fallback_icons.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QIcon>
#include <QImageReader>
#include <QMimeDatabase>
#include <QPainter>
#include <QStandardPaths>

#include <algorithm>
#include <array>

namespace {

constexpr int Side = 32;
// 1 MiB; an Icon key beyond that point in the file is not found.
constexpr qint64 MaxDesktopEntryBytes = 1 << 20;
constexpr int MaxIconPictureMegabytes = 64;

// The file's suffix is lowered before the comparison, so the list must be in lower case: "A.ICO"
// matches "ico".
bool hasSuffix(const QFileInfo& info, std::initializer_list<const char*> suffixes) {
    const QString s = info.suffix().toLower();
    return std::any_of(suffixes.begin(), suffixes.end(),
                       [&](const char* x) { return s == QLatin1String(x); });
}

// A plain QCoreApplication, or no application at all, gives null here; QIcon and QPixmap need the
// GUI one.
bool guiRunning() {
    return qobject_cast<QGuiApplication*>(QCoreApplication::instance()) != nullptr;
}

bool themeInstalled(const QString& theme) {
    const QStringList paths = QIcon::themeSearchPaths();
    return std::any_of(paths.begin(), paths.end(), [&](const QString& p) {
        return QFileInfo::exists(p + "/" + theme + "/index.theme");
    });
}

// Without a desktop session Qt may know no icon folder (the offscreen
// platform) or no theme but hicolor, which holds hardly any file type icons;
// the system's icon folders and Adwaita, a dependency of ours, fill in.
void chooseThemes() {
    // Runs again at each theme lookup; the contains tests keep the path lists from growing with
    // every call.
    QStringList paths = QIcon::themeSearchPaths();
    QStringList system = QStandardPaths::locateAll(QStandardPaths::GenericDataLocation, "icons",
                                                   QStandardPaths::LocateDirectory);
    // The user's own folder goes ahead of the system's, but all of them are added behind the paths
    // Qt already has.
    system.prepend(QDir::homePath() + "/.icons");
    bool added = false;
    for (const QString& dir : system)
        if (!paths.contains(dir) && QFileInfo(dir).isDir()) {
            paths << dir;
            added = true;
        }
    if (added)
        QIcon::setThemeSearchPaths(paths);
    QStringList unthemed = QIcon::fallbackSearchPaths();
    const QString pixmaps = QStringLiteral("/usr/share/pixmaps");
    if (!unthemed.contains(pixmaps)) {
        unthemed << pixmaps;
        QIcon::setFallbackSearchPaths(unthemed);
    }

    const QString adwaita = QStringLiteral("Adwaita");
    // Comes after the search paths are set, because themeInstalled looks through them. A theme
    // other than hicolor that is already in force is left alone.
    if ((QIcon::themeName().isEmpty() || QIcon::themeName() == "hicolor") &&
        themeInstalled(adwaita))
        QIcon::setThemeName(adwaita);
    if (QIcon::fallbackThemeName().isEmpty() || QIcon::fallbackThemeName() == "hicolor")
        QIcon::setFallbackThemeName(adwaita);
}

// Draws the icon into a 32 x 32 picture at device pixel ratio 1, centred when
// the icon has no image as large.
Bitmap render(const QIcon& icon) {
    const QPixmap pixmap = icon.pixmap(QSize(Side, Side), 1.0);
    QImage image(Side, Side, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QImage drawn = pixmap.toImage();
    // With the ratio at 1, width() and height() count the same pixels that drawImage paints, so
    // the centring holds: a 16 x 16 image lands at (8, 8).
    drawn.setDevicePixelRatio(1.0);
    QPainter p(&image);
    p.drawImage((Side - drawn.width()) / 2, (Side - drawn.height()) / 2, drawn);
    p.end();
    return bitmapFromQImage(image);
}

std::optional<Bitmap> themeIcon(const QString& name) {
    if (name.isEmpty() || !guiRunning())
        return std::nullopt;
    chooseThemes();
    const QIcon icon = QIcon::fromTheme(name);
    if (icon.isNull())
        return std::nullopt;
    // An icon the theme lists but Qt cannot draw (an SVG without the SVG
    // plugin) comes out empty: as good as missing.
    Bitmap b = render(icon);
    if (std::all_of(b.pixels().begin(), b.pixels().end(),
                    [](Colour c) { return c == TransparentColor; }))
        return std::nullopt;
    return b;
}

// A picture file named by a desktop entry: an icon file through our reader,
// anything else Qt reads (PNG, SVG, XPM) drawn to fit 32 x 32.
std::optional<Bitmap> pictureFile(const QString& path) {
    KilnError ignored;
    // Tried first whatever the suffix. Its error is dropped, since a failure only means that Qt's
    // reader gets its turn.
    if (auto icon = ReadIconFile(path.toStdString(), ignored))
        return ScaleIconTo32(icon->picture());
    QImageReader reader(path);
    reader.setAllocationLimit(MaxIconPictureMegabytes);
    const QSize size = reader.size();
    if (!size.isValid() || size.isEmpty())
        return std::nullopt;
    // Scaled up as well as down, keeping the proportions: 64 x 48 becomes 32 x 24 and is drawn at
    // (0, 4), with transparent rows above and below.
    reader.setScaledSize(size.scaled(Side, Side, Qt::KeepAspectRatio));
    const QImage picture = reader.read();
    if (picture.isNull())
        return std::nullopt;
    QImage image(Side, Side, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter p(&image);
    p.drawImage((Side - picture.width()) / 2, (Side - picture.height()) / 2, picture);
    p.end();
    return bitmapFromQImage(image);
}

// The Icon= value of the [Desktop Entry] group; empty when there is none.
QString desktopEntryIcon(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    const QStringList lines = QString::fromUtf8(file.read(MaxDesktopEntryBytes)).split('\n');
    bool inEntry = false;
    for (const QString& raw : lines) {
        const QString line = raw.trimmed();
        // Each group header sets the flag anew, so an Icon key in another group, such as a desktop
        // action's, is passed over.
        if (line.startsWith('['))
            inEntry = line == "[Desktop Entry]";
        else if (inEntry && line.startsWith("Icon")) {
            const qsizetype eq = line.indexOf('=');
            // The whole key must match: "Icon[de]=x" has the key "Icon[de]" and is skipped, while
            // "Icon = x" is accepted. The first match wins.
            if (eq > 0 && line.left(eq).trimmed() == "Icon")
                return line.mid(eq + 1).trimmed();
        }
    }
    return {};
}

std::optional<Bitmap> desktopEntryPicture(const QString& icon) {
    if (icon.isEmpty())
        return std::nullopt;
    // An absolute path is final: if its picture cannot be read, no theme name is tried in its
    // place.
    if (QDir::isAbsolutePath(icon))
        return pictureFile(icon);
    if (auto found = themeIcon(icon))
        return found;
    // Old entries name a theme icon with its file's extension.
    const QFileInfo named(icon);
    // Only these suffixes are cut, so a dotted name such as "org.example.app" is not shortened.
    // completeBaseName drops just the last part: "org.example.app.png" becomes "org.example.app".
    if (hasSuffix(named, {"png", "svg", "svgz", "xpm"}))
        return themeIcon(named.completeBaseName());
    return std::nullopt;
}

FallbackIcon fallbackFor(const QFileInfo& info, const QMimeType& type) {
    if (info.isDir() || type.inherits("inode/directory"))
        return FallbackIcon::Folder;
    // inherits also accepts types derived from these. Scripts are matched here before they could
    // count as documents.
    for (const char* program :
         {"application/x-executable", "application/x-ms-dos-executable", "application/x-sharedlib",
          "application/x-msdownload", "application/x-shellscript"})
        if (type.inherits(program))
            return FallbackIcon::Program;
    return FallbackIcon::Document;
}

FileIcon typeIcon(const QFileInfo& info) {
    const QMimeDatabase db;
    const QMimeType type = db.mimeTypeForFile(info);
    // The type's icons, then its parents' in breadth-first order.
    QStringList names, seenTypes{type.name()};
    std::vector<QMimeType> queue{type};
    // The queue grows inside the loop, so it is walked by index with the size read each time;
    // push_back may move the elements and would invalidate iterators.
    for (std::size_t i = 0; i < queue.size(); ++i) {
        // The specific name goes before the generic one, and both go before any name that only a
        // parent type gives.
        for (const QString& n : {queue[i].iconName(), queue[i].genericIconName()})
            if (!n.isEmpty() && !names.contains(n))
                names << n;
        // Two types can share a parent; seenTypes lets each into the queue once.
        for (const QString& parent : queue[i].parentMimeTypes())
            if (!seenTypes.contains(parent)) {
                seenTypes << parent;
                queue.push_back(db.mimeTypeForName(parent));
            }
    }
    for (const QString& name : names)
        if (auto found = themeIcon(name))
            return {*found, FileIconSource::Theme, name.toStdString()};
    // Reached when no name gave a drawable theme icon, so this function has a picture for every
    // file.
    const FallbackIcon fallback = fallbackFor(info, type);
    return {fallbackIcon(fallback), FileIconSource::Fallback, fallbackIconName(fallback)};
}

} // namespace

Bitmap ScaleIconTo32(const Bitmap& picture) {
    // One rule with kilnconv, which converts a program's icon as Extract shows it.
    return designOfPicture(picture);
}

std::optional<FileIcon> IconOfFile(const std::string& path, KilnError& error) {
    const QFileInfo given(QString::fromStdString(path));
    // exists() follows links, so a link whose target is gone is reported as not found here and
    // canonicalFilePath below has a real file to name.
    if (!given.exists()) {
        error = {error_code::FileNotFound, "File not found: " + path};
        return std::nullopt;
    }
    // A symbolic link shows the icon of the file it names.
    const QFileInfo info(given.isSymLink() ? given.canonicalFilePath() : given.absoluteFilePath());
    // Files are opened by the resolved target, and its suffix decides the branch: a link "tool" to
    // "kiln.exe" is read as a program. The readers are still handed the path as the caller gave
    // it.
    const std::string target = info.filePath().toStdString();

    // isFile keeps a folder named like "x.exe" out of the readers; it goes on to typeIcon.
    if (info.isFile() && hasSuffix(info, {"exe", "dll", "ocx", "cpl", "scr"})) {
        const std::optional<ByteSource> source = ByteSource::openFile(target, error);
        if (!source)
            return std::nullopt;
        const std::optional<ProgramIcon> icon = ReadProgramIcon(*source, path, error);
        if (!icon)
            return std::nullopt;
        // A program that was read but has no icon image is no error: it gets the icon of its type.
        if (icon->image)
            return FileIcon{ScaleIconTo32(icon->image->picture()), FileIconSource::Program,
                            icon->group};
        return typeIcon(info);
    }
    if (info.isFile() && hasSuffix(info, {"ico", "cur"})) {
        const std::optional<Bytes> bytes = fileio::readFile(target, error, MaxIconFileBytes);
        if (!bytes)
            return std::nullopt;
        const std::optional<IconImage> icon = ReadIcon(*bytes, path, error);
        if (!icon)
            return std::nullopt;
        return FileIcon{ScaleIconTo32(icon->picture()), FileIconSource::IconFile, path};
    }
    if (info.isFile() && hasSuffix(info, {"desktop"})) {
        const QString name = desktopEntryIcon(info.filePath());
        if (auto picture = desktopEntryPicture(name))
            return FileIcon{*picture, FileIconSource::DesktopEntry, name.toStdString()};
    }
    return typeIcon(info);
}
