// kilnedit: the icon editor.
#include "app/start_arguments.h"
#include "app/ui/frm_main.h"
#include "app/ui/program_icon.h"
#include "iconfile/live_preview.h"
#include "platform/qt/qt_clipboard.h"
#include "platform/qt/qt_dialogs.h"

#include <QApplication>
#include <QStringList>

#include <iostream>
#include <optional>
#include <string>
#include <vector>

int main(int argc, char* argv[]) {
    // Answered before Qt starts, so they need no display.
    switch (startActionFor(std::vector<std::string>(argv + 1, argv + argc))) {
    case StartAction::PrintUsage:
        std::cout << usageText();
        return 0;
    case StartAction::PrintVersion:
        std::cout << versionText();
        return 0;
    case StartAction::OpenWindow:
        break;
    }

    QApplication app(argc, argv);
    QApplication::setApplicationName("Pixelkiln");
    QApplication::setApplicationVersion("3.0");
    // Every window (dialogs too) carries the program's icon; the desktop
    // matches the windows to the installed pixelkiln.desktop.
    QApplication::setWindowIcon(programIcon());
    QGuiApplication::setDesktopFileName("pixelkiln");

    // The command line is the argument text after the program's name.
    QStringList args = QApplication::arguments();
    args.removeFirst();
    FrmMainOptions options;
    options.commandLine = args.join(' ').toStdString();
    // The preview file goes in the program's folder, or in the user's cache
    // folder when an installed program's folder cannot be written.
    options.programFolder = PreviewFolderFor(QApplication::applicationDirPath().toStdString());

    QtDialogs dialogs;
    QtClipboard clipboard;
    FrmMain window(dialogs, clipboard, options);
    // The screen checks may end the program before the window shows.
    if (const std::optional<int> ended = window.editor().EndAtStart)
        return *ended;
    dialogs.setParent(&window);
    window.show();
    return QApplication::exec();
}
