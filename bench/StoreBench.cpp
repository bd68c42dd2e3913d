// One stored write on the main thread, side by side on the same disk: the
// game's durable store (SqliteIntStore) against a store that rewrites its
// whole file on every write (RewriteFileIntStore: temporary file, fsync,
// rename). Each holds about forty keys, as a player's save does, and each
// write changes one of them. The writes are spaced by half a millisecond,
// as a game's writes come between frames rather than back to back, which
// leaves the store's checkpoints room to run on their own thread.
//
// Reported per write, in microseconds: p50, p99, p99.9 and the slowest.
// The files go to a temporary folder under STAGESTRIKE_BENCH_DIR when it is
// set (to measure a given disk), the system's temporary folder otherwise.
#include <benchmark/benchmark.h>
#include <fmt/format.h>
#include <stdlib.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "RewriteFileIntStore.h"
#include "platform/engine/Log.h"
#include "platform/storage/SqliteIntStore.h"

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

constexpr int kKeys = 40;
constexpr int kWrites = 5000;
constexpr auto kGap = std::chrono::microseconds(500);

// A fresh folder for one benchmark's files, removed afterwards.
class BenchFolder {
 public:
  BenchFolder() {
    const char* base = std::getenv("STAGESTRIKE_BENCH_DIR");
    const fs::path parent = base && *base ? fs::path(base) : fs::temp_directory_path();
    fs::create_directories(parent);
    std::string pattern = (parent / "stagestrike-store-bench-XXXXXX").string();
    path_ = mkdtemp(pattern.data());
  }
  ~BenchFolder() {
    std::error_code ec;
    fs::remove_all(path_, ec);
  }
  BenchFolder(const BenchFolder&) = delete;
  BenchFolder& operator=(const BenchFolder&) = delete;
  const fs::path& path() const { return path_; }

 private:
  fs::path path_;
};

std::string keyName(int i) {
  return fmt::format("StoredValue{}", i % kKeys);
}

double percentile(const std::vector<double>& sorted, double fraction) {
  const auto at = static_cast<std::size_t>(fraction * static_cast<double>(sorted.size()));
  return sorted[std::min(at, sorted.size() - 1)];
}

// Times `kWrites` writes to `store`, one per iteration, and reports the spread.
void timeWrites(benchmark::State& state, engine::IntStore& store) {
  for (int i = 0; i < kKeys; ++i) store.setInt(keyName(i), i);
  std::vector<double> micros;
  micros.reserve(kWrites);
  int i = 0;
  for (auto _ : state) {
    std::this_thread::sleep_for(kGap);
    const Clock::time_point start = Clock::now();
    store.setInt(keyName(i), i);
    const std::chrono::duration<double> took = Clock::now() - start;
    state.SetIterationTime(took.count());
    micros.push_back(took.count() * 1e6);
    ++i;
  }
  std::sort(micros.begin(), micros.end());
  state.counters["p50_us"] = percentile(micros, 0.50);
  state.counters["p99_us"] = percentile(micros, 0.99);
  state.counters["p99.9_us"] = percentile(micros, 0.999);
  state.counters["max_us"] = micros.back();
}

void BM_StoredWrite_SqliteIntStore(benchmark::State& state) {
  engine::Log::clearSinks();
  const BenchFolder folder;
  engine::SqliteIntStore store(folder.path() / "player.db");
  if (!store.isDurable()) {
    state.SkipWithError(store.problem().c_str());
    return;
  }
  timeWrites(state, store);
  state.counters["checkpoints"] = static_cast<double>(store.checkpointsDone());
  state.counters["log_restarts"] = static_cast<double>(store.logRestarts());
}
BENCHMARK(BM_StoredWrite_SqliteIntStore)
    ->Iterations(kWrites)
    ->UseManualTime()
    ->Unit(benchmark::kMicrosecond);

void BM_StoredWrite_RewriteFileIntStore(benchmark::State& state) {
  const BenchFolder folder;
  RewriteFileIntStore store(folder.path() / "player.prefs");
  timeWrites(state, store);
}
BENCHMARK(BM_StoredWrite_RewriteFileIntStore)
    ->Iterations(kWrites)
    ->UseManualTime()
    ->Unit(benchmark::kMicrosecond);

}  // namespace
