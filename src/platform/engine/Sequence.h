#pragma once
// Timed sequences: C++20 coroutines owned by a component and started by name.
//
//   Sequence CountDown() {
//       co_await waitSeconds(2);   // two seconds of game time (held while the time scale is 0)
//       co_await nextFrame();      // the next frame's sequence phase
//   }
//   startSequence("CountDown", CountDown());   // runs up to the first co_await at once
//
// Waits resume in the frame after the one they were made in at the earliest.

#include <coroutine>
#include <exception>
#include <utility>

namespace ironlap {

/// What a suspended sequence waits for.
enum class WaitKind {
    None,         ///< not suspended on a wait (finished or not yet started)
    Seconds,      ///< seconds of game time
    Frame,        ///< the next frame
    PhysicsStep,  ///< the end of the next physics step
    EndOfFrame,   ///< the end of the current frame, after rendering
};

/// A timed sequence. Move-only; the World owns it once started.
class Sequence {
public:
    struct promise_type {
        WaitKind wait = WaitKind::None;
        float seconds = 0;
        bool failed = false;

        Sequence get_return_object() {
            return Sequence(std::coroutine_handle<promise_type>::from_promise(*this));
        }
        std::suspend_always initial_suspend() noexcept { return {}; }
        std::suspend_always final_suspend() noexcept { return {}; }
        void return_void() noexcept {}
        void unhandled_exception() noexcept { failed = true; }
    };
    using Handle = std::coroutine_handle<promise_type>;

    Sequence() = default;
    explicit Sequence(Handle h) : handle_(h) {}
    Sequence(Sequence&& o) noexcept : handle_(std::exchange(o.handle_, {})) {}
    Sequence& operator=(Sequence&& o) noexcept {
        if (this != &o) {
            destroy();
            handle_ = std::exchange(o.handle_, {});
        }
        return *this;
    }
    Sequence(const Sequence&) = delete;
    Sequence& operator=(const Sequence&) = delete;
    ~Sequence() { destroy(); }

    bool valid() const { return static_cast<bool>(handle_); }
    bool done() const { return !handle_ || handle_.done(); }
    /// Runs the sequence up to its next wait (or its end).
    void resume() {
        handle_.promise().wait = WaitKind::None;
        handle_.resume();
    }
    WaitKind waitKind() const { return handle_ ? handle_.promise().wait : WaitKind::None; }
    float waitSeconds() const { return handle_.promise().seconds; }
    bool failed() const { return handle_ && handle_.promise().failed; }

private:
    void destroy() {
        if (handle_) handle_.destroy();
        handle_ = {};
    }
    Handle handle_;
};

/// Awaitable that records what the sequence waits for; the World resumes it.
struct SequenceWait {
    WaitKind kind;
    float seconds = 0;
    bool await_ready() const noexcept { return false; }
    void await_suspend(Sequence::Handle h) const noexcept {
        h.promise().wait = kind;
        h.promise().seconds = seconds;
    }
    void await_resume() const noexcept {}
};

/// Wait `seconds` of game time (scaled; held while the time scale is 0).
inline SequenceWait waitSeconds(float seconds) {
    return {WaitKind::Seconds, seconds};
}
/// Wait until the next frame.
inline SequenceWait nextFrame() {
    return {WaitKind::Frame};
}
/// Wait until the next physics step has run.
inline SequenceWait nextPhysicsStep() {
    return {WaitKind::PhysicsStep};
}
/// Wait until the end of this frame (after rendering).
inline SequenceWait endOfFrame() {
    return {WaitKind::EndOfFrame};
}

}  // namespace ironlap
