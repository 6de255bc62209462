#pragma once

#include <coroutine>
#include <exception>
#include <utility>

namespace Engine {

// What a suspended timed sequence waits for.
struct WaitRequest {
    enum class Kind { Nothing, GameSeconds, UnscaledSeconds, NextFrame };
    Kind kind = Kind::Nothing;
    double seconds = 0.0;
};

// A timed sequence: a coroutine owned by a component and started with
// Component::StartCoroutine, which runs its first stretch at once. It waits with
// `co_await Wait(seconds)` (game time) or `co_await NextFrame()`, and stops for good when its
// owner's object is deactivated or destroyed.
//
// g++ 12 miscompiles some coroutine forms: inside a co_await never use a brace-initialised
// awaiter that holds a member with a destructor, a capturing lambda, a conditional operator with
// a class-type result, or a braced initialiser list. The awaiters below hold only a double.
class Sequence {
public:
    struct promise_type {
        Sequence get_return_object() noexcept {
            return Sequence(std::coroutine_handle<promise_type>::from_promise(*this));
        }
        std::suspend_always initial_suspend() noexcept { return {}; }
        std::suspend_always final_suspend() noexcept { return {}; }
        void return_void() noexcept {}
        void unhandled_exception() noexcept { error = std::current_exception(); }

        WaitRequest request;
        std::exception_ptr error;
    };
    using Handle = std::coroutine_handle<promise_type>;

    Sequence(Sequence&& other) noexcept : _handle(std::exchange(other._handle, {})) {}
    Sequence& operator=(Sequence&& other) noexcept {
        if (this != &other) {
            Reset();
            _handle = std::exchange(other._handle, {});
        }
        return *this;
    }
    Sequence(const Sequence&) = delete;
    Sequence& operator=(const Sequence&) = delete;
    ~Sequence() { Reset(); }

    // Hands the coroutine over to the scheduler.
    Handle Release() noexcept { return std::exchange(_handle, {}); }

private:
    explicit Sequence(Handle handle) noexcept : _handle(handle) {}
    void Reset() noexcept {
        if (_handle) {
            _handle.destroy();
            _handle = {};
        }
    }

    Handle _handle;
};

namespace detail {

template <WaitRequest::Kind kind>
class Awaiter {
public:
    explicit Awaiter(double seconds = 0.0) noexcept : _seconds(seconds) {}
    bool await_ready() const noexcept { return false; }
    void await_suspend(Sequence::Handle handle) const noexcept {
        handle.promise().request = WaitRequest{kind, _seconds};
    }
    void await_resume() const noexcept {}

private:
    double _seconds;
};

}  // namespace detail

// Waits `seconds` of game time, measured from the moment the sequence reached the wait.
class Wait : public detail::Awaiter<WaitRequest::Kind::GameSeconds> {
public:
    explicit Wait(double seconds) noexcept : Awaiter(seconds) {}
};

// Waits `seconds` of real time; it runs on while the time scale is 0.
class WaitUnscaled : public detail::Awaiter<WaitRequest::Kind::UnscaledSeconds> {
public:
    explicit WaitUnscaled(double seconds) noexcept : Awaiter(seconds) {}
};

// Waits until the next frame step, whatever the time scale.
class NextFrame : public detail::Awaiter<WaitRequest::Kind::NextFrame> {
public:
    NextFrame() noexcept : Awaiter(0.0) {}
};

}  // namespace Engine
