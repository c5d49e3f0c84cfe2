/*
 * Turns SDL events and device readings into one frame of InputState. handleEvent only queues; poll
 * applies the queue in order of arrival, then reads the gamepad, and works out the tilt last,
 * because the emulated tilt depends on keys and a pointer that the events may just have changed.
 * Tilt comes from the first source with something to give: accelerometer, gamepad stick, then
 * keyboard or mouse. Devices holds the SDL handles and the table that gives fingers their touch
 * ids.
 */
#include "platform/input/SdlInputBackend.h"

#include <SDL.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <string>

#include "platform/engine/Diagnostics.h"
#include "platform/input/InputState.h"

namespace ironlap {
namespace {
// The mouse has id 0 and fingers count from 1, so a mouse drag and a finger are never taken for
// the same touch.
constexpr int kMouseTouchId = 0;
constexpr int kFingerIdBase = 1;

// SDL's "Left Shift" becomes "left shift". The cast to unsigned char matters because tolower is
// undefined for negative values, which the bytes of a non-ASCII name can be.
std::string keyName(SDL_Keycode key) {
    std::string name = SDL_GetKeyName(key);
    for (char& c : name) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return name;
}

// Window points to drawable pixels with y up.
Vec2 toScreen(Uint32 windowId, float x, float y, bool normalised) {
    SDL_Window* window = SDL_GetWindowFromID(windowId);
    // An unknown window id falls back to the current GL window; without one the sizes stay 1.
    if (!window) window = SDL_GL_GetCurrentWindow();
    int ww = 1, wh = 1, dw = 1, dh = 1;
    if (window) {
        SDL_GetWindowSize(window, &ww, &wh);
        SDL_GL_GetDrawableSize(window, &dw, &dh);
    }
    // Finger positions arrive as fractions of the window: y = 0.25 in a drawable 800 pixels high
    // gives 600.
    if (normalised) return {x * static_cast<float>(dw), (1 - y) * static_cast<float>(dh)};
    // On a high-density display a window point covers several pixels. With 300 points over 600
    // pixels the factor is 2, so y = 100 becomes 600 - 200 = 400.
    const float sx = static_cast<float>(dw) / static_cast<float>(std::max(ww, 1));
    const float sy = static_cast<float>(dh) / static_cast<float>(std::max(wh, 1));
    return {x * sx, static_cast<float>(dh) - y * sy};
}
struct PadKey {
    SDL_GameControllerButton button;
    const char* name;
};
constexpr PadKey kPadKeys[] = {
    {SDL_CONTROLLER_BUTTON_A, "gamepad a"},
    {SDL_CONTROLLER_BUTTON_B, "gamepad b"},
    {SDL_CONTROLLER_BUTTON_X, "gamepad x"},
    {SDL_CONTROLLER_BUTTON_Y, "gamepad y"},
    {SDL_CONTROLLER_BUTTON_START, "gamepad start"},
    {SDL_CONTROLLER_BUTTON_BACK, "gamepad back"},
    {SDL_CONTROLLER_BUTTON_DPAD_UP, "gamepad dpad up"},
    {SDL_CONTROLLER_BUTTON_DPAD_DOWN, "gamepad dpad down"},
    {SDL_CONTROLLER_BUTTON_DPAD_LEFT, "gamepad dpad left"},
    {SDL_CONTROLLER_BUTTON_DPAD_RIGHT, "gamepad dpad right"},
};
// The stick holds a direction past half its travel and lets go of it below 40 %, so that a stick
// resting near the line does not flicker.
constexpr float kStickPress = 0.5f;
constexpr float kStickRelease = 0.4f;

// readPad picks these by index in the order +x, -x, +y, -y, so the order must not change.
constexpr const char* kStickKeys[] = {"gamepad stick right", "gamepad stick left", "gamepad stick down",
                                      "gamepad stick up"};

// Between the two limits nothing changes: at 0.45 a direction stays held if it was held and stays
// up if it was not. The opposite direction gets a negative deflection and so lets go.
void stickKey(InputState& state, const char* name, float deflection) {
    if (deflection > kStickPress)
        state.pressKey(name);
    else if (deflection < kStickRelease)
        state.releaseKey(name);
}
}  // namespace

// Owns the open SDL handles, where null means no such device is open.
struct SdlInputBackend::Devices {
    SDL_GameController* pad = nullptr;
    SDL_Sensor* accelerometer = nullptr;
    bool subsystems = false;
    std::vector<SDL_FingerID> fingers;  // index + kFingerIdBase is the touch id

