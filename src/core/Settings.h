#pragma once
// The game's saved progress and choices, read and written by key (core/SettingsKeys.h) on top of
// the platform's settings store. A read of a missing key gives the key's default; a write is
// saved before the call returns.
//
//   Settings settings = gameSettings();
//   settings.set(SettingsKeys::PlayerHasWonLastRace, 1);
//   const int level = settings.get(SettingsKeys::LevelNumber);
//
// A Settings only refers to its store: make one where it is used (gameSettings() is cheap) and
// do not keep it across an install of another store.

#include <string>
#include <string_view>
#include <vector>

#include "core/SettingsKeys.h"
#include "platform/store/SettingsStore.h"

namespace ironlap {

class Settings {
public:
    explicit Settings(SettingsStore& store) : store_(&store) {}

    /// The stored value, or the key's default when the key is missing or holds another type.
    int get(const SettingsKey<int>& key) const { return store_->getInt(key.name, key.fallback); }
    float get(const SettingsKey<float>& key) const { return store_->getFloat(key.name, key.fallback); }
    std::string get(const SettingsKey<std::string>& key) const {
        return store_->getString(key.name, key.fallback);
    }
    /// The stored value, or `fallback` in place of the key's default (for the few reads that
    /// want another value when the key is missing).
    int get(const SettingsKey<int>& key, int fallback) const { return store_->getInt(key.name, fallback); }

    /// Stores a value under the key, replacing whatever it held.
    void set(const SettingsKey<int>& key, int value) { store_->setInt(key.name, value); }
    void set(const SettingsKey<float>& key, float value) { store_->setFloat(key.name, value); }
    void set(const SettingsKey<std::string>& key, std::string_view value) {
        store_->setString(key.name, value);
    }

    /// Adds `amount` to an integer key (a missing key counts as its default) and stores the sum.
    void add(const SettingsKey<int>& key, int amount) { set(key, get(key) + amount); }

    /// True when the key holds a value of any type.
    template <typename T>
    bool has(const SettingsKey<T>& key) const {
        return store_->hasKey(key.name);
    }
    /// Removes the key; no error when it is missing.
    template <typename T>
    void remove(const SettingsKey<T>& key) {
        store_->deleteKey(key.name);
    }

    /// The stored keys that begin with `prefix` (for the keys built from a pattern).
    std::vector<std::string> keysStartingWith(std::string_view prefix) const {
        return store_->keysStartingWith(prefix);
    }

    /// The writes made while the returned object lives are saved as one (SettingsWriteGroup):
    ///   { auto together = settings.group(); settings.set(...); settings.set(...); }
    [[nodiscard]] SettingsWriteGroup group() { return SettingsWriteGroup(*store_); }

private:
    SettingsStore* store_;
};

/// The game's settings over the installed store (settingsStore()).
inline Settings gameSettings() {
    return Settings(settingsStore());
}

}  // namespace ironlap
