// A frame's save of 10 writes, three ways, at 500, 5,000 and 50,000 keys:
//   ours   - SqliteStore: the frame thread's cost (writes into the cache and the hand-over to the writer
//            thread), with the writer's own transaction time as a counter;
//   floor  - a bare SQLite transaction of the same 10 upserts, prepared statements, WAL, synchronous=NORMAL;
//   xml    - the common phone preference file: the whole map rewritten as XML, fsync, rename.
// Run: build/larkmeadow_bench --benchmark_filter=Save
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <sqlite3.h>
#include <sys/resource.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <map>
#include <sstream>
#include <string>

#include "engine/store/SqliteStore.h"
#include "engine/store/TempDir.h"

namespace {

using Clock = std::chrono::steady_clock;

std::string keyOf(int i) {
    const std::string n = std::to_string(i);
    switch (i % 3) {
        case 0:
            return "vpkho" + n;
        case 1:
            return "volume" + n;
        default:
            return "tagLuoi" + n;
    }
}

void fill(const std::string& dir, int keys) {
    std::ostringstream quiet;
    auto store = lark::SqliteStore::open(dir, quiet);
    for (int i = 0; i < keys; ++i) {
        const std::string n = std::to_string(i);
        switch (i % 3) {
            case 0:
                store->setInt(keyOf(i), i);
                break;
            case 1:
                store->setFloat(keyOf(i), static_cast<float>(i) / 7.0f);
                break;
            default:
                store->setString(keyOf(i), "nhamay" + n);
                break;
        }
    }
}

int frameKey(int frame, int k, int keys) {
    return ((frame * 10 + k) * 3) % (keys - keys % 3);
}

void BM_SaveFrameOurs(benchmark::State& state) {
    const int keys = static_cast<int>(state.range(0));
    lark::test::TempDir dir;
    fill(dir.path(), keys);
    std::ostringstream quiet;
    auto store = lark::SqliteStore::open(dir.path(), quiet);
    store->flush();
    int frame = 0;
    double worst = 0;
    for (auto _ : state) {
        auto t0 = Clock::now();
        ++frame;
        for (int k = 0; k < 10; ++k) store->setInt(keyOf(frameKey(frame, k, keys)), frame);
        store->commit();
        worst = std::max(worst, std::chrono::duration<double>(Clock::now() - t0).count());
        // A frame lasts 16 ms; the writer gets its turn as it would between frames.
        state.PauseTiming();
        store->flush();
        state.ResumeTiming();
    }
    lark::SqliteStore::Stats s = store->stats();
    state.counters["writer_tx_us"] = s.transactions ? 1e6 * s.totalSeconds / s.transactions : 0;
    state.counters["writer_max_us"] = 1e6 * s.maxSeconds;
    state.counters["frame_max_us"] = 1e6 * worst;
}
BENCHMARK(BM_SaveFrameOurs)->Arg(500)->Arg(5000)->Arg(50000)->Unit(benchmark::kMicrosecond);

// The same store with commit and write back to back, as a store without a writer thread would cost.
void BM_SaveFrameOursWritten(benchmark::State& state) {
    const int keys = static_cast<int>(state.range(0));
    lark::test::TempDir dir;
    fill(dir.path(), keys);
    std::ostringstream quiet;
    auto store = lark::SqliteStore::open(dir.path(), quiet);
    store->flush();
    int frame = 0;
    for (auto _ : state) {
        ++frame;
        for (int k = 0; k < 10; ++k) store->setInt(keyOf(frameKey(frame, k, keys)), frame);
        store->commit();
        store->flush();
    }
}
BENCHMARK(BM_SaveFrameOursWritten)->Arg(500)->Arg(5000)->Arg(50000)->Unit(benchmark::kMicrosecond);

void BM_SaveFrameSqliteFloor(benchmark::State& state) {
    const int keys = static_cast<int>(state.range(0));
    lark::test::TempDir dir;
    fill(dir.path(), keys);
    sqlite3* db = nullptr;
    sqlite3_open(dir.file("prefs.sqlite").c_str(), &db);
    sqlite3_exec(db, "PRAGMA journal_mode=WAL; PRAGMA synchronous=NORMAL", nullptr, nullptr, nullptr);
    sqlite3_stmt *begin, *commit, *upsert;
    sqlite3_prepare_v3(db, "BEGIN IMMEDIATE", -1, SQLITE_PREPARE_PERSISTENT, &begin, nullptr);
    sqlite3_prepare_v3(db, "COMMIT", -1, SQLITE_PREPARE_PERSISTENT, &commit, nullptr);
    sqlite3_prepare_v3(db, "INSERT OR REPLACE INTO prefs(key, type, value) VALUES(?1, 'int', ?2)", -1,
                       SQLITE_PREPARE_PERSISTENT, &upsert, nullptr);
    int frame = 0;
    for (auto _ : state) {
        ++frame;
        sqlite3_step(begin);
        sqlite3_reset(begin);
        for (int k = 0; k < 10; ++k) {
            std::string key = keyOf(frameKey(frame, k, keys));
            sqlite3_bind_text(upsert, 1, key.data(), static_cast<int>(key.size()), SQLITE_TRANSIENT);
            sqlite3_bind_int(upsert, 2, frame);
            sqlite3_step(upsert);
            sqlite3_reset(upsert);
        }
        sqlite3_step(commit);
        sqlite3_reset(commit);
    }
    sqlite3_finalize(begin);
    sqlite3_finalize(commit);
    sqlite3_finalize(upsert);
    sqlite3_close(db);
}
BENCHMARK(BM_SaveFrameSqliteFloor)->Arg(500)->Arg(5000)->Arg(50000)->Unit(benchmark::kMicrosecond);

// The phone preference file: every key rewritten as XML to a temporary file, synced, renamed over the old.
class XmlPrefs {
public:
    explicit XmlPrefs(std::string path) : path_(std::move(path)) {}
    std::map<std::string, std::string> values;
    bool save() {
        std::string out = "<?xml version='1.0' encoding='utf-8' standalone='yes' ?>\n<map>\n";
        for (const auto& [k, v] : values) out += "    <int name=\"" + k + "\" value=\"" + v + "\" />\n";
        out += "</map>\n";
        const std::string tmp = path_ + ".tmp";
        int fd = ::open(tmp.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        if (fd < 0) return false;
        bool ok = ::write(fd, out.data(), out.size()) == static_cast<ssize_t>(out.size()) && ::fsync(fd) == 0;
        ::close(fd);
        return ok && std::rename(tmp.c_str(), path_.c_str()) == 0;
    }

private:
    std::string path_;
};

void BM_SaveFrameXmlRewrite(benchmark::State& state) {
    const int keys = static_cast<int>(state.range(0));
    lark::test::TempDir dir;
    XmlPrefs prefs(dir.file("prefs.xml"));
    for (int i = 0; i < keys; ++i) prefs.values[keyOf(i)] = std::to_string(i);
    prefs.save();
    int frame = 0;
    for (auto _ : state) {
        ++frame;
        for (int k = 0; k < 10; ++k) prefs.values[keyOf(frameKey(frame, k, keys))] = std::to_string(frame);
        prefs.save();
    }
}
BENCHMARK(BM_SaveFrameXmlRewrite)->Arg(500)->Arg(5000)->Arg(50000)->Unit(benchmark::kMicrosecond);

// 10,000 frames back to back at the frame rate's spacing: the frame thread's longest save. The thread's own
// context switches tell why a save took long: one it gave up the processor in (it waited, on a lock or the
// allocator) or one it was put off the processor in (the machine had more work than cores).
void BM_SaveTenThousandFramesWorstStall(benchmark::State& state) {
    const int keys = 5000;
    lark::test::TempDir dir;
    fill(dir.path(), keys);
    std::ostringstream quiet;
    double worst = 0, worstWaited = 0, worstPreempted = 0;
    long waited = 0, preempted = 0;
    for (auto _ : state) {
        auto store = lark::SqliteStore::open(dir.path(), quiet);
        for (int frame = 1; frame <= 10000; ++frame) {
            rusage r0{}, r1{};
            getrusage(RUSAGE_THREAD, &r0);
            auto t0 = Clock::now();
            for (int k = 0; k < 10; ++k) store->setInt(keyOf(frameKey(frame, k, keys)), frame);
            store->commit();
            const double took = std::chrono::duration<double>(Clock::now() - t0).count();
            getrusage(RUSAGE_THREAD, &r1);
            worst = std::max(worst, took);
            if (r1.ru_nvcsw > r0.ru_nvcsw) {
                ++waited;
                worstWaited = std::max(worstWaited, took);
            }
            if (r1.ru_nivcsw > r0.ru_nivcsw) {
                ++preempted;
                worstPreempted = std::max(worstPreempted, took);
            }
            // Half a millisecond of other frame work between saves (the game at 60 frames per second
            // leaves far more).
            auto until = Clock::now() + std::chrono::microseconds(500);
            while (Clock::now() < until) {
            }
        }
        lark::SqliteStore::Stats s = store->stats();
        state.counters["writer_max_ms"] = 1e3 * s.maxSeconds;
        state.counters["transactions"] = static_cast<double>(s.transactions);
    }
    state.counters["frame_max_us"] = 1e6 * worst;
    state.counters["waited_frames"] = static_cast<double>(waited);
    state.counters["waited_max_us"] = 1e6 * worstWaited;
    state.counters["preempted_frames"] = static_cast<double>(preempted);
    state.counters["preempted_max_us"] = 1e6 * worstPreempted;
}
BENCHMARK(BM_SaveTenThousandFramesWorstStall)->Iterations(1)->Unit(benchmark::kMillisecond);

// Start of the game: open prefs.sqlite and read every key into memory; the integrity check follows on the
// writer thread.
void BM_OpenStore(benchmark::State& state) {
    const int keys = static_cast<int>(state.range(0));
    lark::test::TempDir dir;
    fill(dir.path(), keys);
    std::ostringstream quiet;
    for (auto _ : state) {
        auto store = lark::SqliteStore::open(dir.path(), quiet);
        benchmark::DoNotOptimize(store->getInt("vpkho0"));
        state.PauseTiming();
        store.reset();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_OpenStore)->Arg(500)->Arg(5000)->Arg(50000)->Unit(benchmark::kMillisecond);

}  // namespace
