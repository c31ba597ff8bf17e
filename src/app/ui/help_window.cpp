/*
 * Leads a link's address to the browser or to the help window. openLinkAddress sorts the address,
 * findHelpPage turns a page's name into a file or resource path, and showHelpPage puts that path
 * into the one frmHelp dialog, which is found again by its object name.
 */
#include "app/ui/help_window.h"

#include "app/links.h"

#include <QCoreApplication>
#include <QDesktopServices>
#include <QDialog>
#include <QFileInfo>
#include <QTextBrowser>
#include <QUrl>
#include <QVBoxLayout>

QString findHelpPage(const std::string& address) {
    const std::string programDir = QCoreApplication::applicationDirPath().toStdString();
    // The first candidate that is an existing file wins, so the order of helpPageCandidates is the
    // order of preference.
    for (const std::string& candidate : helpPageCandidates(programDir, address)) {
        const QFileInfo file(QString::fromStdString(candidate));
        if (file.isFile())
            return file.absoluteFilePath();
    }
    const QString builtIn = ":/help/" + QString::fromStdString(address);
    // Only a bare file name is looked for among the resources; an address with a slash in it ends
    // as not found.
    if (address.find('/') == std::string::npos && QFileInfo(builtIn).isFile())
        return builtIn;
    return {};
}

QWidget* showHelpPage(QWidget* window, const QString& source) {
    auto* help = window->findChild<QDialog*>("frmHelp", Qt::FindDirectChildrenOnly);
    QTextBrowser* text = nullptr;
    if (help == nullptr) {
        help = new QDialog(window);
        help->setObjectName("frmHelp");
        help->setWindowTitle("Pixelkiln Help");
        help->setModal(false);
        help->resize(640, 520);
        text = new QTextBrowser(help);
        text->setObjectName("txtHelp");
        // Links to other sites go to the system's browser; links between the
        // pages stay in this window.
        text->setOpenExternalLinks(true);
        auto* layout = new QVBoxLayout(help);
        layout->setContentsMargins(0, 0, 0, 0);
        layout->addWidget(text);
    } else {
        text = help->findChild<QTextBrowser*>("txtHelp");
    }
    // QTextBrowser takes a URL: ":/help/help.html" becomes "qrc:/help/help.html", other sources
    // are file paths.
    const QUrl url = source.startsWith(":/") ? QUrl("qrc" + source) : QUrl::fromLocalFile(source);
    text->setSource(url);
    help->show();
    help->raise();
    help->activateWindow();
    return help;
}

void openLinkAddress(QWidget* window, const std::string& address) {
    if (isWebAddress(address)) {
        // A failure to start the browser is not reported.
        QDesktopServices::openUrl(QUrl(QString::fromStdString(address)));
        return;
    }
    const QString page = findHelpPage(address);
    if (page.isEmpty()) {
        // Opening the built-in page first makes sure the window and its txtHelp exist; the message
        // then replaces that page's text.
        QWidget* help = showHelpPage(window, ":/help/help.html");
        help->findChild<QTextBrowser*>("txtHelp")->setHtml(
            "<p>The page <b>" + QString::fromStdString(address).toHtmlEscaped() +
            "</b> could not be found.</p>");
        return;
    }
    showHelpPage(window, page);
}
