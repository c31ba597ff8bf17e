// Memory and time per history state. Memory is counted by replacing the
// global allocator for this program: every byte a PushUndo allocates, less
// what it frees, is charged to the state it records.
#include "history/history.h"

#include <benchmark/benchmark.h>

#include <atomic>
#include <cstdlib>
#include <new>

namespace {
std::atomic<long long> liveBytes{0};
}

void* operator new(std::size_t n) {
    void* p = std::malloc(n + sizeof(std::max_align_t));
    if (p == nullptr)
        throw std::bad_alloc();
    *static_cast<std::size_t*>(p) = n;
    liveBytes += static_cast<long long>(n);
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

Bitmap image(int seed) {
    Bitmap b(32, 32);
    for (int y = 0; y < 32; ++y)
        for (int x = 0; x < 32; ++x)
            b.at(x, y) = RGB((x * 7 + seed) & 255, (y * 13 + seed) & 255, seed & 255);
    return b;
}

// Bytes held per distinct state, measured over 1,000 pushes.
void BM_MemoryPerDistinctState(benchmark::State& state) {
    constexpr int Pushes = 1000;
    for (auto _ : state) {
        History h;
        h.PushUndo(image(0));
        const long long before = liveBytes;
        for (int i = 1; i <= Pushes; ++i)
            h.PushUndo(image(i));
        state.counters["bytes_per_state"] =
            static_cast<double>(liveBytes - before) / static_cast<double>(Pushes);
        benchmark::DoNotOptimize(h);
    }
}
BENCHMARK(BM_MemoryPerDistinctState)->Iterations(3)->Unit(benchmark::kMillisecond);

// Bytes held per state identical to the one below it (Copy records one).
void BM_MemoryPerRepeatedState(benchmark::State& state) {
    constexpr int Pushes = 1000;
    for (auto _ : state) {
        History h;
        const Bitmap same = image(1);
        h.PushUndo(same);
        const long long before = liveBytes;
        for (int i = 1; i <= Pushes; ++i)
            h.PushUndo(same);
        state.counters["bytes_per_state"] =
            static_cast<double>(liveBytes - before) / static_cast<double>(Pushes);
        benchmark::DoNotOptimize(h);
    }
}
BENCHMARK(BM_MemoryPerRepeatedState)->Iterations(3)->Unit(benchmark::kMillisecond);

void BM_PushUndo(benchmark::State& state) {
    History h;
    const Bitmap a = image(1), b = image(2);
    bool flip = false;
    for (auto _ : state) {
        h.PushUndo(flip ? a : b);
        flip = !flip;
    }
}
BENCHMARK(BM_PushUndo);

void BM_UndoRedo(benchmark::State& state) {
    History h;
    h.PushUndo(image(1));
    h.PushUndo(image(2));
    for (auto _ : state) {
        benchmark::DoNotOptimize(h.UndoStep());
        benchmark::DoNotOptimize(h.RedoStep());
    }
}
BENCHMARK(BM_UndoRedo);

} // namespace
