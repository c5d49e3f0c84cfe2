#pragma once
// A small race scene built in code: six cars under a container (the first is the player's), the
// countdown label with its tweens, two sound sources on a null sound output, a scripted device,
// an in-memory settings store, and stand-ins for the screens, volumes, results and adverts that
// record what the race flow asks of them.

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "core/CustomEventHandler.h"
#include "core/RaceAdverts.h"
#include "core/RaceResults.h"
#include "core/RaceScreens.h"
#include "core/RaceVolumes.h"
#include "platform/audio/AudioSystem.h"
#include "platform/audio/NullAudioBackend.h"
#include "platform/audio/SoundClip.h"
#include "platform/audio/SoundSource.h"
#include "platform/engine/Diagnostics.h"
#include "platform/engine/World.h"
#include "platform/store/MemorySettingsStore.h"
#include "platform/store/SettingsStore.h"
#include "platform/ui/AlphaTween.h"
#include "platform/ui/Label.h"
#include "platform/ui/ScaleTween.h"
#include "race/GameFlowController.h"
#include "race/ScriptedRacePlatform.h"
#include "vehicle/SimpleVehicle.h"

namespace ironlap::testing {

// One frame at 60 per second. The tests also use it as the tolerance for times, as they can see a
// change only after a whole frame.
constexpr float kFrame = 1.0f / 60.0f;

/// Stands in for a car's collider (any component does for a trigger report).
class TestCollider : public Component {};

/// Records the screens, volumes, results and adverts calls into one log.
struct CallLog {
    std::vector<std::string> calls;
    // Compares whole entries, so "ChangeMusicVolume" does not match "ChangeMusicVolume 0.8". An
    // entry with a value must be asked for with that value.
    int count(const std::string& call) const {
        return static_cast<int>(std::count(calls.begin(), calls.end(), call));
    }
};

class TestScreens : public RaceScreens {
public:
    CallLog* log = nullptr;
    void ShowResultScreen() override { log->calls.push_back("ShowResultScreen"); }
    void ShowCrashScreen() override { log->calls.push_back("ShowCrashScreen"); }
    void ShowRaceUI() override { log->calls.push_back("ShowRaceUI"); }
    void ShowPauseWindow() override { log->calls.push_back("ShowPauseWindow"); }
    void HidePauseWindow() override { log->calls.push_back("HidePauseWindow"); }
};

class TestResults : public RaceResults {
public:
    CallLog* log = nullptr;
    void UpdateControlls() override { log->calls.push_back("UpdateControlls"); }
};

class TestAdverts : public RaceAdverts {
public:
    CallLog* log = nullptr;
    void HideBannerAd() override { log->calls.push_back("HideBannerAd"); }
};

/// Volume settings with a player's music volume of 0.8.
class TestVolumes : public RaceVolumes {
public:
    CallLog* log = nullptr;
    float musicVolume = 0.8f;
    void ResetVolumes() override { log->calls.push_back("ResetVolumes"); }
    void ChangeMusicVolume(float v) override { log->calls.push_back("ChangeMusicVolume " + text(v)); }
    void ChangeMusicVolumeTemporary(float v) override {
        log->calls.push_back("ChangeMusicVolumeTemporary " + text(v));
    }
    void ChangeSfxVolumeTemporary(float v) override {
        log->calls.push_back("ChangeSfxVolumeTemporary " + text(v));
    }
    void StartMusic() override { log->calls.push_back("StartMusic"); }
    // Not logged, so reading the setting leaves the expected call lists unchanged.
    float playerMusicVolume() const override { return musicVolume; }
    static std::string text(float v) {
        char buf[32];
        // `%g` keeps six significant digits, so 0.8f, which is about 0.800000012 as a double,
        // comes out as "0.8", and zero as "0". The buffer has ample room for such a text.
        std::snprintf(buf, sizeof buf, "%g", static_cast<double>(v));
        return buf;
    }
};

/// Counts raises of the bus events the race flow raises.
class BusProbe : public Component {
public:
    int countdownStarted = 0, countDownFinished = 0, levelLoaded = 0, killAnimationEnded = 0,
        beforeSceneChanged = 0;
    std::function<void()> onKillAnimationEnded;
    void CountdownStarted() { ++countdownStarted; }
    void CountDownFinished() { ++countDownFinished; }
    void LevelLoaded() { ++levelLoaded; }
    void KillAnimationEnded() {
        // The count goes up first, so the hook already sees the new number.
        ++killAnimationEnded;
        if (onKillAnimationEnded) onKillAnimationEnded();
    }
    void GameBeforeSceneChanged() { ++beforeSceneChanged; }

protected:
    void onEnable() override {
        // Each subscription needs its match in `onDisable` with the same method, or the bus could
        // keep a listener that no longer exists.
        CustomEventHandler::CountdownStarted.subscribe(this, &BusProbe::CountdownStarted);
        CustomEventHandler::CountDownFinished.subscribe(this, &BusProbe::CountDownFinished);
        CustomEventHandler::LevelLoaded.subscribe(this, &BusProbe::LevelLoaded);
        CustomEventHandler::KillAnimationEnded.subscribe(this, &BusProbe::KillAnimationEnded);
        CustomEventHandler::GameBeforeSceneChanged.subscribe(this, &BusProbe::GameBeforeSceneChanged);
    }
    void onDisable() override {
        CustomEventHandler::CountdownStarted.unsubscribe(this, &BusProbe::CountdownStarted);
        CustomEventHandler::CountDownFinished.unsubscribe(this, &BusProbe::CountDownFinished);
        CustomEventHandler::LevelLoaded.unsubscribe(this, &BusProbe::LevelLoaded);
        CustomEventHandler::KillAnimationEnded.unsubscribe(this, &BusProbe::KillAnimationEnded);
        CustomEventHandler::GameBeforeSceneChanged.unsubscribe(this, &BusProbe::GameBeforeSceneChanged);
    }
};

// Members are set up in the order they are declared and torn down in reverse, so the order
// matters: the bus is cleared and the store installed before the World and its components exist.
class RaceTest : public ::testing::Test {
protected:
    CallLog calls;  // declared before the World: its teardown may still call the stand-ins
    bool busCleared = (CustomEventHandler::clearAll(), true);  // before anything subscribes
    // The cars here have no health component and say so; tests that look at diagnostics open
    // their own capture inside this one.
    DiagnosticCapture quiet;
    // Holds the store that was active before, for the destructor to put back. The new one starts
    // empty, so a "LevelNumber" that a test does not set is missing.
    std::unique_ptr<SettingsStore> previousStore =
        installSettingsStore(std::make_unique<MemorySettingsStore>());
    World world{WorldSettings{IRONLAP_SOURCE_DIR "/tests/race/data"}};
    AudioSystem& audio = world.addSystem(std::make_unique<AudioSystem>());
    NullAudioBackend& heard = *audio.nullBackend();
    ScriptedRacePlatform& device = ScriptedRacePlatform::install(world);
    BusProbe& bus = world.createObject("BusProbe").addComponent<BusProbe>();

