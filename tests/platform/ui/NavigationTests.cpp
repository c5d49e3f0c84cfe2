// The UI system: keyboard, gamepad and touch on the controls, the focus and its frame, text inputs.

#include <SDL.h>

#include <algorithm>

#include "UiFixture.h"
#include "platform/input/InputSystem.h"
#include "platform/input/ScriptedInputBackend.h"
#include "platform/input/SdlInputBackend.h"
#include "platform/ui/Button.h"
#include "platform/ui/Panel.h"
#include "platform/ui/Slider.h"
#include "platform/ui/TextInput.h"
#include "platform/ui/UiDrawList.h"
#include "platform/ui/UiSystem.h"

namespace ironlap::testing {
namespace {

// Records which of the window's operations ran, in order.
class Flow : public Component {
public:
    std::vector<std::string> calls;
    // Buttons name their operation as text, and this table ties that text to a method. A button
    // made by NavigationTest::button() uses its own name as the operation, so a new button there
    // needs an entry here.
    static void describe(ComponentType<Flow>& t) {
        t.name("Flow")
            .message("Resume", &Flow::Resume)
            .message("Retry", &Flow::Retry)
            .message("Menu", &Flow::Menu)
            .message("Pause", &Flow::Pause)
            .message("OnSubmit", &Flow::OnSubmit);
    }
    void Resume() { calls.push_back("Resume"); }
    void Retry() { calls.push_back("Retry"); }
    void Menu() { calls.push_back("Menu"); }
    void Pause() { calls.push_back("Pause"); }
    void OnSubmit() { calls.push_back("OnSubmit"); }
};

class NavigationTest : public UiTest {
protected:
    ScriptedInputBackend* script = nullptr;
    UiSystem* ui = nullptr;
    Flow* flow = nullptr;
    SceneObject* window = nullptr;
    Button *pause = nullptr, *resume = nullptr, *retry = nullptr, *menu = nullptr;

