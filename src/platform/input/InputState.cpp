/*
 * Keeps sets of key names and a list of touches that together describe one frame. beginFrame drops
 * what lasts a single frame, then the press, release and touch calls fill in the new one; held
 * keys and live touches carry over.
 */
#include "platform/input/InputState.h"

#include <algorithm>

namespace ironlap {

bool InputState::key(std::string_view name) const {
    return held_.find(name) != held_.end();
}
bool InputState::keyDown(std::string_view name) const {
    return pressed_.find(name) != pressed_.end();
}
bool InputState::keyUp(std::string_view name) const {
    return released_.find(name) != released_.end();
}

bool InputState::isPointerOverUi() const {
    if (!uiHitTest_) return false;
    for (const Touch& t : touches_)
        if (uiHitTest_(t.position)) return true;
    return hasPointer_ && uiHitTest_(pointer_);
}

void InputState::beginFrame() {
    pressed_.clear();
    released_.clear();
    typed_.clear();
    // Must come before endNextFrame_ is handled, or a touch given its end there would vanish
    // unseen.
    std::erase_if(touches_, [](const Touch& t) {
        return t.phase == TouchPhase::Ended || t.phase == TouchPhase::Cancelled;
    });
    for (Touch& t : touches_) {
        t.phase = TouchPhase::Stationary;
        t.delta = Vec2(0);
    }
    for (int id : endNextFrame_)
        if (Touch* t = findTouch(id)) t->phase = TouchPhase::Ended;
    endNextFrame_.clear();
}

void InputState::pressKey(std::string_view name) {
    // insert tells whether the name was new, so pressing a held key again does not count as a
    // second keyDown.
    if (held_.insert(std::string(name)).second) pressed_.insert(std::string(name));
}

void InputState::releaseKey(std::string_view name) {
    if (auto it = held_.find(name); it != held_.end()) {
        held_.erase(it);
        released_.insert(std::string(name));
    }
}

void InputState::releaseAllKeys() {
    for (const std::string& k : held_) released_.insert(k);
    held_.clear();
}

// Finished touches are passed over, so an id can begin again while its ended touch is still
// listed.
Touch* InputState::findTouch(int id) {
    for (Touch& t : touches_)
        if (t.id == id && t.phase != TouchPhase::Ended && t.phase != TouchPhase::Cancelled) return &t;
    return nullptr;
}

void InputState::touchBegan(int id, Vec2 position) {
    if (Touch* t = findTouch(id)) {  // a repeated begin: treat as a move
        touchMoved(t->id, position);
        return;
    }
    touches_.push_back({id, TouchPhase::Began, position, Vec2(0)});
}

void InputState::touchMoved(int id, Vec2 position) {
    Touch* t = findTouch(id);
    if (!t) return;
    // Several moves in one frame add up: x from 10 to 15 to 22 gives a delta of 12.
    t->delta += position - t->position;
    t->position = position;
    // A touch in phase Began keeps it, so a move in the same frame does not hide the start.
    if (t->phase == TouchPhase::Stationary) t->phase = TouchPhase::Moved;
}

void InputState::touchEnded(int id, Vec2 position, bool cancelled) {
    Touch* t = findTouch(id);
    if (!t) return;
    t->delta += position - t->position;
    t->position = position;
    // A touch that began in this same frame shows its beginning first and ends in the next.
    if (t->phase == TouchPhase::Began)
        endNextFrame_.push_back(id);
    else
        t->phase = cancelled ? TouchPhase::Cancelled : TouchPhase::Ended;
}

}  // namespace ironlap
