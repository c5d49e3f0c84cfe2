// The World's timed sequences and delayed calls.
#include <algorithm>

#include "platform/engine/Diagnostics.h"
#include "platform/engine/World.h"

namespace ironlap {

// The body runs here, inside the caller, up to its first wait; only later waits are served by
// resumeSequences. A sequence that ends without waiting is already marked stopped when this
// returns.
void World::startSequence(Component& owner, std::string_view name, Sequence seq) {
    if (!seq.valid()) return;
    if (!owner.object_->live_ || !owner.isActiveAndEnabled()) {
        // Like a routine started on an inactive object: it never runs.
        logWarning("Timed sequence '" + std::string(name) + "' not started: '" + owner.object_->path() +
                   "' is not active");
        return;
    }
    auto entry = std::make_unique<RunningSequence>();
    entry->owner = &owner;
    entry->name = name;
    entry->seq = std::move(seq);
    // This pointer stays good even if the body starts more sequences and sequences_ reallocates,
    // because the vector moves only the owning pointers, not the entries.
    RunningSequence* e = entry.get();
    sequences_.push_back(std::move(entry));
    // While this is set, stopSequences only flags the entry and compactSequences keeps it, so a
    // body that stops itself isn't destroyed under its own running code.
    e->running = true;
    e->seq.resume();
    e->running = false;
    afterResume(*e);
}

void World::afterResume(RunningSequence& e) {
    if (e.stopped || e.seq.done()) {
        if (e.seq.failed())
            logError("Timed sequence '" + e.name + "' on '" + e.owner->object_->path() +
                     "' stopped by an exception");
        e.stopped = true;
        e.seq = Sequence();
        return;
    }
    e.wait = e.seq.waitKind();
    // resumeSequences asks for a count greater than these stamps, so a sequence that suspends in
    // frame 10 resumes in frame 11 at the earliest, even when this frame's pass is still to come.
    e.madeInFrame = time_.frameCount;
    e.madeInStep = time_.physicsStepCount;
    if (e.wait == WaitKind::Seconds) e.resumeAt = time_.time + e.seq.waitSeconds();
}

void World::resumeSequences(WaitKind kind) {
    // Sequences started by a resumed body land past n and wait for a later pass. The list must not
    // shrink during the loop, as the index isn't checked again; stopping therefore only flags
    // entries.
    const size_t n = sequences_.size();
    for (size_t i = 0; i < n; ++i) {
        RunningSequence* e = sequences_[i].get();
        if (e->stopped) continue;
        bool due = false;
        switch (e->wait) {
            case WaitKind::Frame:
                due = kind == WaitKind::Frame && time_.frameCount > e->madeInFrame;
                break;
            // Seconds are served by the Frame pass. The frame check makes even a wait of 0 s last
            // until the next frame.
            case WaitKind::Seconds:
                // A tiny tolerance keeps "wait 1 s" from slipping a frame on rounding.
                due = kind == WaitKind::Frame && time_.frameCount > e->madeInFrame &&
                      time_.time + 1e-6 >= e->resumeAt;
                break;
            case WaitKind::PhysicsStep:
                due = kind == WaitKind::PhysicsStep && time_.physicsStepCount > e->madeInStep;
                break;
            // No stamp is needed: the pass visits an index once, so a body that waits for the end
            // of the frame again resumes in the next such pass.
            case WaitKind::EndOfFrame:
                due = kind == WaitKind::EndOfFrame;
                break;
            case WaitKind::None:
                break;
        }
        if (!due) continue;
        e->running = true;
        e->seq.resume();
        e->running = false;
        afterResume(*e);
    }
}

// With `all` set the name is ignored; otherwise every entry of this owner with that name stops, as
// several may share one.
void World::stopSequences(const Component& owner, std::string_view name, bool all) {
    for (auto& e : sequences_) {
        if (e->owner != &owner || e->stopped || (!all && e->name != name)) continue;
        e->stopped = true;
        if (!e->running) e->seq = Sequence();  // a running one is destroyed when it next suspends
    }
}

bool World::isSequenceRunning(const Component& owner, std::string_view name) const {
    for (const auto& e : sequences_)
        if (e->owner == &owner && !e->stopped && e->name == name) return true;
    return false;
}

void World::compactSequences() {
    std::erase_if(sequences_,
                  [](const std::unique_ptr<RunningSequence>& e) { return e->stopped && !e->running; });
}

// The operation is looked up now so that an unknown one is reported where it was asked for.
// Repeated requests aren't merged: two calls queue two entries.
void World::invokeLater(Component& owner, MessageName op, float seconds) {
    if (!owner.typeInfo_->message(op.id())) {
        logError("Delayed call '" + op.text() + "' on '" + owner.object_->path() +
                 "': " + owner.typeInfo_->name + " has no such operation");
        return;
    }
    delayed_.push_back({&owner, op, time_.time + seconds});
}

// Entries are flagged, not erased, so a delayed call may cancel others while runDelayedCalls is
// still indexing the list.
void World::cancelInvoke(const Component& owner, MessageName op) {
    for (auto& d : delayed_)
        if (d.owner == &owner && d.op == op) d.cancelled = true;
}

bool World::isInvoking(const Component& owner, MessageName op) const {
    return std::any_of(delayed_.begin(), delayed_.end(),
                       [&](const DelayedCall& d) { return d.owner == &owner && d.op == op && !d.cancelled; });
}

void World::runDelayedCalls() {
    // A call that queues itself again with 0 seconds is appended past n and runs in a later pass,
    // not endlessly in this one.
    const size_t n = delayed_.size();
    for (size_t i = 0; i < n && i < delayed_.size(); ++i) {
        if (delayed_[i].cancelled || time_.time + 1e-6 < delayed_[i].at) continue;
        // Copied because the call may queue more and reallocate delayed_. Flagging the entry first
        // means isInvoking no longer counts it while it runs.
        DelayedCall call = delayed_[i];
        delayed_[i].cancelled = true;
        Component& c = *call.owner;
        // A disabled component on an active object still gets its call. On an inactive object the
        // call is dropped, not postponed, since its entry is already spent.
        if (!c.isActiveAndEnabled() && !c.object_->activeInHierarchy_) continue;
        if (const MessageInfo* m = c.typeInfo_->message(call.op.id())) {
            std::string error;
            if (!m->call(c, MessageArg{}, error)) logError(error);
        }
    }
    std::erase_if(delayed_, [](const DelayedCall& d) { return d.cancelled; });
}

}  // namespace ironlap
