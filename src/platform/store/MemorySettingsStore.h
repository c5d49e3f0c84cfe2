#pragma once
// A settings store that lives in memory only and is gone with the process. Used by tests, by
// headless runs that must not touch the player's progress, and as the fallback when no settings
// file can be opened.

#include <map>
#include <string>
#include <variant>

#include "platform/store/SettingsStore.h"

namespace ironlap {

class MemorySettingsStore final : public SettingsStore {
public:
    int getInt(std::string_view key, int fallback = 0) const override;
    void setInt(std::string_view key, int value) override;
    float getFloat(std::string_view key, float fallback = 0.0f) const override;
    void setFloat(std::string_view key, float value) override;
    std::string getString(std::string_view key, std::string_view fallback = {}) const override;
    void setString(std::string_view key, std::string_view value) override;
    bool hasKey(std::string_view key) const override;
    void deleteKey(std::string_view key) override;
    void deleteAll() override;
    std::vector<std::string> keysStartingWith(std::string_view prefix) const override;

    /// Number of keys held.
    std::size_t size() const { return values_.size(); }

private:
    using Value = std::variant<int, float, std::string>;
    template <typename T>
    const T* find(std::string_view key) const;

    std::map<std::string, Value, std::less<>> values_;
};

}  // namespace ironlap
