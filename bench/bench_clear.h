#pragma once
// The yardstick every drawing benchmark prints itself against: a bare clear and present of the
// same device, measured in the same run (so a loaded machine slows both alike).
//
//   const double clear = bench::ClearAndPresentSeconds(*device);
//   for (auto _ : state) { ... }
//   bench::ReportAgainstClear(state, clear);   // counters clear_ms and x_clear
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <vector>

#include "engine/core/color.h"
#include "engine/render/render_device.h"

namespace bench {

// Median of a few batches of clear + present.
inline double ClearAndPresentSeconds(engine::RenderDevice& device, int batches = 9,
                                     int perBatch = 20) {
    std::vector<double> times;
    for (int b = 0; b < batches; ++b) {
        const auto t0 = std::chrono::steady_clock::now();
        for (int i = 0; i < perBatch; ++i) {
            device.BeginFrame(engine::Color{0.1f, 0.1f, 0.2f, 1.0f});
            device.EndFrame();
        }
        times.push_back(
            std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count() /
            perBatch);
    }
    std::nth_element(times.begin(), times.begin() + times.size() / 2, times.end());
    return times[times.size() / 2];
}

// Times the loop that follows `Start` and reports it against `clearSeconds`.
class AgainstClear {
  public:
    explicit AgainstClear(double clearSeconds) : clear_(clearSeconds) {}
    void Start() { t0_ = std::chrono::steady_clock::now(); }
    void Report(benchmark::State& state) const {
        const double total =
            std::chrono::duration<double>(std::chrono::steady_clock::now() - t0_).count();
        const double each =
            state.iterations() ? total / static_cast<double>(state.iterations()) : 0;
        state.counters["clear_ms"] = clear_ * 1e3;
        state.counters["x_clear"] = clear_ > 0 ? each / clear_ : 0;
    }

  private:
    double clear_;
    std::chrono::steady_clock::time_point t0_{};
};

}  // namespace bench
