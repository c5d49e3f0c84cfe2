#pragma once
// The race flow's world, on the shared race world: six cars under its cars container (the first
// is the player's), the countdown label with its tweens, two sound sources on a null sound output,
// scripted input and headless OS services, and the stand-ins for the screens, volumes, results and
// adverts, which record what the race flow asks of them in `calls`. Scenes load from
// tests/race/data.

#include <memory>
#include <string>
#include <vector>

#include "platform/audio/AudioSystem.h"
#include "platform/audio/NullAudioBackend.h"
#include "platform/audio/SoundClip.h"
#include "platform/audio/SoundSource.h"
#include "platform/input/InputSystem.h"
#include "platform/input/ScriptedInputBackend.h"
#include "platform/os/OsServices.h"
#include "platform/ui/AlphaTween.h"
#include "platform/ui/Label.h"
#include "platform/ui/ScaleTween.h"
#include "race/GameFlowController.h"
#include "support/RaceTest.h"

namespace ironlap::testing {

class RaceFlowTest : public RaceTest {
protected:
    AudioSystem& audio = world.addSystem(std::make_unique<AudioSystem>());
    NullAudioBackend& heard = *audio.nullBackend();
    // The device as the race flow reaches it: keys through the input system (keys.tap("g") is down
    // in the next frame), the screen and the indicator through the OS services, which remember.
    InputSystem& input =
        world.addSystem(std::make_unique<InputSystem>(std::make_unique<ScriptedInputBackend>()));
    ScriptedInputBackend& keys = static_cast<ScriptedInputBackend&>(input.backend());
    OsServices& os = world.addSystem<OsServices>(std::make_unique<HeadlessOsServices>());
    BusProbe& bus = world.createObject("BusProbe").addComponent<BusProbe>();

    std::vector<SimpleVehicle*> cars;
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

    // The cars here have no health component and say so (into the fixture's capture); tests that
    // look at diagnostics open their own capture inside it.
    RaceFlowTest() : RaceTest(RaceWorldSettings{IRONLAP_SOURCE_DIR "/tests/race/data"}) {
        for (const char* clip :
             {"Start", "One", "Two", "Three", "FirstPlace", "SecondPlace", "ThirdPlace", "Congrats"})
            audio.addClip(SoundClip::fromSamples(clip, std::vector<float>(4000, 0.1f), 8000));  // 0.5 s each
        for (int i = 0; i < 6; ++i) {
            SceneObject& car = world.createObject("Car" + std::to_string(i + 1), &carsRoot);
            SimpleVehicle& v = car.addComponent<SimpleVehicle>();
            v.ControlledByPlayer = i == 0;
            v.nickName = i == 0 ? "Player" : "Bot" + std::to_string(i);
            v.currentPlaceOnTheTrack = i + 1;
            v.FakeGearRatio = {1, 1.2f, 1.4f, 1.6f, 1.8f, 2};
            cars.push_back(&v);
            SceneObject& set = world.createObject("CarCollidersSet", &car);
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

    /// The first frame: the race flow starts (and with it the countdown).
    void begin() { frames(1); }
    /// Skips the countdown: the cars are released at "GO!".
    void raceUnderway() {
        begin();
        runUntil([&] { return player->isStarted; });
        heard.clearRecord();
    }
};

}  // namespace ironlap::testing
