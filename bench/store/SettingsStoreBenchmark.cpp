// How fast the settings store writes (each write committed and synced before it returns) and
// reads, on a file in a fresh folder under the system's temp folder (TMPDIR picks the disk).
// The in-memory store is measured beside it as the floor.

#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <filesystem>
#include <memory>
#include <string>

#include "platform/store/MemorySettingsStore.h"
#include "platform/store/SqliteSettingsStore.h"

namespace ironlap {
namespace {

/// A settings file in a fresh temp folder, removed afterwards.
class BenchFile {
public:
    BenchFile() {
        std::string pattern = (std::filesystem::temp_directory_path() / "ironlap-bench-XXXXXX").string();
        if (mkdtemp(pattern.data())) folder_ = pattern;
    }
    ~BenchFile() {
        std::error_code ec;
        if (!folder_.empty()) std::filesystem::remove_all(folder_, ec);
    }
    std::filesystem::path file() const { return folder_ / "settings.db"; }

private:
    std::filesystem::path folder_;
};

/// A store holding the keys a long-played game has: progress, owned cars, upgrade items.
std::unique_ptr<SettingsStore> makeStore(bool onFile, const BenchFile& where) {
    std::unique_ptr<SettingsStore> store;
    if (onFile)
        store = std::make_unique<SqliteSettingsStore>(where.file());
    else
        store = std::make_unique<MemorySettingsStore>();
    for (int i = 0; i < 200; ++i) store->setInt("ShopItem" + std::to_string(i) + "Activated", i % 2);
    for (int i = 1; i <= 12; ++i) store->setString("InCollectionCar" + std::to_string(i), "True");
    store->setInt("Coins", 1234);
    store->setFloat("musicVolume", 0.8f);
    store->setString("PlayerName", "ACE");
    return store;
}

void BM_SetInt(benchmark::State& state) {
    BenchFile where;
    auto store = makeStore(state.range(0) != 0, where);
    int coins = 0;
    for (auto _ : state) store->setInt("Coins", ++coins);
    state.SetItemsProcessed(state.iterations());
}

void BM_SetIntManyKeys(benchmark::State& state) {
    BenchFile where;
    auto store = makeStore(state.range(0) != 0, where);
    int i = 0;
    for (auto _ : state) {
        store->setInt("ShopItem" + std::to_string(i % 200) + "Activated", i);
        ++i;
    }
    state.SetItemsProcessed(state.iterations());
}

void BM_SetString(benchmark::State& state) {
    BenchFile where;
    auto store = makeStore(state.range(0) != 0, where);
    int i = 0;
    for (auto _ : state) store->setString("PlayerName", "O'Brien #" + std::to_string(++i));
    state.SetItemsProcessed(state.iterations());
}

void BM_SetFloat(benchmark::State& state) {
    BenchFile where;
    auto store = makeStore(state.range(0) != 0, where);
    float volume = 0;
    for (auto _ : state) store->setFloat("musicVolume", volume += 0.001f);
    state.SetItemsProcessed(state.iterations());
}

void BM_GetInt(benchmark::State& state) {
    BenchFile where;
    auto store = makeStore(state.range(0) != 0, where);
    for (auto _ : state) benchmark::DoNotOptimize(store->getInt("Coins"));
    state.SetItemsProcessed(state.iterations());
}

void BM_GetString(benchmark::State& state) {
    BenchFile where;
    auto store = makeStore(state.range(0) != 0, where);
    for (auto _ : state) benchmark::DoNotOptimize(store->getString("InCollectionCar7"));
    state.SetItemsProcessed(state.iterations());
}

void BM_GetMissing(benchmark::State& state) {
    BenchFile where;
    auto store = makeStore(state.range(0) != 0, where);
    for (auto _ : state) benchmark::DoNotOptimize(store->getInt("NextRaceNumber", 1));
    state.SetItemsProcessed(state.iterations());
}

void BM_HasKey(benchmark::State& state) {
    BenchFile where;
    auto store = makeStore(state.range(0) != 0, where);
    for (auto _ : state) benchmark::DoNotOptimize(store->hasKey("ShopItem17Activated"));
    state.SetItemsProcessed(state.iterations());
}

/// A car bought: the price and the ownership, as two writes or as one group of both.
void BM_BuyCar(benchmark::State& state, bool grouped) {
    BenchFile where;
    auto store = makeStore(state.range(0) != 0, where);
    int i = 0;
    for (auto _ : state) {
        if (grouped) store->beginGroup();
        store->setInt("Coins", 1000 - i % 100);
        store->setString("InCollectionCar" + std::to_string(i % 12 + 1), "True");
        if (grouped) store->endGroup();
        ++i;
    }
    state.SetItemsProcessed(state.iterations());
}
void BM_BuyCarTwoWrites(benchmark::State& state) {
    BM_BuyCar(state, false);
}
void BM_BuyCarGrouped(benchmark::State& state) {
    BM_BuyCar(state, true);
}

/// The keys of one pattern listed ("InCollection" + any car, among 215 keys).
void BM_KeysStartingWith(benchmark::State& state) {
    BenchFile where;
    auto store = makeStore(state.range(0) != 0, where);
    for (auto _ : state) benchmark::DoNotOptimize(store->keysStartingWith("InCollection"));
}

void BM_Open(benchmark::State& state) {
    BenchFile where;
    makeStore(true, where);
    for (auto _ : state) benchmark::DoNotOptimize(SqliteSettingsStore(where.file()).getInt("Coins"));
    state.SetItemsProcessed(state.iterations());
}

// Argument: 0 in memory, 1 on a SQLite file.
#define IRONLAP_BOTH_BACKENDS(bench) BENCHMARK(bench)->ArgName("file")->Arg(0)->Arg(1)
IRONLAP_BOTH_BACKENDS(BM_SetInt)->UseRealTime();
IRONLAP_BOTH_BACKENDS(BM_SetIntManyKeys)->UseRealTime();
IRONLAP_BOTH_BACKENDS(BM_SetString)->UseRealTime();
IRONLAP_BOTH_BACKENDS(BM_SetFloat)->UseRealTime();
IRONLAP_BOTH_BACKENDS(BM_GetInt);
IRONLAP_BOTH_BACKENDS(BM_GetString);
IRONLAP_BOTH_BACKENDS(BM_GetMissing);
IRONLAP_BOTH_BACKENDS(BM_HasKey);
IRONLAP_BOTH_BACKENDS(BM_BuyCarTwoWrites)->UseRealTime();
IRONLAP_BOTH_BACKENDS(BM_BuyCarGrouped)->UseRealTime();
IRONLAP_BOTH_BACKENDS(BM_KeysStartingWith);
BENCHMARK(BM_Open)->UseRealTime()->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace ironlap

BENCHMARK_MAIN();
