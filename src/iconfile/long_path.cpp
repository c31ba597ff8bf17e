#include "iconfile/long_path.h"

#include <QDir>
#include <QFileInfo>

namespace {

// The stored name of the last component of `head`, or "" when it does not exist.
QString storedName(const QString& head) {
    const QFileInfo info(head);
    QString name = info.fileName();
    QDir dir = info.dir();
    if (!dir.exists())
        return {};
    const QStringList entries =
        dir.entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
    if (entries.contains(name))
        return name;
    for (const QString& entry : entries)
        if (entry.compare(name, Qt::CaseInsensitive) == 0)
            return entry;
    return {};
}

} // namespace

std::string LongFileName(const std::string& path) {
    const QString p = QString::fromStdString(path);
    const QChar sep = QDir::separator();
    const bool hasDrive = p.size() >= 2 && p[1] == ':';
    QString result = hasDrive ? p.left(2) : QString();
    const QStringList parts = (hasDrive ? p.mid(2) : p).split(sep);
    // A rooted path's first part is empty: its first component is the second.
    const bool rooted = parts.size() > 1 && parts.front().isEmpty();
    // The leading path looked up so far, with the stored names found for it.
    QString resolved = result;
    for (qsizetype i = rooted ? 1 : 0; i < parts.size(); ++i) {
        const bool first = i == (rooted ? 1 : 0);
        const QString head = (first && !rooted) ? resolved + parts[i] : resolved + sep + parts[i];
        const QString name = storedName(head);
        result += sep + name;
        resolved = (first && !rooted) ? resolved + (name.isEmpty() ? parts[i] : name)
                                      : resolved + sep + (name.isEmpty() ? parts[i] : name);
    }
    return result.toStdString();
}
