/*
 * Owns the one process-wide settings store and swaps it on request, replacing null with an
 * in-memory store so that there is one to refer to.
 */
#include "platform/store/SettingsStore.h"

#include "platform/store/MemorySettingsStore.h"

namespace ironlap {
namespace {
std::unique_ptr<SettingsStore>& installedStore() {
    static std::unique_ptr<SettingsStore> store = std::make_unique<MemorySettingsStore>();
    return store;
}
}  // namespace

SettingsStore& settingsStore() {
    return *installedStore();
}

std::unique_ptr<SettingsStore> installSettingsStore(std::unique_ptr<SettingsStore> store) {
    if (!store) store = std::make_unique<MemorySettingsStore>();
    // Moved out first, because assigning over it would destroy the store the caller is to get
    // back.
    std::unique_ptr<SettingsStore> previous = std::move(installedStore());
    installedStore() = std::move(store);
    return previous;
}

}  // namespace ironlap
