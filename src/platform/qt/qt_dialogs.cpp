#include "platform/qt/qt_dialogs.h"

#include "app/ui/add_size_dialog.h"
#include "app/ui/export_set_dialog.h"
#include "app/ui/qt_convert.h"
#include "platform/qt/name_only_icons.h"

#include <QColorDialog>
#include <QFileDialog>
#include <QFileInfo>
#include <QFileSystemModel>
#include <QKeyEvent>
#include <QMessageBox>
#include <QRegularExpression>

namespace {

// Escape and the close box dismiss the question. A box without a Cancel
// button would have Qt click No for them, and No to "save?" gives up the work.
class DismissableBox : public QMessageBox {
public:
    using QMessageBox::QMessageBox;
    bool dismissed = false;

protected:
    void keyPressEvent(QKeyEvent* e) override {
        if (!e->matches(QKeySequence::Cancel)) {
            QMessageBox::keyPressEvent(e);
            return;
        }
        dismissed = true;
        reject();
    }
    void closeEvent(QCloseEvent* e) override {
        // Closing after a click (Qt closes the box then too) is no dismissal.
        if (clickedButton() == nullptr)
            dismissed = true;
        QDialog::closeEvent(e);
    }
};

// Qt takes a filter's patterns from its text, split at blanks, so "Icons
// (*.ico;*.cur)" would list no file at all. The list follows the patterns
// given beside each text instead, whenever a filter is chosen.
void listByPatterns(QFileDialog& dialog, const std::string& filter) {
    const QStringList parts = QString::fromStdString(filter).split('|');
    QList<QStringList> patterns;
    for (qsizetype i = 1; i < parts.size(); i += 2) {
        QStringList p = parts[i].split(';', Qt::SkipEmptyParts);
        // "*.*" is every file where names have extensions; here it would
        // hide the programs, which have none.
        p.replaceInStrings(QRegularExpression("^\\*\\.\\*$"), "*");
        patterns << p;
    }
    auto use = [&dialog, patterns](const QString& text) {
        auto* model = dialog.findChild<QFileSystemModel*>();
        const qsizetype i = dialog.nameFilters().indexOf(text);
        if (model != nullptr && i >= 0 && i < patterns.size())
            model->setNameFilters(patterns[i]);
    };
    QObject::connect(&dialog, &QFileDialog::filterSelected, &dialog, use);
    use(dialog.selectedNameFilter());
}

// Why a chosen path is refused, or nothing. A save never replaces a read-only
// file (root may write any file, so no write permission at all counts too);
// no dialog returns a pipe, socket or device, which a command would block on
// or, replacing it, destroy.
std::optional<QString> refusalFor(const QFileInfo& info, bool save) {
    if (!info.exists() || info.isDir())
        return std::nullopt;
    if (!info.isFile())
        return QString("%1\nThis is a pipe or a device, not a file.\nTry again with a different "
                       "file name.")
            .arg(info.fileName());
    const QFile::Permissions anyWrite = QFile::WriteOwner | QFile::WriteGroup | QFile::WriteOther;
    if (save && (!info.isWritable() || (info.permissions() & anyWrite) == 0))
        return QString("%1\nThis file is set to read-only.\nTry again with a different file name.")
            .arg(info.fileName());
    return std::nullopt;
}

// Checks the chosen path before the dialog closes (and before it asks about
// replacing the file), so the user simply chooses again.
class CheckedFileDialog : public QFileDialog {
public:
    using QFileDialog::QFileDialog;
    void accept() override {
        const QStringList files = selectedFiles();
        if (!files.isEmpty()) {
            if (const auto refusal =
                    refusalFor(QFileInfo(files.front()), acceptMode() == AcceptSave)) {
                QMessageBox::warning(this, windowTitle(), *refusal);
                return;
            }
        }
        QFileDialog::accept();
    }
};

// A folder the dialog can list; a stored one may have gone since.
bool usableFolder(const std::string& path) {
    const QFileInfo info(QString::fromStdString(path));
    return info.isDir() && info.isReadable() && info.isExecutable();
}

} // namespace

