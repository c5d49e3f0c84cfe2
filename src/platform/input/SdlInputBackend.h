#pragma once
// Input from SDL: the keyboard, typed text (while the UI wants it), the mouse as a single touch,
// finger events, a gamepad (its buttons and left stick as keys, see InputState.h, and the stick
// as tilt) and an accelerometer where SDL has one. Without either, tilt is emulated: Q and E tilt
// the device left and right (and, when enabled, dragging with the right mouse button).
// The window hands every event to handleEvent; poll applies them at the start of the frame.

#include <functional>
#include <memory>
#include <vector>

#include "platform/engine/Math.h"
#include "platform/input/InputBackend.h"

union SDL_Event;

namespace ironlap {

struct SdlInputSettings {
    float keyboardTilt = 0.5f;      ///< g reached while Q or E is held
    float keyboardTiltRate = 2.5f;  ///< g per second the emulated tilt moves
    float stickTilt = 1.0f;         ///< g at full deflection of the gamepad's left stick
    float stickDeadZone = 0.12f;    ///< fraction of the stick's travel that reads as centred
    bool mouseTilt = false;         ///< right button held: the mouse's x across the window tilts
    /// Seconds from any fixed start, for the emulated tilt's rate (default: SDL's clock).
    std::function<double()> clock;
};

class SdlInputBackend : public InputBackend {
public:
    explicit SdlInputBackend(SdlInputSettings settings = {});
    ~SdlInputBackend() override;
    SdlInputBackend(const SdlInputBackend&) = delete;
    SdlInputBackend& operator=(const SdlInputBackend&) = delete;

    /// Queues an event for the next poll (the window calls this for every event).
    void handleEvent(const SDL_Event& event);
    void poll(InputState& state, uint64_t frame) override;

    /// Which source the tilt came from in the last frame ("accelerometer", "gamepad", "keyboard").
    const char* tiltSource() const { return tiltSource_; }

private:
    struct Devices;
    void apply(const SDL_Event& e, InputState& state);
    Vec3 readTilt(InputState& state, float seconds);
    void readPad(InputState& state);

    SdlInputSettings settings_;
    std::unique_ptr<Devices> devices_;
    std::vector<SDL_Event> queue_;
    float emulatedTilt_ = 0;
    double lastClock_ = 0;
    const char* tiltSource_ = "keyboard";
};

}  // namespace ironlap
