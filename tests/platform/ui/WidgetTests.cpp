/*
 * Checks the widgets at three levels: the rectangles and values they work out themselves, the list
 * of draw items built from the world, and their fields as read from scene files. The layout tests
 * build objects in code and need no frames, since rectangles and draw lists are computed when
 * asked for. The scene tests register the component types first and then load a file, which either
 * yields wired widgets or is refused with a message naming the faulty field.
 */
#include "UiFixture.h"
#include "platform/engine/ComponentRegistry.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "platform/ui/Panel.h"
#include "platform/ui/PositionTween.h"
#include "platform/ui/ProgressBar.h"
#include "platform/ui/Sprite.h"
#include "platform/ui/TextInput.h"
#include "platform/ui/UiComponents.h"
#include "platform/ui/UiDrawList.h"

namespace ironlap::testing {
namespace {

using WidgetTest = UiTest;

// The child's offset of (10, 5) is doubled by the parent and added to (100, 50), giving a centre
// of (120, 60). The size doubles to 120 by 40, so the rectangle begins half of that to the left
// and above, at (60, 40).
TEST_F(WidgetTest, ScreenRectIsCentredOnThePositionAndScaledWithTheParents) {
    SceneObject& root = at("UI", {100, 50});
    root.transform().setLocalScale(Vec3(2, 2, 1));
    SceneObject& o = at("Place", {10, 5}, &root);
    Label& label = o.addComponent<Label>();
    label.width = 60;
    label.height = 20;
    label.fontSize = 18;
    EXPECT_EQ(label.screenRect(), (ScreenRect{120 - 60, 60 - 20, 120, 40}));
    EXPECT_FLOAT_EQ(label.scaledFontSize(), 36);
}

// The elements are created in the order back, title, plain but have depths 0, 2 and 1, so the
// expected order shows that depth outranks the tree. The panel adds no item of its own.
TEST_F(WidgetTest, DrawListHoldsVisibleElementsInDepthThenTreeOrder) {
    SceneObject& window = at("Window", {200, 200});
    Panel& panel = window.addComponent<Panel>();
    panel.alpha = 0.5f;
    Sprite& back = at("Back", {200, 200}, &window).addComponent<Sprite>();
    back.spriteName = "window.png";
    back.depth = 0;
    Label& title = at("Title", {200, 180}, &window).addComponent<Label>();
    title.text = "PAUSE";
    title.color = Vec4(1, 0, 0, 1);
    title.depth = 2;
    // Has no sprite name, so it comes out as a plain rectangle rather than a sprite.
    Sprite& plain = at("Plain", {0, 0}).addComponent<Sprite>();
    plain.depth = 1;

    const UiDrawList list = buildUiDrawList(world);
    ASSERT_EQ(list.items.size(), 3u);
    EXPECT_EQ(list.items[0].kind, UiDrawKind::Sprite);
    EXPECT_EQ(list.items[0].sprite, "window.png");
    EXPECT_FLOAT_EQ(list.items[0].alpha, 0.5f) << "the panel's alpha multiplies its elements'";
    EXPECT_EQ(list.items[1].kind, UiDrawKind::Rect);
    EXPECT_FLOAT_EQ(list.items[1].alpha, 1) << "an element outside the panel keeps its own alpha";
    EXPECT_EQ(list.items[2].kind, UiDrawKind::Text);
    EXPECT_EQ(list.items[2].text, "PAUSE");
    EXPECT_EQ(list.items[2].color, Vec4(1, 0, 0, 1));
    EXPECT_EQ(list.items[2].objectId, title.object().instanceId());
}

// Hides four labels in four ways: a disabled component, an inactive object, an alpha of 0 and a
// parent panel with an alpha of 0.
TEST_F(WidgetTest, HiddenElementsAreLeftOut) {
    Label& disabled = at("CountDown", {0, 0}).addComponent<Label>();
    disabled.setEnabled(false);
    SceneObject& inactive = at("Inactive", {0, 0});
    inactive.addComponent<Label>();
    inactive.setActive(false);
    Label& clear = at("Clear", {0, 0}).addComponent<Label>();
    clear.alpha = 0;
    SceneObject& faded = at("Faded", {0, 0});
    faded.addComponent<Panel>().alpha = 0;
    at("Child", {0, 0}, &faded).addComponent<Label>();
    EXPECT_TRUE(buildUiDrawList(world).items.empty());
    // Bringing one back shows that the list was empty because the labels were hidden, not because
    // they could not be drawn.
    disabled.setEnabled(true);
    EXPECT_EQ(buildUiDrawList(world).items.size(), 1u);
}

TEST_F(WidgetTest, ProgressBarFillsFromTheLeftAndClampsItsValue) {
    ProgressBar& bar = at("Health", {100, 20}).addComponent<ProgressBar>();
    bar.width = 200;
    bar.height = 10;
    bar.value = 0.25f;
    // A bar 200 wide centred on x 100 begins at 0, and a quarter of it is 50. Its height of 10
    // around y 20 puts the top at 15.
    EXPECT_EQ(bar.fillRect(), (ScreenRect{0, 15, 50, 10}));
    const UiDrawList list = buildUiDrawList(world);
    // The fill comes second in the list, after the bar's other item.
    ASSERT_EQ(list.items.size(), 2u);
    EXPECT_EQ(list.items[1].rect, bar.fillRect());
    EXPECT_EQ(list.items[1].color, bar.barColor);
    // Writing the field directly skips the clamp, so clampedValue() limits it on reading;
    // setValue() stores the limited value. Not-a-number counts as empty.
    bar.value = 3;
    EXPECT_FLOAT_EQ(bar.clampedValue(), 1);
    bar.setValue(-1);
    EXPECT_FLOAT_EQ(bar.value, 0);
    bar.value = std::nanf("");
    EXPECT_FLOAT_EQ(bar.clampedValue(), 0);
}

TEST_F(WidgetTest, SceneFilesAuthorTheElementsFields) {
    // Registration comes before the load, because the scene file names these types, including the
    // Receiver that the button and the text input report to.
    registerUiComponents();
    componentRegistry().add<Receiver>();
    ASSERT_TRUE(world.loadSceneNow("Ui"));
    SceneObject* place = world.find("UI/PlaceLabel");
    ASSERT_NE(place, nullptr);
    Label* label = place->getComponent<Label>();
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->text, "1 / 6");
    EXPECT_FLOAT_EQ(label->fontSize, 32);
    EXPECT_EQ(label->color, Vec4(1, 0.5f, 0, 1));
    Button* pause = world.find("UI/PauseButton")->getComponent<Button>();
    ASSERT_NE(pause, nullptr);
    EXPECT_EQ(pause->operation, "Pressed");
    EXPECT_EQ(pause->anchor, UiAnchor::TopLeft);
    EXPECT_TRUE(pause->isBackButton);
    EXPECT_TRUE(pause->click());
    TextInput* name = world.find("UI/NameInput")->getComponent<TextInput>();
    ASSERT_NE(name, nullptr);
    EXPECT_EQ(name->placeholder, "YOUR NAME");
    EXPECT_EQ(name->characterLimit, 12);
    // Clicking the button and submitting the text each send "Pressed" to the object Flow, hence
    // the two entries in its record.
    name->submit();
    EXPECT_EQ(world.find("Flow")->getComponent<Receiver>()->calls,
              (std::vector<std::string>{"Pressed", "Pressed"}));
    PositionTween* slide = world.find("UI/NameInput")->getComponent<PositionTween>();
    ASSERT_NE(slide, nullptr);
    EXPECT_EQ(slide->ease, TweenEase::OutCirc);
    EXPECT_EQ(slide->to, Vec3(640, 300, 0));
}

TEST_F(WidgetTest, AnAnchorOutsideTheListIsRefusedNamingTheFileObjectAndField) {
    registerUiComponents();
    // Must exist before the load to catch what the load reports. The file's 13 is one past the
    // last valid anchor number.
    DiagnosticCapture capture;
    EXPECT_FALSE(world.loadSceneNow("BadAnchor"));
    EXPECT_TRUE(capture.has(Severity::Error, "BadAnchor"));
    EXPECT_TRUE(
        capture.has(Severity::Error, "Speedometer: Label.anchor: expected a number from 0 to 12, got 13"));
}

TEST_F(WidgetTest, AButtonBoundToAnOperationItsTargetLacksIsRefused) {
    registerUiComponents();
    // Receiver answers only to Pressed and VolumeChanged, so the operation named in the file
    // matches nothing on Flow. That is found while loading, not when the button is first clicked.
    componentRegistry().add<Receiver>();
    DiagnosticCapture capture;
    EXPECT_FALSE(world.loadSceneNow("BadOperation"));
    EXPECT_TRUE(capture.has(Severity::Error,
                            "BadOperation.json: UI/PauseButton: Button.operation: "
                            "'ShowPauseMenuu' is not an operation of any component on 'Flow'"));
    EXPECT_EQ(world.find("Flow"), nullptr);  // nothing of the refused scene is left
}

}  // namespace
}  // namespace ironlap::testing
