/*
 * Checks buttons, panels and sliders one at a time by calling them, or the pointer functions,
 * directly, without running frames. The fixture makes one Flow object whose Receiver records what
 * reaches it: operation names in `calls`, slider values in `values`. Controls are pointed at that
 * object, so a test acts on a control and then compares the record. Wrongly set up buttons are
 * judged by the diagnostics they leave instead.
 */
#include "UiFixture.h"
#include "platform/ui/Button.h"
#include "platform/ui/Panel.h"
#include "platform/ui/Slider.h"
#include "platform/ui/UiPointer.h"

namespace ironlap::testing {
namespace {

class ControlTest : public UiTest {
protected:
    SceneObject& flow = world.createObject("Flow");
    Receiver& receiver = flow.addComponent<Receiver>();

    // The position is the centre, so a button of 100 x 50 at {50, 25} covers x 0 to 100 and y 0 to
    // 50.
    Button& button(const std::string& name, Vec2 centre, int depth = 0) {
        Button& b = at(name, centre).addComponent<Button>();
        b.target = &flow;
        b.operation = "Pressed";
        b.width = 100;
        b.height = 50;
        b.depth = depth;
        return b;
    }
};

TEST_F(ControlTest, ButtonSendsItsOperationToItsTarget) {
    Button& b = button("Pause", {50, 25});
    EXPECT_TRUE(b.click());
    EXPECT_EQ(receiver.calls, std::vector<std::string>{"Pressed"});
    b.isEnabled = false;
    EXPECT_FALSE(b.click());
    // Enabled again first, so that the next refusal can come only from the hidden object.
    b.isEnabled = true;
    b.object().setActive(false);
    EXPECT_FALSE(b.click()) << "a hidden button is not clicked";
    EXPECT_EQ(receiver.calls.size(), 1u);
}

TEST_F(ControlTest, MisauthoredButtonsSayWhatIsMissing) {
    DiagnosticCapture capture;
    Button& b = button("Menu", {50, 25});
    b.operation = "NoSuchOperation";
    EXPECT_FALSE(b.click());
    EXPECT_TRUE(capture.has(Severity::Error, "'NoSuchOperation' sent to 'Flow' has no receiver"));
    b.target = nullptr;
    EXPECT_FALSE(b.click());
    EXPECT_TRUE(capture.has(Severity::Error, "Button 'Menu' has no target"));
    // The target is put back so that the empty operation is the one thing missing.
    b.target = &flow;
    b.operation.clear();
    EXPECT_FALSE(b.click());
    EXPECT_TRUE(capture.has(Severity::Error, "Button 'Menu' has no operation"));
}

TEST_F(ControlTest, PointerIsOverUiOnVisibleButtonsAndPanelsWithAnArea) {
    button("Pause", {50, 25});
    SceneObject& window = at("Window", {500, 300});
    Panel& panel = window.addComponent<Panel>();
    SceneObject& group = at("Group", {800, 300});
    group.addComponent<Panel>();  // no size: only an alpha group

    EXPECT_TRUE(isPointerOverUi(world, {10, 10}));
    EXPECT_FALSE(isPointerOverUi(world, {120, 10}));
    EXPECT_FALSE(isPointerOverUi(world, {500, 300})) << "a panel without size covers nothing";
    EXPECT_FALSE(isPointerOverUi(world, {800, 300}));
    panel.width = 200;
    panel.height = 100;
    // 200 x 100 round {500, 300} reaches from {400, 250} to {600, 350}, so this point is just
    // inside the far corner.
    EXPECT_TRUE(isPointerOverUi(world, {599, 349}));
    panel.alpha = 0;
    EXPECT_FALSE(isPointerOverUi(world, {500, 300})) << "a faded-out window lets touches through";
}

TEST_F(ControlTest, TapClicksTheTopmostButtonOnly) {
    Button& lower = button("Lower", {50, 25}, 0);
    lower.operation = "VolumeChanged";  // would record a value if it were clicked
    button("Upper", {60, 25}, 3);
    // Lower spans x 0 to 100 and Upper 10 to 110, so x = 55 lies on both and depth 3 wins over 0.
    EXPECT_TRUE(tapUi(world, {55, 25}));
    EXPECT_EQ(receiver.calls, std::vector<std::string>{"Pressed"});
    EXPECT_FALSE(tapUi(world, {500, 500}));
}

TEST_F(ControlTest, SliderTellsItsTargetOfEveryChangeWithTheNewValue) {
    Slider& s = at("Slider - Music", {100, 20}).addComponent<Slider>();
    s.width = 200;
    s.height = 20;
    s.notifyTarget = &flow;
    s.notifyOperation = "VolumeChanged";
    s.setValue(0.3f);
    s.setValue(0.3f);  // no change, no message
    // Changes the value silently: 0.9 must not turn up in the recorded values.
    s.setValueWithoutNotify(0.9f);
    // The bar runs from x = 0 to 200, so 150 gives 150 / 200 = 0.75.
    EXPECT_TRUE(tapUi(world, {150, 20}));  // three quarters along the bar
    // Out of range: the value is clamped to 1, and the target is told 1, not 7.
    s.setValue(7);
    EXPECT_EQ(receiver.values, (std::vector<float>{0.3f, 0.75f, 1.0f}));
    EXPECT_FLOAT_EQ(s.value, 1);
}

}  // namespace
}  // namespace ironlap::testing
