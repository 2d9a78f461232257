// What the game costs the preference store each frame (every screen rewrites its keys, mostly
// unchanged) and what one flush of every key costs on a real file.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include "engine/core/log.h"
#include "engine/prefs/preference_store.h"

namespace {

using rodovia::Log;
using rodovia::PreferenceStore;

// The 108 save keys in load order; "Rodas" is the one int.
std::vector<std::string> saveKeys() {
    // "Rodas" has to stay first, because writeAll stores keys[0] as an int and the rest as floats.
    std::vector<std::string> keys = {"Rodas", "Dinheiro"};
    auto family = [&](const std::string& prefix, int count) {
        for (int i = 0; i < count; ++i) keys.push_back(prefix + std::to_string(i));
    };
    family("Truck", 20);
    family("Roda", 5);
    family("EquiparRoda", 5);
    keys.push_back("Aerofolio");
    keys.push_back("Px");
    family("Adesivo", 9);
    family("UsarAdesivo", 9);
    keys.push_back("UsarPx0");
    keys.push_back("UsarAerofolio0");
    // Each p adds 18 keys, such as "AdesivoP010" to "AdesivoP018" for p = 1, so the three rounds
    // give 54 of the 108.
    for (int p = 1; p <= 3; ++p) {
        family("AdesivoP0" + std::to_string(p), 9);
        family("UsarAdesivoP0" + std::to_string(p), 9);
    }
    return keys;
}

// Owns a temporary directory, named after the benchmark and the process id, and the log its store
// is opened with. Declare it before the store, so that the store is destroyed before the directory
// is removed.
class BenchFile {
  public:
    explicit BenchFile(const char* name)
        : dir_(std::filesystem::temp_directory_path() /
               (std::string("rodovia_prefs_bench_") + name + "_" + std::to_string(getpid()))) {
        std::filesystem::remove_all(dir_);
        log_.setEcho(true);
    }
    ~BenchFile() { std::filesystem::remove_all(dir_); }
    std::unique_ptr<PreferenceStore> open() {
        return PreferenceStore::open((dir_ / "prefs.db").string(), log_);
    }
    Log& log() { return log_; }

  private:
    std::filesystem::path dir_;
    Log log_;
};

void writeAll(PreferenceStore& store, const std::vector<std::string>& keys, float value) {
    store.setInt(keys[0], static_cast<int>(value));
    for (size_t i = 1; i < keys.size(); ++i) store.setFloat(keys[i], value);
}

void BM_PrefsUnchangedWrites(benchmark::State& state) {
    const auto keys = saveKeys();
    BenchFile file("unchanged");
    auto store = file.open();
    // Stored and flushed before timing, so each timed write repeats a value the store already
    // holds.
    writeAll(*store, keys, 0.0f);
    store->flush();
    for (auto _ : state) {
        writeAll(*store, keys, 0.0f);
        benchmark::ClobberMemory();
    }
    // A pending key here would mean that rewriting an equal value still queued work, and the
    // timing would be of something else.
    if (keys.size() != 108 || store->pendingCount() != 0) state.SkipWithError("wrong setup");
    state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(keys.size()));
}
BENCHMARK(BM_PrefsUnchangedWrites);

void BM_PrefsFlush(benchmark::State& state) {
    const auto keys = saveKeys();
    BenchFile file("flush");
    auto store = file.open();
    // After this error the timed loop runs no iterations.
    if (!store->isPersistent()) state.SkipWithError("no file");
    float value = 0.0f;
    for (auto _ : state) {
        // A new value each round (1, 2, 3...) changes all the keys, so no flush finds them
        // unchanged.
        value += 1.0f;
        writeAll(*store, keys, value);
        store->flush();
    }
    if (store->pendingCount() != 0 || file.log().errorCount() != 0) {
        state.SkipWithError("flush failed");
    }
}
BENCHMARK(BM_PrefsFlush)->Unit(benchmark::kMicrosecond);

}  // namespace
