// The cost of a set: the Windows icon sizes with their 256 x 256 PNG (two
// encodings, the smaller kept), the PNG alone, and a cursor theme's X cursor.
#include "codec/icon/icon_set_writer.h"
#include "codec/picture/png_encoder.h"
#include "codec/scale/set_scaling.h"
#include "codec/xcursor/xcursor_writer.h"

#include <benchmark/benchmark.h>

#include <vector>

namespace {

Bitmap design() {
    Bitmap b(32, 32);
    for (int y = 0; y < 32; ++y)
        for (int x = 0; x < 32; ++x)
            b.at(x, y) = (x + y) % 7 == 0 ? TransparentColor : RGB(8 * x, 255 - 8 * y, 5 * (x ^ y));
    return b;
}

void WindowsIconSet(benchmark::State& state) {
    const Bitmap d = design();
    const std::vector<int> sizes{16, 24, 32, 48, 64, 256};
    for (auto _ : state)
        benchmark::DoNotOptimize(iconSetBytes(designSet(d, sizes), OutputKind::IconSet));
}
BENCHMARK(WindowsIconSet)->Unit(benchmark::kMillisecond);

void Png256(benchmark::State& state) {
    const MaskedPicture p = scaledDesign(design(), 256);
    for (auto _ : state)
        benchmark::DoNotOptimize(encodePng(p));
}
BENCHMARK(Png256)->Unit(benchmark::kMillisecond);

void ThemeXCursor(benchmark::State& state) {
    const Bitmap d = design();
    const std::vector<int> sizes{24, 32, 48, 64, 96};
    for (auto _ : state)
        benchmark::DoNotOptimize(xcursorSetBytes(d, sizes, {3, 1}));
}
BENCHMARK(ThemeXCursor)->Unit(benchmark::kMicrosecond);

} // namespace
