// The race HUD as authored (templates/race/Hud.json) on a headless world: where its pieces sit on
// screens of three shapes, the messages the bus events bring up and take down, the buttons that
// the player holds, the counters the car's parts are handed, text that fits its panel, and a
// steady frame that allocates nothing.
#include <gtest/gtest.h>

#include "HudFixture.h"
#include "combat/MachineGun.h"
#include "core/CustomEventHandler.h"
#include "platform/render/Camera.h"
#include "platform/render/Font.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "platform/ui/Slider.h"
#include "platform/ui/UiComponents.h"
#include "progression/ProgressionComponents.h"
#include "support/AllocationCount.h"
#include "ui/GameMessages.h"
#include "ui/GameUiComponents.h"
#include "ui/HudButton.h"
#include "ui/HudLabels.h"
#include "ui/ReferenceScreen.h"
#include "ui/ScreenFollowers.h"
#include "ui/SteerButtons.h"
#include "ui/UnitHUD.h"

namespace ironlap::testing {
namespace {

/// Hears what the HUD's buttons broadcast to the player's car.
class ButtonProbe : public Component {
public:
    int rocketPressed = 0, rocketReleased = 0, nitroPressed = 0, nitroReleased = 0;
    static void describe(ComponentType<ButtonProbe>& t) {
        t.name("ButtonProbe")
            .message("RocketButtonPressed", &ButtonProbe::RocketButtonPressed)
            .message("RocketButtonReleased", &ButtonProbe::RocketButtonReleased)
            .message("NitroButtonPressed", &ButtonProbe::NitroButtonPressed)
            .message("NitroButtonReleased", &ButtonProbe::NitroButtonReleased);
    }
    void RocketButtonPressed() { ++rocketPressed; }
    void RocketButtonReleased() { ++rocketReleased; }
    void NitroButtonPressed() { ++nitroPressed; }
    void NitroButtonReleased() { ++nitroReleased; }
};

/// The distances of a rectangle from the screen's four edges, UI px: left, top, right, bottom.
Vec4 gaps(const ScreenRect& r, Vec2 screen) {
    return {r.x, r.y, screen.x - (r.x + r.width), screen.y - (r.y + r.height)};
}

class HudTemplateTest : public HudTest {
protected:
    SimpleVehicle& player = car("Player");
    SceneObject& launcher = world.createObject("RocketLauncher", &player.object());
    ButtonProbe& probe = launcher.addComponent<ButtonProbe>();
    MachineGun& gun = world.createObject("Turret", &player.object()).addComponent<MachineGun>();
    SceneObject* hud = nullptr;

    explicit HudTemplateTest(Vec2 screenSize = {1280, 720}) : HudTest(screenSize) {
        registerUiComponents();
        registerGameUiComponents();
        registerProgressionComponents();  // the coin counter
        world.createObject("Main Camera").addComponent<Camera>();
        SceneObject* prototype = world.loadTemplate("templates/race/Hud.json");
        EXPECT_NE(prototype, nullptr);
        if (prototype) hud = &world.instantiate(*prototype);
        frames(2);
    }
    ~HudTemplateTest() override { CustomEventHandler::clearAll(); }

