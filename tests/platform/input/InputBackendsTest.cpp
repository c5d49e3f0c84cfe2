// The scripted backend in a World, and the SDL backend fed with synthetic SDL events.

#include <gtest/gtest.h>

#include <SDL.h>

#include <cstdio>

#include "platform/engine/World.h"
#include "platform/input/InputSystem.h"
#include "platform/input/ScriptedInputBackend.h"
#include "platform/input/SdlInputBackend.h"

namespace ironlap {
namespace {

constexpr float kFrame = 1.0f / 60.0f;

// Drives a real World through a backend whose input the test sets by hand.
class ScriptedWorldTest : public ::testing::Test {
protected:
    World world;
    InputSystem* input = nullptr;
    ScriptedInputBackend* script = nullptr;
    void SetUp() override {
        auto backend = std::make_unique<ScriptedInputBackend>();
        // The pointer has to be taken before the move below, which leaves backend null. The World
        // owns the input system, and that owns the backend, so both raw pointers are good for as
        // long as world lives.
        script = backend.get();
        input = &world.addSystem(std::make_unique<InputSystem>(std::move(backend)));
    }
};

// Records what a component sees of the input in its physics steps and frame updates.
class InputProbe : public Component {
public:
    // Entries read "<frame> <event>", in the order in which frameUpdate checks them: keys before
    // touches.
    std::vector<std::string> seen;
    float tiltInPhysics = 0;

protected:
    // Overwritten by each step, so a test sees the tilt of the latest one.
    void physicsStep() override { tiltInPhysics = InputSystem::stateOf(world()).acceleration().x; }
    void frameUpdate() override {
        const InputState& s = InputSystem::stateOf(world());
        const std::string frame = std::to_string(world().time().frameCount);
        if (s.keyDown("left")) seen.push_back(frame + " down");
        if (s.keyUp("left")) seen.push_back(frame + " up");
        for (const Touch& t : s.touches())
            if (t.phase == TouchPhase::Began) seen.push_back(frame + " touch");
    }
};

TEST_F(ScriptedWorldTest, ScriptedStepsHappenAtTheirFramesAndTheWholeFrameSeesThem) {
    InputProbe& probe = world.createObject("Probe").addComponent<InputProbe>();
    script->at(2, [](ScriptedInputBackend& s) { s.press("left"); });
    script->at(5, [](ScriptedInputBackend& s) {
        s.release("left");
        s.tapAt({640, 360});
        s.setTilt(0.4f);
    });
    // Eight frames leave two after the tap begins in frame 6, enough for it to end and leave the
    // list.
    for (int i = 0; i < 8; ++i) world.runFrame(kFrame);
    // Script frames count from 0, the World's frameCount from 1 inside a frame.
    EXPECT_EQ(probe.seen, (std::vector<std::string>{"3 down", "6 up", "6 touch"}));
    EXPECT_FLOAT_EQ(probe.tiltInPhysics, 0.4f) << "physics steps read the tilt";
    EXPECT_EQ(input->touches().size(), 0u) << "the tap ended and went";
}

// A call made between frames is held until the next runFrame. A tap is then down for one frame and
// up in the following one.
TEST_F(ScriptedWorldTest, ImmediateCallsShowFromTheNextFrameAndTapsLastOne) {
    script->tap("y");
    EXPECT_FALSE(input->keyDown("y"));
    world.runFrame(kFrame);
    EXPECT_TRUE(input->keyDown("y"));
    EXPECT_TRUE(input->key("y"));
    world.runFrame(kFrame);
    EXPECT_TRUE(input->keyUp("y"));
    EXPECT_FALSE(input->key("y"));
    script->touchBegin(4, {10, 10});
    world.runFrame(kFrame);
    script->touchMove(4, {30, 10});
    world.runFrame(kFrame);
    ASSERT_EQ(input->touches().size(), 1u);
    EXPECT_EQ(input->touches()[0].phase, TouchPhase::Moved);
    script->touchEnd(4);
    world.runFrame(kFrame);
    // An ended touch stays listed for the frame in which it ends and keeps its last position, here
    // the (30, 10) of the move.
    EXPECT_EQ(input->touches()[0].phase, TouchPhase::Ended);
    EXPECT_EQ(input->touches()[0].position, Vec2(30, 10));
    script->at(0, [](ScriptedInputBackend& s) { s.press("g"); });  // a frame long gone: runs next
    world.runFrame(kFrame);
    EXPECT_TRUE(input->keyDown("g"));
}

// stateOf gives a usable resting state when no InputSystem was added, so components can read input
// without testing for it. The acceleration at rest is (0, 0, -1), not zero.
TEST(InputSystem, AWorldWithoutInputReadsNothing) {
    World world;
    const InputState& s = InputSystem::stateOf(world);
    EXPECT_FALSE(s.key("left"));
    EXPECT_TRUE(s.touches().empty());
    EXPECT_EQ(s.acceleration(), Vec3(0, 0, -1));
}

// Feeds the SDL backend directly, without a World: events go in through handleEvent and reach
// state when frame() polls.
class SdlBackendTest : public ::testing::Test {
protected:
    double clock = 0;
    std::unique_ptr<SdlInputBackend> backend;
    InputState state;
    void SetUp() override {
        SdlInputSettings settings;
        // The backend reads this variable instead of real time, so tilt that turns at a rate per
        // second comes out the same on each run.
        settings.clock = [this] { return clock; };
        backend = std::make_unique<SdlInputBackend>(settings);
    }
    void key(SDL_Keycode code, bool down) {
        SDL_Event e{};
        e.type = down ? SDL_KEYDOWN : SDL_KEYUP;
        e.key.keysym.sym = code;
        backend->handleEvent(e);
    }
    // beginFrame has to come before poll, so that the changes poll writes are still there for the
    // test's checks.
    void frame(double seconds = 1.0 / 60.0) {
        clock += seconds;
        state.beginFrame();
        backend->poll(state, 0);
    }
};

TEST_F(SdlBackendTest, KeysArriveByTheirLowerCaseNames) {
    key(SDLK_LEFT, true);
    key(SDLK_a, true);
    key(SDLK_ESCAPE, true);
    EXPECT_FALSE(state.key("left")) << "queued until the frame starts";
    frame();
    EXPECT_TRUE(state.keyDown("left"));
    EXPECT_TRUE(state.key("a"));
    EXPECT_TRUE(state.keyDown("escape"));
    key(SDLK_a, false);
    frame();
    EXPECT_TRUE(state.keyUp("a"));
    // No further event came for this key: it stays held until its key-up arrives.
    EXPECT_TRUE(state.key("left"));
}

TEST_F(SdlBackendTest, FingersBecomeTouchesAndTouchMadeMouseEventsAreIgnored) {
    SDL_Event down{};
    down.type = SDL_FINGERDOWN;
    down.tfinger.fingerId = 77;
    down.tfinger.x = 0.25f;
    down.tfinger.y = 0.25f;
    backend->handleEvent(down);
    SDL_Event fake{};
    fake.type = SDL_MOUSEBUTTONDOWN;
    // SDL marks the mouse events it makes from touches with this id, which is how the backend can
    // tell them from a real mouse.
    fake.button.which = SDL_TOUCH_MOUSEID;
    fake.button.button = SDL_BUTTON_LEFT;
    backend->handleEvent(fake);
    frame();
    ASSERT_EQ(state.touchCount(), 1u) << "one finger, not a finger and a mouse";
    EXPECT_EQ(state.touches()[0].phase, TouchPhase::Began);
    // The copy keeps finger id 77, which ties the release to the touch that began above.
    SDL_Event up = down;
    up.type = SDL_FINGERUP;
    backend->handleEvent(up);
    frame();
    EXPECT_EQ(state.touches()[0].phase, TouchPhase::Ended);
}

TEST_F(SdlBackendTest, TypedTextLastsOneFrameAndTextInputFollowsWhatTheUiWants) {
    SDL_Event e{};
    e.type = SDL_TEXTINPUT;
    // The bytes C3 A9 are the UTF-8 form of one letter, é, so the test also shows that text passes
    // through whole. Two events in one frame are joined in order.
    std::snprintf(e.text.text, sizeof e.text.text, "%s", "\xC3\xA9t");
    backend->handleEvent(e);
    backend->handleEvent(e);
    frame();
    EXPECT_EQ(state.typedText(), "\xC3\xA9t\xC3\xA9t");
    frame();
    EXPECT_EQ(state.typedText(), "");
    // The wish is only stored in the state; the backend turns SDL's text input on or off at its
    // next poll.
    state.setTextInputWanted(true);
    frame();
    EXPECT_TRUE(SDL_IsTextInputActive());
    state.setTextInputWanted(false);
    frame();
    EXPECT_FALSE(SDL_IsTextInputActive());
}

// A virtual controller on SDL's joystick layer, as a real pad would show up.
class VirtualPadTest : public SdlBackendTest {
protected:
    // -1 means that nothing is attached; TearDown relies on it and on the null pad.
    int device = -1;
    SDL_Joystick* pad = nullptr;
    void SetUp() override {
        // The backend is made first and the pad attached after it, so the tests cover a pad that
        // is plugged in later.
        SdlBackendTest::SetUp();
        device = SDL_JoystickAttachVirtual(SDL_JOYSTICK_TYPE_GAMECONTROLLER, SDL_CONTROLLER_AXIS_MAX,
                                           SDL_CONTROLLER_BUTTON_MAX, 0);
        ASSERT_GE(device, 0) << SDL_GetError();
        pad = SDL_JoystickOpen(device);
        ASSERT_NE(pad, nullptr) << SDL_GetError();
    }
    // Runs even when a check in SetUp failed, hence the two conditions. The pad is closed before
    // its device is detached.
    void TearDown() override {
        if (pad) SDL_JoystickClose(pad);
        if (device >= 0) SDL_JoystickDetachVirtual(device);
    }
    void padFrame() {
        // Values set on a virtual joystick take effect at SDL's next update, so this must come
        // before the poll.
        SDL_GameControllerUpdate();
        frame();
    }
};

TEST_F(VirtualPadTest, ButtonsAndStickDirectionsAreKeysAndAPulledPadLetsGo) {
    SDL_JoystickSetVirtualButton(pad, SDL_CONTROLLER_BUTTON_A, 1);
    SDL_JoystickSetVirtualButton(pad, SDL_CONTROLLER_BUTTON_DPAD_LEFT, 1);
    padFrame();
    EXPECT_TRUE(state.keyDown("gamepad a")) << "a pad plugged in after the start is found";
    EXPECT_TRUE(state.keyDown("gamepad dpad left"));
    SDL_JoystickSetVirtualButton(pad, SDL_CONTROLLER_BUTTON_A, 0);
    SDL_JoystickSetVirtualButton(pad, SDL_CONTROLLER_BUTTON_START, 1);
    padFrame();
    EXPECT_TRUE(state.keyUp("gamepad a"));
    EXPECT_TRUE(state.keyDown("gamepad start"));

    // The stick holds a direction past half way and lets go below 40 %.
    struct Step {
        Sint16 y;
        bool up;
    };
    // Full deflection is 32767 and negative y is up. -20000 (61 %) presses the key, -14000 (43 %)
    // keeps it, -12000 (37 %) lets go, -16000 (49 %) is too little to press it again, and -17000
    // (52 %) does. The order matters, as the answer between 40 and 50 % depends on the step
    // before.
    for (const Step step : {Step{-20000, true}, Step{-14000, true}, Step{-12000, false}, Step{-16000, false},
                            Step{-17000, true}}) {
        SDL_JoystickSetVirtualAxis(pad, SDL_CONTROLLER_AXIS_LEFTY, step.y);
        padFrame();
        EXPECT_EQ(state.key("gamepad stick up"), step.up) << step.y;
        EXPECT_FALSE(state.key("gamepad stick down"));
    }
    SDL_JoystickSetVirtualAxis(pad, SDL_CONTROLLER_AXIS_LEFTX, 32767);
    padFrame();
    EXPECT_STREQ(backend->tiltSource(), "gamepad") << "the stick still tilts";
    EXPECT_NEAR(state.acceleration().x, 1, 1e-3f);

    SDL_JoystickClose(pad);
    // Cleared here, like device below, so that TearDown doesn't close or detach a second time.
    pad = nullptr;
    SDL_JoystickDetachVirtual(device);
    device = -1;
    padFrame();
    // Neither the d-pad button nor the stick was let go before the pad was pulled, so the backend
    // has to release their keys itself.
    EXPECT_FALSE(state.key("gamepad dpad left"));
    EXPECT_FALSE(state.key("gamepad stick up"));
}

TEST_F(SdlBackendTest, KeyboardTiltTurnsAtItsRateAndComesBack) {
    if (std::string(backend->tiltSource()) != "keyboard") GTEST_SKIP() << "a real tilt device is attached";
    key(SDLK_e, true);
    frame(0.1);
    EXPECT_NEAR(state.acceleration().x, 0.25f, 1e-4f) << "2.5 g/s for 0.1 s";
    // Five more frames could add 1.25 g, but the tilt stops at 0.5.
    for (int i = 0; i < 5; ++i) frame(0.1);
    EXPECT_NEAR(state.acceleration().x, 0.5f, 1e-4f) << "held at the emulated tilt";
    key(SDLK_e, false);
    key(SDLK_q, true);
    // From 0.5 to -0.5 is 1 g, which takes 0.4 s at 2.5 g/s: exactly four frames.
    for (int i = 0; i < 4; ++i) frame(0.1);
    EXPECT_NEAR(state.acceleration().x, -0.5f, 1e-4f);
    key(SDLK_q, false);
    // With no key held the tilt returns at the same rate: 0.5 g in 0.2 s.
    for (int i = 0; i < 2; ++i) frame(0.1);
    EXPECT_NEAR(state.acceleration().x, 0, 1e-4f);
    EXPECT_FLOAT_EQ(state.acceleration().z, -1);
}

}  // namespace
}  // namespace ironlap
