/*
 * Turns each frame's input into clicks, drags, typing and focus moves on the widgets. beginFrame()
 * first drops a focus that can no longer be held, then runs the pointer, text and navigation steps
 * in that order, all of them sharing `focus_`, so a tap on a field decides where the same frame's
 * keys go. For navigation, collectControls() must fill `controls_` before stepFocus() or
 * moveFocus() reads it. That list holds plain pointers, so it is rebuilt from the scene for each
 * use and not relied on in later frames.
 */
#include "platform/ui/UiSystem.h"

#include <algorithm>
#include <cmath>
#include <initializer_list>

#include "platform/engine/SceneObject.h"
#include "platform/input/InputSystem.h"
#include "platform/ui/Button.h"
#include "platform/ui/Panel.h"
#include "platform/ui/Slider.h"
#include "platform/ui/TextInput.h"
#include "platform/ui/UiDrawList.h"
#include "platform/ui/UiPointer.h"

namespace ironlap {
namespace {

bool anyDown(const InputState& in, std::initializer_list<const char*> keys) {
    for (const char* k : keys)
        if (in.keyDown(k)) return true;
    return false;
}

// Buttons and sliders must be switched on as well as visible, while a text input only has to be
// visible. Visibility includes alpha, so a control under a fully faded panel cannot hold the focus
// either.
bool isFocusable(const Widget& w) {
    if (const auto* b = dynamic_cast<const Button*>(&w)) return b->isEnabled && b->isVisible();
    if (const auto* slider = dynamic_cast<const Slider*>(&w)) return slider->interactive && w.isVisible();
    return dynamic_cast<const TextInput*>(&w) && w.isVisible();
}

Vec2 centreOf(const ScreenRect& r) {
    return {r.x + r.width * 0.5f, r.y + r.height * 0.5f};
}

// Visits an object's own widgets before those of its children, depth first, which gives the scene
// order that Tab follows. An inactive or dying object ends the descent, so its whole subtree is
// left out.
template <class Fn>
void walk(SceneObject& o, Fn&& visit) {
    if (!o.activeInHierarchy() || o.destroyPending()) return;
    o.forEachComponent<Widget>([&](Widget& w) { visit(w); });
    for (SceneObject* c : o.children()) walk(*c, visit);
}

}  // namespace

UiSystem& UiSystem::install(World& world) {
    if (UiSystem* existing = of(world)) return *existing;
    return world.addSystem(std::make_unique<UiSystem>());
}

// Until a size or a source is set, this is the plain reference screen. Afterwards the source is
// asked on each call, so a resized screen needs no notice here.
UiScreen UiSystem::screen() const {
    return screenSize_ ? UiScreen::forScreen(screenSize_()) : UiScreen{};
}

void UiSystem::setScreenSize(Vec2 size) {
    screenSize_ = [size] { return size; };
}

void UiSystem::setFocus(Widget* control) {
    focus_ = control;
}

void UiSystem::appendFocus(UiDrawList& list) const {
    const Widget* w = focus_.get();
    if (!w || !w->isVisible()) return;
    const ScreenRect r = w->screenRect();
    const float m = focusMargin, t = focusThickness;
    // Margin and thickness are added on both sides. With the defaults of 4 and 4, a 100 x 40
    // control at (200, 100) gets an outer frame of 116 x 56 at (192, 92).
    const ScreenRect outer{r.x - m - t, r.y - m - t, r.width + 2 * (m + t), r.height + 2 * (m + t)};
    UiDrawItem item;
    item.color = focusColor;
    // The frame takes the control's effective alpha, so it fades together with the panels above
    // the control.
    item.alpha = w->effectiveAlpha();
    item.depth = w->depth;
    item.objectId = w->object().instanceId();
    appendFrame(list, item, outer, t);
}

void UiSystem::beginFrame(World& world) {
    // The control may have been hidden or disabled since it got the focus. Dropping it before any
    // input is handled keeps Enter from clicking a button that can't be seen.
    if (Widget* f = focus_.get(); f && !isFocusable(*f)) focus_ = nullptr;
    InputSystem* input = InputSystem::of(world);
    if (!input) return;
    const InputState& in = input->state();
    // Comes before the text step, so characters typed in the frame of the tap go to the field just
    // tapped.
    handlePointer(world, in);
    // Enter that submits a text input is spent on it: it presses nothing else in the same frame.
    const bool typing = dynamic_cast<TextInput*>(focus_.get()) != nullptr;
    // `typing` is read before this call because a submit may change the focus, and
    // handleNavigation() could then no longer tell that Enter had been used.
    handleText(in);
    handleNavigation(world, in, typing);
    // Ask for typed text only while a text input listens (on a phone: the on-screen keyboard).
    input->setTextInputWanted(dynamic_cast<TextInput*>(focus_.get()) != nullptr);
}

void UiSystem::handlePointer(World& world, const InputState& in) {
    const UiScreen s = screen();
    for (const Touch& t : in.touches()) {
        const Vec2 p = s.toUi(t.position);
        switch (t.phase) {
            case TouchPhase::Began: {
                Widget* w = controlAt(world, p);
                if (auto* field = dynamic_cast<TextInput*>(w)) {
                    // A text input takes the focus on touch down and is not entered in `pressed_`,
                    // so there is nothing to click on release.
                    setFocus(field);
                    break;
                }
                if (dynamic_cast<TextInput*>(focus_.get())) focus_ = nullptr;  // a tap elsewhere
                // The slider jumps to the touch at once, without waiting for the first move.
                if (auto* slider = dynamic_cast<Slider*>(w)) slider->dragTo(p);
                // Keyed by touch id, so several fingers can each work a control of their own.
                if (w) pressed_[t.id] = w;
                break;
            }
            case TouchPhase::Moved:
                // The slider is found by touch id, not by position, so it goes on following a
                // finger that has slid off its rectangle.
                if (auto it = pressed_.find(t.id); it != pressed_.end())
                    if (auto* slider = dynamic_cast<Slider*>(it->second.get())) slider->dragTo(p);
                break;
            case TouchPhase::Ended:
            case TouchPhase::Cancelled: {
                auto it = pressed_.find(t.id);
                if (it == pressed_.end()) break;
                Widget* down = it->second.get();
                // The entry is removed before the click, so whatever the click sets off finds this
                // touch already finished. A cancelled touch is removed too, but clicks nothing.
                pressed_.erase(it);
                // A button clicks when the touch comes up on it; one dragged off lets go.
                if (auto* b = dynamic_cast<Button*>(down);
                    b && t.phase == TouchPhase::Ended && controlAt(world, p) == b)
                    b->click();
                break;
            }
            case TouchPhase::Stationary:
                break;
        }
    }
}

// The order matters when keys share a frame: typed characters go in first, then Backspace acts,
// and Enter submits last, with both already applied.
void UiSystem::handleText(const InputState& in) {
    auto* field = dynamic_cast<TextInput*>(focus_.get());
    if (!field) return;
    if (!in.typedText().empty()) field->type(in.typedText());
    if (in.keyDown("backspace")) field->backspace();
    if (anyDown(in, {"return", "keypad enter"})) field->submit();
}

// Gathers every focusable control and every visible panel with an area in one walk, picks the
// window among the panels, then cuts the controls down to that window. Without a window the list
// keeps all the scene's focusable controls.
Panel* UiSystem::collectControls(World& world) {
    controls_.clear();
    panels_.clear();
    for (SceneObject* root : world.roots())
        walk(*root, [&](Widget& w) {
            if (isFocusable(w)) controls_.push_back(&w);
            auto* panel = dynamic_cast<Panel*>(&w);
            if (panel && panel->width > 0 && panel->height > 0 && panel->isVisible())
                panels_.push_back(panel);
        });
    Panel* window = nullptr;
    for (Panel* p : panels_) {
        // Only a strictly lower panel is skipped, so among equals the later one wins: of depths 5,
        // 9 and 9, each holding a control, the last is chosen. A panel without a focusable control
        // never becomes the window, however high it lies.
        if (window && p->depth < window->depth) continue;
        for (Widget* c : controls_)
            if (&c->object() == &p->object() || c->object().isDescendantOf(p->object())) {
                window = p;
                break;
            }
    }
    // Controls on the panel's own object count as inside it. Removing the rest keeps Tab, the
    // arrows and the back keys from reaching anything behind the window.
    if (window)
        std::erase_if(controls_, [window](Widget* c) {
            return &c->object() != &window->object() && !c->object().isDescendantOf(window->object());
        });
    return window;
}

void UiSystem::stepFocus(int by) {
    if (controls_.empty()) return;
    const auto n = static_cast<int>(controls_.size());
    int at = -1;
    for (int i = 0; i < n; ++i)
        if (controls_[static_cast<size_t>(i)] == focus_.get()) at = i;
    // With nothing focused, a step forward starts at the first control and a step back at the
    // last. The remainder is taken twice because % keeps the sign in C++: from 0 by -1 among 3
    // controls, -1 % 3 is -1, plus 3 is 2.
    const int next = at < 0 ? (by > 0 ? 0 : n - 1) : ((at + by) % n + n) % n;
    focus_ = controls_[static_cast<size_t>(next)];
}

void UiSystem::moveFocus(Vec2 direction) {
    Widget* from = focus_.get();
    // Without a starting point in the list there is nothing to measure from, so any direction just
    // focuses the first control.
    if (!from || std::find(controls_.begin(), controls_.end(), from) == controls_.end()) {
        stepFocus(1);
        return;
    }
    // The nearest control that way; one off to the side counts as twice as far.
    const Vec2 c = centreOf(from->screenRect());
    Widget* best = nullptr;
    float bestScore = 0;
    for (Widget* w : controls_) {
        if (w == from) continue;
        const Vec2 d = centreOf(w->screenRect()) - c;
        // `direction` is a unit step along one axis, so `along` is the distance that way and
        // `aside` the distance across it. Pressing right, a control 100 px straight across scores
        // 100, while one 60 right and 30 down scores 60 + 2 x 30 = 120 and loses.
        const float along = d.x * direction.x + d.y * direction.y;
        // Drops controls behind or level with the current one; the 1 px margin absorbs small
        // differences between centres in a row.
        if (along <= 1) continue;
        const float aside = std::abs(d.x * direction.y - d.y * direction.x);
        const float score = along + 2 * aside;
        if (!best || score < bestScore) {
            best = w;
            bestScore = score;
        }
    }
    // With no control that way the focus stays put; unlike Tab, directions don't wrap round.
    if (best) focus_ = best;
}

// Does at most one thing a frame, in the order back, Tab, direction, press, and returns after
// each.
void UiSystem::handleNavigation(World& world, const InputState& in, bool wasTyping) {
    const bool tab = in.keyDown("tab");
    const bool back = anyDown(in, {"escape", "gamepad b", "gamepad start", "ac back"});
    const bool press = !wasTyping && !dynamic_cast<TextInput*>(focus_.get()) &&
                       anyDown(in, {"return", "keypad enter", "gamepad a"});
    const bool up = anyDown(in, {"up", "gamepad stick up", "gamepad dpad up"});
    const bool down = anyDown(in, {"down", "gamepad stick down", "gamepad dpad down"});
    // Left and right stay with a text input being typed into (the arrow keys there are the caret's).
    const bool typing = dynamic_cast<TextInput*>(focus_.get()) != nullptr;
    const bool left = !typing && anyDown(in, {"left", "gamepad stick left", "gamepad dpad left"});
    const bool right = !typing && anyDown(in, {"right", "gamepad stick right", "gamepad dpad right"});
    // Frames without a navigation key stop here and are spared the walk through the scene.
    if (!(tab || back || press || up || down || left || right)) return;

    const Panel* window = collectControls(world);
    if (back) {
        // While a text input has the focus, the back key is spent on it and does not also press
        // the window's back button.
        if (auto* field = dynamic_cast<TextInput*>(focus_.get())) {
            field->Deselect();
            return;
        }
        for (Widget* w : controls_)
            if (auto* b = dynamic_cast<Button*>(w); b && b->isBackButton) {
                // Returns straight after the click, since a click may change the scene that the
                // pointers in `controls_` refer to.
                b->click();
                return;
            }
        return;
    }
    if (focus_ && std::find(controls_.begin(), controls_.end(), focus_.get()) == controls_.end())
        focus_ = nullptr;  // the focus was in a window now covered by another
    if (tab) {
        stepFocus(in.key("left shift") || in.key("right shift") ? -1 : 1);
        return;
    }
    // Without a window the arrow keys and the stick belong to the game; the d-pad still moves.
    Vec2 dir(0);
    if (window ? up : in.keyDown("gamepad dpad up"))
        dir = {0, -1};
    else if (window ? down : in.keyDown("gamepad dpad down"))
        dir = {0, 1};
    else if (window ? left : in.keyDown("gamepad dpad left"))
        dir = {-1, 0};
    else if (window ? right : in.keyDown("gamepad dpad right"))
        dir = {1, 0};
    // Left and right turn a focused slider instead of leaving it.
    if (auto* slider = dynamic_cast<Slider*>(focus_.get()); slider && dir.x != 0) {
        // With the default step of 0.1, a press to the right takes a slider from 0.5 to 0.6. Up
        // and down still leave the slider.
        slider->setValue(slider->clampedValue() + dir.x * sliderStep);
        return;
    }
    if (dir != Vec2(0)) {
        moveFocus(dir);
        return;
    }
    if (!press) return;
    if (auto* b = dynamic_cast<Button*>(focus_.get()))
        b->click();
    else if (window)
        stepFocus(1);  // the first press shows where the focus is
}

}  // namespace ironlap
