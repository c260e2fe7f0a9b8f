/*
 * Runs coroutines as routines that suspend on a wait and are resumed by a scan once per frame. An
 * awaiter records in the RoutineState what is waited for; ResumeFrame tests that through Ready and
 * continues the routine with RunNow, which calls Finish once the coroutine is done. States are
 * pooled, so a handle carries a generation that Finish raises, and Resolve turns outdated handles
 * into null. A parent and the child it awaits are linked both ways, by child and waiter, and both
 * links have to be cut together.
 */
#include "engine/core/routine.h"

#include <algorithm>
#include <array>
#include <exception>
#include <new>
#include <vector>

#include "engine/core/log.h"
#include "engine/core/scheduler.h"

namespace engine {
namespace {

// Coroutine frames recycle through per-size free lists. Under AddressSanitizer they go straight to
// the heap so that use-after-free stays visible.
#if defined(__SANITIZE_ADDRESS__)
constexpr bool kRecycleFrames = false;
#else
constexpr bool kRecycleFrames = true;
#endif
constexpr size_t kFrameGranule = 64;
constexpr size_t kFrameClasses = 64;  // up to 4 KiB recycled

std::array<std::vector<void*>, kFrameClasses>& FreeFrames() {
    static std::array<std::vector<void*>, kFrameClasses> lists;
    return lists;
}

// Rounds up to whole granules: 100 bytes give class 2, a 128-byte block. Sizes above 4032 give
// class 64 or more and go to the heap.
size_t FrameClass(size_t size) {
    return (size + kFrameGranule - 1) / kFrameGranule;
}

}  // namespace

void* RoutinePromise::operator new(std::size_t size) {
    const size_t cls = FrameClass(size);
    if (!kRecycleFrames || cls >= kFrameClasses) return ::operator new(size);
    auto& list = FreeFrames()[cls];
    if (!list.empty()) {
        void* p = list.back();
        list.pop_back();
        return p;
    }
    // Takes the full class size, not just size, because the block may later serve a larger frame
    // of the same class.
    return ::operator new(cls* kFrameGranule);
}

void RoutinePromise::operator delete(void* p, std::size_t size) noexcept {
    const size_t cls = FrameClass(size);
    if (!kRecycleFrames || cls >= kFrameClasses) {
        ::operator delete(p);
        return;
    }
    auto& list = FreeFrames()[cls];
    try {
        list.push_back(p);
    } catch (...) {
        ::operator delete(p);
    }
}

// The error ends here: the coroutine moves on to its final suspend, RunNow sees it as done, and a
// waiting parent resumes as after a normal end.
void RoutinePromise::unhandled_exception() noexcept {
    std::string what = "unknown error";
    try {
        throw;
    } catch (const std::exception& e) {
        what = e.what();
    } catch (...) {
    }
    Log::Error("[Routine] '" + (state ? state->name : std::string()) +
               "' stopped by an error: " + what);
}

Routine& Routine::operator=(Routine&& other) noexcept {
    if (this != &other) {
        if (handle_) handle_.destroy();
        handle_ = other.handle_;
        other.handle_ = nullptr;
    }
    return *this;
}

Routine::~Routine() {
    if (handle_) handle_.destroy();
}

// A routine that is waiting counts as running; only one that has ended does not.
bool RoutineHandle::IsRunning() const {
    return Scheduler::Resolve(*this) != nullptr;
}

void RoutinePromise::SecondsAwaiter::await_suspend(std::coroutine_handle<>) noexcept {
    const FrameClock& c = state->scheduler->clock();
    state->wait = RoutineState::Wait::Seconds;
    state->until = c.time + static_cast<double>(seconds);
    // A wait begun in frame 10 cannot end before frame 11, even for 0 seconds, so a loop of short
    // waits turns once per frame.
    state->resumeFrame = c.frameCount + 1;
}

void RoutinePromise::FrameAwaiter::await_suspend(std::coroutine_handle<>) noexcept {
    state->wait = RoutineState::Wait::Frame;
    state->resumeFrame = state->scheduler->clock().frameCount + 1;
}

void RoutinePromise::UntilAwaiter::await_suspend(std::coroutine_handle<>) noexcept {
    state->wait = RoutineState::Wait::Until;
    state->condition = std::move(condition);
    state->resumeFrame = state->scheduler->clock().frameCount + 1;
}

// The child starts here rather than in await_suspend, so that one which ends without waiting never
// suspends the parent. No waiter is set yet, so its Finish does not touch the parent.
bool RoutinePromise::ChildAwaiter::await_ready() {
    RoutineState* c = state->scheduler->StartChild(std::move(child), state);
    started = Scheduler::MakeHandle(c);
    return !started.IsRunning();
}

void RoutinePromise::ChildAwaiter::await_suspend(std::coroutine_handle<>) noexcept {
    RoutineState* c = Scheduler::Resolve(started);
    state->wait = RoutineState::Wait::Child;
    state->child = c;
    c->waiter = state;
}

void RoutinePromise::HandleAwaiter::await_suspend(std::coroutine_handle<>) noexcept {
    RoutineState* c = Scheduler::Resolve(other);
    state->wait = RoutineState::Wait::Child;
    state->child = c;
    if (c->waiter) {
        // Only one routine can wait on another; a second waiter just polls each frame.
        state->child = nullptr;
        // With child null, Finish of this second waiter leaves the awaited routine running; a
        // first waiter that is stopped takes it down too.
        state->wait = RoutineState::Wait::Until;
        RoutineHandle h = other;
        state->condition = [h] { return !h.IsRunning(); };
        state->resumeFrame = state->scheduler->clock().frameCount + 1;
        return;
    }
    c->waiter = state;
}

// ---------------------------------------------------------------------------------------------

Scheduler::~Scheduler() {
    for (auto& s : storage_) {
        if (s->handle) s->handle.destroy();
        s->handle = nullptr;
    }
}

RoutineState* Scheduler::Resolve(const RoutineHandle& h) {
    RoutineState* s = h.state_;
    if (!s || s->generation != h.generation_ || s->finished) return nullptr;
    return s;
}

RoutineState* Scheduler::Allocate(Routine routine, const Component* owner, std::string_view name) {
    RoutineState* s;
    if (!free_.empty()) {
        s = free_.back();
        free_.pop_back();
    } else {
        storage_.push_back(std::make_unique<RoutineState>());
        s = storage_.back().get();
    }
    // The generation is left alone: Finish has already raised it, and resetting it could make
    // handles to the former routine valid again.
    s->scheduler = this;
    // Release empties the Routine, so from here on the state alone destroys the frame.
    s->handle = routine.Release();
    s->handle.promise().state = s;
    s->owner = owner;
    s->name.assign(name);
    s->finished = false;
    s->running = false;
    s->stopRequested = false;
    s->wait = RoutineState::Wait::None;
    s->child = nullptr;
    s->waiter = nullptr;
    s->condition = nullptr;
    active_.push_back(s);
    return s;
}

RoutineHandle Scheduler::Start(Routine routine, const Component* owner, std::string_view name) {
    if (!routine.valid()) return {};
    RoutineState* s = Allocate(std::move(routine), owner, name);
    const RoutineHandle h = MakeHandle(s);
    RunNow(s);
    // A routine that ended at once still yields a handle, whose generation is already outdated, so
    // it reads as not running.
    return Resolve(h) ? h : RoutineHandle(s, h.generation_);
}

RoutineState* Scheduler::StartChild(Routine child, RoutineState* parent) {
    if (!child.valid()) return nullptr;
    // Sharing the parent's owner and name lets StopAll and StopByName reach the child as well.
    RoutineState* s = Allocate(std::move(child), parent->owner, parent->name);
    const uint32_t gen = s->generation;
    RunNow(s);
    return (s->generation == gen && !s->finished) ? s : nullptr;
}

void Scheduler::RunNow(RoutineState* s) {
    // While this is set, StopState only leaves a request, since a coroutine frame must be
    // suspended before it is destroyed. The request is honoured below, after resume returns.
    s->running = true;
    s->wait = RoutineState::Wait::None;
    s->handle.resume();
    s->running = false;
    if (s->handle.done() || s->stopRequested) Finish(s);
}

void Scheduler::Finish(RoutineState* s) {
    if (s->finished) return;
    s->finished = true;
    if (s->child) {
        // Both links are cut before the stop, otherwise StopState would schedule this ended
        // routine to resume.
        RoutineState* c = s->child;
        s->child = nullptr;
        c->waiter = nullptr;
        StopState(c);
    }
    if (s->handle) {
        s->handle.destroy();
        s->handle = nullptr;
    }
    s->condition = nullptr;
    // From here on existing handles no longer resolve, even once the state is reused.
    ++s->generation;
    RoutineState* parent = s->waiter;
    s->waiter = nullptr;
    if (parent && !parent->finished && parent->child == s) {
        parent->child = nullptr;
        if (parent->stopRequested) {
            Finish(parent);
        } else if (!parent->running) {
            // Continues the parent within the child's Finish, after the child's frame is gone. If
            // A awaits B and B awaits C, the end of C can run B and then A to their ends in a
            // single phase.
            RunNow(parent);
        } else {
            parent->wait = RoutineState::Wait::Frame;
            parent->resumeFrame = clock_.frameCount;
        }
    }
}

void Scheduler::StopState(RoutineState* s) {
    if (!s || s->finished) return;
    if (s->running) {
        s->stopRequested = true;  // takes effect when it next waits
        return;
    }
    // A parent waiting on a routine stopped from outside resumes as though it had finished, but
    // not in the middle of the caller's work: it goes on at the next frame phase.
    RoutineState* parent = s->waiter;
    // Cleared before Finish, which would otherwise resume the parent on the spot.
    s->waiter = nullptr;
    if (parent && parent->child == s) {
        parent->child = nullptr;
        parent->wait = RoutineState::Wait::Frame;
        // The current frame is enough: if stopped during Update of frame 10, the parent goes on in
        // the routine phase of frame 10.
        parent->resumeFrame = clock_.frameCount;
    }
    Finish(s);
}

void Scheduler::Stop(RoutineHandle handle) {
    StopState(Resolve(handle));
}

void Scheduler::StopByName(const Component* owner, std::string_view name) {
    // Stopped states stay in active_ until ResumeFrame sweeps them, so indices hold while
    // StopState runs.
    for (size_t i = 0; i < active_.size(); ++i) {
        RoutineState* s = active_[i];
        if (!s->finished && s->owner == owner && s->name == name) StopState(s);
    }
}

void Scheduler::StopAll(const Component* owner) {
    for (size_t i = 0; i < active_.size(); ++i) {
        RoutineState* s = active_[i];
        if (!s->finished && s->owner == owner) StopState(s);
    }
}

void Scheduler::StopEverything() {
    for (size_t i = 0; i < active_.size(); ++i) StopState(active_[i]);
}

bool Scheduler::Ready(RoutineState* s) {
    if (s->finished || s->running || clock_.frameCount < s->resumeFrame) return false;
    switch (s->wait) {
        case RoutineState::Wait::Frame:
            return true;
        case RoutineState::Wait::Seconds:
            // The tolerance absorbs rounding in the summed time: ten steps of 0.1 add up to
            // slightly less than 1.0 and still end a wait of one second.
            return clock_.time + 1e-6 >= s->until;
        case RoutineState::Wait::Until:
            return !s->condition || s->condition();
        // Not polled: Finish or StopState of the child moves the parent on.
        case RoutineState::Wait::Child:
        case RoutineState::Wait::None:
            return false;
    }
    return false;
}

void Scheduler::ResumeFrame() {
    inPhase_ = true;
    // Routines started during the loop have already run to their first wait, so they are left for
    // the next frame. Indexing is needed because such starts can reallocate active_.
    const size_t n = active_.size();
    for (size_t i = 0; i < n; ++i) {
        RoutineState* s = active_[i];
        if (Ready(s)) RunNow(s);
    }
    inPhase_ = false;
    // Recycle the finished ones, keeping start order.
    size_t w = 0;
    // States become reusable only here, after the loop, so none is handed to a new routine while
    // RunNow or Finish further up the stack still uses it.
    for (size_t r = 0; r < active_.size(); ++r) {
        RoutineState* s = active_[r];
        if (s->finished) {
            free_.push_back(s);
        } else {
            active_[w++] = s;
        }
    }
    active_.resize(w);
}

size_t Scheduler::runningCount() const {
    size_t n = 0;
    for (const RoutineState* s : active_) n += s->finished ? 0 : 1;
    return n;
}

}  // namespace engine
