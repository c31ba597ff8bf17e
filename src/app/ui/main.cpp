// kilnedit: the icon editor.
#include "app/ui/frm_main.h"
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
    options.programFolder = QApplication::applicationDirPath().toStdString();

    QtDialogs dialogs;
    QtClipboard clipboard;
    FrmMain window(dialogs, clipboard, options);
    dialogs.setParent(&window);
    window.show();
    return QApplication::exec();
}
