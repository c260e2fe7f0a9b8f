#pragma once
// The beam struggle's timing bar on the battle screen. While it runs, its fill rises and falls
// on its own (the animator plays a looping fill clip on IMG_BAR); the player stops it with one
// tap - on the bar itself (a large button), with the "POWER_BAR" control (Enter, a line of an
// input script) or with the attack control (J, a pad's attack button, the on-screen ATK) - and
// the fill at that moment, times 1000, is the player's power.
// Then the bar shows "734 VS 612" and "WIN" or "LOSE" for a second and hides.
//
// The battle screen carries one (InGameGUI::powerBar, built from the HUD template); the beams
// find it through their battle's SkillHost (skill_host.h). It reads the controls only while it
// is shown and not yet tapped, through the battle's input service
// (InputManager::GetInputService()), and only when the game has registered the name.
//
// Template component "PowerBar", fields: "panel" (the node shown and hidden: the bar's picture;
// keep it apart from the component's own node, which stays active and listens from the start),
// "IMG_BAR" (node with a UIImage), "anim" (node with the Animator), "LBL_SCORE", "LBL_RESULT"
// (nodes with a Text), "button" (node with the Button the bar is tapped through; optional),
// "clashSound" (played when the bar comes up) and "tapSound" (played by the tap that stops it):
// nodes with an AudioSource, optional; keep them off the panel, which hides before they end.
#include <string_view>

#include "engine/core/component.h"
#include "engine/core/object.h"

namespace engine {
class Animator;
class AudioSource;
class Button;
class ComponentReader;
class Text;
class UIImage;
}  // namespace engine

namespace auraduel {

// The control that stops the bar (common/game_controls.h binds it).
inline constexpr std::string_view kPowerBarButton = "POWER_BAR";

class PowerBar : public engine::Component {
  public:
    static constexpr std::string_view kWinText = "WIN";
    static constexpr std::string_view kLoseText = "LOSE";

    engine::UIImage* IMG_BAR = nullptr;
    engine::Animator* anim = nullptr;
    engine::Text* LBL_SCORE = nullptr;
    engine::Text* LBL_RESULT = nullptr;
    bool _isDone = false;
    engine::Button* button = nullptr;
    engine::GameObject* panel = nullptr;
    engine::AudioSource* clashSound = nullptr;
    engine::AudioSource* tapSound = nullptr;

    bool IsDone() const { return _isDone; }
    // Shows the bar running: not tapped, fill moving, both texts empty.
    void ActivePowerBar();
    // The player's tap: the fill stops where it is.
    void OnClickBar();
    // The fill at the tap, 0..1000 (truncated).
    int GetPower() const;
    void SetResult(std::string_view score, std::string_view result);
    void DisablePowerBar();
    // Shown and waiting for the tap.
    bool IsRunning() const;
    // The fill now, 0..1 (what a tap would stop at); the autopilot watches it.
    float Fill() const;
    // Held by the pause screen: the fill stops and taps are not taken until it lets go.
    void SetHeld(bool held);

    void Deserialize(engine::ComponentReader& reader);

  protected:
    void Start() override;
    void Update() override;
    void OnDestroy() override;

  private:
    engine::GameObject& Panel() const;

    void ApplySpeed();

    int listener_ = 0;
    bool held_ = false;
};

}  // namespace auraduel
