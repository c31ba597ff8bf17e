// Icons and type names for the file dialogs' lists, guessed from the file's
// name only. Nothing a list shows may open a file: reading a pipe, a device or
// a file under /proc can block forever, and the list asks on the ui thread.
#pragma once

#include <QFileIconProvider>

class NameOnlyIcons : public QFileIconProvider {
public:
    using QFileIconProvider::icon;
    QIcon icon(const QFileInfo& info) const override;
    QString type(const QFileInfo& info) const override;
};
