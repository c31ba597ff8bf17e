#include "platform/qt/qt_dialogs.h"

#include "app/ui/qt_convert.h"

#include <QColorDialog>
#include <QFileDialog>
#include <QFileInfo>
#include <QFileSystemModel>
#include <QKeyEvent>
#include <QMessageBox>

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
    for (qsizetype i = 1; i < parts.size(); i += 2)
        patterns << parts[i].split(';', Qt::SkipEmptyParts);
    auto use = [&dialog, patterns](const QString& text) {
        auto* model = dialog.findChild<QFileSystemModel*>();
        const qsizetype i = dialog.nameFilters().indexOf(text);
        if (model != nullptr && i >= 0 && i < patterns.size())
            model->setNameFilters(patterns[i]);
    };
    QObject::connect(&dialog, &QFileDialog::filterSelected, &dialog, use);
    use(dialog.selectedNameFilter());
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
    case Buttons::YesNo:
        box.setStandardButtons(QMessageBox::Yes | QMessageBox::No);
        break;
    case Buttons::YesNoCancel:
        box.setStandardButtons(QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel);
        box.setEscapeButton(QMessageBox::Cancel);
        break;
    }
    const int clicked = box.exec();
    if (box.dismissed)
        return m.buttons == Buttons::Ok ? Answer::Ok : Answer::Cancel;
    switch (clicked) {
    case QMessageBox::Yes:
        return Answer::Yes;
    case QMessageBox::No:
        return Answer::No;
    case QMessageBox::Cancel:
        return Answer::Cancel;
    default:
        return m.buttons == Buttons::YesNoCancel ? Answer::Cancel : Answer::Ok;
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
    if (!r.initDir.empty())
        lastDir_ = r.initDir;
    QFileDialog dialog(parent_);
    dialog.setAcceptMode(save ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
    dialog.setFileMode(save ? QFileDialog::AnyFile : QFileDialog::ExistingFile);
    const QStringList filters = toQtFilters(r.filter);
    dialog.setNameFilters(filters);
    if (lastFilterIndex_ <= filters.size())
        dialog.selectNameFilter(filters[lastFilterIndex_ - 1]);
    listByPatterns(dialog, r.filter);
    if (!lastDir_.empty())
        dialog.setDirectory(QString::fromStdString(lastDir_));
    if (!r.fileName.empty())
        dialog.selectFile(QString::fromStdString(r.fileName));
    // No extension is added to the name the user types.
    dialog.setDefaultSuffix(QString());
    for (;;) {
        if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
            return std::nullopt;
        const QString path = dialog.selectedFiles().front();
        const QFileInfo info(path);
        // A save refuses a read-only file, as the dialog is asked to.
        if (save && info.exists() && !info.isWritable()) {
            QMessageBox::warning(&dialog, dialog.windowTitle(),
                                 QString("%1\nThis file is set to read-only.\nTry again with a "
                                         "different file name.")
                                     .arg(info.fileName()));
            continue;
        }
        const int index = static_cast<int>(filters.indexOf(dialog.selectedNameFilter())) + 1;
        lastFilterIndex_ = index > 0 ? index : 1;
        lastDir_ = info.absolutePath().toStdString();
        return FileChoice{path.toStdString(), lastFilterIndex_};
    }
}

std::optional<FileChoice> QtDialogs::saveFile(const FileDialogRequest& r) {
    return fileDialog(r, true);
}

std::optional<FileChoice> QtDialogs::openFile(const FileDialogRequest& r) {
    return fileDialog(r, false);
}
