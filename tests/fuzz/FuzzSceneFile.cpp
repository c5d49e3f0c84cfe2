// A scene file, loaded by a headless game World and run for a few frames, so that its components'
// creation and first updates see what the file gave them.
#include <memory>

#include "FuzzSupport.h"
#include "app/GameSetup.h"
#include "core/CustomEventHandler.h"
#include "platform/engine/Diagnostics.h"
#include "platform/engine/World.h"
#include "platform/store/MemorySettingsStore.h"
#include "platform/store/SettingsStore.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using namespace ironlap;
    const std::filesystem::path file = fuzz::scratchFolder() / "Fuzz.json";
    fuzz::writeBytes(file, fuzz::asText(data, size));
    DiagnosticCapture quiet;
    installSettingsStore(std::make_unique<MemorySettingsStore>());
    {
        auto world = makeHeadlessWorld({});
        if (world->loadSceneFile(file, "Fuzz"))
            for (int frame = 0; frame < 3; ++frame) world->runFrame(1.0f / 60.0f);
    }
    CustomEventHandler::clearAll();
    return 0;
}
