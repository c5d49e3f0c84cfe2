// The player's nitro gauge and its timed steps, the computer cars' pickup boost, and the flare
// and trail. Frames of 1/16 s: four make one 0.25 s step exactly.

#include <unistd.h>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "CombatFixture.h"
#include "combat/CombatComponents.h"
#include "combat/ManualNitro.h"
#include "combat/NitroController.h"
#include "combat/TrailLight.h"
#include "platform/input/InputSystem.h"
#include "platform/input/ScriptedInputBackend.h"
#include "platform/render/Camera.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/MotionBlur.h"
#include "platform/render/RenderComponents.h"
#include "platform/render/TrailRenderer.h"
#include "platform/ui/Slider.h"
#include "vehicle/SimpleVehicle.h"

namespace ironlap::testing {
namespace {

// A power of two, so frame times add up in a float without rounding and a 0.25 s step falls on
// exactly the fourth frame.
constexpr float kStep = 1.0f / 16.0f;

/// Writes the order of the player's nitro events.
class NitroEventLog {
public:
    // Handlers are bound to this object's address, so the log has to stay in place while events
    // are raised.
    NitroEventLog() {
        CustomEventHandler::PlayerNitroActivated.subscribe(this, &NitroEventLog::activated);
        CustomEventHandler::PlayerNitroDeActivated.subscribe(this, &NitroEventLog::deactivated);
        CustomEventHandler::PlayerNitroDepleted.subscribe(this, &NitroEventLog::depleted);
        CustomEventHandler::PlayerNitroAborted.subscribe(this, &NitroEventLog::aborted);
        CustomEventHandler::PlayerBoostAdded.subscribe(this, &NitroEventLog::added);
    }
    // One character per event in order of arrival, so a single comparison checks order, repeats
    // and absences together; "AD" is one boost begun and ended.
    std::string text;

private:
    void activated() { text += "A"; }
    void deactivated() { text += "D"; }
    void depleted() { text += "X"; }
    void aborted() { text += "!"; }
    void added() { text += "+"; }
};

// Sets up what a nitro looks for in the scene: input, camera with blur, and the gauge's slider.
// Cars are added by the tests through addNitroCar, then driven with press, release and run.
class NitroTest : public CombatTest {
protected:
    ScriptedInputBackend* input = nullptr;
    Camera* camera = nullptr;
    MotionBlur* blur = nullptr;
    Slider* slider = nullptr;

    NitroTest() {
        auto scripted = std::make_unique<ScriptedInputBackend>();
        // The raw pointer is taken before ownership moves to the input system, since the
        // unique_ptr is empty afterwards. It is valid as long as the world keeps that system.
        input = scripted.get();
        world.addSystem(std::make_unique<InputSystem>(std::move(scripted)));
        SceneObject& cam = world.createObject("MainCamera");
        camera = &cam.addComponent<Camera>();
        blur = &cam.addComponent<MotionBlur>();
        // The object's name matters: the player's nitro finds its slider through it, as the test
        // with the missing slider shows.
        slider = &world.createObject("Button Nitro").addComponent<Slider>();
    }

    /// A car with a nitro of both kinds and a flare and trail, started (released) unless told.
    SimpleVehicle& addNitroCar(const std::string& name, bool player, bool started = true) {
        SceneObject& car = world.createObject(name, &carsRoot);
        SimpleVehicle& v = car.addComponent<SimpleVehicle>();
        // Has to be set before the first frame below, because starting the nitro depends on it: on
        // a computer car ManualNitro switches itself off.
        v.ControlledByPlayer = player;
        v.underControl = false;  // the nitro is under test, not the driving
        car.addComponent<ManualNitro>();
        car.addComponent<NitroController>();
        SceneObject& exhaust = world.createObject("Nitro", &car);
        TrailLight& light = exhaust.addComponent<TrailLight>();
        // Flare and trail are wired before the frame that starts the components. That frame also
        // moves on every car already in the world by 1/16 s.
        light.trail.reset(&exhaust.addComponent<TrailRenderer>());
        SceneObject& flare = world.createObject("Flare", &exhaust);
        light.flare.reset(&flare.addComponent<MeshRenderer>());
        world.runFrame(kStep);  // starts them
        v.isStarted = started;  // as "GO!" does
        return v;
    }

