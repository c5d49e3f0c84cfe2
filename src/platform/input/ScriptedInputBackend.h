#pragma once
// Input for tests and the simulator: keys, gamepad buttons, typed text, touches and tilt set by code, at once
// (seen from the next frame on) or at given frame numbers.
//
//   auto& input = world.addSystem(std::make_unique<InputSystem>(std::make_unique<ScriptedInputBackend>()));
//   auto& script = static_cast<ScriptedInputBackend&>(input.backend());
//   script.at(10, [](ScriptedInputBackend& s) { s.press("left"); });
//   script.at(40, [](ScriptedInputBackend& s) { s.release("left"); s.tapAt({640, 360}); });

#include <functional>
#include <map>
#include <string>
#include <vector>

#include "platform/engine/Math.h"
#include "platform/input/InputBackend.h"

namespace ironlap {

class ScriptedInputBackend : public InputBackend {
public:
    using Action = std::function<void(ScriptedInputBackend&)>;

    void press(std::string key);
    void release(std::string key);
    /// Down in the next frame, up in the one after.
    void tap(std::string key);
    /// Tilt as the x of the acceleration, g (y 0, z −1).
    void setTilt(float x) { setAcceleration({x, 0, -1}); }
    void setAcceleration(Vec3 g);
    void touchBegin(int id, Vec2 position);
    void touchMove(int id, Vec2 position);
    void touchEnd(int id);
    /// A touch that begins in the next frame and ends in the one after, at `position`.
    void tapAt(Vec2 position, int id = 0);
    void movePointer(Vec2 position);
    /// Text typed in the next frame (UTF-8), as an on-screen or real keyboard would give it.
    /// It reaches the state whether or not text input is on, so tests see it either way.
    void type(std::string text);
    /// Whether the UI asked for text input in the last frame (the on-screen keyboard would show).
    bool textInputOn() const { return textInputOn_; }

    /// Runs `action` at the start of frame `frame` (0 is the World's first frame; a frame
    /// already past means the next one).
    void at(uint64_t frame, Action action);

    void poll(InputState& state, uint64_t frame) override;

private:
    std::vector<std::function<void(InputState&)>> pending_;
    std::vector<std::function<void(InputState&)>> nextFrame_;
    std::multimap<uint64_t, Action> timeline_;
    std::map<int, Vec2> touchAt_;
    bool textInputOn_ = false;
};

}  // namespace ironlap
