#pragma once
// Runs the routines of one runtime. See routine.h for the semantics.
#include <memory>
#include <string>
#include <vector>

#include "engine/core/routine.h"
#include "engine/core/time.h"

namespace engine {

struct RoutineState {
    enum class Wait { None, Frame, Seconds, Until, Child };

    Scheduler* scheduler = nullptr;
    Routine::Handle handle;
    const Component* owner = nullptr;
    std::string name;
    uint32_t generation = 1;
    bool finished = true;
    bool running = false;
    bool stopRequested = false;
    Wait wait = Wait::None;
    uint64_t resumeFrame = 0;
    double until = 0.0;
    std::function<bool()> condition;
    RoutineState* child = nullptr;   // the routine this one waits for
    RoutineState* waiter = nullptr;  // the routine waiting for this one
};

class Scheduler {
  public:
    explicit Scheduler(const FrameClock& clock) : clock_(clock) {}
    ~Scheduler();
    Scheduler(const Scheduler&) = delete;
    Scheduler& operator=(const Scheduler&) = delete;

    // Starts `routine` (runs it up to its first wait). `owner` may be null.
    RoutineHandle Start(Routine routine, const Component* owner, std::string_view name = {});
    void Stop(RoutineHandle handle);
    void StopByName(const Component* owner, std::string_view name);
    void StopAll(const Component* owner);
    void StopEverything();

    // The per-frame phase: resumes every routine whose wait is over.
    void ResumeFrame();
    size_t runningCount() const;

    // Used by the awaiters.
    const FrameClock& clock() const { return clock_; }
    RoutineState* StartChild(Routine child, RoutineState* parent);
    static RoutineState* Resolve(const RoutineHandle& h);
    static RoutineHandle MakeHandle(RoutineState* s) {
        return s ? RoutineHandle(s, s->generation) : RoutineHandle();
    }

  private:
    RoutineState* Allocate(Routine routine, const Component* owner, std::string_view name);
    void RunNow(RoutineState* s);
    void Finish(RoutineState* s);
    void StopState(RoutineState* s);
    bool Ready(RoutineState* s);

    const FrameClock& clock_;
    std::vector<RoutineState*> active_;
    std::vector<std::unique_ptr<RoutineState>> storage_;
    std::vector<RoutineState*> free_;
    bool inPhase_ = false;
};

}  // namespace engine
