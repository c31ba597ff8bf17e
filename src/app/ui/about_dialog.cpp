/*
 * Gathers the facts about the program and shows them in one dialog for each window.
 * programAboutText puts the running Qt ahead of the codec libraries and passes them on with the
 * licence text; showAboutBox lays the result out the first time and afterwards only brings the
 * same dialog back.
 */
#include "app/ui/about_dialog.h"

#include "app/ui/program_icon.h"

#include <QDialog>
#include <QDialogButtonBox>
#include <QFile>
#include <QGridLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QScrollBar>
#include <QtGlobal>

#include <algorithm>

namespace {

// An empty string stands for a resource that cannot be opened; the dialog is still built then,
// with an empty licence box.
QString licenceText() {
    QFile f(":/about/LICENSE");
    return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
}

QString html(const std::string& s) {
    return QString::fromStdString(s).toHtmlEscaped();
}

} // namespace

AboutText programAboutText() {
    // The Qt that runs, and the one built against when they differ.
    std::string qt = qVersion();
    if (qt != QT_VERSION_STR)
        qt += std::string(" (built with ") + QT_VERSION_STR + ")";
    std::vector<LibraryVersion> libraries = {{"Qt", qt, ""}};
    for (LibraryVersion& l : codecLibraryVersions())
        libraries.push_back(std::move(l));
    return aboutText(licenceText().toStdString(), libraries);
}

QDialog* showAboutBox(QWidget* window) {
    // The object name is the only link to an earlier dialog, so it must match the one set below.
    // Closing merely hides the dialog, as it is not set to delete itself, and the window owns it
    // as parent.
    auto* dialog = window->findChild<QDialog*>("frmAbout", Qt::FindDirectChildrenOnly);
    if (dialog == nullptr) {
        const AboutText about = programAboutText();
        dialog = new QDialog(window);
        dialog->setObjectName("frmAbout");
        dialog->setWindowTitle("About Pixelkiln");
        dialog->setModal(true);

        auto* icon = new QLabel(dialog);
        icon->setObjectName("imgAbout");
        icon->setPixmap(programIcon().pixmap(64, 64));
        icon->setAlignment(Qt::AlignTop);

        auto* title = new QLabel(QString::fromStdString(about.titleAndVersion), dialog);
        title->setObjectName("lblTitle");
        QFont big = title->font();
        big.setPointSizeF(big.pointSizeF() * 1.5);
        big.setBold(true);
        title->setFont(big);

        QString text = "<p>An editor of 32 x 32 pixel icons and cursors.</p><p>" +
                       html(about.copyright) + "<br>Released under the " + html(about.licence) +
                       ", below.</p><p><b>Libraries</b><br>";
        for (const std::string& line : about.libraries)
            text += html(line) + "<br>";
        text += "</p>";
        auto* body = new QLabel(text, dialog);
        body->setObjectName("lblAbout");
        body->setTextFormat(Qt::RichText);
        body->setTextInteractionFlags(Qt::TextSelectableByMouse);

        // The licence as it is laid out, its longest line in full.
        const QString licenceLines = licenceText();
        auto* licence = new QPlainTextEdit(licenceLines, dialog);
        licence->setObjectName("txtLicence");
        licence->setReadOnly(true);
        licence->setLineWrapMode(QPlainTextEdit::NoWrap);
        // Lines do not wrap, so the box must be as wide as the longest one, measured in the box's
        // own font. The frame on both sides, the vertical scroll bar and 12 spare pixels are added
        // to that.
        int widest = 0;
        for (const QString& line : licenceLines.split('\n'))
            widest = std::max(widest, licence->fontMetrics().horizontalAdvance(line));
        licence->setMinimumSize(widest + 2 * licence->frameWidth() +
                                    licence->verticalScrollBar()->sizeHint().width() + 12,
                                160);

        auto* buttons = new QDialogButtonBox(QDialogButtonBox::Close, dialog);
        // The Close button has the reject role, so rejected is the only signal that needs
        // connecting.
        QObject::connect(buttons, &QDialogButtonBox::rejected, dialog, &QDialog::reject);

        auto* layout = new QGridLayout(dialog);
        // The icon spans the rows of the title and the body; the licence and the buttons span both
        // columns. Extra width goes to the text column.
        layout->addWidget(icon, 0, 0, 2, 1);
        layout->addWidget(title, 0, 1);
        layout->addWidget(body, 1, 1);
        layout->addWidget(licence, 2, 0, 1, 2);
        layout->addWidget(buttons, 3, 0, 1, 2);
        layout->setColumnStretch(1, 1);
    }
    // These calls also serve a dialog that is already open: show alone would leave it behind other
    // windows.
    dialog->show();
    dialog->raise();
    dialog->activateWindow();
    return dialog;
}
