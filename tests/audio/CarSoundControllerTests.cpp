// A car's engine: heard through the loopback device (pitch with the gear's curve, the half-second
// cross-fade, louder near the camera) and followed through the recorder (the gear rules).
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "GameAudioFixture.h"
#include "audio/CarSoundController.h"
#include "vehicle/SimpleVehicle.h"

namespace ironlap::testing {
namespace {

struct TestCarSound {
    SimpleVehicle* vehicle;
    CarSoundController* sound;
};

class CarSoundTest : public GameAudioTest {
protected:
    /// A car that does not drive itself (its gear and curve are the test's), with the engine
    /// sound on its child "EngineSound" and generated clips: gear n a tone of 100 + 100 n Hz.
    TestCarSound addCar(const std::string& name, bool player, Vec3 at = Vec3(0)) {
        SceneObject& root = world.createObject(name);
        root.transform().setPosition(at);
        SimpleVehicle& car = root.addComponent<SimpleVehicle>();
        car.ControlledByPlayer = player;
        car.underControl = false;
        car.FakeGearRatio = {0.1f, 0.15f, 0.2f, 0.24f, 0.27f, 0.28f, 0.3f, 0.32f};
        car.fakeCurrentGear = 0;
        CarSoundController& sound =
            world.createObject("EngineSound", &root).addComponent<CarSoundController>();
        sound.warmingEngineSound = "warm";
        sound.engine1Sound = "gear1";
        sound.engine2Sound = "gear2";
        sound.engine3Sound = "gear3";
        sound.engine4Sound = "gear4";
        sound.engine5Sound = "gear5";
        sound.respawnSound = "respawn";
        sound.ricochetSound = "ricochet";
        sound.bulletHitAudio = "hit";
        return {&car, &sound};
    }
    void addClips() {
        addTone("warm", 100);
        for (int g = 1; g <= 5; ++g) addTone("gear" + std::to_string(g), 100 + 100 * g);
        addTone("respawn", 700, 0.5);
        addTone("ricochet", 800, 0.3);
        addTone("hit", 900, 0.2);
    }
    /// The car through the countdown and released ("GO!"), its gear still 0.
    TestCarSound racingCar(bool player, Vec3 at = Vec3(0)) {
        TestCarSound c = addCar(player ? "Player" : "Bot", player, at);
        frames(1);
        c.vehicle->CountDownStarted();
        CustomEventHandler::CountDownFinished.raise();
        return c;
    }
};

TEST_F(CarSoundTest, TheEnginesPitchFollowsTheGearsCurveAndAGearChangeCrossFadesInHalfASecond) {
    useLoopback();
    addClips();
    TestCarSound car = addCar("Player", true);
    frames(1);
    car.vehicle->CountDownStarted();  // the countdown: the warm-up loop at the player's engine volume
    std::vector<float> heard = (frames(4), hear(12));
    // What one unit of volume of a positional source at the ears reads in one channel (a tone of
    // amplitude 0.5, less OpenAL's panning of a mono source into stereo).
    const float unit = levelAt(heard, 100) / 0.5f;
    EXPECT_GT(unit, 0.2f) << "the warm-up is heard";
    EXPECT_LT(levelAt(heard, 200 * 0.8), 0.01f);

    CustomEventHandler::CountDownFinished.raise();  // "GO!"
    car.vehicle->fakeCurrentGear = 1;
    for (float curve : {0.0f, 0.5f, 1.0f}) {
        car.vehicle->currentAccelerationCurveValue = curve;
        heard = (frames(4), hear(12));
        const double hz = 200 * (0.8 + 0.2 * curve);
        EXPECT_NEAR(levelAt(heard, hz), 0.5f * unit, 0.02f) << "gear 1 at curve " << curve;
        EXPECT_LT(levelAt(heard, 100), 0.01f) << "the warm-up stopped at GO";
        EXPECT_LT(levelAt(heard, hz + 40), 0.03f) << "the pitch is " << hz / 200;
    }

    // Gear 2 with the curve at 0.5: gear 1 keeps its pitch (1.0) and falls to half, gear 2 (at
    // 0.9) rises from silence to full in 0.5 s, then gear 1 is cut.
    car.vehicle->currentAccelerationCurveValue = 0.5f;
    car.vehicle->fakeCurrentGear = 2;
    std::vector<float> fade = hear(42);
    const int window = 3 * kFrameSamples;
    for (int w = 0; w + 1 < 42 / 3; ++w) {
        const std::vector<float> part(fade.begin() + w * window, fade.begin() + (w + 1) * window);
        const float t = (static_cast<float>(w) + 0.5f) * 3 * kFrame;  // s into the fade, mid-window
        const float share = std::min(t / 0.5f, 1.0f);
        const float oldGear = t < 0.5f ? (1 - 0.5f * share) * 0.5f * unit : 0.0f;
        if (std::abs(t - 0.5f) < 0.06f) continue;  // the cut itself falls in this window
        EXPECT_NEAR(levelAt(part, 300 * 0.9), share * 0.5f * unit, 0.02f) << "gear 2 at " << t << " s";
        EXPECT_NEAR(levelAt(part, 200), oldGear, 0.02f) << "gear 1 at " << t << " s";
    }
    EXPECT_FALSE(car.sound->shiftingGear);
}

TEST_F(CarSoundTest, TheGearRules) {
    useRecorder();
    addClips();
    TestCarSound player = racingCar(true);
    TestCarSound bot = racingCar(false, Vec3(10, 0, 0));
    CarSoundController& p = *player.sound;
    CarSoundController& b = *bot.sound;
    EXPECT_EQ(player.vehicle->soundController.get(), &p) << "the controller registers with its car";
    EXPECT_FALSE(p.warmingEngineAudio->isPlaying());

    // From silence straight to gear 5: its loop plays at once, without a cross-fade.
    player.vehicle->fakeCurrentGear = 5;
    frames(1);
    EXPECT_EQ(p.currentGear, 5);
    EXPECT_FALSE(p.shiftingGear);
    EXPECT_TRUE(p.engine5Audio->isPlaying());
    EXPECT_FLOAT_EQ(p.engine5Audio->volume, 0.5f) << "the player's engine volume";

    // At 1.5 times the top speed and a full curve the pitch is 1.1.
    player.vehicle->currentAccelerationCurveValue = 1;
    player.vehicle->carSpeed = 1.5f * player.vehicle->fakeMaxSpeed;
    frames(1);
    EXPECT_NEAR(p.engine5Audio->pitch, 1.1f, 1e-5f);

    // Down from 5 to 4: the old loop plays at pitch 1 while it fades, then stops.
    player.vehicle->carSpeed = 0;
    player.vehicle->fakeCurrentGear = 4;
    frames(1);
    EXPECT_TRUE(p.shiftingGear);
    EXPECT_FLOAT_EQ(p.engine5Audio->pitch, 1);
    EXPECT_TRUE(p.engine4Audio->isPlaying());
    frames(31);
    EXPECT_FALSE(p.shiftingGear);
    EXPECT_FALSE(p.engine5Audio->isPlaying());
    EXPECT_FALSE(p.engine5Audio->enabled());
    EXPECT_FLOAT_EQ(p.engine4Audio->volume, 0.5f);

    // A bot's loops: 0.2 before the first shift, 0.3 (its engine volume) after.
    bot.vehicle->fakeCurrentGear = 1;
    frames(1);
    EXPECT_FLOAT_EQ(b.engine1Audio->volume, 0.2f);
    bot.vehicle->fakeCurrentGear = 2;
    frames(40);
    EXPECT_FLOAT_EQ(b.engine2Audio->volume, 0.3f);
    EXPECT_EQ(b.engine2Audio->minDistance, 5);
    EXPECT_EQ(b.engine2Audio->maxDistance, 25);

    // A gear with no loop (6): the old one fades out and the engine is silent until 1..5 again.
    bot.vehicle->fakeCurrentGear = 6;
    frames(40);
    EXPECT_EQ(b.currentGear, 6);
    for (int g = 1; g <= 5; ++g) EXPECT_FALSE(b.engineAudio(g)->isPlaying()) << g;
    bot.vehicle->fakeCurrentGear = 3;
    frames(40);
    EXPECT_TRUE(b.engine3Audio->isPlaying());

    // A new countdown: every engine loop stops, gear 0, the warm-up again; the six raises of
    // CountDownFinished at "GO!" change nothing after the first.
    bot.vehicle->CountDownStarted();
    EXPECT_EQ(b.currentGear, 0);
    EXPECT_FALSE(b.engine3Audio->isPlaying());
    EXPECT_TRUE(b.warmingEngineAudio->isPlaying());
    frames(1);
    EXPECT_FALSE(b.engine3Audio->isPlaying()) << "the engine waits for GO";
    for (int i = 0; i < 6; ++i) CustomEventHandler::CountDownFinished.raise();
    frames(1);
    EXPECT_FALSE(b.warmingEngineAudio->isPlaying());
    EXPECT_TRUE(b.engine3Audio->isPlaying());
    EXPECT_FALSE(b.shiftingGear) << "from gear 0 the loop starts without a cross-fade";
}

TEST_F(CarSoundTest, ABotsEngineIsLouderAsItComesNearTheCamera) {
    useLoopback();
    addClips();
    world.createObject("Camera").addComponent<SoundListener>();
    TestCarSound bot = racingCar(false, Vec3(0, 0, 24));
    TestCarSound player = racingCar(true, Vec3(0, 0, 40));
    bot.vehicle->fakeCurrentGear = 1;     // 200 Hz at pitch 0.8: 160 Hz
    player.vehicle->fakeCurrentGear = 3;  // 400 Hz at 0.8: 320 Hz
    const std::vector<float> far = (frames(4), hear(12));
    bot.vehicle->object().transform().setPosition(Vec3(0, 0, 6));
    const std::vector<float> near = (frames(4), hear(12));
    // The player's own engine (0.5) is heard in full up to 50 m from the camera; a bot's (0.2)
    // falls off by inverse distance from 5 m: 5/24 of it at 24 m, 5/6 of it at 6 m.
    const float full = levelAt(far, 320);
    EXPECT_GT(full, 0.1f);
    EXPECT_NEAR(levelAt(near, 320), full, 0.01f);
    EXPECT_NEAR(levelAt(far, 160) / full, 0.2f / 0.5f * 5 / 24, 0.02f);
    EXPECT_NEAR(levelAt(near, 160) / full, 0.2f / 0.5f * 5 / 6, 0.03f);
}

TEST_F(CarSoundTest, EffectSoundsShareOneSourceAndLeaveTheRacesRandomNumbersAlone) {
    NullAudioBackend& out = useRecorder();
    addClips();
    TestCarSound car = racingCar(false);
    Random before = world.random();
    car.sound->PlayBulletHitSound();
    car.sound->PlayRicochetSound();
    car.vehicle->object().broadcast("OnRespawn");
    frames(1);
    EXPECT_EQ(before.next(), world.random().next()) << "a sound must not change a race";
    ASSERT_NE(out.lastPlayed("respawn"), nullptr);
    EXPECT_FLOAT_EQ(out.lastPlayed("hit")->volume, 0.3f);
    const PlayedSound& ricochet = *out.lastPlayed("ricochet");
    EXPECT_GE(ricochet.volume, 0.5f);
    EXPECT_GE(ricochet.pitch, 0.7f);
    EXPECT_LE(ricochet.pitch, 1.4f);
    EXPECT_EQ(out.lastPlayed("respawn")->volume, 1);
    EXPECT_TRUE(car.sound->effectAudio->isPlaying());
    EXPECT_EQ(car.sound->effectAudio->clip, "respawn") << "each effect replaces the one before";
    EXPECT_EQ(out.voiceCount(), 1u) << "only the respawn still sounds (the engine is at gear 0)";
}

TEST_F(CarSoundTest, ABrokenClipFileIsReportedOnceWithItsPathAndTheOtherSoundsPlay) {
    const std::filesystem::path root =
        std::filesystem::temp_directory_path() / ("ironlap-car-sound-test-" + std::to_string(getpid()));
    std::filesystem::remove_all(root);
    std::filesystem::create_directories(root / "sounds");
    std::ofstream(root / "sounds/empty.wav").close();                       // zero length
    std::ofstream(root / "sounds/text.wav") << "this is not a sound file";  // wrong format
    {
        // A header whose sound is missing: the file was cut short after 44 bytes.
        std::ifstream good(IRONLAP_SOURCE_DIR "/assets/sounds/engine_1.wav", std::ios::binary);
        std::vector<char> head(44);
        good.read(head.data(), 44);
        std::ofstream(root / "sounds/cut.wav", std::ios::binary).write(head.data(), 44);
    }
    std::filesystem::copy_file(IRONLAP_SOURCE_DIR "/assets/sounds/engine_2.wav",
                               root / "sounds/engine_2.wav");
    for (const char* broken : {"sounds/empty.wav", "sounds/text.wav", "sounds/cut.wav"}) {
        World w{WorldSettings{root}};
        w.addSystem(std::make_unique<AudioSystem>());
        DiagnosticCapture capture;
        std::vector<CarSoundController*> cars;
        for (int i = 0; i < 6; ++i) {
            SceneObject& car = w.createObject("Car" + std::to_string(i));
            SimpleVehicle& v = car.addComponent<SimpleVehicle>();
            v.underControl = false;
            v.FakeGearRatio = {0.1f, 0.15f, 0.2f, 0.24f, 0.27f, 0.28f};
            CarSoundController& s = w.createObject("EngineSound", &car).addComponent<CarSoundController>();
            s.engine1Sound = broken;
            s.engine2Sound = "sounds/engine_2.wav";
            cars.push_back(&s);
        }
        w.runFrame(kFrame);
        for (CarSoundController* s : cars) s->CountDownFinished();
        for (int gear : {1, 2, 1, 2})
            for (int i = 0; i < 40; ++i) {
                for (CarSoundController* s : cars) s->vehicle->fakeCurrentGear = gear;
                w.runFrame(kFrame);
            }
        const std::string path = (root / broken).string();
        int naming = 0;
        for (const auto& e : capture.entries())
            if (e.text.find(path) != std::string::npos) ++naming;
        EXPECT_EQ(naming, 1) << broken << ": one report for six cars and four shifts";
        EXPECT_EQ(capture.count(Severity::Error, "Sound"), 1) << broken;
        EXPECT_TRUE(cars[0]->engine2Audio->isPlaying()) << broken << ": the other gears still sound";
        EXPECT_FALSE(cars[0]->engine1Audio->isPlaying());
    }
    std::filesystem::remove_all(root);
}

}  // namespace
}  // namespace ironlap::testing
