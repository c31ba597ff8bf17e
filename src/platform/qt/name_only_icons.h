// Icons and type names for the file dialogs' lists, guessed from the file's
// name only. Nothing a list shows may open a file: reading a pipe, a device or
// a file under /proc can block forever, and the list asks on the ui thread.
//
// The list asks for each file's icon and then its type. The name's MIME type
// is looked up once for both, and each type's icon and name are worked out
// once and kept: a folder of thousands of files of a few types costs one name
// lookup a file and a few theme lookups (the icons' pictures are drawn once
// per type). A name lookup is not cheap, and some are ten times dearer: a name
// that no extension or whole name in the MIME database matches (no extension,
// "libx.so.1") is tried against the database's other patterns, and Qt compiles
// a regular expression for each wildcard pattern among them every time.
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
    // What the list shows for the files of one MIME type.
    struct Kind {
        QIcon icon;
        QString type;
    };
    // The kind of a plain file, from its name.
    Kind kindOf(const QFileInfo& info) const;

    mutable QHash<QString, Kind> kindByType_; // by MIME type name
    mutable QString lastName_;                // the name asked last, and its kind
    mutable Kind lastKind_;
};
