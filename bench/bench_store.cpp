#include <benchmark/benchmark.h>

#include <sstream>
#include <string>

#include "engine/store/SqliteStore.h"
#include "engine/store/TempDir.h"

namespace {

constexpr int kKeys = 5000;

void fill(const std::string& dir) {
    std::ostringstream quiet;
    auto store = lark::SqliteStore::open(dir, quiet);
    for (int i = 0; i < kKeys; ++i) {
        const std::string n = std::to_string(i);
        switch (i % 3) {
            case 0:
                store->setInt("vpkho" + n, i);
                break;
            case 1:
                store->setFloat("volume" + n, static_cast<float>(i) / 7.0f);
                break;
            default:
                store->setString("tagLuoi" + n, "nhamay" + n);
                break;
        }
    }
}

// One frame of play: ten keys change, then the end-of-frame commit.
void BM_CommitFrameOf10Writes(benchmark::State& state) {
    lark::test::TempDir dir;
    fill(dir.path());
    std::ostringstream quiet;
    auto store = lark::SqliteStore::open(dir.path(), quiet);
    int frame = 0;
    for (auto _ : state) {
        ++frame;
        for (int k = 0; k < 10; ++k)
            store->setInt("vpkho" + std::to_string((frame * 10 + k) * 3 % kKeys), frame);
        store->commit();
    }
    state.SetItemsProcessed(state.iterations() * 10);
}
BENCHMARK(BM_CommitFrameOf10Writes)->Unit(benchmark::kMicrosecond);

// Start of the game: open prefs.sqlite and read every key into memory.
void BM_Open5000Keys(benchmark::State& state) {
    lark::test::TempDir dir;
    fill(dir.path());
    std::ostringstream quiet;
    for (auto _ : state) {
        auto store = lark::SqliteStore::open(dir.path(), quiet);
        benchmark::DoNotOptimize(store->getInt("vpkho0"));
        state.PauseTiming();
        store.reset();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_Open5000Keys)->Unit(benchmark::kMillisecond);

}  // namespace