    SceneObject& carsRoot = world.createObject("Cars");
    std::vector<SimpleVehicle*> cars;
    // Filled in step with `cars`, so one index picks a car and its own collider.
    std::vector<SceneObject*> colliders;  // one per car, tagged "Vehicle"
    SimpleVehicle* player = nullptr;

    Label* placeLabel = nullptr;
    Label* lapLabel = nullptr;
    Label* countDownLabel = nullptr;
    Label* nextLevelLabel = nullptr;
    AlphaTween* fade = nullptr;
    ScaleTween* kick = nullptr;
    SoundSource* countdownSource = nullptr;
    SoundSource* delayedSource = nullptr;
    GameFlowController* flow = nullptr;

    RaceTest() {
        // The names must match the ones given to the flow at the end of this constructor, which
        // refers to its clips by name.
        for (const char* clip :
             {"Start", "One", "Two", "Three", "FirstPlace", "SecondPlace", "ThirdPlace", "Congrats"})
            audio.addClip(SoundClip::fromSamples(clip, std::vector<float>(4000, 0.1f), 8000));  // 0.5 s each
        for (int i = 0; i < 6; ++i) {
            SceneObject& car = world.createObject("Car" + std::to_string(i + 1), &carsRoot);
            SimpleVehicle& v = car.addComponent<SimpleVehicle>();
            v.ControlledByPlayer = i == 0;
            v.nickName = i == 0 ? "Player" : "Bot" + std::to_string(i);
            // Places count from 1 in creation order, so the player starts in first place and the
            // place label first reads "1 / 6".
            v.currentPlaceOnTheTrack = i + 1;
            v.FakeGearRatio = {1, 1.2f, 1.4f, 1.6f, 1.8f, 2};
            cars.push_back(&v);
            SceneObject& set = world.createObject("CarCollidersSet", &car);
            // The tagged collider sits two levels below the car, so the object that touches the
            // trigger is not the one that holds the `SimpleVehicle`.
            SceneObject& collider = world.createObject("Body", &set);
            collider.setTag("Vehicle");
            collider.addComponent<TestCollider>();
            colliders.push_back(&collider);
        }
        player = cars[0];

        SceneObject& ui = world.createObject("UI");
        placeLabel = &world.createObject("PlaceLabel", &ui).addComponent<Label>();
        lapLabel = &world.createObject("LapLabel", &ui).addComponent<Label>();
        SceneObject& countDown = world.createObject("CountDownLabel", &ui);
        countDownLabel = &countDown.addComponent<Label>();
        countDownLabel->setEnabled(false);
        fade = &countDown.addComponent<AlphaTween>();
        fade->from = 0;
        fade->to = 1;
        fade->setEnabled(false);
        kick = &countDown.addComponent<ScaleTween>();
        kick->from = Vec3(3);
        kick->to = Vec3(1);
        kick->setEnabled(false);
        nextLevelLabel = &world.createObject("NextLevelBtnLabel", &ui).addComponent<Label>();

        SceneObject& sounds = world.createObject("Sounds");
        countdownSource = &world.createObject("Countdown", &sounds).addComponent<SoundSource>();
        delayedSource = &world.createObject("Delayed", &sounds).addComponent<SoundSource>();

        SceneObject& flowObject = world.createObject("GameFlow");
        flow = &flowObject.addComponent<GameFlowController>();
        // The flow uses these fields from its start in the first frame, so they can be filled
        // after the component is added, and a test can still change them until then.
        flow->carsContainer = &carsRoot;
        flow->placeLabel = placeLabel;
        flow->lapLabel = lapLabel;
        flow->countDownLabel = countDownLabel;
        flow->countDownLabelFade = fade;
        flow->countDownLabelScale = kick;
        flow->NExtLEvelBtnLabel = nextLevelLabel;
        flow->countdownSoundSource = countdownSource;
        flow->delayedSoundSource = delayedSource;
        flow->startSound = "Start";
        flow->oneSound = "One";
        flow->twoSound = "Two";
        flow->threeSound = "Three";
        flow->firstPlaceSound = "FirstPlace";
        flow->secondPlaceSound = "SecondPlace";
        flow->thirdPlaceSound = "ThirdPlace";
        flow->congratsSound = "Congrats";
    }
    ~RaceTest() override {
        // The destructor body runs while the World is still alive. Emptying the bus here means
        // that the teardown that follows, and the next test, find none of this test's listeners on
        // it.
        CustomEventHandler::clearAll();
        installSettingsStore(std::move(previousStore));
    }

