// A stroke's release, the mouse-up that follows every pencil stroke: the
// history state, the repaint and the live preview (encode, write temp.ico,
// the read-back surfaces and the 16 x 16 view), after a press and one move
// that paints a cell, alternating two colours so that every preview differs
// from the last.
//
// BM_StrokeRelease is timed; BM_StrokeReleaseCounted runs a fixed number of
// releases for bench/release_callgrind.sh, which counts the icon decodes per
// release under callgrind.
#include "app/editor.h"
#include "app/lifecycle.h"
#include "history/undo_commands.h"
#include "silent_seams.h"
#include "tools/dispatch.h"

#include <benchmark/benchmark.h>

#include <filesystem>
#include <unistd.h>

namespace {

// A started editor (Draw tool in force) whose preview file goes to a folder
// of its own.
struct ReleaseBench {
    SilentDialogs dialogs;
    NoClipboard clipboard;
    Host host;
    Editor e{dialogs, clipboard, host};
    std::filesystem::path folder = std::filesystem::temp_directory_path() /
                                   ("pixelkiln-release-bench-" + std::to_string(::getpid()));
    ReleaseBench() {
        std::filesystem::create_directories(folder);
        e.paths.programFolder = folder.string();
        Initialize(e);
        Load(e, "");
    }
    ~ReleaseBench() { std::filesystem::remove_all(folder); }
    ReleaseBench(const ReleaseBench&) = delete;
    ReleaseBench& operator=(const ReleaseBench&) = delete;

    // Press, paint the cell at (5, 5) with the left or right button's
    // colour, release. The press and the move cost a cell's repaint, next to
    // nothing beside the release.
    void stroke(int i) {
        const int button = i % 2 == 0 ? mouse::Left : mouse::Right;
        viewPress(e, button, 55.0, 55.0);
        viewMove(e, button, 55.5, 55.5);
        viewRelease(e, button, 55.5, 55.5);
        // The history grows by one state a release; emptied now and then so
        // that a long run measures the same thing throughout.
        if (i % 1024 == 1023)
            ClearHistory(e);
    }
};

void BM_StrokeRelease(benchmark::State& state) {
    ReleaseBench b;
    int i = 0;
    for (auto _ : state)
        b.stroke(i++);
}
BENCHMARK(BM_StrokeRelease)
    ->Repetitions(10)
    ->DisplayAggregatesOnly(true)
    ->Unit(benchmark::kMicrosecond);

// For instruction and call counts: exactly state.range(0) releases.
void BM_StrokeReleaseCounted(benchmark::State& state) {
    ReleaseBench b;
    int i = 0;
    for (auto _ : state)
        for (int n = 0; n < state.range(0); ++n)
            b.stroke(i++);
}
BENCHMARK(BM_StrokeReleaseCounted)->Arg(1)->Arg(101)->Iterations(1);

} // namespace