    SceneObject& part(const char* name) {
        SceneObject* o = world.find(name);
        EXPECT_NE(o, nullptr) << name;
        return o ? *o : *hud;
    }
    template <class T>
    T& widget(const char* name) {
        T* w = part(name).getComponent<T>();
        EXPECT_NE(w, nullptr) << name;
        return *w;
    }
    Vec2 uiSize() { return ReferenceScreen::of(world).size; }
    Vec2 onScreen(const ScreenRect& r) {
        return ReferenceScreen::of(world).toScreen({r.x + r.width * 0.5f, r.y + r.height * 0.5f});
    }
    /// The gaps of every corner and edge piece of the HUD, by name.
    std::vector<std::pair<std::string, Vec4>> layout() {
        const Vec2 size = uiSize();
        const SteerButtons& steer = widget<SteerButtons>("SteerButtons");
        std::vector<std::pair<std::string, Vec4>> out = {
            {"Level", gaps(widget<Label>("Level").screenRect(), size)},
            {"Place", gaps(widget<Label>("Place").screenRect(), size)},
            {"PauseButton", gaps(widget<Button>("PauseButton").screenRect(), size)},
            {"steer left", gaps(steer.leftButtonRect(), size)},
            {"steer right", gaps(steer.rightButtonRect(), size)},
            {"GunButton", gaps(part("GunButton").getComponent<Widget>()->screenRect(), size)},
            {"AmmoLabel", gaps(widget<Label>("AmmoLabel").screenRect(), size)},
            {"Button Rocket", gaps(widget<HudButton>("Button Rocket").screenRect(), size)},
            {"RocketAmmoLabel", gaps(widget<Label>("RocketAmmoLabel").screenRect(), size)},
            {"Button Nitro", gaps(widget<HudButton>("Button Nitro").screenRect(), size)},
            {"ArrowOffset", gaps(part("ArrowOffset").getComponent<Widget>()->screenRect(), size)},
        };
        return out;
    }
};

TEST_F(HudTemplateTest, EveryCornerAndEdgePieceKeepsToItsEdgesOnEachScreenShape) {
    const auto wide = layout();  // 16:9, the reference
    struct Shape {
        Vec2 screen;
        Vec2 uiSize;
    };
    // 20:9 phone: 320 UI px more across; 4:3 tablet: 240 more down.
    for (const Shape& shape : {Shape{{1200, 540}, {1600, 720}}, Shape{{1024, 768}, {1280, 960}}}) {
        screen->setScreenSize(shape.screen);
        frames(1);
        SCOPED_TRACE(::testing::Message() << shape.screen.x << "x" << shape.screen.y);
        EXPECT_NEAR(uiSize().x, shape.uiSize.x, 0.5f);
        EXPECT_NEAR(uiSize().y, shape.uiSize.y, 0.5f);
        const auto now = layout();
        for (size_t i = 0; i < now.size(); ++i) {
            const auto& [name, g] = now[i];
            const Vec4 before = wide[i].second;
            // The nearer edge of each axis keeps its distance.
            const float x = before.x < before.z ? g.x - before.x : g.z - before.z;
            const float y = before.y < before.w ? g.y - before.y : g.w - before.w;
            if (name == "PauseButton")
                EXPECT_NEAR(g.x, g.z, 0.5f) << "the pause button stays centred across";
            else
                EXPECT_NEAR(x, 0, 0.5f) << name << " left its side edge";
            EXPECT_NEAR(y, 0, 0.5f) << name << " left its top or bottom edge";
        }
    }
    // On the phone shape the steer buttons sit 40 px from the side edges, under the thumbs.
    screen->setScreenSize({1200, 540});
    frames(1);
    const SteerButtons& steer = widget<SteerButtons>("SteerButtons");
    EXPECT_NEAR(steer.leftButtonRect().x, 40, 0.5f);
    EXPECT_NEAR(uiSize().x - steer.rightButtonRect().x - steer.rightButtonRect().width, 40, 0.5f);
}

TEST_F(HudTemplateTest, BusEventsBringUpTheirMessageAndTakeItDownAgain) {
    struct Case {
        GameEvent& event;
        const char* label;
        const char* text;
        float showing;  // s
    };
    using C = CustomEventHandler;
    const Case cases[] = {
        {C::PlayerNitroActivated, "Messages", "NITRO!", 1.5f},
        {C::PlayerNitroDepleted, "Messages", "NITRO EMPTY", 1.5f},
        {C::PlayerNitroAborted, "Messages", "NITRO RECHARGING", 1.5f},
        {C::PlayerBoostAdded, "Messages", "+ NITRO", 1.5f},
        {C::PlayerAmmoAdded, "Messages", "+ AMMO", 1.5f},
        {C::EmptyClip, "Messages", "OUT OF AMMO", 1.5f},
        {C::PlayerOutOfAmmo, "Messages", "OUT OF AMMO", 1.5f},
        {C::PlayerRepaired, "Messages", "REPAIRED", 1.5f},
        {C::PlayerShieldActivated, "Messages", "SHIELD ON", 1.5f},
        {C::PlayerRocketTriggered, "Warning", "MISSILE BEHIND YOU!", 2.5f},
        {C::PlayerFrozen, "FrozenMessage", "Your Car Has Been Frozen. Tap Quickly to Break", 2.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        const Label& label = widget<Label>(c.label);
        EXPECT_FALSE(label.isVisible()) << "hidden until its event";
        c.event.raise();
        frames(1);
        EXPECT_TRUE(label.isVisible());
        EXPECT_EQ(label.text, c.text);
        frames(static_cast<int>(c.showing * 60) - 6);
        EXPECT_TRUE(label.isVisible()) << "still up just before its time";
        frames(8);
        EXPECT_FALSE(label.isVisible()) << "down after " << c.showing << " s";
    }
    // A paused game holds the message up.
    C::PlayerRepaired.raise();
    world.setTimeScale(0);
    frames(300);
    EXPECT_TRUE(widget<Label>("Messages").isVisible());
    world.setTimeScale(1);

    // The frozen message goes at once on a tap or the thaw.
    for (GameEvent* end : {&C::PlayerFrozenTap, &C::PlayerUnfrozen}) {
        C::PlayerFrozen.raise();
        frames(1);
        ASSERT_TRUE(widget<Label>("FrozenMessage").isVisible());
        end->raise();
        EXPECT_FALSE(widget<Label>("FrozenMessage").isVisible());
    }
}

TEST_F(HudTemplateTest, TheMissileAndNitroButtonsTellThePlayersCarWhileHeld) {
    const ScreenRect rocket = widget<HudButton>("Button Rocket").screenRect();
    input->touchBegin(1, onScreen(rocket));
    frames(10);
    EXPECT_EQ(probe.rocketPressed, 1) << "one press however long it is held";
    EXPECT_EQ(probe.rocketReleased, 0);
    EXPECT_TRUE(isPointerOverGameUi(world, {rocket.x + 5, rocket.y + 5}))
        << "a touch there is no tap on the race";
    input->touchEnd(1);
    frames(2);
    EXPECT_EQ(probe.rocketReleased, 1);
    input->touchBegin(2, onScreen(rocket));
    frames(2);
    EXPECT_EQ(probe.rocketPressed, 2) << "the next press";

    // The HUD hidden under a held button lets go of it.
    hud->setActive(false);
    EXPECT_EQ(probe.rocketReleased, 2);
    input->touchEnd(2);
    hud->setActive(true);
    frames(2);

    // The nitro button, by its desktop key; its gauge is set by the nitro alone.
    Slider& gauge = widget<Slider>("Button Nitro");
    gauge.setValue(0.3f);
    input->press("left shift");
    frames(3);
    input->release("left shift");
    frames(1);
    EXPECT_EQ(probe.nitroPressed, 1);
    EXPECT_EQ(probe.nitroReleased, 1);
    input->touchBegin(3, onScreen(gauge.screenRect()));
    frames(2);
    input->touchMove(3, onScreen(gauge.screenRect()) + Vec2(30, 0));
    frames(2);
    input->touchEnd(3);
    frames(1);
    EXPECT_EQ(probe.nitroPressed, 2);
    EXPECT_FLOAT_EQ(gauge.value, 0.3f) << "a finger on the button does not drag its gauge";
    EXPECT_EQ(probe.rocketPressed, 2) << "one button's touch is not another's";
}

TEST_F(HudTemplateTest, TheCarsCountersAreHandedTheirLabelsByName) {
    EXPECT_EQ(gun.ammoLabel.get(), &widget<Label>("AmmoLabel"));
    EXPECT_TRUE(widget<HudLabelLink>("AmmoLabel").linked());
    EXPECT_FALSE(widget<HudLabelLink>("RocketAmmoLabel").linked()) << "this car has no launcher: no error";
    EXPECT_EQ(Label::named(world, "RocketAmmoLabel"), &widget<Label>("RocketAmmoLabel"));
    EXPECT_EQ(Label::named(world, "NoSuchLabel"), nullptr);
    for (const Diagnostic& d : diagnostics->entries())
        EXPECT_EQ(d.text.find("HudLabelLink"), std::string::npos) << d.text;
}

TEST_F(HudTemplateTest, AHealthBarShowsItsCarsNameInFrontOfTheCameraOnly) {
    SimpleVehicle& bot = car("Bot", false);
    bot.nickName = "VIPER";
    SceneObject& bar =
        world.instantiate(*world.loadTemplate("templates/ui/HealthBar.json"), &part("UIPanel - 2D UI"));
    bar.send("SetTarget", &bot.object());
    const UnitHUD& unit = *bar.getComponent<UnitHUD>();
    struct Case {
        Vec3 at;
        bool shows;
    };
    for (const Case& c : {Case{{0, 0, 20}, true}, Case{{0, 0, 3}, false}, Case{{0, 0, -20}, false},
                          Case{{0, 0, 160}, false}, Case{{0, 0, 120}, true}}) {
        bot.object().transform().setPosition(c.at);
        frames(1);
        SCOPED_TRACE(c.at.z);
        EXPECT_EQ(unit.onScreen(), c.shows);
        EXPECT_EQ(bar.getComponent<ProgressBar>()->isVisible(), c.shows);
    }
    EXPECT_FLOAT_EQ(bar.transform().localScale().x, UnitHUD::kMinSize) << "at 120 m the bar is smallest";
    EXPECT_EQ(widget<Label>("Name").text, "VIPER");
    // The bar keeps to the car on the phone shape too (no anchor moves it off).
    screen->setScreenSize({1200, 540});
    bot.object().transform().setPosition({0, 0, 20});
    frames(1);
    const ScreenRect r = bar.getComponent<ProgressBar>()->screenRect();
    EXPECT_NEAR(r.x + r.width * 0.5f, 800, 1) << "in the middle of the 1600 px wide screen";
}

TEST_F(HudTemplateTest, ASteadyFrameOfTheHudAllocatesNothing) {
    // A busy HUD: six health bars in view, the countdown, a message, the needle moving.
    SceneObject* barTemplate = world.loadTemplate("templates/ui/HealthBar.json");
    ASSERT_NE(barTemplate, nullptr);
    for (int i = 0; i < 6; ++i) {
        SimpleVehicle& bot = car("Bot" + std::to_string(i), false);
        bot.object().transform().setPosition(
            {static_cast<float>(i * 3 - 8), 0, 15.0f + static_cast<float>(i) * 6});
        SceneObject& bar = world.instantiate(*barTemplate, &part("UIPanel - 2D UI"));
        bar.send("SetTarget", &bot.object());
    }
    Label& countdown = widget<Label>("CountDown");
    countdown.setText("3");
    countdown.setEnabled(true);
    CustomEventHandler::PlayerRocketTriggered.raise();
    // The needle sweeps, the figures change: once to let the lists grow to their size, then
    // again counting.
    auto sweep = [&] {
        for (int i = 0; i < 60; ++i) {
            part("ArrowOffset").send("SetSpeed", static_cast<float>(i * 3));
            frames(1);
        }
    };
    sweep();
    const long before = allocationCount();
    sweep();
    EXPECT_EQ(allocationCount() - before, 0) << "allocations in 60 frames";
    EXPECT_GT(drawn.size(), 400u) << "the frames drew the HUD";
}

TEST_F(HudTemplateTest, APopUpHidesOneSecondAfterEachTextAndFollowersTrackTheirObject) {
    // Two texts 0.5 s apart: each call hides the pop-up 1 s after itself, so the second text
    // shows for 0.5 s only.
    SceneObject& holder = world.createObject("Notifications");
    SceneObject& popup = world.createObject("Popup", &holder);
    Label& text = popup.addComponent<Label>();
    Notification& note = holder.addComponent<Notification>();
    note.myVisualObj = &popup;
    note.MyLabel = &text;
    popup.setActive(false);
    note.MyText("SOLD");
    frames(30);
    note.MyText("NOT ENOUGH COINS");
    EXPECT_TRUE(popup.activeSelf());
    EXPECT_EQ(text.text, "NOT ENOUGH COINS");
    frames(32);
    EXPECT_FALSE(popup.activeSelf()) << "1 s after the first text";

    // posBar and ScreenLabel put their object where the followed object shows (UI px, y down);
    // clamped, a target behind the camera keeps to the screen's border.
    SceneObject& target = world.createObject("Target");
    target.transform().setPosition({0, 0, 20});
    SceneObject& marker = world.createObject("Marker");
    marker.addComponent<posBar>().actorPos = &target;
    SceneObject& tag = world.createObject("Tag");
    ScreenLabel& label = tag.addComponent<ScreenLabel>();
    label.target = &target;
    frames(1);
    EXPECT_NEAR(marker.transform().position().x, 640, 0.5f);
    EXPECT_NEAR(marker.transform().position().y, 360, 0.5f);
    EXPECT_LT(tag.transform().position().y, 360) << "one metre up";
    target.transform().setPosition({-30, 0, -20});
    label.clampToScreen = true;
    frames(1);
    EXPECT_NEAR(tag.transform().position().x, 1280 * 0.05f, 0.5f)
        << "behind and to the left: the left border";
}

class NarrowHudTest : public HudTemplateTest {
protected:
    NarrowHudTest() : HudTemplateTest({800, 450}) {}
};

TEST_F(NarrowHudTest, TextNeverRunsOutOfItsPanel) {
    // The longest texts the HUD shows, on a phone-sized window.
    widget<Label>("Place").setText("6 / 6");
    CustomEventHandler::PlayerFrozen.raise();
    CustomEventHandler::PlayerNitroAborted.raise();
    CustomEventHandler::PlayerRocketTriggered.raise();
    Label& narrow = widget<Label>("AmmoLabel");
    narrow.setText("A COUNTER FAR TOO LONG FOR ITS BUTTON");
    frames(1);
    const ReferenceScreen s = ReferenceScreen::of(world);
    for (const char* name : {"Place", "FrozenMessage", "Messages", "Warning", "AmmoLabel", "PlaceCaption"}) {
        SCOPED_TRACE(name);
        const Label& label = widget<Label>(name);
        ASSERT_TRUE(label.isVisible());
        const ScreenRect r = label.screenRect();
        const Vec2 lo = s.toScreen({r.x, r.y + r.height}), hi = s.toScreen({r.x + r.width, r.y});
        // The glyphs of this label: drawn in its colour, within its height band.
        int glyphs = 0;
        float left = 1e9f, right = -1e9f;
        for (const UiVertex& v : drawn) {
            if (glm::any(glm::greaterThan(glm::abs(v.colour - label.color), Vec4(1e-3f)))) continue;
            if (v.position.y < lo.y - 1 || v.position.y > hi.y + 1) continue;
            if (std::abs(v.position.x - (lo.x + hi.x) * 0.5f) > (hi.x - lo.x)) continue;  // another label
            ++glyphs;
            left = std::min(left, v.position.x);
            right = std::max(right, v.position.x);
        }
        EXPECT_GT(glyphs, 0);
        EXPECT_GE(left, lo.x - 0.5f);
        EXPECT_LE(right, hi.x + 0.5f);
        if (&label == &narrow) {
            EXPECT_GT(right - left, (hi.x - lo.x) * 0.85f) << "shrunk to fit, not lost";
        }
    }
}

}  // namespace
}  // namespace ironlap::testing
