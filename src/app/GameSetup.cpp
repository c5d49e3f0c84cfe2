/*
 * Builds the World that both programs run, from one shared base and two sets of backends. The base
 * registers the component classes, finds the assets and adds physics; the headless builder then
 * adds scripted input and silent services, the windowed one SDL, OpenAL and OpenGL. Input goes in
 * before the UI, and the renderer before the UI layer. When the autopilot is asked for, a wrapper
 * around the real input backend adds its tilt and keys to the player's, so the game reads both
 * through the same input state.
 */
#include "app/GameSetup.h"

#include <cstdlib>

#include "audio/GameAudioComponents.h"
#include "audio/SoundOptions.h"
#include "camera/AsphaltCamera.h"
#include "combat/CombatComponents.h"
#include "level/TrackBuilder.h"
#include "opponents/OpponentComponents.h"
#include "platform/ads/AdsService.h"
#include "platform/ads/LocalAds.h"
#include "platform/audio/AudioComponents.h"
#include "platform/audio/AudioSystem.h"
#include "platform/audio/OpenAlBackend.h"
#include "platform/input/InputSystem.h"
#include "platform/input/ScriptedInputBackend.h"
#include "platform/input/SdlInputBackend.h"
#include "platform/os/OsServices.h"
#include "platform/physics/PhysicsComponents.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/render/NullRenderBackend.h"
#include "platform/render/RenderComponents.h"
#include "platform/render/RenderSystem.h"
#include "platform/render/gl/GlRenderBackend.h"
#include "platform/render/gl/Window.h"
#include "platform/ui/TweenService.h"
#include "platform/ui/UiComponents.h"
#include "platform/ui/UiSystem.h"
#include "progression/ProgressionComponents.h"
#include "race/RaceComponents.h"
#include "shell/LoadingScene.h"
#include "sim/PlayerAutopilot.h"
#include "track/RegistryComponents.h"
#include "ui/GameUiComponents.h"
#include "ui/UiLayer.h"
#include "vehicle/CarSettingsController.h"
#include "vehicle/VehicleComponents.h"

#ifndef IRONLAP_SOURCE_DIR
// Fallback for a build that does not define the source folder: the last place searched for assets
// is then ./assets.
#define IRONLAP_SOURCE_DIR "."
#endif