    TestScreens& addScreens() {
        TestScreens& s = world.createObject("Screens").addComponent<TestScreens>();
        s.log = &calls;
        flow->screensController = &s;
        return s;
    }
    TestResults& addResults() {
        TestResults& r = world.createObject("ResultScreen").addComponent<TestResults>();
        r.log = &calls;
        flow->resultScreen = &r;
        return r;
    }
    // No field of the flow is set here: the flow finds the component by itself, so it must be in
    // the World before the race starts. The adverts below work the same way.
    TestVolumes& addVolumes() {
        TestVolumes& v = world.createObject("SoundOptions").addComponent<TestVolumes>();
        v.log = &calls;
        return v;
    }
    TestAdverts& addAdverts() {
        TestAdverts& a = world.createObject("AdsManager").addComponent<TestAdverts>();
        a.log = &calls;
        return a;
    }

    void frames(int n, float dt = kFrame) {
        for (int i = 0; i < n; ++i) world.runFrame(dt);
    }
    /// Runs frames until `done` holds; returns the game time then (or -1 after `limit` frames).
    double runUntil(const std::function<bool()>& done, int limit = 2000) {
        for (int i = 0; i < limit; ++i) {
            // A frame runs before the first check, so even a condition that already holds costs
            // one frame. The default limit comes to about 33 s.
            world.runFrame(kFrame);
            if (done()) return world.time().time;
        }
        // Game time does not go below zero, so -1 fails the lower bounds and nearness checks that
        // callers make on the result.
        return -1;
    }
    /// The first frame: the race flow starts (and with it the countdown).
    void begin() { frames(1); }
    /// Skips the countdown: the cars are released at "GO!".
    void raceUnderway() {
        begin();
        runUntil([&] { return player->isStarted; });
        // Removes the countdown's sounds, so that tests count only later ones. `calls` and the
        // counts in `bus` are kept.
        heard.clearRecord();
    }
    // The default of -1 tells a missing key from a stored 0.
    int stored(const char* key, int fallback = -1) const { return settingsStore().getInt(key, fallback); }
};

}  // namespace ironlap::testing
