// Icons and type names for the file dialogs' lists, guessed from the file's
// name only. Nothing a list shows may open a file: reading a pipe, a device or
// a file under /proc can block forever, and the list asks on the ui thread.
#pragma once

#include <QAbstractFileIconProvider>

class NameOnlyIcons : public QAbstractFileIconProvider {
public:
    using QAbstractFileIconProvider::icon;
    QIcon icon(const QFileInfo& info) const override;
    QString type(const QFileInfo& info) const override;
};