namespace ironlap {

void registerAllComponents() {
    // Set on the first call, so building several worlds in one process registers the classes once.
    static bool done = false;
    if (done) return;
    done = true;
    registerShellComponents();
    registerPhysicsComponents();
    registerRenderComponents();
    registerUiComponents();
    registerAudioComponents();
    registerTrackRegistryComponents();
    registerVehicleComponents();
    registerOpponentComponents();
    registerCombatComponents();
    registerRaceComponents();
    registerCameraComponents();
    registerGameAudioComponents();
    registerGameUiComponents();
    registerProgressionComponents();
    registerGameComponents();
}

std::filesystem::path findAssetRoot() {
    // The variable wins without a check that the folder exists, and an empty value counts as
    // unset. The next test is relative to the working directory and looks for assets/scenes, so an
    // unrelated assets folder is passed over.
    if (const char* env = std::getenv("IRONLAP_ASSETS"); env && *env) return env;
    if (std::filesystem::exists("assets/scenes")) return "assets";
    return std::filesystem::path(IRONLAP_SOURCE_DIR) / "assets";
}

namespace {

/// The player's input with the tilt the autopilot gives (the keys, touches and mouse stay).
class AutopilotInput : public InputBackend {
public:
    // Takes ownership of the real backend but only refers to the world, which must outlive it;
    // here the world owns the input system that holds this object.
    AutopilotInput(std::unique_ptr<InputBackend> inner, World& world)
        : inner_(std::move(inner)), world_(world) {}
    void poll(InputState& state, uint64_t frame) override {
        // The real devices are polled first, so that the autopilot's tilt replaces theirs. Only
        // the sideways part comes from the autopilot; the other two axes stay at 0 and -1.
        inner_->poll(state, frame);
        state.setAcceleration({autopilot_.tilt(world_).x, 0, -1});  // as the simulator tilts
        // and taps the rocket key as the simulator does
        if (autopilot_.rocketButton(world_)) {
            state.pressKey("r");
            rocketHeld_ = true;
        } else if (rocketHeld_) {
            // Reached only on the frame after the autopilot lets go. Releasing on every idle frame
            // would also cancel an R key the player is holding.
            state.releaseKey("r");
            rocketHeld_ = false;
        }
        // The nitro key on straights, as the simulator presses it.
        const bool boost = autopilot_.nitroButton(world_);
        // Acts on changes alone: wanted over frames no, yes, yes, no gives one press on the second
        // and one release on the fourth. In between, the player's own shift key passes through
        // untouched.
        if (boost != nitroHeld_) boost ? state.pressKey("left shift") : state.releaseKey("left shift");
        nitroHeld_ = boost;
        // And the brake key before a turn too fast to take.
        const bool brake = autopilot_.brakeButton(world_);
        if (brake != brakeHeld_)
            brake ? state.pressKey(autopilot_.brakeKey()) : state.releaseKey(autopilot_.brakeKey());
        brakeHeld_ = brake;
    }

private:
    std::unique_ptr<InputBackend> inner_;
    World& world_;
    PlayerAutopilot autopilot_;
    // These three flags record what the autopilot is holding, not what the player is, so it
    // releases only keys it pressed itself.
    bool rocketHeld_ = false;
    bool nitroHeld_ = false;
    bool brakeHeld_ = false;
};

// The common start of both builders. Components are registered before the world exists, hence
// before a scene can be loaded into it, and physics is the first system added.
std::unique_ptr<World> makeWorld(uint64_t seed) {
    registerAllComponents();
    WorldSettings settings;
    settings.assetRoot = findAssetRoot();
    settings.seed = seed;
    auto world = std::make_unique<World>(settings);
    world->addSystem(std::make_unique<PhysicsWorld>());
    return world;
}
}  // namespace

std::unique_ptr<World> makeHeadlessWorld(const HeadlessOptions& options, ScriptedInputBackend** input) {
    auto world = makeWorld(options.seed);
    auto scripted = std::make_unique<ScriptedInputBackend>();
    // Taken before the move below empties `scripted`. The pointer is borrowed: the world owns the
    // backend, so it is valid only as long as the world.
    if (input) *input = scripted.get();
    world->addSystem(std::make_unique<InputSystem>(std::move(scripted)));
    // A null backend selects the silent recorder; the loopback device is opened only for callers
    // that want to render the sound.
    world->addSystem(
        std::make_unique<AudioSystem>(options.loopbackSound ? OpenAlBackend::openLoopback() : nullptr));
    // The template argument names the interface rather than the headless class, as the windowed
    // builder does with its own class.
    world->addSystem<OsServices>(std::make_unique<HeadlessOsServices>());
    world->addSystem<AdsService>(std::make_unique<HeadlessAds>());
    UiSystem::install(*world);  // after the input: it reads the frame's input
    TweenService::install(*world);
    // Without this option there is neither a renderer nor a UI layer, but the UI system and tweens
    // are still there, so menus can run unseen.
    if (options.render) {
        world->addSystem(std::make_unique<RenderSystem>(std::make_unique<NullRenderBackend>()));
        UiLayer::install(*world);
    }
    return world;
}

std::unique_ptr<World> makeWindowedWorld(Window& window, const WindowedOptions& options) {
    auto world = makeWorld(options.seed);
    auto sdl = std::make_unique<SdlInputBackend>();
    SdlInputBackend* sdlRaw = sdl.get();
    // The handler keeps a raw pointer to a backend the world will own, so the window must not
    // deliver events once the world is gone.
    window.setEventHandler([sdlRaw](const SDL_Event& e) { sdlRaw->handleEvent(e); });
    if (options.autopilot)
        world->addSystem(
            std::make_unique<InputSystem>(std::make_unique<AutopilotInput>(std::move(sdl), *world)));
    else
        world->addSystem(std::make_unique<InputSystem>(std::move(sdl)));
    // These two are static, so they hold for the whole process and a later windowed world
    // overwrites them. They are set here, before the caller loads a scene.
    SoundOptions::startMuted = options.mute;
    TuningPanelPlacer::showOnPlayerCar = options.tuning;
    std::unique_ptr<AudioBackend> sound = OpenAlBackend::open();
    world->addSystem(std::make_unique<AudioSystem>(std::move(sound)));
    world->addSystem<OsServices>(std::make_unique<SdlOsServices>());
    // With adverts off no service is added at all, unlike the headless world, which has one that
    // stands in.
    if (options.ads) world->addSystem<AdsService>(std::make_unique<LocalAds>(*world));  // no ad network here
    UiSystem::install(*world);
    TweenService::install(*world);
    world->addSystem(std::make_unique<RenderSystem>(GlRenderBackend::create(window)));
    UiLayer::install(*world);
    return world;
}

}  // namespace ironlap
