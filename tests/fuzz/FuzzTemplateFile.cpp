// A template file, loaded as a prototype by a fresh World whose asset folder also holds the
// game's own templates (so that a fuzzed template can include them, or itself).
#include <filesystem>

#include "FuzzSupport.h"
#include "app/GameSetup.h"
#include "platform/engine/Diagnostics.h"
#include "platform/engine/World.h"

namespace {

/// An asset folder in the scratch folder: the game's assets linked in, templates/ a real folder.
const std::filesystem::path& assetFolder() {
    static const std::filesystem::path root = [] {
        namespace fs = std::filesystem;
        const fs::path real = fs::path(IRONLAP_SOURCE_DIR) / "assets";
        const fs::path made = ironlap::fuzz::scratchFolder() / "assets";
        fs::create_directories(made / "templates");
        for (const auto& entry : fs::directory_iterator(real))
            if (entry.path().filename() != "templates")
                fs::create_directory_symlink(entry.path(), made / entry.path().filename());
        for (const auto& entry : fs::directory_iterator(real / "templates"))
            fs::create_symlink(entry.path(), made / "templates" / entry.path().filename());
        // Registers every component class of the game, as the game does at start-up.
        (void)ironlap::makeHeadlessWorld({});
        return made;
    }();
    return root;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using namespace ironlap;
    const std::filesystem::path& root = assetFolder();
    fuzz::writeBytes(root / "templates" / "Fuzz.json", fuzz::asText(data, size));
    DiagnosticCapture quiet;
    World world{WorldSettings{root}};
    if (SceneObject* prototype = world.loadTemplate("templates/Fuzz.json"))
        (void)world.instantiate(*prototype, Vec3(0), Quat(1, 0, 0, 0));
    return 0;
}
