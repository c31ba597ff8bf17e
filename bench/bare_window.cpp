// bare_window: the yardstick for the editor's start (bench/start_bench.sh), a
// Qt Widgets main window with a menu bar and nothing else. Like kilnedit, with
// PIXELKILN_QUIT_AFTER_PAINT set it ends once its first exposure is painted.
#include <QApplication>
#include <QMainWindow>
#include <QMenuBar>
#include <QTimer>
#include <QWindow>

#include <cstdlib>

namespace {

class QuitAfterFirstPaint : public QObject {
public:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Expose && static_cast<QWindow*>(watched)->isExposed())
            QTimer::singleShot(0, qApp, &QCoreApplication::quit);
        return false;
    }
};

} // namespace

int main(int argc, char* argv[]) {
    QApplication app(argc, argv);
    QMainWindow window;
    QMenu* file = window.menuBar()->addMenu("&File");
    file->addAction("E&xit", &app, &QApplication::quit);
    window.menuBar()->addMenu("&Help")->addAction("&About");
    window.resize(553, 410);
    window.show();
    QuitAfterFirstPaint quitAfterPaint;
    if (std::getenv("PIXELKILN_QUIT_AFTER_PAINT") != nullptr)
        window.windowHandle()->installEventFilter(&quitAfterPaint);
    return QApplication::exec();
}
