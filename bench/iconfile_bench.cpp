// The live preview runs after every edit: first pass, write, read-back, second
// pass and the 16 x 16 view. Goal: under 1 ms median for the whole SaveTemp.
#include "app/editor.h"
#include "codec/icon/icon_reader.h"
#include "codec/icon/icon_writer.h"
#include "iconfile/live_preview.h"
#include "silent_seams.h"

#include <benchmark/benchmark.h>

#include <filesystem>
#include <unistd.h>

namespace {

// A cell is transparent where x or y is a multiple of 7, row 0 and column 0 included: 295 of the
// 1,024. The other 729 all differ in colour, more than a 256-entry palette can hold, and no
// channel passes 248.
Bitmap busyPicture() {
    Bitmap b(32, 32);
    for (int y = 0; y < 32; ++y)
        for (int x = 0; x < 32; ++x)
            b.at(x, y) = (x * y) % 7 == 0 ? TransparentColor : RGB(x * 8, y * 8, (x + y) * 4);
    return b;
}

struct BenchEditor {
    SilentDialogs dialogs;
    NoClipboard clipboard;
    Host host;
    // Members are built in the order declared, so the three seams exist before e is given them and
    // are destroyed after it.
    Editor e{dialogs, clipboard, host};
    std::filesystem::path folder;
    explicit BenchEditor(bool withFile) {
        if (withFile) {
            // The process id keeps two runs at the same time from sharing a folder, which the
            // first to finish would delete under the other.
            folder = std::filesystem::temp_directory_path() /
                     ("pixelkiln-bench-" + std::to_string(::getpid()));
            std::filesystem::create_directories(folder);
            e.paths.programFolder = folder.string();
        }
        e.surfaces.picReal.setPicture(busyPicture());
    }
    ~BenchEditor() {
        // The path stays empty when no folder was asked for, and then there is nothing to remove.
        if (!folder.empty())
            std::filesystem::remove_all(folder);
    }
};

void BM_SaveTemp(benchmark::State& state) {
    // Built outside the timed loop, so creating and removing the folder is not measured.
    BenchEditor b(true);
    for (auto _ : state)
        SaveTemp(b.e);
}
BENCHMARK(BM_SaveTemp)->Repetitions(10)->DisplayAggregatesOnly(true)->Unit(benchmark::kMicrosecond);

void BM_SaveTempWithoutFile(benchmark::State& state) {
    BenchEditor b(false);
    for (auto _ : state)
        SaveTemp(b.e);
}
BENCHMARK(BM_SaveTempWithoutFile)
    ->Repetitions(10)
    ->DisplayAggregatesOnly(true)
    ->Unit(benchmark::kMicrosecond);

void BM_FirstPass(benchmark::State& state) {
    const Bitmap p = busyPicture();
    for (auto _ : state)
        benchmark::DoNotOptimize(firstPassBytes(p, static_cast<int>(state.range(0))));
}
// Each Arg is a run of its own and reaches firstPassBytes through state.range(0).
BENCHMARK(BM_FirstPass)->Arg(1)->Arg(4)->Arg(8)->Arg(24)->Unit(benchmark::kMicrosecond);

void BM_ReadBack(benchmark::State& state) {
    const Bytes file = firstPassBytes(busyPicture(), 24);
    for (auto _ : state) {
        // A fresh error for each pass, so none starts with what an earlier read left in it.
        KilnError error;
        benchmark::DoNotOptimize(ReadIcon(file, "bench.ico", error));
    }
}
BENCHMARK(BM_ReadBack)->Unit(benchmark::kMicrosecond);

void BM_SecondPass(benchmark::State& state) {
    KilnError error;
    // Encoded and read once before the loop, which leaves secondPassBytes alone to be timed.
    const IconImage icon = *ReadIcon(firstPassBytes(busyPicture(), 24), "bench.ico", error);
    for (auto _ : state)
        benchmark::DoNotOptimize(secondPassBytes(icon.colours, icon.mask));
}
BENCHMARK(BM_SecondPass)->Unit(benchmark::kMicrosecond);

void BM_SmallIconView(benchmark::State& state) {
    KilnError error;
    const IconImage icon = *ReadIcon(firstPassBytes(busyPicture(), 24), "bench.ico", error);
    for (auto _ : state)
        benchmark::DoNotOptimize(smallIconView(icon, 0xC0C0C0));
}
BENCHMARK(BM_SmallIconView)->Unit(benchmark::kMicrosecond);

} // namespace
