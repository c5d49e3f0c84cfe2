#pragma once
// The UI kit's service: the screen the UI is laid out on, and the player's hands on the UI.
//
// At the start of every frame, after the input is read, it
//  1. lets touches and the mouse work the controls: a touch that comes up on the button it went
//     down on clicks it; a slider follows the touch that went down on it; a tap on a text input
//     gives it the keyboard focus, a tap elsewhere takes the focus away;
//  2. feeds the focused text input: typed text, Backspace, Enter (submit);
//  3. moves the focus between the controls of the active window and presses them:
//     - Tab / Shift+Tab: the next / previous control, in scene order, wrapping round;
//     - the arrow keys, the gamepad's d-pad or left stick: the nearest control that way; on a
//       focused slider left and right move its value by `sliderStep` instead;
//     - Enter or the gamepad's A: press the focused button;
//     - Escape, the gamepad's B or Start, the phone's back key: press the active window's back
//       button (Button::isBackButton), or take the focus off a text input.
//     The first move or press with nothing focused focuses the window's first control.
//     The active window is the topmost (depth, then scene order) visible Panel with an area that
//     holds a visible control. Without one (a bare race HUD) the arrow keys and the stick are left
//     to the game (they steer), Tab and the d-pad still move, and the back keys press any visible
//     back button.
// Clicks and submits run during the frame, on the main thread, before the physics steps.
//
// The focused control is drawn with a frame round it (buildUiDrawList adds it).

#include <functional>
#include <map>
#include <vector>

#include "platform/engine/Ref.h"
#include "platform/engine/World.h"
#include "platform/ui/UiScreen.h"

namespace ironlap {

class InputState;
class Panel;
class Widget;
struct UiDrawList;

class UiSystem : public WorldSystem {
public:
    Vec4 focusColor{1, 0.82f, 0.2f, 1};  ///< the focus frame, rgba 0..1
    float focusThickness = 4;            ///< UI px
    float focusMargin = 4;               ///< UI px between the control and its frame
    float sliderStep = 0.1f;             ///< a focused slider's change per left or right press

    /// The UI system of a World, or null.
    static UiSystem* of(const World& world) { return world.system<UiSystem>(); }
    /// Adds the system to a World that has none (after its input system); returns the one there.
    static UiSystem& install(World& world);

    /// The screen the UI is laid out on now.
    UiScreen screen() const;
    /// A fixed real screen size (px); tests and headless runs.
    void setScreenSize(Vec2 size);
    /// Where the real screen size comes from (the renderer's screen, asked each time).
    void setScreenSizeSource(std::function<Vec2()> source) { screenSize_ = std::move(source); }

    /// The control with the keyboard focus (a Button, a Slider or a TextInput), or null.
    Widget* focused() const { return focus_.get(); }
    /// Gives the focus to a control (null: to nobody).
    void setFocus(Widget* control);

    /// Adds the focus frame to a draw list.
    void appendFocus(UiDrawList& list) const;

    void beginFrame(World& world) override;

private:
    void handlePointer(World& world, const InputState& in);
    void handleText(const InputState& in);
    /// `wasTyping`: a text input had the focus when the frame began (its Enter is spent).
    void handleNavigation(World& world, const InputState& in, bool wasTyping);
    /// The active window's panel (null: none) and its controls, in scene order.
    Panel* collectControls(World& world);
    void moveFocus(Vec2 direction);
    void stepFocus(int by);

    std::function<Vec2()> screenSize_;
    Ref<Widget> focus_;
    std::map<int, Ref<Widget>> pressed_;  // touch id -> the control it went down on
    std::vector<Widget*> controls_;       // reused every frame a key moves the focus
    std::vector<Panel*> panels_;
};

}  // namespace ironlap
