/*
 * Measures the working time of each frame and reports the mean and worst over the last second.
 * BeginFrame must precede EndFrame, which stores the result in a ring of samples and, when a log
 * is open, appends a CSV row. meanMs and worstMs walk the ring backwards from the newest sample,
 * and Summary formats them with the latest frame's counters.
 */
#include "engine/render/perf_monitor.h"

#include <SDL.h>

#include <algorithm>

namespace engine {

PerfMonitor::~PerfMonitor() {
    if (log_) std::fclose(log_);
}

bool PerfMonitor::OpenLog(const std::filesystem::path& path, std::string* why) {
    // A log already open is closed first. If the new one cannot be opened, the handle stays null
    // and EndFrame writes no rows.
    if (log_) std::fclose(log_);
    log_ = std::fopen(path.string().c_str(), "w");
    if (!log_) {
        if (why) *why = "cannot write " + path.string();
        return false;
    }
    // The column order must match the fprintf in EndFrame.
    std::fputs("frame,ms,draw_calls,rects,triangles,sprites,pixels,texture_uploads,rss_kb\n", log_);
    return true;
}

void PerfMonitor::BeginFrame() {
    begin_ = SDL_GetPerformanceCounter();
    // The first frame fixes the origin for all sample times; 0 means that no frame has begun yet.
    if (start_ == 0) start_ = begin_;
}

void PerfMonitor::EndFrame(const RenderStats& stats, int sprites) {
    const uint64_t now = SDL_GetPerformanceCounter();
    const double freq = static_cast<double>(SDL_GetPerformanceFrequency());
    const double seconds = begin_ ? static_cast<double>(now - begin_) / freq : 0.0;
    // Time spent waiting is not work: a frame of 16.7 ms with 10 ms of waiting counts as 6.7 ms.
    // The clamp covers a wait reported longer than the frame.
    lastMs_ = std::max(0.0, seconds - stats.waitSeconds) * 1000.0;
    stats_ = stats;
    sprites_ = sprites;
    ++frames_;
    samples_[next_] = {static_cast<double>(now - start_) / freq, lastMs_};
    // Once the ring is full, the next sample overwrites the oldest, and the count stays at
    // kSamples.
    next_ = (next_ + 1) % kSamples;
    count_ = std::min(count_ + 1, kSamples);
    if (log_) {
        std::fprintf(log_, "%llu,%.3f,%d,%d,%d,%d,%lld,%d,%zu\n",
                     static_cast<unsigned long long>(frames_), lastMs_, stats.drawCalls,
                     stats.rects, stats.triangles, sprites, static_cast<long long>(stats.pixels),
                     stats.textureUploads, ResidentBytes() / 1024);
    }
}

double PerfMonitor::meanMs() const {
    if (count_ == 0) return 0;
    // next_ is the slot to be written, so the newest sample lies one before it. Adding kSamples
    // first keeps the index from dropping below zero when next_ is 0.
    const double latest = samples_[(next_ + kSamples - 1) % kSamples].end;
    double sum = 0;
    int n = 0;
    for (size_t i = 0; i < count_; ++i) {
        const Sample& s = samples_[(next_ + kSamples - 1 - i) % kSamples];
        // End times only fall on the way back, so the first sample that is too old ends the walk.
        // With ends at 10.0, 9.5 and 8.9 seconds, the first two count.
        if (latest - s.end > 1.0) break;
        sum += s.ms;
        ++n;
    }
    return n ? sum / n : 0;
}

double PerfMonitor::worstMs() const {
    if (count_ == 0) return 0;
    const double latest = samples_[(next_ + kSamples - 1) % kSamples].end;
    double worst = 0;
    for (size_t i = 0; i < count_; ++i) {
        const Sample& s = samples_[(next_ + kSamples - 1 - i) % kSamples];
        if (latest - s.end > 1.0) break;
        worst = std::max(worst, s.ms);
    }
    return worst;
}

// Returns 0 when the figure cannot be had, as on platforms other than Linux.
size_t PerfMonitor::ResidentBytes() {
#if defined(__linux__)
    // statm: total and resident pages.
    std::FILE* f = std::fopen("/proc/self/statm", "r");
    if (!f) return 0;
    unsigned long long total = 0, resident = 0;
    const int got = std::fscanf(f, "%llu %llu", &total, &resident);
    std::fclose(f);
    if (got != 2) return 0;
    return static_cast<size_t>(resident) * 4096;
#else
    return 0;
#endif
}

void PerfMonitor::Summary(std::string& out, size_t deviceBytes) const {
    char buf[320];
    const double mb = 1.0 / (1024.0 * 1024.0);
    // snprintf cuts off text that would exceed the buffer instead of writing past it.
    std::snprintf(buf, sizeof buf,
                  "frame %.1f ms  (worst %.1f, last second)\n"
                  "draw calls %d   sprites %d\n"
                  "copies %d   triangles %d   pixels %.2f M\n"
                  "memory %.0f MB  (render device %.1f MB)",
                  meanMs(), worstMs(), stats_.drawCalls, sprites_, stats_.rects, stats_.triangles,
                  static_cast<double>(stats_.pixels) / 1e6,
                  static_cast<double>(ResidentBytes()) * mb, static_cast<double>(deviceBytes) * mb);
    out.assign(buf);
}

}  // namespace engine
