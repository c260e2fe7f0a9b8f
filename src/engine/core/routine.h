#pragma once
// Resumable routines on C++20 coroutines.
//
//   engine::Routine Blink(Sprite* s) {
//       for (int i = 0; i < 3; ++i) {
//           s->visible = !s->visible;
//           co_await engine::WaitForSeconds{0.1f};
//       }
//       co_await engine::NextFrame();        // one frame
//       co_await OtherRoutine();             // runs it as a child and waits for it to finish
//   }
//   component->StartCoroutine(Blink(sprite), "blink");
//
// The scheduler resumes each waiting routine at most once per frame, after the components'
// Updates, in the order the routines were started. Starting a routine runs it at once up to its
// first wait. A child awaited with `co_await` starts at once too; if it finishes without waiting
// the parent goes on without a pause, otherwise the parent resumes in the same frame phase in
// which the child finishes. Stopping a routine stops the child it waits for; a parent whose
// awaited child is stopped from outside resumes as though the child had finished.
// Coroutine frames come from a recycling allocator, so steady-state routines allocate nothing.
#include <coroutine>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

namespace engine {

class Component;
class Scheduler;
struct RoutineState;

struct WaitForSeconds {
    float seconds;
};
struct WaitForFrame {};
inline WaitForFrame NextFrame() {
    return {};
}
// Resumes in the first frame phase in which the condition holds (checked once per frame).
struct WaitUntil {
    std::function<bool()> condition;
};

class RoutineHandle {
  public:
    RoutineHandle() = default;
    bool IsRunning() const;
    explicit operator bool() const { return IsRunning(); }
    bool operator==(const RoutineHandle&) const = default;

  private:
    friend class Scheduler;
    RoutineHandle(RoutineState* state, uint32_t generation)
        : state_(state), generation_(generation) {}
    RoutineState* state_ = nullptr;
    uint32_t generation_ = 0;
};

struct RoutinePromise;

class Routine {
  public:
    using promise_type = RoutinePromise;
    using Handle = std::coroutine_handle<RoutinePromise>;

    Routine() = default;
    Routine(Routine&& other) noexcept : handle_(other.handle_) { other.handle_ = nullptr; }
    Routine& operator=(Routine&& other) noexcept;
    Routine(const Routine&) = delete;
    Routine& operator=(const Routine&) = delete;
    ~Routine();

    bool valid() const { return static_cast<bool>(handle_); }

  private:
    friend class Scheduler;
    friend struct RoutinePromise;
    explicit Routine(Handle h) : handle_(h) {}
    Handle Release() {
        Handle h = handle_;
        handle_ = nullptr;
        return h;
    }
    Handle handle_;
};

struct RoutinePromise {
    RoutineState* state = nullptr;

    Routine get_return_object() noexcept { return Routine{Routine::Handle::from_promise(*this)}; }
    std::suspend_always initial_suspend() noexcept { return {}; }
    std::suspend_always final_suspend() noexcept { return {}; }
    void return_void() noexcept {}
    void unhandled_exception() noexcept;

    struct SecondsAwaiter {
        RoutineState* state;
        float seconds;
        bool await_ready() const noexcept { return false; }
        void await_suspend(std::coroutine_handle<>) noexcept;
        void await_resume() const noexcept {}
    };
    struct FrameAwaiter {
        RoutineState* state;
        bool await_ready() const noexcept { return false; }
        void await_suspend(std::coroutine_handle<>) noexcept;
        void await_resume() const noexcept {}
    };
    struct UntilAwaiter {
        RoutineState* state;
        std::function<bool()> condition;
        bool await_ready() const { return condition ? condition() : true; }
        void await_suspend(std::coroutine_handle<>) noexcept;
        void await_resume() const noexcept {}
    };
    struct ChildAwaiter {
        RoutineState* state;
        Routine child;
        RoutineHandle started;
        bool await_ready();
        void await_suspend(std::coroutine_handle<>) noexcept;
        void await_resume() const noexcept {}
    };
    struct HandleAwaiter {
        RoutineState* state;
        RoutineHandle other;
        bool await_ready() const noexcept { return !other.IsRunning(); }
        void await_suspend(std::coroutine_handle<>) noexcept;
        void await_resume() const noexcept {}
    };

    SecondsAwaiter await_transform(WaitForSeconds w) noexcept { return {state, w.seconds}; }
    FrameAwaiter await_transform(WaitForFrame) noexcept { return {state}; }
    FrameAwaiter await_transform(std::nullptr_t) noexcept { return {state}; }
    UntilAwaiter await_transform(WaitUntil w) { return {state, std::move(w.condition)}; }
    ChildAwaiter await_transform(Routine&& child) noexcept { return {state, std::move(child), {}}; }
    HandleAwaiter await_transform(RoutineHandle h) noexcept { return {state, h}; }

    static void* operator new(std::size_t size);
    static void operator delete(void* p, std::size_t size) noexcept;
};

}  // namespace engine
