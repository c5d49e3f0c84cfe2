#pragma once
// Where input comes from: the SDL devices in the window, a script in tests and the simulator.

#include <cstdint>

namespace ironlap {

class InputState;

class InputBackend {
public:
    virtual ~InputBackend() = default;
    /// Writes what happened since the last frame into `state` (already begun for this frame).
    /// `frame` counts the World's frames from 0.
    virtual void poll(InputState& state, uint64_t frame) = 0;
};

}  // namespace ironlap