Answer QtDialogs::message(const Message& m) {
    DismissableBox box(parent_);
    box.setWindowTitle(QString::fromStdString(m.title));
    box.setText(QString::fromStdString(m.text));
    switch (m.icon) {
    case MessageIcon::Critical:
        box.setIcon(QMessageBox::Critical);
        break;
    case MessageIcon::Exclamation:
        box.setIcon(QMessageBox::Warning);
        break;
    case MessageIcon::Question:
        box.setIcon(QMessageBox::Question);
        break;
    case MessageIcon::Information:
        box.setIcon(QMessageBox::Information);
        break;
    case MessageIcon::None:
        break;
    }
    switch (m.buttons) {
    case Buttons::Ok:
        box.setStandardButtons(QMessageBox::Ok);
        break;
    case Buttons::OkCancel:
        box.setStandardButtons(QMessageBox::Ok | QMessageBox::Cancel);
        box.setEscapeButton(QMessageBox::Cancel);
        break;
    case Buttons::YesNo:
        box.setStandardButtons(QMessageBox::Yes | QMessageBox::No);
        break;
    case Buttons::YesNoCancel:
        box.setStandardButtons(QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel);
        box.setEscapeButton(QMessageBox::Cancel);
        break;
    }
    if (m.defaultButton) {
        switch (*m.defaultButton) {
        case Answer::Ok:
            box.setDefaultButton(QMessageBox::Ok);
            break;
        case Answer::Yes:
            box.setDefaultButton(QMessageBox::Yes);
            break;
        case Answer::No:
            box.setDefaultButton(QMessageBox::No);
            break;
        case Answer::Cancel:
            box.setDefaultButton(QMessageBox::Cancel);
            break;
        }
    }
    const int clicked = box.exec();
    if (box.dismissed)
        return m.buttons == Buttons::Ok ? Answer::Ok : Answer::Cancel;
    switch (clicked) {
    case QMessageBox::Ok:
        return Answer::Ok;
    case QMessageBox::Yes:
        return Answer::Yes;
    case QMessageBox::No:
        return Answer::No;
    case QMessageBox::Cancel:
        return Answer::Cancel;
    default:
        return m.buttons == Buttons::YesNoCancel || m.buttons == Buttons::OkCancel ? Answer::Cancel
                                                                                   : Answer::Ok;
    }
}

std::optional<Colour> QtDialogs::chooseColour(Colour initial) {
    QColorDialog dialog(toQColor(initial), parent_);
    dialog.setOption(QColorDialog::DontUseNativeDialog, false);
    if (dialog.exec() != QDialog::Accepted)
        return std::nullopt;
    return fromQColor(dialog.selectedColor());
}

QStringList toQtFilters(const std::string& filter) {
    const QStringList parts = QString::fromStdString(filter).split('|');
    QStringList result;
    for (qsizetype i = 0; i + 1 < parts.size(); i += 2)
        result << parts[i];
    return result;
}

std::optional<FileChoice> QtDialogs::fileDialog(const FileDialogRequest& r, bool save) {
    if (r.filterIndex >= 1)
        lastFilterIndex_ = r.filterIndex;
    if (!r.initDir.empty() && usableFolder(r.initDir))
        lastDir_ = r.initDir;
    // Qt's own dialog with a list that never opens the files it shows; the
    // platform's dialogs may guess types from contents.
    NameOnlyIcons icons;
    CheckedFileDialog dialog(parent_);
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    dialog.setIconProvider(&icons);
    dialog.setAcceptMode(save ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
    dialog.setFileMode(save ? QFileDialog::AnyFile : QFileDialog::ExistingFile);
    const QStringList filters = toQtFilters(r.filter);
    dialog.setNameFilters(filters);
    if (lastFilterIndex_ <= filters.size())
        dialog.selectNameFilter(filters[lastFilterIndex_ - 1]);
    listByPatterns(dialog, r.filter);
    if (usableFolder(lastDir_))
        dialog.setDirectory(QString::fromStdString(lastDir_));
    if (!r.fileName.empty())
        dialog.selectFile(QString::fromStdString(r.fileName));
    // No extension is added to the name the user types, unless the command
    // asks for one (Save As does not).
    dialog.setDefaultSuffix(QString::fromStdString(r.defaultSuffix));
    if (!r.title.empty())
        dialog.setWindowTitle(QString::fromStdString(r.title));
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return std::nullopt;
    const QString path = dialog.selectedFiles().front();
    const int index = static_cast<int>(filters.indexOf(dialog.selectedNameFilter())) + 1;
    lastFilterIndex_ = index > 0 ? index : 1;
    lastDir_ = QFileInfo(path).absolutePath().toStdString();
    return FileChoice{path.toStdString(), lastFilterIndex_};
}

std::optional<FileChoice> QtDialogs::saveFile(const FileDialogRequest& r) {
    return fileDialog(r, true);
}

std::optional<FileChoice> QtDialogs::openFile(const FileDialogRequest& r) {
    return fileDialog(r, false);
}

std::optional<std::string> QtDialogs::askSize(const SizeRequest& r) {
    AddSizeDialog dialog(r, parent_);
    if (dialog.exec() != QDialog::Accepted)
        return std::nullopt;
    return dialog.text();
}

std::optional<IconSetChoice> QtDialogs::chooseIconSet(const IconSetRequest& r) {
    ExportSetDialog dialog(r, parent_);
    if (dialog.exec() != QDialog::Accepted)
        return std::nullopt;
    return dialog.choice();
}