    // Looks for the finger's own slot, then a freed one, then adds one. With two fingers down as
    // ids 1 and 2, lifting the first frees id 1 for the next finger while the other keeps id 2.
    int fingerId(SDL_FingerID f) {
        auto it = std::find(fingers.begin(), fingers.end(), f);
        if (it != fingers.end()) return static_cast<int>(it - fingers.begin()) + kFingerIdBase;
        auto free = std::find(fingers.begin(), fingers.end(), SDL_FingerID(-1));
        if (free != fingers.end()) {
            *free = f;
            return static_cast<int>(free - fingers.begin()) + kFingerIdBase;
        }
        fingers.push_back(f);
        return static_cast<int>(fingers.size()) - 1 + kFingerIdBase;
    }
    // The slot is marked free, not erased: erasing would shift the later slots and change the ids
    // of fingers still down.
    void releaseFinger(SDL_FingerID f) {
        auto it = std::find(fingers.begin(), fingers.end(), f);
        if (it != fingers.end()) *it = SDL_FingerID(-1);
    }
    void openPad() {
        // A pad already open is kept, so one pad is used at a time: the first that opens.
        if (pad) return;
        for (int i = 0; i < SDL_NumJoysticks(); ++i)
            if (SDL_IsGameController(i) && (pad = SDL_GameControllerOpen(i))) return;
    }
    void openAccelerometer() {
        for (int i = 0; i < SDL_NumSensors() && !accelerometer; ++i)
            if (SDL_SensorGetDeviceType(i) == SDL_SENSOR_ACCEL) accelerometer = SDL_SensorOpen(i);
    }
    // The handles are closed before their subsystems shut down. SDL counts subsystem starts, so
    // the quit must match a start that succeeded.
    ~Devices() {
        if (pad) SDL_GameControllerClose(pad);
        if (accelerometer) SDL_SensorClose(accelerometer);
        if (subsystems) SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER | SDL_INIT_SENSOR);
    }
};

SdlInputBackend::SdlInputBackend(SdlInputSettings settings)
    : settings_(std::move(settings)), devices_(std::make_unique<Devices>()) {
    // Failure here is not fatal: keyboard, mouse and finger events still work, and the tilt falls
    // through to its emulation.
    if (SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER | SDL_INIT_SENSOR) == 0) {
        devices_->subsystems = true;
        devices_->openPad();
        devices_->openAccelerometer();
    } else {
        logWarning(std::string("Input: no gamepads or sensors (") + SDL_GetError() +
                   "); tilt from the keyboard");
    }
    if (!settings_.clock) settings_.clock = [] { return static_cast<double>(SDL_GetTicks64()) / 1000.0; };
    // Read now so that the first poll measures from construction and not from the clock's zero.
    lastClock_ = settings_.clock();
}

// Defined here because unique_ptr needs the complete Devices type to delete it.
SdlInputBackend::~SdlInputBackend() = default;

void SdlInputBackend::handleEvent(const SDL_Event& event) {
    // Only stored, since the state to write to arrives with poll.
    queue_.push_back(event);
}