    void SetUp() override {
        auto backend = std::make_unique<ScriptedInputBackend>();
        // The pointer is taken before the backend moves into the input system, which owns it from
        // then on; the tests keep using it to feed in keys and touches.
        script = backend.get();
        world.addSystem(std::make_unique<InputSystem>(std::move(backend)));
        ui = &UiSystem::install(world);
        // The flow has to exist before the first button() call, which takes it as the target.
        flow = &world.createObject("GameFlow").addComponent<Flow>();
        // The race HUD's pause button, and a pause window over it: resume above retry and menu.
        pause = &button("Pause", {1230, 50}, nullptr);
        pause->isBackButton = true;
        window = &at("PauseWindow", {640, 360});
        Panel& backdrop = window->addComponent<Panel>();
        backdrop.width = 1280;
        backdrop.height = 720;
        // The backdrop covers the whole 1280 x 720 area at a depth between the HUD's 0 and the 11
        // of the window's buttons.
        backdrop.depth = 10;
        resume = &button("Resume", {640, 250}, window);
        resume->isBackButton = true;
        retry = &button("Retry", {540, 400}, window);
        menu = &button("Menu", {740, 400}, window);
    }
    Button& button(const std::string& name, Vec2 centre, SceneObject* parent) {
        SceneObject& o = world.createObject(name, parent);
        // This sets the world position, not one relative to the parent: Menu, made with {740,
        // 400}, is drawn round that very point although its window sits at {640, 360}.
        o.transform().setPosition(Vec3(centre, 0));
        Button& b = o.addComponent<Button>();
        b.target = &flow->object();
        b.operation = name;
        b.width = 160;
        b.height = 60;
        b.depth = parent ? 11 : 0;
        return b;
    }
    void tap(const std::string& key) {
        script->tap(key);
        // The frames run here so that the UI has dealt with the key before the caller checks
        // anything.
        frames(2);
    }
    std::vector<std::string>& calls() { return flow->calls; }
};

TEST_F(NavigationTest, TabWalksTheActiveWindowsButtonsAndEnterPressesTheFocusedOne) {
    EXPECT_EQ(ui->focused(), nullptr);
    tap("tab");
    EXPECT_EQ(ui->focused(), resume) << "the HUD under the window is out of reach";
    tap("tab");
    tap("tab");
    EXPECT_EQ(ui->focused(), menu);
    tap("tab");
    EXPECT_EQ(ui->focused(), resume) << "wraps round";
    // Shift is held with press and release rather than tapped, so it is still down while Tab is
    // handled. Tab then goes backwards, from resume round to menu.
    script->press("left shift");
    tap("tab");
    script->release("left shift");
    EXPECT_EQ(ui->focused(), menu);
    tap("return");
    EXPECT_EQ(calls(), std::vector<std::string>{"Menu"});

    // The focus is drawn: a frame of four bars round the button, in the focus colour.
    const UiDrawList list = buildUiDrawList(world);
    // The near edges start huge and the far edges at zero, so the first bar replaces all four and
    // later bars can only widen the frame.
    ScreenRect frame{1e9f, 1e9f, 0, 0};
    int bars = 0;
    for (const UiDrawItem& item : list.items)
        if (item.color == ui->focusColor) {
            ++bars;
            frame.x = std::min(frame.x, item.rect.x);
            frame.y = std::min(frame.y, item.rect.y);
            frame.width = std::max(frame.width, item.rect.x + item.rect.width);
            frame.height = std::max(frame.height, item.rect.y + item.rect.height);
        }
    EXPECT_EQ(bars, 4);
    // The button is 160 x 60 round {740, 400} and the frame stands 8 px outside it: left 652, top
    // 362, right 828, bottom 438.
    EXPECT_EQ(frame, (ScreenRect{740 - 80 - 8, 400 - 30 - 8, 740 + 80 + 8, 400 + 30 + 8}))
        << "(the right and bottom edges stand in width and height)";
}

TEST_F(NavigationTest, ArrowsMoveToTheNearestButtonThatWayAndStayWithTheGameWithoutAWindow) {
    tap("down");
    EXPECT_EQ(ui->focused(), resume) << "the first move shows the focus";
    tap("down");
    // Retry (x 540) and menu (x 740) are both 150 px below resume and 100 px to the side of its x
    // of 640, so moving either button can change this result.
    EXPECT_EQ(ui->focused(), retry) << "below resume, retry is nearer the line than menu";
    tap("right");
    EXPECT_EQ(ui->focused(), menu);
    tap("right");
    // The HUD's pause button at x 1230 is further right, but it doesn't belong to the active
    // window.
    EXPECT_EQ(ui->focused(), menu) << "nothing further right";
    tap("up");
    EXPECT_EQ(ui->focused(), resume);
    EXPECT_TRUE(calls().empty());

    window->setActive(false);  // back in the race: the arrows steer
    // The focus is dropped by the UI system during a frame, not by setActive() itself.
    frames(1);
    EXPECT_EQ(ui->focused(), nullptr) << "a hidden button loses the focus";
    tap("left");
    // Enter has nothing to press here: the left arrow before it gave no HUD button the focus.
    tap("return");
    EXPECT_EQ(ui->focused(), nullptr);
    tap("gamepad dpad up");
    EXPECT_EQ(ui->focused(), pause) << "the d-pad still reaches the HUD";
    EXPECT_TRUE(calls().empty());
}

TEST_F(NavigationTest, LeftAndRightTurnAFocusedSlider) {
    SceneObject& bar = world.createObject("Slider - Music", window);
    bar.transform().setPosition({640, 550, 0});  // below retry and menu
    Slider& music = bar.addComponent<Slider>();
    music.setValueWithoutNotify(0.5f);
    music.depth = 11;
    tap("tab");
    tap("down");
    tap("down");
    EXPECT_EQ(ui->focused(), &music);
    tap("right");
    tap("gamepad dpad right");
    // Each press moves the value by 0.1: 0.5 becomes 0.7 after two to the right, then 0.6 after
    // one to the left. The tolerance absorbs float rounding.
    EXPECT_NEAR(music.value, 0.7f, 1e-5f);
    tap("left");
    EXPECT_NEAR(music.value, 0.6f, 1e-5f);
    EXPECT_EQ(ui->focused(), &music) << "it keeps the focus";
    tap("up");
    // Up and down still move the focus; a slider takes only left and right for itself.
    EXPECT_NE(ui->focused(), &music);
}

TEST_F(NavigationTest, BackKeysPressTheActiveWindowsBackButton) {
    for (const char* key : {"escape", "gamepad b", "gamepad start"}) tap(key);
    // Flow only records the call and doesn't close the window, so resume is still there for the
    // second and third key. Pause is a back button too, but stays out of it while the window is
    // active.
    EXPECT_EQ(calls(), (std::vector<std::string>{"Resume", "Resume", "Resume"}));
    window->setActive(false);
    tap("escape");
    EXPECT_EQ(calls().back(), "Pause") << "without a window: the HUD's back button";
    resume->isBackButton = false;
    window->setActive(true);
    calls().clear();
    tap("escape");
    EXPECT_TRUE(calls().empty()) << "a window without a back button ignores the key";
}

TEST_F(NavigationTest, GamepadAPressesAndTheStickMovesInsideAWindow) {
    tap("gamepad a");
    EXPECT_EQ(ui->focused(), resume) << "the first press only shows the focus";
    tap("gamepad stick down");
    tap("gamepad stick right");
    tap("gamepad a");
    // Down goes to retry and right to menu. Menu being the only call also shows that the first
    // press of A didn't trigger resume.
    EXPECT_EQ(calls(), std::vector<std::string>{"Menu"});
}

TEST_F(NavigationTest, TouchesClickTheButtonTheyComeUpOnAtAnyScreenSize) {
    window->setActive(false);
    // The UI is 720 px high, so the scale is 540 / 720 = 0.75 and the width 1200 / 0.75 = 1600.
    ui->setScreenSize({1200, 540});  // 20:9: 1600 x 720 UI px
    pause->anchor = UiAnchor::TopRight;
    const UiScreen s = ui->screen();
    // Pause was placed at x 1230 of 1280, 50 px from the right edge. Anchored to the top right it
    // keeps that distance, which puts it at x 1550 here.
    const Vec2 onPause = s.toScreen({1600 - 50, 50});
    script->tapAt(onPause);
    frames(2);
    EXPECT_EQ(calls(), std::vector<std::string>{"Pause"});
    // Down on the button, dragged off, up elsewhere: no click.
    script->touchBegin(3, onPause);
    frames(1);
    script->touchMove(3, s.toScreen({800, 360}));
    script->touchEnd(3);
    frames(2);
    EXPECT_EQ(calls().size(), 1u);
    // A slider follows the finger that went down on it.
    Slider& volume = at("Slider - Music", {800, 600}).addComponent<Slider>();
    volume.width = 200;
    volume.height = 30;
    volume.anchor = UiAnchor::TopLeft;  // placed in UI px from the corner
    script->touchBegin(4, s.toScreen({750, 600}));
    frames(1);
    // The bar is 200 wide round x 800, so it starts at 700 and x 750 gives 50 / 200 = 0.25.
    EXPECT_NEAR(volume.value, 0.25f, 1e-4f);
    // y 640 is below the bar, which ends at 615, yet the finger keeps hold of the slider: x 850
    // gives 150 / 200 = 0.75.
    script->touchMove(4, s.toScreen({850, 640}));
    frames(1);
    EXPECT_NEAR(volume.value, 0.75f, 1e-4f);
    script->touchEnd(4);
    frames(1);
}

TEST_F(NavigationTest, TextInputTakesTypedTextBackspaceAndEnter) {
    window->setActive(false);
    TextInput& name = at("NameInput", {640, 300}).addComponent<TextInput>();
    name.submitTarget = &flow->object();
    name.submitOperation = "OnSubmit";
    name.characterLimit = 5;
    name.placeholder = "YOUR NAME";
    script->type("ignored");
    frames(1);
    EXPECT_EQ(name.value, "") << "typing goes nowhere while no field has the focus";
    script->tapAt(ui->screen().toScreen({640, 300}));
    frames(2);
    EXPECT_TRUE(name.isSelected());
    EXPECT_TRUE(script->textInputOn()) << "the backend is asked for text input (the on-screen keyboard)";
    // The control character is dropped on entry, so the backspace removes the "o" and leaves "j".
    // Had it been kept, the backspace would have removed it and left "jo".
    script->type("jo\x01");
    script->tap("backspace");
    frames(2);
    script->type("\xC3\xA9lise!");  // "élise!": the limit of 5 characters cuts the "!"
    frames(1);
    EXPECT_EQ(name.value, "j\xC3\xA9lis");
    // The limit and length() count characters, not bytes: after "j" there is room for é, l, i and
    // s, which makes 5 characters in 6 bytes.
    EXPECT_EQ(name.length(), 5u);
    script->tap("backspace");
    frames(2);
    EXPECT_EQ(name.value, "j\xC3\xA9li");
    tap("return");
    EXPECT_EQ(calls(), std::vector<std::string>{"OnSubmit"});
    EXPECT_FALSE(name.isSelected()) << "Enter submits and lets go";
    // The check that the backend's text input is off comes a frame after the field has let go.
    frames(1);
    EXPECT_FALSE(script->textInputOn());
    tap("return");
    EXPECT_EQ(calls().size(), 1u);
    name.Select();
    tap("escape");
    EXPECT_FALSE(name.isSelected()) << "Escape takes the focus off the field";
    // The window is hidden, so Escape would otherwise press the HUD's back button and add "Pause".
    EXPECT_EQ(calls().size(), 1u) << "and presses nothing";

    // Bytes that are not UTF-8 are kept as U+FFFD, each counted as one character; C1 controls go.
    name.value.clear();
    // FF gives one U+FFFD, C2 85 is a C1 control and vanishes, and the cut-off sequence E2 82
    // gives one U+FFFD per byte. With "a" and "b" that makes 5 characters, so "c" and "d" no
    // longer fit. The literal is split because a hex escape would swallow a following a or b as
    // another digit.
    name.type(
        "\xFF"
        "a\xC2\x85"
        "\xE2\x82"
        "bcd");
    EXPECT_EQ(name.value,
              "\xEF\xBF\xBD"
              "a"
              "\xEF\xBF\xBD\xEF\xBF\xBD"
              "b");
    EXPECT_EQ(name.length(), 5u);

    DiagnosticCapture capture;
    name.submitTarget = nullptr;
    name.submit();
    EXPECT_TRUE(capture.has(Severity::Error, "TextInput 'NameInput' has no submitTarget for 'OnSubmit'"));
}

TEST_F(NavigationTest, TextInputDrawsItsPlaceholderItsTextAndACaretWhileFocused) {
    window->setActive(false);
    TextInput& name = at("NameInput", {640, 300}).addComponent<TextInput>();
    name.placeholder = "YOUR NAME";
    // Lists the texts in drawing order and ends with the number of plain rectangles, so one
    // comparison covers both.
    const auto texts = [&] {
        std::vector<std::string> out;
        int rects = 0;
        for (const UiDrawItem& item : buildUiDrawList(world).items) {
            if (item.kind == UiDrawKind::Text) out.emplace_back(item.text);
            if (item.kind == UiDrawKind::Rect) ++rects;
        }
        out.push_back(std::to_string(rects) + " rects");
        return out;
    };
    EXPECT_EQ(texts(), (std::vector<std::string>{"YOUR NAME", "1 rects"}));
    name.value = "ACE";
    name.Select();
    // One box, one caret and the four bars of the frame make 6. No frame is run in between: the
    // draw list shows the focus as soon as Select() returns.
    EXPECT_EQ(texts(), (std::vector<std::string>{"ACE", "6 rects"})) << "box, caret and the focus frame";
}

// The gamepad through SDL itself: a virtual controller on SDL's joystick layer drives the UI.
TEST(GamepadNavigation, AVirtualControllersDpadAndAButtonWorkTheWindow) {
    World world;
    double clock = 0;
    SdlInputSettings settings;
    // The backend reads the test's own clock, which moves 1/60 s with every frame run below, so
    // the result doesn't hang on real time.
    settings.clock = [&clock] { return clock; };
    world.addSystem(std::make_unique<InputSystem>(std::make_unique<SdlInputBackend>(settings)));
    UiSystem::install(world);
    // Attached after the backend is built, because the test starts no SDL subsystem itself.
    const int device = SDL_JoystickAttachVirtual(SDL_JOYSTICK_TYPE_GAMECONTROLLER, SDL_CONTROLLER_AXIS_MAX,
                                                 SDL_CONTROLLER_BUTTON_MAX, 0);
    ASSERT_GE(device, 0) << SDL_GetError();
    SDL_Joystick* pad = SDL_JoystickOpen(device);
    ASSERT_NE(pad, nullptr) << SDL_GetError();

    Flow& flow = world.createObject("GameFlow").addComponent<Flow>();
    SceneObject& window = world.createObject("PauseWindow");
    window.transform().setLocalPosition({640, 360, 0});
    Panel& backdrop = window.addComponent<Panel>();
    backdrop.width = 600;
    backdrop.height = 400;
    for (const auto& [name, y] : {std::pair{"Resume", 300.0f}, std::pair{"Retry", 420.0f}}) {
        SceneObject& o = world.createObject(name, &window);
        o.transform().setPosition({640, y, 0});
        Button& b = o.addComponent<Button>();
        b.target = &flow.object();
        b.operation = name;
    }
    // One press is two frames, one with the button down and one with it up. A virtual button's new
    // state takes effect when SDL updates its controllers, so the update has to come between
    // setting it and running the frame.
    const auto press = [&](SDL_GameControllerButton button) {
        for (Uint8 down : {Uint8(1), Uint8(0)}) {
            SDL_JoystickSetVirtualButton(pad, button, down);
            SDL_GameControllerUpdate();
            clock += 1.0 / 60;
            world.runFrame(1.0f / 60);
        }
    };
    press(SDL_CONTROLLER_BUTTON_DPAD_DOWN);  // shows the focus on Resume
    press(SDL_CONTROLLER_BUTTON_DPAD_DOWN);
    // The second press down moved the focus from Resume at y 300 to Retry at y 420, so A presses
    // Retry.
    press(SDL_CONTROLLER_BUTTON_A);
    EXPECT_EQ(flow.calls, std::vector<std::string>{"Retry"});
    SDL_JoystickClose(pad);
    SDL_JoystickDetachVirtual(device);
}

}  // namespace
}  // namespace ironlap::testing
