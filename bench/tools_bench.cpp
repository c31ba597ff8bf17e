// How fast the drawing tools answer the pointer, on the core alone: a stroke
// of 1,000 moves through the view's dispatch (each move repaints one cell),
// the whole gesture with its release (history state and full repaint), and
// one full PaintDown with and without writing the preview file.
#include "app/editor.h"
#include "app/lifecycle.h"
#include "image/paint_down.h"
#include "silent_seams.h"
#include "tools/dispatch.h"

#include <benchmark/benchmark.h>

#include <filesystem>
#include <memory>
#include <stdexcept>

namespace {

struct BenchEditor {
    SilentDialogs dialogs;
    NoClipboard clipboard;
    Host host;
    Editor e{dialogs, clipboard, host};
    explicit BenchEditor(const std::string& folder = "") {
        e.paths.programFolder = folder;
        Initialize(e);
        Load(e, "");
    }
};

constexpr int Moves = 1000;

// The i-th position of a stroke that sweeps the grid row by row, at
// fractional positions inside the cells, so that every move paints a cell.
void strokeMove(Editor& e, int i) {
    const int c = i % 32, r = (i / 32) % 32;
    const double x = 10.0 * (r % 2 == 0 ? c : 31 - c) + 4.37;
    viewMove(e, mouse::Left, x, 10.0 * r + 5.61);
}

void BM_StrokeMoves(benchmark::State& state) {
    BenchEditor b;
    viewPress(b.e, mouse::Left, 5.0, 5.0);
    for (auto _ : state) {
        for (int i = 0; i < Moves; ++i)
            strokeMove(b.e, i);
        benchmark::ClobberMemory();
    }
    state.counters["per_move"] =
        benchmark::Counter(double(state.iterations()) * Moves,
                           benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_StrokeMoves)->Unit(benchmark::kMicrosecond);

void BM_StrokeWithRelease(benchmark::State& state) {
    BenchEditor b;
    for (auto _ : state) {
        viewPress(b.e, mouse::Left, 5.0, 5.0);
        for (int i = 0; i < Moves; ++i)
            strokeMove(b.e, i);
        viewRelease(b.e, mouse::Left, 5.0, 5.0);
    }
}
BENCHMARK(BM_StrokeWithRelease)->Unit(benchmark::kMicrosecond);

void BM_PaintDown(benchmark::State& state) {
    BenchEditor b;
    for (auto _ : state)
        PaintDown(b.e);
}
BENCHMARK(BM_PaintDown)->Unit(benchmark::kMicrosecond);

void BM_PaintDownWritingPreviewFile(benchmark::State& state) {
    const auto dir = std::filesystem::temp_directory_path() / "pixelkiln_tools_bench";
    std::filesystem::create_directories(dir);
    {
        BenchEditor b(dir.string());
        for (auto _ : state)
            PaintDown(b.e);
    }
    std::filesystem::remove_all(dir);
}
BENCHMARK(BM_PaintDownWritingPreviewFile)->Unit(benchmark::kMicrosecond);

} // namespace
