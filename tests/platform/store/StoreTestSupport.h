#pragma once
// Small helpers for the settings-store tests: a temporary folder and whole-file reads and writes.

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <variant>
#include <vector>

#include "platform/store/SettingsStore.h"

namespace ironlap::test {

/// A fresh folder under the system's temp folder, removed with everything in it at the end.
class TempFolder {
public:
    TempFolder() {
        std::string pattern = (std::filesystem::temp_directory_path() / "ironlap-store-XXXXXX").string();
        if (mkdtemp(pattern.data())) path_ = pattern;
    }
    ~TempFolder() {
        std::error_code ec;
        if (!path_.empty()) std::filesystem::remove_all(path_, ec);
    }
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;

    const std::filesystem::path& path() const { return path_; }
    std::filesystem::path operator/(const std::string& name) const { return path_ / name; }

private:
    std::filesystem::path path_;
};

inline void writeFile(const std::filesystem::path& path, const std::string& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

inline std::string readFile(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

/// One stored value and its key, for the tables of cases.
struct StoredValue {
    std::string key;
    std::variant<int, float, std::string> value;
};

/// Values that stress every type: limits, signed zero, infinities, NaN, quotes, SQL-looking text,
/// embedded zero bytes, multibyte text, a long string; some of them under awkward keys.
inline std::vector<StoredValue> awkwardValues() {
    using namespace std::string_literals;
    return {
        {"Coins", 0},
        {"LevelNumber", 4},
        {"rateCounter", -1},
        {"IntMax", 2147483647},
        {"IntMin", -2147483647 - 1},
        {"musicVolume", 0.75f},
        {"sfxVolume", 0.1f},
        {"NegativeZero", -0.0f},
        {"Denormal", 1e-45f},
        {"FloatMax", 3.4028235e38f},
        {"Infinity", HUGE_VALF},
        {"MinusInfinity", -HUGE_VALF},
        {"NotANumber", std::nanf("")},
        {"PlayerName", "O'Brien \"The Wall\""s},
        {"InCollectionCar1", "True"s},
        {"Empty", ""s},
        {"Injection", "Robert'); DROP TABLE settings; --"s},
        {"Wildcards", "100% _of_ %s\\n ?1 :name @x $y"s},
        {"Multibyte", "Zoë, Łukasz, 日本, \xF0\x9F\x9A\x97"s},
        {"ZeroByte", "before\0after"s},
        {"Long", std::string(70000, 'x')},
        {"", "the empty key"s},
        {"key with spaces and 'quotes'", 12},
        {"' OR 1=1; DELETE FROM settings; --", 34},
        {"zero\0key"s, 56},
    };
}

/// True when two floats are the same value bit for bit (any NaN equals any NaN).
inline bool sameFloat(float a, float b) {
    if (std::isnan(a) || std::isnan(b)) return std::isnan(a) && std::isnan(b);
    uint32_t x = 0, y = 0;
    std::memcpy(&x, &a, sizeof x);
    std::memcpy(&y, &b, sizeof y);
    return x == y;
}

inline void writeValue(SettingsStore& store, const StoredValue& entry) {
    if (const int* i = std::get_if<int>(&entry.value)) store.setInt(entry.key, *i);
    if (const float* f = std::get_if<float>(&entry.value)) store.setFloat(entry.key, *f);
    if (const std::string* s = std::get_if<std::string>(&entry.value)) store.setString(entry.key, *s);
}

/// Expects `store` to hold `entry` under its own type, exactly.
inline void expectHolds(const SettingsStore& store, const StoredValue& entry) {
    SCOPED_TRACE("key \"" + entry.key + "\"");
    EXPECT_TRUE(store.hasKey(entry.key));
    if (const int* i = std::get_if<int>(&entry.value)) {
        EXPECT_EQ(store.getInt(entry.key, 99), *i);
    } else if (const float* f = std::get_if<float>(&entry.value)) {
        EXPECT_TRUE(sameFloat(store.getFloat(entry.key, 99.0f), *f)) << store.getFloat(entry.key, 99.0f);
    } else {
        const std::string read = store.getString(entry.key, "fallback");
        EXPECT_EQ(read.size(), std::get<std::string>(entry.value).size());
        EXPECT_EQ(read, std::get<std::string>(entry.value));
    }
}

}  // namespace ironlap::test
