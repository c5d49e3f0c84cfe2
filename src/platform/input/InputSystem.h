#pragma once
// Reads the input backend at the start of every frame, before the physics steps, so that the
// whole frame sees one consistent input state.

#include <memory>

#include "platform/engine/World.h"
#include "platform/input/InputBackend.h"
#include "platform/input/InputState.h"

namespace ironlap {

class InputSystem : public WorldSystem {
public:
    explicit InputSystem(std::unique_ptr<InputBackend> backend);

    /// The input system of a World, or null.
    static InputSystem* of(World& world) { return world.system<InputSystem>(); }
    /// The input state of a World; a World without an input system reads as no input at all.
    static const InputState& stateOf(World& world);

    void beginFrame(World& world) override;

    const InputState& state() const { return state_; }
    bool key(std::string_view name) const { return state_.key(name); }
    bool keyDown(std::string_view name) const { return state_.keyDown(name); }
    bool keyUp(std::string_view name) const { return state_.keyUp(name); }
    const std::vector<Touch>& touches() const { return state_.touches(); }
    Vec3 acceleration() const { return state_.acceleration(); }
    bool isPointerOverUi() const { return state_.isPointerOverUi(); }
    /// The UI kit asks for typed text while a text input has the focus (InputState::textInputWanted).
    void setTextInputWanted(bool wanted) { state_.setTextInputWanted(wanted); }
    /// The UI kit registers its test whether a screen point is on a UI element.
    void setUiHitTest(std::function<bool(Vec2)> test) { state_.setUiHitTest(std::move(test)); }

    InputBackend& backend() { return *backend_; }

private:
    std::unique_ptr<InputBackend> backend_;
    InputState state_;
    uint64_t frame_ = 0;
};

}  // namespace ironlap
