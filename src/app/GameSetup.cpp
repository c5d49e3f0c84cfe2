#include "app/GameSetup.h"

#include <cstdlib>

#include "shell/LoadingScene.h"

#ifndef IRONLAP_SOURCE_DIR
#define IRONLAP_SOURCE_DIR "."
#endif

namespace ironlap {

void registerAllComponents() {
    static bool done = false;
    if (done) return;
    done = true;
    registerShellComponents();
}

std::filesystem::path findAssetRoot() {
    if (const char* env = std::getenv("IRONLAP_ASSETS"); env && *env) return env;
    if (std::filesystem::exists("assets/scenes")) return "assets";
    return std::filesystem::path(IRONLAP_SOURCE_DIR) / "assets";
}

std::unique_ptr<World> makeHeadlessWorld(uint64_t seed) {
    registerAllComponents();
    WorldSettings settings;
    settings.assetRoot = findAssetRoot();
    settings.seed = seed;
    auto world = std::make_unique<World>(settings);
    return world;
}

}  // namespace ironlap
