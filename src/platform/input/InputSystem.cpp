/*
 * Refreshes the input state each frame, clearing the last frame's leftovers before the backend
 * writes.
 */
#include "platform/input/InputSystem.h"

namespace ironlap {

InputSystem::InputSystem(std::unique_ptr<InputBackend> backend) : backend_(std::move(backend)) {}

const InputState& InputSystem::stateOf(World& world) {
    // Static, so the returned reference outlives the call.
    static const InputState nothing;
    const InputSystem* s = of(world);
    return s ? s->state_ : nothing;
}

void InputSystem::beginFrame(World&) {
    state_.beginFrame();
    if (backend_) backend_->poll(state_, frame_);
    ++frame_;
}

}  // namespace ironlap
