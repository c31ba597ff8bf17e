// Icons and type names for the file dialogs' lists, guessed from the file's
// name only. Nothing a list shows may open a file: reading a pipe, a device or
// a file under /proc can block forever, and the list asks on the ui thread.
//
// The list asks once per file, so each type's icon is looked up in the icon
// theme once and kept: a folder of thousands of files of a few types costs a
// few theme lookups (and the icons' pictures are drawn once per type).
#pragma once

#include <QFileIconProvider>
#include <QHash>
#include <QIcon>
#include <QString>

class NameOnlyIcons : public QFileIconProvider {
public:
    using QFileIconProvider::icon;
    QIcon icon(const QFileInfo& info) const override;
    QString type(const QFileInfo& info) const override;

private:
    mutable QHash<QString, QIcon> iconByType_; // by MIME type name
};
