#include "platform/qt/name_only_icons.h"

#include <QFileInfo>
#include <QIcon>
#include <QMimeDatabase>

namespace {

// By the name's extension alone; a name without one is plain data.
QMimeType mimeByName(const QFileInfo& info) {
    const QList<QMimeType> found = QMimeDatabase().mimeTypesForFileName(info.fileName());
    return found.isEmpty() ? QMimeDatabase().mimeTypeForName("application/octet-stream")
                           : found.front();
}

} // namespace

QIcon NameOnlyIcons::icon(const QFileInfo& info) const {
    if (info.isDir())
        return icon(Folder);
    if (!info.isFile())
        return icon(File);
    const QMimeType mime = mimeByName(info);
    const auto kept = iconByType_.constFind(mime.name());
    if (kept != iconByType_.constEnd())
        return *kept;
    const QIcon found =
        QIcon::fromTheme(mime.iconName(), QIcon::fromTheme(mime.genericIconName(), icon(File)));
    iconByType_.insert(mime.name(), found);
    return found;
}

QString NameOnlyIcons::type(const QFileInfo& info) const {
    if (info.isDir())
        return QFileIconProvider::type(info);
    if (!info.isFile())
        return "Special file";
    const QMimeType mime = mimeByName(info);
    return mime.comment().isEmpty() ? mime.name() : mime.comment();
}
