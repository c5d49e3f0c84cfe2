// The handling tuning panel in Level1, headless: absent unless the game runs with --tuning; with
// it, on the player's car, showing the car's values, changed by dragging its sliders on the
// screen, clamped at its ends, and readable on the reference screen and a phone-sized one.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>

#include "app/GameSetup.h"
#include "core/CustomEventHandler.h"
#include "platform/engine/Diagnostics.h"
#include "platform/input/ScriptedInputBackend.h"
#include "platform/physics/RigidBody.h"
#include "platform/render/Font.h"
#include "platform/store/MemorySettingsStore.h"
#include "platform/store/SettingsStore.h"
#include "platform/ui/Label.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Sprite.h"
#include "platform/ui/UiSystem.h"
#include "ui/SteerButtons.h"
#include "vehicle/CarSettingsController.h"
#include "vehicle/SimpleVehicle.h"

namespace ironlap {
namespace {

using C = CarSettingsController;

/// One row of the panel: its object, the car's value it shows and the slider's maximum.
struct Row {
    const char* name;
    std::function<float(SimpleVehicle&, RigidBody&)> value;
    float max;
    float offset = 0;  ///< the slider shows value + offset (the centre of mass)
};

const std::vector<Row>& rows() {
    static const std::vector<Row> table = {
        {"Turn", [](SimpleVehicle& c, RigidBody&) { return c.mobileStearingCoeff; }, 500},
        {"Angle", [](SimpleVehicle& c, RigidBody&) { return c.maxStearingAngle; }, 45},
        {"Drag", [](SimpleVehicle& c, RigidBody&) { return c.dragCoeff; }, 300},
        {"Torque", [](SimpleVehicle& c, RigidBody&) { return c.torqueLowerByStearingCoeff; }, 1000},
        {"Angular", [](SimpleVehicle&, RigidBody& b) { return b.angularDrag(); }, 20},
        {"MassZ", [](SimpleVehicle&, RigidBody& b) { return b.centreOfMass().z; }, 4, 2},
        {"TurnCoeff", [](SimpleVehicle& c, RigidBody&) { return c.fakeTurnCoeff; }, 500},
        {"SideForce", [](SimpleVehicle& c, RigidBody&) { return c.sideForce; }, 1e7f},
        {"TorqueForce", [](SimpleVehicle& c, RigidBody&) { return c.torqueForce; }, 1e5f},
    };
    return table;
}

class TuningPanelTest : public ::testing::Test {
protected:
    DiagnosticCapture diagnostics;
    ScriptedInputBackend* input = nullptr;
    std::unique_ptr<World> world;