void SdlInputBackend::apply(const SDL_Event& e, InputState& state) {
    switch (e.type) {
        case SDL_KEYDOWN:
            // Auto-repeat is skipped, so a key held down gives a single press.
            if (!e.key.repeat) state.pressKey(keyName(e.key.keysym.sym));
            break;
        case SDL_KEYUP:
            state.releaseKey(keyName(e.key.keysym.sym));
            break;
        case SDL_TEXTINPUT:
            state.addTypedText(e.text.text);
            break;
        case SDL_WINDOWEVENT:
            // The key-up events of keys let go while another window has the focus do not arrive
            // here, which would leave those keys held.
            if (e.window.event == SDL_WINDOWEVENT_FOCUS_LOST) state.releaseAllKeys();
            break;
        // The mouse is one touch; SDL's mouse events made from fingers are skipped (the fingers
        // arrive themselves).
        case SDL_MOUSEBUTTONDOWN:
            if (e.button.which == SDL_TOUCH_MOUSEID) break;
            state.setPointer(toScreen(e.button.windowID, static_cast<float>(e.button.x),
                                      static_cast<float>(e.button.y), false));
            // The pointer is set first because the touch takes its converted position from the
            // state.
            if (e.button.button == SDL_BUTTON_LEFT) state.touchBegan(kMouseTouchId, state.pointerPosition());
            break;
        case SDL_MOUSEBUTTONUP:
            if (e.button.which == SDL_TOUCH_MOUSEID) break;
            state.setPointer(toScreen(e.button.windowID, static_cast<float>(e.button.x),
                                      static_cast<float>(e.button.y), false));
            if (e.button.button == SDL_BUTTON_LEFT) state.touchEnded(kMouseTouchId, state.pointerPosition());
            break;
        case SDL_MOUSEMOTION:
            if (e.motion.which == SDL_TOUCH_MOUSEID) break;
            state.setPointer(toScreen(e.motion.windowID, static_cast<float>(e.motion.x),
                                      static_cast<float>(e.motion.y), false));
            // Motion without the left button moves only the pointer.
            if (e.motion.state & SDL_BUTTON_LMASK) state.touchMoved(kMouseTouchId, state.pointerPosition());
            break;
        case SDL_FINGERDOWN:
            state.touchBegan(devices_->fingerId(e.tfinger.fingerId),
                             toScreen(e.tfinger.windowID, e.tfinger.x, e.tfinger.y, true));
            break;
        case SDL_FINGERMOTION:
            state.touchMoved(devices_->fingerId(e.tfinger.fingerId),
                             toScreen(e.tfinger.windowID, e.tfinger.x, e.tfinger.y, true));
            break;
        case SDL_FINGERUP:
            state.touchEnded(devices_->fingerId(e.tfinger.fingerId),
                             toScreen(e.tfinger.windowID, e.tfinger.x, e.tfinger.y, true));
            // Freed only after the touch has ended, because the lookup above needs the slot to
            // find the id.
            devices_->releaseFinger(e.tfinger.fingerId);
            break;
        case SDL_CONTROLLERDEVICEADDED:
            devices_->openPad();
            break;
        case SDL_CONTROLLERDEVICEREMOVED:
            // The removed device may be another one, so the open pad is itself asked whether it is
            // still attached. If it is gone, any other connected pad takes over.
            if (devices_->pad && !SDL_GameControllerGetAttached(devices_->pad)) {
                SDL_GameControllerClose(devices_->pad);
                devices_->pad = nullptr;
                devices_->openPad();
            }
            break;
        default:
            break;
    }
}

