#pragma once
// The controls overlay of a window (F1): the keys bound to each control, read from the keyboard
// source, on a canvas above everything. It lives as long as the program; a battle shows it for
// its first seconds.
#include <cstdint>
#include <string>

namespace engine {
class GameObject;
class KeyboardSource;
class Runtime;
}  // namespace engine

namespace auraduel::app {

class HelpOverlay {
  public:
    // Where the card sits on the 1280 x 720 canvas (y down from the top): a strip under the
    // fighters' panels and above the announcer's banners (centred 40 above the middle, 170
    // high), so that it never hides READY or FIGHT, nor the fighters on the ground.
    static constexpr float kPanelTop = 142;
    static constexpr float kPanelHeight = 90;
    static constexpr float kPanelWidth = 900;
    static constexpr float kPanelX = 0;  // from the canvas's centre

    HelpOverlay(engine::Runtime& runtime, const engine::KeyboardSource& keys);

    // The card's text: the keys bound to each control.
    static std::string Text(const engine::KeyboardSource& keys);

    bool visible() const;
    void SetVisible(bool visible);
    void Toggle() {
        SetVisible(!visible());
        hideFrame_ = 0;
    }
    // Shown now, hidden by itself once frame `frame` begins (0: stays).
    void ShowUntil(int64_t frame) {
        SetVisible(true);
        hideFrame_ = frame;
    }
    // Before frame `frame` runs: the hiding that ShowUntil asked for.
    void BeginFrame(int64_t frame);

  private:
    engine::GameObject* overlay_ = nullptr;
    int64_t hideFrame_ = 0;
};

}  // namespace auraduel::app
