// The file dialogs' icon provider over a folder of 10,000 files, as the list
// asks for each file's icon and type name on the ui thread: the whole folder
// at once, in a few kinds of file (icons, pictures, programs without an
// extension, text), and one folder of a single kind.
#include "platform/qt/name_only_icons.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QIcon>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

#include <vector>

namespace {

QApplication& application() {
    static int argc = 1;
    static char name[] = "file_dialog_bench";
    static char* argv[] = {name, nullptr};
    qputenv("QT_QPA_PLATFORM", "offscreen");
    // Never destroyed: at exit Qt's own clean-up would run after the statics
    // it needs are gone.
    static QApplication* app = new QApplication(argc, argv);
    // As on a desktop: the system's icon folder (the offscreen platform knows
    // none) and a full icon theme to look each type's icon up in.
    if (!QIcon::themeSearchPaths().contains("/usr/share/icons"))
        QIcon::setThemeSearchPaths(QIcon::themeSearchPaths() << "/usr/share/icons");
    QIcon::setThemeName("Adwaita");
    return *app;
}

// A folder of `count` empty files named after the `kinds` in turn.
struct Folder {
    QTemporaryDir dir;
    std::vector<QFileInfo> files;
    Folder(int count, const std::vector<const char*>& kinds) {
        for (int i = 0; i < count; ++i) {
            const QString name = QString("f%1%2").arg(i).arg(kinds[i % kinds.size()]);
            QFile f(dir.filePath(name));
            (void)f.open(QIODevice::WriteOnly);
            files.emplace_back(dir.filePath(name));
        }
    }
};

void listFolder(benchmark::State& state, const std::vector<const char*>& kinds) {
    application();
    const Folder folder(10000, kinds);
    for (auto _ : state) {
        // A new provider each time, as each dialog has its own.
        NameOnlyIcons icons;
        for (const QFileInfo& f : folder.files) {
            benchmark::DoNotOptimize(icons.icon(f));
            benchmark::DoNotOptimize(icons.type(f));
        }
    }
    state.counters["files"] = static_cast<double>(folder.files.size());
}

void BM_ListMixedFolder(benchmark::State& state) {
    listFolder(state, {".ico", ".png", "", ".txt", ".cur", ".jpg", ".so.1", ".desktop"});
}
BENCHMARK(BM_ListMixedFolder)->Unit(benchmark::kMillisecond);

void BM_ListIconFolder(benchmark::State& state) {
    listFolder(state, {".ico"});
}
BENCHMARK(BM_ListIconFolder)->Unit(benchmark::kMillisecond);

} // namespace
