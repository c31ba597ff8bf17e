// A screen-sized clipboard picture (3840 x 2160) through the floating paste:
// paste, a drag across cells and the drop; paste and discard; one drag step
// alone. Memory is counted by replacing the global allocator for this
// program: peak_MB is the most the editor held above what it held before the
// paste, picture_MB the picture itself at 4 bytes a pixel. Also the cost the
// command guard adds to a pointer move.
#include "app/command_guard.h"
#include "app/editor.h"
#include "app/lifecycle.h"
#include "selection/clipboard_commands.h"
#include "silent_seams.h"
#include "tools/dispatch.h"
#include "tools/selectors.h"

#include <benchmark/benchmark.h>

#include <atomic>
#include <cstdlib>
#include <new>

namespace {
std::atomic<long long> liveBytes{0};
std::atomic<long long> peakBytes{0};
} // namespace

void* operator new(std::size_t n) {
    void* p = std::malloc(n + sizeof(std::max_align_t));
    if (p == nullptr)
        throw std::bad_alloc();
    *static_cast<std::size_t*>(p) = n;
    const long long now = liveBytes += static_cast<long long>(n);
    long long peak = peakBytes;
    while (now > peak && !peakBytes.compare_exchange_weak(peak, now)) {
    }
    return static_cast<char*>(p) + sizeof(std::max_align_t);
}

void operator delete(void* p) noexcept {
    if (p == nullptr)
        return;
    void* base = static_cast<char*>(p) - sizeof(std::max_align_t);
    liveBytes -= static_cast<long long>(*static_cast<std::size_t*>(base));
    std::free(base);
}

void operator delete(void* p, std::size_t) noexcept {
    operator delete(p);
}

namespace {

// Hands out a copy of its picture, as a conversion from the system
// clipboard's image does.
class PictureClipboard : public Clipboard {
public:
    Bitmap picture;
    bool hasBitmap() const override { return true; }
    std::optional<Bitmap> getBitmap() const override { return picture; }
    bool setBitmap(const Bitmap&) override { return false; }
};

struct BenchEditor {
    SilentDialogs dialogs;
    PictureClipboard clipboard;
    Host host;
    Editor e{dialogs, clipboard, host};
    BenchEditor() {
        Initialize(e);
        Load(e, "");
        clipboard.picture = Bitmap(3840, 2160);
        for (int y = 0; y < 2160; ++y)
            for (int x = 0; x < 3840; ++x)
                clipboard.picture.at(x, y) = RGB(x & 0xFF, y & 0xFF, 7);
        ChooseSelectArea(e);
    }
};

constexpr double PictureMB = 3840.0 * 2160.0 * 4.0 / (1024.0 * 1024.0);

// Paste, press, 40 moves that each change the pointer's cell, release.
void BM_PasteDragDropScreenPicture(benchmark::State& state) {
    BenchEditor b;
    long long peak = 0;
    for (auto _ : state) {
        const long long base = liveBytes;
        peakBytes = base;
        PasteFromClipboard(b.e);
        viewPress(b.e, mouse::Left, 300.0, 300.0);
        for (int i = 0; i < 40; ++i)
            viewMove(b.e, mouse::Left, 300.0 - 7.0 * i, 300.0 - 5.0 * i);
        viewRelease(b.e, mouse::Left, 20.0, 100.0);
        peak = std::max(peak, peakBytes - base);
    }
    state.counters["peak_MB"] = static_cast<double>(peak) / (1024.0 * 1024.0);
    state.counters["picture_MB"] = PictureMB;
}
BENCHMARK(BM_PasteDragDropScreenPicture)->Unit(benchmark::kMillisecond);

void BM_PasteAndDiscardScreenPicture(benchmark::State& state) {
    BenchEditor b;
    long long peak = 0, left = 0;
    for (auto _ : state) {
        const long long base = liveBytes;
        peakBytes = base;
        PasteFromClipboard(b.e);
        ChooseSelectArea(b.e);
        peak = std::max(peak, peakBytes - base);
        left = liveBytes - base;
    }
    state.counters["peak_MB"] = static_cast<double>(peak) / (1024.0 * 1024.0);
    state.counters["kept_after_discard_MB"] = static_cast<double>(left) / (1024.0 * 1024.0);
}
BENCHMARK(BM_PasteAndDiscardScreenPicture)->Unit(benchmark::kMillisecond);

// One drag step of the floating picture to the next cell: the view is
// restored and the visible part drawn again.
void BM_DragStepOfScreenPicture(benchmark::State& state) {
    BenchEditor b;
    PasteFromClipboard(b.e);
    viewPress(b.e, mouse::Left, 300.0, 300.0);
    int i = 0;
    for (auto _ : state) {
        const double x = (i++ % 2 == 0) ? 150.0 : 160.0;
        viewMove(b.e, mouse::Left, x, 150.0);
    }
}
BENCHMARK(BM_DragStepOfScreenPicture)->Unit(benchmark::kMicrosecond);

// A stroke's move bare and through the command guard that every pointer
// event of the window goes through.
void strokeMove(Editor& e, int i) {
    const int c = i % 32, r = (i / 32) % 32;
    viewMove(e, mouse::Left, 10.0 * c + 4.37, 10.0 * r + 5.61);
}

void BM_StrokeMoveBare(benchmark::State& state) {
    BenchEditor b;
    ChooseDraw(b.e);
    viewPress(b.e, mouse::Left, 5.0, 5.0);
    int i = 0;
    for (auto _ : state)
        strokeMove(b.e, i++);
}
BENCHMARK(BM_StrokeMoveBare);

void BM_StrokeMoveGuarded(benchmark::State& state) {
    BenchEditor b;
    ChooseDraw(b.e);
    viewPress(b.e, mouse::Left, 5.0, 5.0);
    int i = 0;
    for (auto _ : state)
        runCommand(b.e, [&] { strokeMove(b.e, i++); });
}
BENCHMARK(BM_StrokeMoveGuarded);

} // namespace
