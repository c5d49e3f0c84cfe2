/*
 * Keeps each setting in one ordered map as a value tagged with its type. The typed getters share
 * one lookup and turn its null into the caller's fallback, while the setters replace the whole
 * entry, type included.
 */
#include "platform/store/MemorySettingsStore.h"

namespace ironlap {

// A key of another type gives null just as a missing one does: after setFloat with 2.0f, getInt
// returns its fallback, not 2.
template <typename T>
const T* MemorySettingsStore::find(std::string_view key) const {
    const auto it = values_.find(key);
    return it == values_.end() ? nullptr : std::get_if<T>(&it->second);
}

int MemorySettingsStore::getInt(std::string_view key, int fallback) const {
    const int* value = find<int>(key);
    return value ? *value : fallback;
}

float MemorySettingsStore::getFloat(std::string_view key, float fallback) const {
    const float* value = find<float>(key);
    return value ? *value : fallback;
}

std::string MemorySettingsStore::getString(std::string_view key, std::string_view fallback) const {
    const std::string* value = find<std::string>(key);
    return value ? *value : std::string(fallback);
}

void MemorySettingsStore::setInt(std::string_view key, int value) {
    values_.insert_or_assign(std::string(key), Value(value));
}

void MemorySettingsStore::setFloat(std::string_view key, float value) {
    values_.insert_or_assign(std::string(key), Value(value));
}

void MemorySettingsStore::setString(std::string_view key, std::string_view value) {
    values_.insert_or_assign(std::string(key), Value(std::string(value)));
}

bool MemorySettingsStore::hasKey(std::string_view key) const {
    return values_.find(key) != values_.end();
}

void MemorySettingsStore::deleteKey(std::string_view key) {
    const auto it = values_.find(key);
    if (it != values_.end()) values_.erase(it);
}

void MemorySettingsStore::deleteAll() {
    values_.clear();
}

std::vector<std::string> MemorySettingsStore::keysStartingWith(std::string_view prefix) const {
    std::vector<std::string> keys;
    // Keys with a common prefix are neighbours in the sorted map: for "Car" among "Bus", "Car1",
    // "Car2" and "Cat", the walk starts at "Car1" and stops at "Cat". An empty prefix lists every
    // key.
    for (auto it = values_.lower_bound(prefix); it != values_.end() && it->first.starts_with(prefix); ++it)
        keys.push_back(it->first);
    return keys;
}

}  // namespace ironlap
