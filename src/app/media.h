#pragma once
// What a played game has beyond its logic, built once before boot and kept until the program
// quits: the picture (video_output.h), the canvases (ui_output.h), tweens, sound
// (sound_output.h), the player's devices (input_devices.h), the controls overlay
// (help_overlay.h), screenshots (screenshots.h) and the window's chores: its events, frame
// pacing (frame_pacer.h), fullscreen. The game logic runs the same with or without it.
#include <chrono>
#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace engine {
class InputService;
class PerfMonitor;
class Runtime;
class TweenSystem;
}  // namespace engine

namespace auraduel::app {

class FramePacer;
class HelpOverlay;
class InputDevices;
class PerfOverlay;
class Screenshots;
class SoundOutput;
class UiOutput;
class VideoOutput;

class Media {
  public:
    struct Settings {
        bool window = false;  // try a window; without one (or when it fails) draw headless
        bool sound = false;   // open the sound card (a window run); headless runs stay silent
        std::vector<std::pair<int64_t, std::string>> screenshots;  // frame, PNG path
    };

    Media(engine::Runtime& runtime, Settings settings);
    ~Media();
    Media(const Media&) = delete;
    Media& operator=(const Media&) = delete;

    bool windowed() const;
    VideoOutput& video() { return *video_; }
    UiOutput& ui() { return *ui_; }
    SoundOutput& sound() { return *sound_; }
    InputDevices& devices() { return *devices_; }
    Screenshots& screenshots() { return *screenshots_; }
    // The controls overlay; none until the player's input is attached in a window.
    HelpOverlay* help() { return help_.get(); }
    // The performance overlay (F3); none headless.
    PerfOverlay* perf() { return perf_.get(); }
    // After a frame ran: the performance overlay's numbers.
    void UpdatePerfOverlay(const engine::PerfMonitor& monitor);

    // In a window: `input` takes the keyboard, the pads and the on-screen controls, and the
    // controls overlay is built from the keys. Headless: nothing.
    void AttachInput(engine::InputService& input);

    // Before a frame: the window's events. False once the player closed the window.
    bool PumpEvents();
    // Before frame `frame` (counted from 1) runs: the screenshots due in it, the overlay's hiding.
    void BeginFrame(int64_t frame);
    // After a frame ran: in a window, the wait to the next frame.
    void EndFrame();

    // When the picture (window or headless) was opened, on the steady clock.
    std::chrono::steady_clock::time_point openedAt() const { return openedAt_; }

    // Debug keys seen by PumpEvents since the last call (F9: knock the computer fighter out).
    bool TakeDebugKnockOut() { return std::exchange(debugKnockOut_, false); }

  private:
    engine::Runtime& runtime_;
    Settings settings_;
    std::unique_ptr<engine::TweenSystem> tweens_;
    std::unique_ptr<VideoOutput> video_;
    std::unique_ptr<UiOutput> ui_;
    std::unique_ptr<SoundOutput> sound_;
    std::unique_ptr<InputDevices> devices_;
    std::unique_ptr<HelpOverlay> help_;
    std::unique_ptr<PerfOverlay> perf_;
    std::unique_ptr<Screenshots> screenshots_;
    std::unique_ptr<FramePacer> pacer_;
    bool debugKnockOut_ = false;
    std::chrono::steady_clock::time_point openedAt_;
};

}  // namespace auraduel::app
