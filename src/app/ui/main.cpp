// kilnedit: the icon editor.
#include "app/start_arguments.h"
#include "app/start_scale.h"
#include "app/ui/frm_main.h"
#include "app/ui/program_icon.h"
#include "iconfile/live_preview.h"
#include "platform/qt/qt_clipboard.h"
#include "platform/qt/qt_dialogs.h"
#include "platform/settings.h"

#include <QApplication>
#include <QExposeEvent>
#include <QStringList>
#include <QTimer>
#include <QWindow>

#include <cstdlib>
#include <iostream>
#include <optional>
#include <string>
#include <vector>

namespace {

constexpr const char* ScaleFactorVariable = "QT_SCALE_FACTOR";

std::optional<std::string> environment(const char* name) {
    const char* value = std::getenv(name);
    return value != nullptr ? std::optional<std::string>(value) : std::nullopt;
}

void setEnvironment(const char* name, const std::optional<std::string>& value) {
    if (value)
        setenv(name, value->c_str(), 1);
    else
        unsetenv(name);
}

// For the start-up benchmark (bench/start_bench.sh) alone: with
// PIXELKILN_QUIT_AFTER_PAINT set the program ends once the window's first
// exposure has been painted, so that callgrind counts the start and no more.
constexpr const char* QuitAfterPaintVariable = "PIXELKILN_QUIT_AFTER_PAINT";

class QuitAfterFirstPaint : public QObject {
public:
    bool eventFilter(QObject* watched, QEvent* event) override {
        // The window paints while it handles the exposure; the quit queued
        // here runs after that.
        if (event->type() == QEvent::Expose && static_cast<QWindow*>(watched)->isExposed())
            QTimer::singleShot(0, qApp, &QCoreApplication::quit);
        return false;
    }
};

} // namespace

int main(int argc, char* argv[]) {
    const StartArguments start =
        parseStartArguments(std::vector<std::string>(argv + 1, argv + argc));
    // Answered before Qt starts, so they need no display.
    switch (start.action) {
    case StartAction::PrintUsage:
        std::cout << usageText();
        return 0;
    case StartAction::PrintVersion:
        std::cout << versionText();
        return 0;
    case StartAction::BadUsage:
        std::cerr << "kilnedit: " << start.error << "\nTry 'kilnedit --help' for more.\n";
        return BadUsageStatus;
    case StartAction::OpenWindow:
        break;
    }

    // Qt reads the scale factor once, while the application object is made;
    // afterwards the user's own value goes back, so that the programs started
    // from here (the browser, a file manager) are not scaled by ours.
    const std::optional<std::string> userFactor = environment(ScaleFactorVariable);
    const std::optional<std::string> factor =
        scaleFactorFor(startScalePercent(start.scale, GetSetting(ScaleKey)), userFactor);
    if (factor)
        setEnvironment(ScaleFactorVariable, factor);
    // Qt sees the arguments without our options, and takes its own from them.
    std::vector<char*> qtArguments(argv, argv + argc);
    qtArguments.erase(qtArguments.begin() + 1,
                      qtArguments.begin() + 1 + static_cast<std::ptrdiff_t>(start.optionWords));
    int qtCount = static_cast<int>(qtArguments.size());
    qtArguments.push_back(nullptr);

    QApplication app(qtCount, qtArguments.data());
    if (factor)
        setEnvironment(ScaleFactorVariable, userFactor);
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
    QuitAfterFirstPaint quitAfterPaint;
    if (std::getenv(QuitAfterPaintVariable) != nullptr)
        window.windowHandle()->installEventFilter(&quitAfterPaint);
    return QApplication::exec();
}
