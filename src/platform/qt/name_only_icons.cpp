/*
 * Picks icons and type names for list entries: folders and special files are answered straight
 * from the file info, while a plain file goes through the MIME lookup and its two caches.
 */
#include "platform/qt/name_only_icons.h"

#include <QFileInfo>
#include <QMimeDatabase>

namespace {

// By the name's extension alone; a name without one is plain data.
QMimeType mimeByName(const QString& name) {
    const QMimeDatabase db;
    const QList<QMimeType> found = db.mimeTypesForFileName(name);
    return found.isEmpty() ? db.mimeTypeForName("application/octet-stream") : found.front();
}

} // namespace

NameOnlyIcons::Kind NameOnlyIcons::kindOf(const QFileInfo& info) const {
    const QString name = info.fileName();
    // An empty type marks that nothing is kept yet; without that test an empty name would match
    // the initial lastName_ and return an empty kind.
    if (name == lastName_ && !lastKind_.type.isEmpty())
        return lastKind_;
    const QMimeType mime = mimeByName(name);
    auto kept = kindByType_.constFind(mime.name());
    if (kept == kindByType_.constEnd()) {
        // The type's own icon comes first, then its generic one, then the plain file icon.
        const QIcon fallback = QIcon::fromTheme(mime.genericIconName(), icon(File));
        const QString comment = mime.comment();
        kept = kindByType_.insert(mime.name(), {QIcon::fromTheme(mime.iconName(), fallback),
                                                comment.isEmpty() ? mime.name() : comment});
    }
    lastName_ = name;
    lastKind_ = *kept;
    return lastKind_;
}

QIcon NameOnlyIcons::icon(const QFileInfo& info) const {
    if (info.isDir())
        return icon(Folder);
    if (!info.isFile())
        return icon(File);
    return kindOf(info).icon;
}

QString NameOnlyIcons::type(const QFileInfo& info) const {
    if (info.isDir())
        return QFileIconProvider::type(info);
    if (!info.isFile())
        return "Special file";
    return kindOf(info).type;
}