// Returns acceleration in g and notes in tiltSource_ where it came from. A failed sensor read, or
// a stick within its dead zone, falls through to the next source.
Vec3 SdlInputBackend::readTilt(InputState& state, float seconds) {
    if (devices_->accelerometer) {
        float a[3] = {0, 0, 0};
        if (SDL_SensorGetData(devices_->accelerometer, a, 3) == 0) {
            tiltSource_ = "accelerometer";
            // SDL reports m/s² with the device at rest reading +g up its screen's normal; the
            // game's frame reads −1 g there (the pull of gravity).
            return -Vec3(a[0], a[1], a[2]) / SDL_STANDARD_GRAVITY;
        }
    }
    if (devices_->pad) {
        const float raw =
            static_cast<float>(SDL_GameControllerGetAxis(devices_->pad, SDL_CONTROLLER_AXIS_LEFTX)) /
            32767.0f;
        // The cap of 0.95 keeps the divisor 1 - dz above zero.
        const float dz = std::clamp(settings_.stickDeadZone, 0.0f, 0.95f);
        // Rescales what lies beyond the dead zone so that tilt starts from 0 at its edge, without
        // a jump. With a dead zone of 0.2, a raw 0.6 gives 0.4 / 0.8 = 0.5.
        const float mag = std::max(0.0f, (std::abs(raw) - dz) / (1 - dz));
        if (mag > 0) {
            tiltSource_ = "gamepad";
            // The axis reaches -32768, slightly past -1 after the division, hence the limit to 1.
            return {std::copysign(std::min(mag, 1.0f), raw) * settings_.stickTilt, 0, -1};
        }
    }
    tiltSource_ = "keyboard";
    // With no key held the goal is level, and holding both keys cancels out to level as well.
    float goal = 0;
    if (state.key("q")) goal -= settings_.keyboardTilt;
    if (state.key("e")) goal += settings_.keyboardTilt;
    // While the right button is held, the pointer's place across the window replaces the keyboard
    // goal: three quarters of the way gives 0.75 * 2 - 1 = 0.5.
    if (settings_.mouseTilt && state.hasPointer() &&
        (SDL_GetMouseState(nullptr, nullptr) & SDL_BUTTON_RMASK)) {
        SDL_Window* window = SDL_GL_GetCurrentWindow();
        int dw = 0, dh = 0;
        if (window) SDL_GL_GetDrawableSize(window, &dw, &dh);
        if (dw > 0)
            goal = std::clamp((state.pointerPosition().x / static_cast<float>(dw)) * 2 - 1, -1.0f, 1.0f);
        tiltSource_ = "mouse";
    }
    // The emulated device turns at a steady rate, like a hand tilting a phone.
    const float step = settings_.keyboardTiltRate * seconds;
    // Moves towards the goal by at most one step. At a rate of 2 per second and 0.05 s the step is
    // 0.1, so a goal of 0.5 takes five such frames from level.
    emulatedTilt_ += std::clamp(goal - emulatedTilt_, -step, step);
    return {emulatedTilt_, 0, -1};
}

void SdlInputBackend::readPad(InputState& state) {
    // Checked at every poll as well as on the removal event, so the reads below do not use a
    // detached pad.
    if (devices_->pad && !SDL_GameControllerGetAttached(devices_->pad)) {
        SDL_GameControllerClose(devices_->pad);
        devices_->pad = nullptr;
    }
    if (!devices_->pad && devices_->subsystems && SDL_NumJoysticks() > 0) devices_->openPad();
    SDL_GameController* pad = devices_->pad;
    // Releasing a key that is not held does nothing, so this can run on every poll without a pad.
    if (!pad) {  // a pad pulled out lets go of its buttons
        for (const PadKey& k : kPadKeys) state.releaseKey(k.name);
        for (const char* k : kStickKeys) state.releaseKey(k);
        return;
    }
    // The buttons are read as they stand now; pressKey and releaseKey turn only the changes into
    // keyDown and keyUp.
    for (const PadKey& k : kPadKeys) {
        if (SDL_GameControllerGetButton(pad, k.button))
            state.pressKey(k.name);
        else
            state.releaseKey(k.name);
    }
    const auto axis = [pad](SDL_GameControllerAxis a) {
        return static_cast<float>(SDL_GameControllerGetAxis(pad, a)) / 32767.0f;
    };
    const float x = axis(SDL_CONTROLLER_AXIS_LEFTX), y = axis(SDL_CONTROLLER_AXIS_LEFTY);
    stickKey(state, kStickKeys[0], x);
    stickKey(state, kStickKeys[1], -x);
    stickKey(state, kStickKeys[2], y);  // SDL's y grows downwards
    stickKey(state, kStickKeys[3], -y);
}

void SdlInputBackend::poll(InputState& state, uint64_t) {
    // Typed text only while the UI wants it: on a phone this shows the on-screen keyboard.
    if (state.textInputWanted() != (SDL_IsTextInputActive() == SDL_TRUE)) {
        // Reached only when SDL's text input differs from what the UI wants, so start and stop are
        // not repeated every frame.
        if (state.textInputWanted())
            SDL_StartTextInput();
        else
            SDL_StopTextInput();
    }
    for (const SDL_Event& e : queue_) apply(e, state);
    queue_.clear();
    readPad(state);
    const double now = settings_.clock();
    // A 3 s stall counts as 0.1 s, so the emulated tilt does not leap after a pause, and a clock
    // that steps back counts as 0.
    const float seconds = std::clamp(static_cast<float>(now - lastClock_), 0.0f, 0.1f);
    lastClock_ = now;
    state.setAcceleration(readTilt(state, seconds));
}

}  // namespace ironlap
