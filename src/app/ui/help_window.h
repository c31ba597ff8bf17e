// Where a link label's address leads: a web address opens in the system's
// browser (QDesktopServices); a page that ships with the program opens in the
// small help window frmHelp, a QTextBrowser. A page is looked up beside the
// program ("help/"), then in the installed "share/pixelkiln/help", then in the
// copy compiled into the program (":/help/").
#pragma once

#include <QString>
#include <string>

class QWidget;

void openLinkAddress(QWidget* window, const std::string& address);

// The help window of `window`, created on first use, showing `source` (a
// local file or a ":/help/" resource). Returns it.
QWidget* showHelpPage(QWidget* window, const QString& source);

// The page a non-web address names, or an empty string when none is found.
QString findHelpPage(const std::string& address);