    static ManualNitro& nitro(SimpleVehicle& car) { return *car.getComponent<ManualNitro>(); }
    // The light sits on the child "Nitro", so the search has to go below the car's root.
    static TrailLight& light(SimpleVehicle& car) { return *car.getComponentInChildren<TrailLight>(true); }

    /// Runs frames of 1/16 s for `seconds`.
    void run(float seconds) {
        // Adding a half rounds to the nearest whole frame instead of cutting off: run(0.25f) gives
        // 4 frames and run(2 + kStep) gives 33.
        const int n = static_cast<int>(seconds / kStep + 0.5f);
        for (int i = 0; i < n; ++i) world.runFrame(kStep);
    }
    void press(SimpleVehicle& car) { car.object().broadcast("NitroButtonPressed"); }
    void release(SimpleVehicle& car) { car.object().broadcast("NitroButtonReleased"); }
};

TEST_F(NitroTest, HoldingAFullGaugeBoostsAtOnceAndDrainsAQuarterSecondAStep) {
    // The HUD's button, the desktop key and the gamepad button work alike.
    for (const char* how : {"button", "left shift", "gamepad y"}) {
        SCOPED_TRACE(how);
        // Comes before the new log is made, since clearing afterwards would remove the log's own
        // subscriptions too.
        CustomEventHandler::clearAll();
        NitroEventLog events;
        SimpleVehicle& car = addNitroCar(std::string("Car ") + how, true);
        ManualNitro& n = nitro(car);
        const bool button = std::string(how) == "button";
        button ? press(car) : input->press(how);
        world.runFrame(kStep);
        EXPECT_EQ(events.text, "A");
        EXPECT_TRUE(n.isInUse);
        EXPECT_FLOAT_EQ(n.useTimer, 4.75f);  // the first step at once
        EXPECT_FLOAT_EQ(car.fakeOvertackingBoostCoeff, 1.02f);
        // The slider shows the share of the full 5 s: 4.75 / 5 = 0.95.
        EXPECT_FLOAT_EQ(slider->value, 0.95f);
        EXPECT_TRUE(light(car).isActivated);
        run(0.25f);
        EXPECT_FLOAT_EQ(n.useTimer, 4.5f);
        // Twelve more frames are three steps: 4.5 - 0.75 = 3.75. The boost factor below is still
        // 1.02, so steps don't pile up on it.
        run(0.75f);
        EXPECT_FLOAT_EQ(n.useTimer, 3.75f);
        EXPECT_FLOAT_EQ(car.fakeOvertackingBoostCoeff, 1.02f);
        EXPECT_GT(camera->fieldOfView, 60.0f);  // widening towards 61.6
        // Strictly below the goal after a second, which tells a gradual widening from a jump.
        EXPECT_LT(camera->fieldOfView, 61.6f);
        EXPECT_FLOAT_EQ(blur->motionScale, 0.5f);
        button ? release(car) : input->release(how);
        run(1);
        EXPECT_EQ(events.text, "AD");
        car.object().setActive(false);  // out of the way of the next car
    }
}

TEST_F(NitroTest, ReleasingAfterTheTwoSecondStepRefillsAtOnceAndFullAQuarterLater) {
    NitroEventLog events;
    SimpleVehicle& car = addNitroCar("Player", true);
    ManualNitro& n = nitro(car);
    press(car);
    run(2 + kStep);  // steps at 0, 0.25, ... 2.0: nine
    // Nine steps of 0.25 s take 2.25 s from the full 5. The extra frame in the run is what brings
    // in the step at 2.0 s.
    ASSERT_FLOAT_EQ(n.useTimer, 2.75f);
    release(car);
    world.runFrame(kStep);
    EXPECT_EQ(events.text, "AD");
    EXPECT_FALSE(n.isInUse);
    EXPECT_FLOAT_EQ(car.fakeOvertackingBoostCoeff, 1);
    // The refill also makes its first step at once, of 1.25 s: 2.75 + 1.25 = 4.0. The next one
    // would give 5.25 and is held at 5.
    EXPECT_FLOAT_EQ(n.useTimer, 4.0f);
    run(0.25f);
    EXPECT_FLOAT_EQ(n.useTimer, 5.0f);
    EXPECT_FALSE(light(car).isActivated);
    // The blur gets a second to fade, unlike the boost factor, which was back at 1 in the frame of
    // the release.
    run(1);
    EXPECT_FLOAT_EQ(blur->motionScale, 0);
}

TEST_F(NitroTest, APressWithTooLittleIsRefusedOnceAndBoostsWhenTheRefillPassesFivePerCent) {
    NitroEventLog events;
    SimpleVehicle& car = addNitroCar("Player", true);
    ManualNitro& n = nitro(car);
    press(car);  // a boost, so that releasing it starts the refill
    world.runFrame(kStep);
    release(car);
    world.runFrame(kStep);
    // Written while the refill is already running. Five per cent of 5 s is 0.25 s, so 0.2 lies
    // just below the limit.
    n.useTimer = 0.2f;  // 4 % of the gauge, refilling 0.05 s a step
    // A step adds this speed times the 0.25 s interval: 0.2 x 0.25 = 0.05.
    n.regenerationSpeed = 0.2f;
    // Drops the events of the preparing boost, so that the refusal is the first one seen.
    events.text.clear();
    press(car);
    world.runFrame(kStep);
    EXPECT_EQ(events.text, "!");
    EXPECT_FALSE(n.isInUse);
    // One step brings the gauge to 0.25, exactly on the limit, and the test is "above", so the
    // boost still waits.
    run(0.25f);  // 0.25 s: not above 5 % yet
    EXPECT_FALSE(n.isInUse);
    run(0.25f);  // 0.30 s, and the next frame boosts
    EXPECT_TRUE(n.isInUse);
    // The button was held all along, so the single "!" shows that waiting frames don't repeat the
    // refusal.
    EXPECT_EQ(events.text, "!A");
}

TEST_F(NitroTest, APressBeforeTheStartIsTakenButBoostsOnlyAfterAFreshPress) {
    NitroEventLog events;
    SimpleVehicle& car = addNitroCar("Player", true, false);
    ManualNitro& n = nitro(car);
    press(car);
    run(0.5f);
    // The held press was used up before the start and must not turn into a boost now; the full
    // gauge after a second confirms that nothing drained.
    car.isStarted = true;  // "GO!" with the button still held
    run(1);
    EXPECT_EQ(events.text, "");
    EXPECT_FALSE(n.isInUse);
    EXPECT_FLOAT_EQ(n.useTimer, 5);
    release(car);
    world.runFrame(kStep);
    press(car);
    world.runFrame(kStep);
    EXPECT_EQ(events.text, "A");
    EXPECT_TRUE(n.isInUse);
}

TEST_F(NitroTest, AGaugeRunDryWithTheButtonHeldRefillsOneStepAndBoostsOnFromThere) {
    NitroEventLog events;
    SimpleVehicle& car = addNitroCar("Player", true);
    ManualNitro& n = nitro(car);
    press(car);
    // 81 frames: steps fall on the 1st, 5th and so on to the 77th, which is the twentieth and
    // brings 0. The 81st finds nothing left, and depletion, end of boost, refill and new boost all
    // happen in that one frame.
    run(5 + kStep);  // twenty steps empty the gauge; the twenty-first finds it dry
    // The refill's first step (at once) puts 1.25 s back and resumes the boost, whose own first
    // step drains 0.25 s; the refill, stopped by that resumption, adds no more.
    EXPECT_EQ(events.text, "AXDA");
    EXPECT_TRUE(n.isInUse);
    EXPECT_TRUE(light(car).isActivated);  // the resumed boost is the last word
    EXPECT_FLOAT_EQ(n.useTimer, 1.0f);
    EXPECT_FLOAT_EQ(car.fakeOvertackingBoostCoeff, 1.02f);
    // Two ordinary steps from 1.0, which shows that the resumed boost drains at the usual rate
    // with no refill working against it.
    run(0.5f);
    EXPECT_FLOAT_EQ(n.useTimer, 0.5f);
}

TEST_F(NitroTest, ARespawnEndsTheBoostAndTheGaugeRefillsAsAfterARelease) {
    NitroEventLog events;
    SimpleVehicle& car = addNitroCar("Player", true);
    ManualNitro& n = nitro(car);
    press(car);
    run(1);
    // The checks below follow without a frame between, so the boost has to end inside the
    // broadcast itself.
    car.object().broadcast("OnRespawn");
    EXPECT_FALSE(n.isInUse);
    EXPECT_FLOAT_EQ(car.fakeOvertackingBoostCoeff, 1);
    EXPECT_FALSE(light(car).isActivated);
    // The trail's points are dropped as well, or it would be drawn from the old place to the new
    // one.
    EXPECT_EQ(light(car).trail->pointCount(), 0u);
    run(1);  // the button held on through the respawn boosts no more
    EXPECT_FALSE(n.isInUse);
    // Four steps had left 4.0 s, and the refill's 1.25 s is cut at the full 5.
    EXPECT_FLOAT_EQ(n.useTimer, 5);
    EXPECT_EQ(events.text, "AD");
    release(car);
    world.runFrame(kStep);
    press(car);
    world.runFrame(kStep);
    EXPECT_TRUE(n.isInUse);
    EXPECT_EQ(events.text, "ADA");
}

// Fifteen per cent of 5 s is 0.75 s: 4 becomes 4.75, and the second pickup would give 5.5 but
// stops at 5.
TEST_F(NitroTest, ANitroPickupAddsFifteenPerCentUpToTheFullGauge) {
    NitroEventLog events;
    SimpleVehicle& car = addNitroCar("Player", true);
    ManualNitro& n = nitro(car);
    n.useTimer = 4;
    car.object().broadcast("RegeneratePersents", 15.0f);
    EXPECT_FLOAT_EQ(n.useTimer, 4.75f);
    // The slider follows in the same call, with no frame run and no boost going on.
    EXPECT_FLOAT_EQ(slider->value, 0.95f);
    car.object().broadcast("RegeneratePersents", 15.0f);
    EXPECT_FLOAT_EQ(n.useTimer, 5);
    // The capped pickup is announced like the first.
    EXPECT_EQ(events.text, "++");
}

TEST_F(NitroTest, AMissingSliderIsReportedAndTheGaugeWorksUnseen) {
    struct Case {
        bool buttonObject;
        const char* diagnostic;
    };
    for (const Case c :
         {Case{false, "ERROR: Can't Find Nitro Slider GO"}, Case{true, "ERROR: Can't Find Nitro Slider"}}) {
        SCOPED_TRACE(c.diagnostic);
        // Takes the fixture's button out of the search, so that the new car finds either nothing
        // or the plain object made below.
        slider->object().setActive(false);
        SceneObject* plain = c.buttonObject ? &world.createObject("Button Nitro") : nullptr;
        // Cleared before the car is added, because the report comes during the starting frame
        // inside addNitroCar.
        diagnostics.clear();
        SimpleVehicle& car = addNitroCar(c.buttonObject ? "Without slider" : "Without button", true);
        // Exactly one error, so a missing button isn't reported a second time as a missing slider.
        EXPECT_EQ(diagnostics.count(Severity::Error, "Nitro"), 1);
        EXPECT_TRUE(diagnostics.has(Severity::Error, c.diagnostic));
        press(car);
        world.runFrame(kStep);
        // The first step drains as usual, so the gauge's value doesn't depend on having a slider
        // to show it.
        EXPECT_FLOAT_EQ(nitro(car).useTimer, 4.75f);
        car.object().setActive(false);
        if (plain) plain->setActive(false);
    }
}

TEST_F(NitroTest, OnAComputerCarTheManualNitroStaysOffAndSaysNothing) {
    SimpleVehicle& bot = addNitroCar("Bot", false);
    EXPECT_FALSE(nitro(bot).enabled());
    EXPECT_EQ(diagnostics.count(Severity::Error, "Nitro"), 0);
    NitroEventLog events;
    // Both messages reach the whole car whoever drives it, so the switched-off nitro has to stay
    // silent when they arrive.
    bot.object().broadcast("RegeneratePersents", 15.0f);
    bot.object().broadcast("OnRespawn");
    EXPECT_EQ(events.text, "");
}

TEST_F(NitroTest, APickupGivesAComputerCarAThreeSecondRiseAndFall) {
    SimpleVehicle& bot = addNitroCar("Bot", false);
    bot.object().broadcast("AutoNitroStart");
    struct Sample {
        float at;  // s after the pickup
        float multiplier;
    };
    float now = 0;
    // The multiplier climbs from 1 by 2.5 over the first 1.5 s and falls back over the second:
    // halfway up is 1 + 1.25 = 2.25, the peak is 3.5, and 2.25 is passed again on the way down.
    for (const Sample s :
         {Sample{0.75f, 2.25f}, Sample{1.5f, 3.5f}, Sample{2.25f, 2.25f}, Sample{3.0f, 1.0f}}) {
        // Samples are times since the pickup, so only the difference to the last one is run, here
        // 12 frames each.
        run(s.at - now);
        now = s.at;
        EXPECT_NEAR(bot.dragCoeffMultiplayer, s.multiplier, 1e-4f) << "at " << s.at << " s";
    }
    // Runs past the end, to show that the multiplier rests at 1 and the light goes out.
    run(1);
    EXPECT_FALSE(light(bot).isActivated);
    EXPECT_FLOAT_EQ(bot.dragCoeffMultiplayer, 1);
    // One frame of tolerance, since the boost's end is noticed in whole frames.
    EXPECT_NEAR(bot.getComponent<NitroController>()->nitroSeconds, 3, kStep);
}

TEST_F(NitroTest, ASecondPickupDuringABoostStartsItOver) {
    SimpleVehicle& bot = addNitroCar("Bot", false);
    bot.object().broadcast("AutoNitroStart");
    // Two seconds in, the multiplier is already falling, so a restart can be told from a boost
    // that simply runs on.
    run(2);
    EXPECT_TRUE(light(bot).isActivated);
    bot.object().broadcast("AutoNitroStart");
    // Counted from the second pickup this is the peak of 3.5; counted from the first it would be
    // 3.5 s, after the boost's end.
    run(1.5f);
    EXPECT_NEAR(bot.dragCoeffMultiplayer, 3.5f, 1e-4f);
    // The remaining half plus one frame, in which the boost is wound up.
    run(1.5f + kStep);
    EXPECT_FLOAT_EQ(bot.dragCoeffMultiplayer, 1);
    EXPECT_FALSE(light(bot).isActivated);
}

TEST_F(NitroTest, ThePlayersCarTakesNoAutomaticBoost) {
    SimpleVehicle& car = addNitroCar("Player", true);
    car.object().broadcast("AutoNitroStart");
    // The moment at which a computer car would be at its peak of 3.5.
    run(1.5f);
    EXPECT_FLOAT_EQ(car.dragCoeffMultiplayer, 1);
    EXPECT_FALSE(light(car).isActivated);
}

TEST_F(NitroTest, ASceneWithANitroThatCannotWorkIsRefusedWithTheFieldNamed) {
    // Registered before the first load, so that a refusal comes from the field's value and not
    // from an unknown type name.
    registerCombatComponents();
    registerRenderComponents();
    struct Case {
        const char* component;
        const char* expected;
    };
    // One bad field per row. Zero is refused where the value is a length of time, as the
    // updateInterval row shows, while regenerationSpeed is refused for being negative.
    const Case cases[] = {
        {R"({"type": "ManualNitro", "fields": {"updateInterval": 0}})",
         "Car: ManualNitro.updateInterval: must be above 0 s"},
        {R"({"type": "ManualNitro", "fields": {"useTime": -5}})",
         "Car: ManualNitro.useTime: must be above 0 s"},
        {R"({"type": "ManualNitro", "fields": {"regenerationSpeed": -1}})",
         "Car: ManualNitro.regenerationSpeed: must not be negative"},
        {R"({"type": "NitroController", "fields": {"AutoNitroTime": -3}})",
         "Car: NitroController.AutoNitroTime: must be above 0 s"},
    };
    const std::filesystem::path file = std::filesystem::temp_directory_path() /
                                       ("ironlap-nitro-refused-" + std::to_string(getpid()) + ".json");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.expected);
        // Wraps the row's component in a scene with a single car, whose name opens the expected
        // message. The temporary stream is closed by the end of the statement, before the file is
        // loaded.
        std::ofstream(file) << R"({"objects": [{"name": "Car", "components": [)" << c.component << "]}]}";
        diagnostics.clear();
        EXPECT_FALSE(world.loadSceneFile(file, "Refused"));
        EXPECT_TRUE(diagnostics.has(Severity::Error, c.expected));
    }
    // Reached even when a row fails, because the checks in the loop don't stop the test.
    std::filesystem::remove(file);
}

}  // namespace
}  // namespace ironlap::testing
