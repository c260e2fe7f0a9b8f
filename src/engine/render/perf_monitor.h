#pragma once
// Frame timing for the performance overlay and the per-frame log a player can attach to a bug
// report.
//
//   engine::PerfMonitor perf;
//   perf.OpenLog("frames.csv");            // optional
//   perf.BeginFrame();  ... step and draw ...  perf.EndFrame(device.stats(), sprites);
//   perf.Summary(text);                     // "frame 3.1 ms (worst 5.0) ..." for the overlay
//
// A frame's time is the work from BeginFrame to EndFrame less what the device spent waiting for
// the frame's slot (RenderStats::waitSeconds): what the machine needs, not the frame rate it is
// held to. The window of "the last second" is the frames whose ends fall within one second of
// the latest. Nothing allocates after OpenLog.
#include <array>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <string>

#include "engine/render/render_device.h"

namespace engine {

class PerfMonitor {
  public:
    PerfMonitor() = default;
    ~PerfMonitor();
    PerfMonitor(const PerfMonitor&) = delete;
    PerfMonitor& operator=(const PerfMonitor&) = delete;

    // Writes one CSV line per frame from now on (header first). False, with `why`, when the file
    // cannot be made.
    bool OpenLog(const std::filesystem::path& path, std::string* why = nullptr);
    bool logging() const { return log_ != nullptr; }

    void BeginFrame();
    // `stats` of the frame just drawn (zeros when nothing was drawn), `sprites` drawn in it.
    void EndFrame(const RenderStats& stats, int sprites);

    uint64_t frames() const { return frames_; }
    double lastMs() const { return lastMs_; }
    // Over the last second.
    double meanMs() const;
    double worstMs() const;
    const RenderStats& lastStats() const { return stats_; }
    int lastSprites() const { return sprites_; }

    // The process's resident memory in bytes (0 where the system does not tell).
    static size_t ResidentBytes();

    // A few lines for the overlay: frame time mean and worst, draw calls, sprites, memory.
    void Summary(std::string& out, size_t deviceBytes) const;

  private:
    struct Sample {
        double end;  // seconds since the monitor's first frame
        double ms;
    };
    static constexpr size_t kSamples = 512;  // a second at up to 512 frames a second

    std::FILE* log_ = nullptr;
    uint64_t start_ = 0;  // performance counter at the first BeginFrame
    uint64_t begin_ = 0;
    uint64_t frames_ = 0;
    double lastMs_ = 0;
    RenderStats stats_;
    int sprites_ = 0;
    std::array<Sample, kSamples> samples_{};
    size_t next_ = 0;
    size_t count_ = 0;
};

}  // namespace engine