    void load(bool tuning) {
        installSettingsStore(std::make_unique<MemorySettingsStore>());
        TuningPanelPlacer::showOnPlayerCar = tuning;
        world = makeHeadlessWorld({1, false}, &input);
        ASSERT_TRUE(world->loadSceneNow("Level1"));
        UiSystem::of(*world)->setScreenSize({1280, 720});
        world->runFrame(1.0f / 60);
    }
    void TearDown() override {
        world.reset();
        TuningPanelPlacer::showOnPlayerCar = false;
        CustomEventHandler::clearAll();
    }
    SimpleVehicle& player() { return *world->find("Cars/Car1")->getComponent<SimpleVehicle>(); }
    RigidBody& body() { return *player().body(); }
    Slider* slider(const Row& row) {
        SceneObject* o = world->find(std::string("HUD/TuningPanel/") + row.name + "/Slider");
        return o ? o->getComponent<Slider>() : nullptr;
    }
    const std::string& label(const Row& row) {
        return world->find(std::string("HUD/TuningPanel/") + row.name + "/Value")
            ->getComponent<Label>()
            ->text;
    }
    /// Drags the slider's thumb to `share` of its length, as a finger does on the screen.
    void drag(Slider& s, float share) {
        const ScreenRect r = s.screenRect();
        const UiScreen screen = UiScreen::of(*world);
        const Vec2 y{0, r.y + r.height / 2};
        input->touchBegin(1, screen.toScreen({r.x + r.width * 0.5f, y.y}));
        world->runFrame(1.0f / 60);
        input->touchMove(1, screen.toScreen({r.x + r.width * share, y.y}));
        world->runFrame(1.0f / 60);
        input->touchEnd(1);
        world->runFrame(1.0f / 60);
    }
};

TEST_F(TuningPanelTest, WithoutTheOptionNoRaceShowsIt) {
    load(false);
    EXPECT_EQ(world->find("HUD/TuningPanel"), nullptr);
    EXPECT_TRUE(world->findComponents<CarSettingsController>().empty());
    EXPECT_FALSE(player().settingsController);
}

TEST_F(TuningPanelTest, ItShowsThePlayersCarAsItStarted) {
    load(true);
    ASSERT_NE(world->find("HUD/TuningPanel"), nullptr);
    const C* panel = world->find("HUD/TuningPanel")->getComponent<C>();
    EXPECT_EQ(panel->vehicle.get(), &player());
    EXPECT_EQ(player().settingsController.get(), panel);
    EXPECT_TRUE(panel->carStarted);
    for (const Row& row : rows()) {
        SCOPED_TRACE(row.name);
        Slider* s = slider(row);
        ASSERT_NE(s, nullptr);
        EXPECT_TRUE(s->isVisible());
        const float v = row.value(player(), body());
        EXPECT_NEAR(s->value, std::min(1.0f, (v + row.offset) / row.max), 1e-6);
        EXPECT_EQ(label(row), C::formatValue(v));
    }
    // The car sets its centre of mass to 0 forward at its start: the slider in the middle.
    EXPECT_FLOAT_EQ(slider(rows()[5])->value, 0.5f);
    EXPECT_EQ(label(rows()[5]), ".00");
    EXPECT_EQ(world->findComponents<C>().size(), 1u);  // the player's car alone
}

TEST_F(TuningPanelTest, DraggingASliderWritesTheCarsValueAndItsLabel) {
    load(true);
    for (const Row& row : rows()) {
        SCOPED_TRACE(row.name);
        Slider* s = slider(row);
        drag(*s, 0.75f);
        const float expected = row.max * 0.75f - row.offset;
        EXPECT_NEAR(row.value(player(), body()), expected, row.max * 1e-4);
        EXPECT_EQ(label(row), C::formatValue(row.value(player(), body())));
    }
    EXPECT_EQ(label(rows()[1]), "33.75");  // 0.75 of 45 degrees
    EXPECT_EQ(label(rows()[5]), "1.00");   // the centre of mass 1 m forward
    // The centre of mass keeps its side and up coordinates.
    EXPECT_FLOAT_EQ(body().centreOfMass().y, -0.75f);
    EXPECT_FLOAT_EQ(body().centreOfMass().x, 0);
}

TEST_F(TuningPanelTest, BadValuesClampAndAPanelNotStartedChangesNothing) {
    load(true);
    C& panel = *world->find("HUD/TuningPanel")->getComponent<C>();
    panel.OnAngleSliderChange(1.5f);  // beyond the end: the maximum
    EXPECT_FLOAT_EQ(player().maxStearingAngle, 45);
    panel.OnAngleSliderChange(-3);
    EXPECT_FLOAT_EQ(player().maxStearingAngle, 0);
    EXPECT_EQ(label(rows()[1]), ".00");
    panel.OnAngleSliderChange(std::nanf(""));  // not a number: ignored
    EXPECT_FLOAT_EQ(player().maxStearingAngle, 0);
    panel.OnMassOffsetSliderChange(2);
    EXPECT_FLOAT_EQ(body().centreOfMass().z, 2);

    // A car value above the slider's maximum: the slider stands at its end, the label tells the truth.
    player().sideForce = 3e7f;
    player().torqueForce = -5;
    panel.CarHaveStarted();
    EXPECT_FLOAT_EQ(slider(rows()[7])->value, 1);
    EXPECT_EQ(label(rows()[7]), "30000000.00");
    EXPECT_FLOAT_EQ(slider(rows()[8])->value, 0);

    // Before the car has started the sliders are locked.
    panel.carStarted = false;
    const float drag0 = player().dragCoeff, torque0 = player().torqueLowerByStearingCoeff;
    panel.OnDragSliderChange(0.5f);
    drag(*slider(rows()[3]), 0.9f);
    EXPECT_EQ(player().dragCoeff, drag0);
    EXPECT_EQ(player().torqueLowerByStearingCoeff, torque0);
}

TEST_F(TuningPanelTest, TheLabelsReadLikeTheirPattern) {
    const std::pair<float, const char*> cases[] = {
        {0, ".00"},  {0.5f, ".50"},      {-0.5f, "-.50"}, {-0.001f, ".00"},
        {1, "1.00"}, {12.345f, "12.35"}, {-2, "-2.00"},   {5000000, "5000000.00"},
    };
    for (const auto& [value, text] : cases) EXPECT_EQ(C::formatValue(value), text) << value;
    EXPECT_FLOAT_EQ(C::SliderToValue(0.25f, 0, 20), 5);
    C::UpdateLabel(nullptr, 3);  // no label: nothing
    C::SetSliderProgress(nullptr, 3, 0, 1);
}

// On the reference screen and on a phone-sized window the panel sits whole on the screen, clear
// of the HUD's corner pieces, with text a player can read.
TEST_F(TuningPanelTest, ItIsReadableOnTheReferenceScreenAndOnAPhone) {
    load(true);
    for (const Vec2 size : {Vec2{1280, 720}, Vec2{800, 450}, Vec2{1200, 540}}) {
        SCOPED_TRACE(size.x);
        UiSystem::of(*world)->setScreenSize(size);
        const UiScreen screen = UiScreen::of(*world);
        const ScreenRect panel = world->find("HUD/TuningPanel")->getComponent<Sprite>()->screenRect();
        EXPECT_GE(panel.x, 0);
        EXPECT_GE(panel.y, 0);
        EXPECT_LE(panel.y + panel.height, screen.size.y);
        auto overlaps = [](const ScreenRect& a, const ScreenRect& b) {
            return a.x < b.x + b.width && b.x < a.x + a.width && a.y < b.y + b.height && b.y < a.y + a.height;
        };
        for (const char* piece : {"HUD/LevelPanel", "HUD/Button Nitro", "HUD/PauseButton"}) {
            const SceneObject* o = world->find(piece);
            ASSERT_NE(o, nullptr) << piece;
            for (const Widget* w : o->getComponentsInChildren<Widget>())
                EXPECT_FALSE(overlaps(panel, w->screenRect())) << w->object().path();
        }
        const SteerButtons* steer = world->find("HUD/SteerButtons")->getComponent<SteerButtons>();
        EXPECT_FALSE(overlaps(panel, steer->leftButtonRect()));
        // Every text at least 10 real pixels high as drawn: the UI font's size after the label
        // shrinks it to fit its rectangle (a caption or a value of 10,000,000.00).
        const std::shared_ptr<Font> font = Font::defaultFont();
        ASSERT_TRUE(font);
        for (Label* l : world->find("HUD/TuningPanel")->getComponentsInChildren<Label>()) {
            if (l->object().name() == "Value") l->setText(C::formatValue(1e7f));
            const ScreenRect r = l->screenRect();
            const float px = l->scaledFontSize() * screen.scale;
            const Vec2 measured = font->measure(l->text, px);
            const float fit = std::min(
                {1.0f, r.width * screen.scale * 0.96f / measured.x, r.height * screen.scale / measured.y});
            EXPECT_GE(px * fit, 11) << l->object().path() << " '" << l->text << "'";
        }
    }
}

}  // namespace
}  // namespace ironlap
