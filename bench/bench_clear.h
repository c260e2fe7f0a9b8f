#pragma once
// The yardstick every drawing benchmark prints itself against: a bare clear and present of the
// same device, measured in the same run, both in this thread's CPU time (so a loaded machine
// slows both alike).
//
//   bench::AgainstClear against(bench::ClearAndPresentSeconds(*device));
//   against.Start();
//   for (auto _ : state) { ... }
//   against.Report(state);   // counters clear_ms and x_clear
#include <benchmark/benchmark.h>

#include <time.h>

#include <algorithm>
#include <vector>

#include "engine/core/color.h"
#include "engine/render/render_device.h"

namespace bench {

// This thread's CPU seconds: on a machine busy with other work, time spent waiting for a core
// is not the benchmark's, and would land on the frame and the clear unevenly.
inline double ThreadCpuSeconds() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

// Median of a few batches of clear + present.
inline double ClearAndPresentSeconds(engine::RenderDevice& device, int batches = 9,
                                     int perBatch = 20) {
    std::vector<double> times;
    for (int b = 0; b < batches; ++b) {
        const double t0 = ThreadCpuSeconds();
        for (int i = 0; i < perBatch; ++i) {
            device.BeginFrame(engine::Color{0.1f, 0.1f, 0.2f, 1.0f});
            device.EndFrame();
        }
        times.push_back((ThreadCpuSeconds() - t0) / perBatch);
    }
    std::nth_element(times.begin(), times.begin() + times.size() / 2, times.end());
    return times[times.size() / 2];
}

// Times the loop that follows `Start` and reports it against `clearSeconds`.
class AgainstClear {
  public:
    explicit AgainstClear(double clearSeconds) : clear_(clearSeconds) {}
    void Start() { t0_ = ThreadCpuSeconds(); }
    void Report(benchmark::State& state) const {
        const double total = ThreadCpuSeconds() - t0_;
        const double each =
            state.iterations() ? total / static_cast<double>(state.iterations()) : 0;
        state.counters["clear_ms"] = clear_ * 1e3;
        state.counters["x_clear"] = clear_ > 0 ? each / clear_ : 0;
    }

  private:
    double clear_;
    double t0_ = 0;
};

}  // namespace bench
