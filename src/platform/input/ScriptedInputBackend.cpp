/*
 * Stores input steps as small functions and replays them on the input state when polled. The key,
 * touch and text calls add to pending_, and a step that must wait one frame more moves to
 * nextFrame_ while that queue runs. Actions in timeline_ use the same calls, so whatever they ask
 * for also passes through pending_.
 */
#include "platform/input/ScriptedInputBackend.h"

#include "platform/input/InputState.h"

namespace ironlap {

void ScriptedInputBackend::press(std::string key) {
    pending_.push_back([key = std::move(key)](InputState& s) { s.pressKey(key); });
}

void ScriptedInputBackend::release(std::string key) {
    pending_.push_back([key = std::move(key)](InputState& s) { s.releaseKey(key); });
}

void ScriptedInputBackend::tap(std::string key) {
    press(key);
    // The release is queued only when this step runs, one poll behind the press: pressed in frame
    // 5, released in frame 6.
    pending_.push_back([this, key = std::move(key)](InputState&) {
        nextFrame_.push_back([key](InputState& s) { s.releaseKey(key); });
    });
}

void ScriptedInputBackend::setAcceleration(Vec3 g) {
    pending_.push_back([g](InputState& s) { s.setAcceleration(g); });
}

void ScriptedInputBackend::touchBegin(int id, Vec2 position) {
    // Remembered because touchEnd is given only an id.
    touchAt_[id] = position;
    pending_.push_back([id, position](InputState& s) { s.touchBegan(id, position); });
}

void ScriptedInputBackend::touchMove(int id, Vec2 position) {
    touchAt_[id] = position;
    pending_.push_back([id, position](InputState& s) { s.touchMoved(id, position); });
}

void ScriptedInputBackend::touchEnd(int id) {
    const Vec2 position = touchAt_[id];
    touchAt_.erase(id);
    pending_.push_back([id, position](InputState& s) { s.touchEnded(id, position); });
}

void ScriptedInputBackend::tapAt(Vec2 position, int id) {
    touchBegin(id, position);
    pending_.push_back([this, id, position](InputState&) {
        nextFrame_.push_back([id, position](InputState& s) { s.touchEnded(id, position); });
    });
    // The queued end carries its own position, so the remembered one can go.
    touchAt_.erase(id);
}

void ScriptedInputBackend::movePointer(Vec2 position) {
    pending_.push_back([position](InputState& s) { s.setPointer(position); });
}

void ScriptedInputBackend::type(std::string text) {
    pending_.push_back([text = std::move(text)](InputState& s) { s.addTypedText(text); });
}

void ScriptedInputBackend::at(uint64_t frame, Action action) {
    timeline_.emplace(frame, std::move(action));
}

void ScriptedInputBackend::poll(InputState& state, uint64_t frame) {
    textInputOn_ = state.textInputWanted();
    // What the last frame left for this one comes first, then this frame's script, then what
    // code asked for since.
    std::vector<std::function<void(InputState&)>> carried = std::move(nextFrame_);
    // A moved-from vector has no guaranteed content, so it is emptied explicitly before steps add
    // to it again.
    nextFrame_.clear();
    for (auto& op : carried) op(state);
    // Steps scheduled for a frame already gone run now rather than never.
    const auto first = timeline_.begin(), last = timeline_.upper_bound(frame);
    // Taken out of the map before any runs, because an action may itself call at(). One that
    // schedules for the current frame is picked up by the next poll.
    std::vector<Action> due;
    for (auto it = first; it != last; ++it) due.push_back(std::move(it->second));
    timeline_.erase(first, last);
    for (Action& a : due) a(*this);
    // Taken after the actions have run, so a key pressed by the action for frame 10 is already
    // down in frame 10.
    std::vector<std::function<void(InputState&)>> ops = std::move(pending_);
    pending_.clear();
    for (auto& op : ops) op(state);
}

}  // namespace ironlap
