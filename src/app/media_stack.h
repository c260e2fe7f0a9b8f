#pragma once
// What a played battle has beyond its logic: the window (or a headless picture for screenshots),
// the UI, tweens, sound and the input devices, and the loop chores of a window (events, frame
// pacing, fullscreen). The battle logic runs the same with or without it.
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace engine {
class AudioDevice;
class GameObject;
class InputService;
class KeyboardSource;
class GamepadSource;
class RenderDevice;
class RenderSystem;
class Runtime;
class SdlInputBridge;
class TouchControlsSource;
class TweenSystem;
class UISystem;
}  // namespace engine

namespace auraduel::app {

class MediaStack {
  public:
    struct Settings {
        bool window = false;  // try a window; without one (or when it fails) draw headless
        bool sound = false;   // open the sound card (a window run); headless runs stay silent
        std::vector<std::pair<int64_t, std::string>> screenshots;  // frame, PNG path
    };

    MediaStack(engine::Runtime& runtime, Settings settings);
    ~MediaStack();
    MediaStack(const MediaStack&) = delete;
    MediaStack& operator=(const MediaStack&) = delete;

    bool windowed() const { return windowed_; }
    engine::RenderSystem& render() { return *render_; }

    // Feeds `input` from the keyboard, game controllers and the on-screen controls of a window.
    void AttachInput(engine::InputService& input);
    engine::TouchControlsSource* touchControls() const { return touch_; }

    // Loops music on the music channel (muted while the player's music setting is off).
    void PlayMusic(const std::string& clipPath);

    // Before a frame: window events. False once the player closed the window.
    bool PumpEvents();
    // Before battle frame `frame` (counted from 1) runs: asks for the screenshots due in it.
    void BeginFrame(int64_t frame);
    // After a frame ran: in a window, the wait to the next frame.
    void EndFrame();

    // Debug keys seen by PumpEvents since the last call (F9: knock the computer fighter out).
    bool TakeDebugKnockOut() { return std::exchange(debugKnockOut_, false); }

    // The controls overlay (F1): shown for the first seconds of a window battle.
    bool helpVisible() const;

  private:
    void UpdateScreenMapping();
    void BuildHelpOverlay(const engine::KeyboardSource& keys);
    void SetHelpVisible(bool visible);

    engine::Runtime& runtime_;
    Settings settings_;
    bool windowed_ = false;
    std::unique_ptr<engine::RenderDevice> device_;
    std::unique_ptr<engine::RenderSystem> render_;
    std::unique_ptr<engine::UISystem> ui_;
    std::unique_ptr<engine::TweenSystem> tweens_;
    std::unique_ptr<engine::AudioDevice> audio_;
    std::unique_ptr<engine::SdlInputBridge> bridge_;
    engine::TouchControlsSource* touch_ = nullptr;
    engine::GameObject* music_ = nullptr;
    engine::GameObject* help_ = nullptr;
    int64_t helpHideFrame_ = 0;  // battle frame at which the overlay hides by itself (0: never)
    uint64_t nextFrameTicks_ = 0;
    bool debugKnockOut_ = false;
};

}  // namespace auraduel::app
