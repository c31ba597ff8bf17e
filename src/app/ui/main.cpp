// kilnedit: the icon editor.
#include "app/ui/frm_main.h"
#include "iconfile/live_preview.h"
#include "platform/qt/qt_clipboard.h"
#include "platform/qt/qt_dialogs.h"

#include <QApplication>
#include <QStringList>

int main(int argc, char* argv[]) {
    QApplication app(argc, argv);
    QApplication::setApplicationName("Pixelkiln");
    QApplication::setApplicationVersion("3.0");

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
    dialogs.setParent(&window);
    window.show();
    return QApplication::exec();
}
