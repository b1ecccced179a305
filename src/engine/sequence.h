// Timed sequences as C++20 coroutines. A Sequence runs up to its first wait
// at once when started, belongs to a component and ends with it. Inside one:
//   co_await WaitSeconds{1.0f};   co_await NextFrame{};   co_await EndOfFrame{};
#pragma once

#include <coroutine>
#include <exception>
#include <utility>

#include "engine/handle.h"

namespace qw {

enum class WaitKind { None, Seconds, NextFrame, EndOfFrame };

struct WaitRequest {
    WaitKind kind = WaitKind::None;
    double seconds = 0;
};

class Sequence {
public:
    struct promise_type {
        WaitRequest wait;
        Sequence get_return_object() { return Sequence(std::coroutine_handle<promise_type>::from_promise(*this)); }
        std::suspend_always initial_suspend() noexcept { return {}; }
        std::suspend_always final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception() { std::terminate(); }
    };
    using Handle = std::coroutine_handle<promise_type>;

    Sequence() = default;
    explicit Sequence(Handle h) : h_(h) {}
    Sequence(Sequence&& o) noexcept : h_(std::exchange(o.h_, {})) {}
    Sequence& operator=(Sequence&& o) noexcept {
        if (this != &o) {
            reset();
            h_ = std::exchange(o.h_, {});
        }
        return *this;
    }
    Sequence(const Sequence&) = delete;
    Sequence& operator=(const Sequence&) = delete;
    ~Sequence() { reset(); }

    bool done() const { return !h_ || h_.done(); }
    // Runs until the next wait (or the end); returns what it waits for.
    WaitRequest resume() {
        if (done()) return {};
        h_.promise().wait = {};
        h_.resume();
        return h_.done() ? WaitRequest{} : h_.promise().wait;
    }
    void reset() {
        if (h_) h_.destroy();
        h_ = {};
    }

private:
    Handle h_;
};

struct WaitSeconds {
    double seconds;
    bool await_ready() const noexcept { return false; }
    void await_suspend(Sequence::Handle h) const noexcept { h.promise().wait = {WaitKind::Seconds, seconds}; }
    void await_resume() const noexcept {}
};
struct NextFrame {
    bool await_ready() const noexcept { return false; }
    void await_suspend(Sequence::Handle h) const noexcept { h.promise().wait = {WaitKind::NextFrame, 0}; }
    void await_resume() const noexcept {}
};
struct EndOfFrame {
    bool await_ready() const noexcept { return false; }
    void await_suspend(Sequence::Handle h) const noexcept { h.promise().wait = {WaitKind::EndOfFrame, 0}; }
    void await_resume() const noexcept {}
};

// A held, comparable reference to a running (or finished) sequence. It stays
// a valid value after the sequence ends; none is the default.
struct SequenceHandle {
    uint64_t id = 0;
    constexpr bool isNone() const { return id == 0; }
    constexpr bool operator==(const SequenceHandle&) const = default;
};

}  // namespace qw
