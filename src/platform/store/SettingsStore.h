#pragma once
// The settings store: a persistent map from a case-sensitive key to an integer, a float or a
// string. It holds all of the player's progress and choices. Every write is saved before the call
// returns; there is no save step.
//
// Reads never fail: a missing key, or a key that holds another type, gives the caller's default.
// Writing a key with another type replaces the old value and its type.
//
// Main thread only. Nothing here throws; failures go to the diagnostics.

#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace ironlap {

class SettingsStore {
public:
    virtual ~SettingsStore() = default;
    SettingsStore() = default;
    SettingsStore(const SettingsStore&) = delete;
    SettingsStore& operator=(const SettingsStore&) = delete;

    /// The integer stored under `key`; `fallback` when missing or not an integer.
    virtual int getInt(std::string_view key, int fallback = 0) const = 0;
    /// Stores an integer under `key`, replacing any value of any type.
    virtual void setInt(std::string_view key, int value) = 0;

    /// The float stored under `key`; `fallback` when missing or not a float.
    virtual float getFloat(std::string_view key, float fallback = 0.0f) const = 0;
    /// Stores a float under `key`, replacing any value of any type. NaN is kept as a NaN.
    virtual void setFloat(std::string_view key, float value) = 0;

    /// The string stored under `key`; `fallback` when missing or not a string. Bytes are kept as
    /// given (UTF-8 by convention, embedded zero bytes included).
    virtual std::string getString(std::string_view key, std::string_view fallback = {}) const = 0;
    /// Stores a string under `key`, replacing any value of any type.
    virtual void setString(std::string_view key, std::string_view value) = 0;

    /// True when `key` holds a value of any type.
    virtual bool hasKey(std::string_view key) const = 0;
    /// Removes `key`; no error when it is missing.
    virtual void deleteKey(std::string_view key) = 0;
    /// Removes every key.
    virtual void deleteAll() = 0;

    /// Every key that begins with `prefix` (case-sensitive), in byte order.
    virtual std::vector<std::string> keysStartingWith(std::string_view prefix) const = 0;

    /// Opens a group of writes that are saved as one: until the group ends, a process killed at
    /// any moment keeps none of them. Groups nest; the outermost end saves them all. Reads inside
    /// the group see its writes. Use SettingsWriteGroup rather than calling these directly.
    virtual void beginGroup() {}
    /// Ends the group opened last; the outermost end commits, and when that fails (disk full)
    /// the whole group is undone, with an error naming the file.
    virtual void endGroup() {}
};

/// The writes made during this object's life are saved together (SettingsStore::beginGroup):
///
///   SettingsWriteGroup together(settingsStore());
///   store.setInt("Coins", coins - price);
///   store.setString("InCollectionCar2", "True");
class SettingsWriteGroup {
public:
    explicit SettingsWriteGroup(SettingsStore& store) : store_(store) { store_.beginGroup(); }
    ~SettingsWriteGroup() { store_.endGroup(); }
    SettingsWriteGroup(const SettingsWriteGroup&) = delete;
    SettingsWriteGroup& operator=(const SettingsWriteGroup&) = delete;

private:
    SettingsStore& store_;
};

/// The store that game code reads and writes. Before any install it is an in-memory store (so a
/// test or tool that installs nothing still runs, without saving anything). Do not keep the
/// reference across an install.
SettingsStore& settingsStore();

/// Makes `store` the process-wide store and returns the one it replaces. Installing nullptr puts
/// back a fresh in-memory store. Tests install a fresh MemorySettingsStore.
std::unique_ptr<SettingsStore> installSettingsStore(std::unique_ptr<SettingsStore> store);

}  // namespace ironlap
