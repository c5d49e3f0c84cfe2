// A settings file: opened (and moved aside when damaged), read, written once and closed. Every
// input starts from an empty folder.
#include <filesystem>

#include "FuzzSupport.h"
#include "platform/engine/Diagnostics.h"
#include "platform/store/SqliteSettingsStore.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using namespace ironlap;
    const std::filesystem::path folder = fuzz::scratchFolder() / "settings";
    std::error_code ec;
    std::filesystem::remove_all(folder, ec);
    std::filesystem::create_directories(folder, ec);
    fuzz::writeBytes(folder / "settings.db", fuzz::asText(data, size));
    DiagnosticCapture quiet;
    {
        SqliteSettingsStore store(folder / "settings.db", {.busyTimeoutMs = 0});
        (void)store.getInt("Coins");
        (void)store.getFloat("musicVolume");
        (void)store.getString("PlayerName");
        (void)store.hasKey("LevelNumber");
        store.setInt("Coins", 12);
        store.setString("PlayerName", "Fuzz");
    }
    return 0;
}
