#pragma once
// One fighter's HUD panel: avatar, name, HP bar with a trailing damage bar, HP text, KI bar and
// KI text. The player's panel sits top left; the computer fighter's is its mirror image top right
// (bars grow from the right), which is all a template decides (assets/UI/IngameHUD.json).
//
// The panel keeps what it shows as plain values (fill amounts, texts, the avatar's sprite path),
// so it works and can be read with or without its widgets: the fighter test harness adds a bare
// Hub to an empty object, the battle scene builds the full one from the template. Widgets are
// written whenever they are there. Nothing here allocates once the texts have their length.
//
// Template component "Hub", fields: "IMG_AVATAR", "IMG_HP", "IMG_HP_TRAIL", "IMG_KI",
// "IMG_KI_GLOW" (nodes with an Image), "TXT_HP", "TXT_KI", "TXT_NAME" (nodes with a Text),
// "avatarPack" (atlas name, default "avatars"), "kiColor" (colour), "maxKi", "trailDelay",
// "trailSpeed" (numbers).
#include <string>
#include <string_view>

#include "engine/core/color.h"
#include "engine/core/component.h"
#include "fighter/fighter_hud.h"

namespace engine {
class ComponentReader;
class Text;
class UIImage;
}  // namespace engine

namespace auraduel {

class Hub : public engine::Component, public FighterHud {
  public:
    // Sprite name of the placeholder avatar in the avatar pack.
    static constexpr std::string_view kPlaceholderAvatar = "000000";

    engine::UIImage* IMG_AVATAR = nullptr;
    engine::UIImage* IMG_HP = nullptr;
    engine::Text* TXT_HP = nullptr;
    engine::Text* TXT_KI = nullptr;
    // Atlas the avatars are looked up in.
    std::string avatarPack = "avatars";

    // The red bar under the HP bar that shows the blow just taken and then drains to the HP.
    engine::UIImage* IMG_HP_TRAIL = nullptr;
    engine::UIImage* IMG_KI = nullptr;
    engine::UIImage* IMG_KI_GLOW = nullptr;
    engine::Text* TXT_NAME = nullptr;
    // The fighter's ki colour tints the KI bar and its glow.
    engine::Color kiColor{0.35f, 0.85f, 1.0f, 1.0f};
    // KI that fills the bar (the fighter's maximum once the battle knows it).
    float maxKi = 100.0f;
    // Seconds the damage bar holds before it drains, and its speed in bar widths per second.
    float trailDelay = 0.45f;
    float trailSpeed = 0.8f;

    // HP as "{current}/{max}" and the bar's fill amount current / max, kept to 0..1 (no maximum
    // gives an empty bar). A loss leaves the damage bar where it was for trailDelay, then drains
    // it; a gain moves it with the bar at once.
    void SetHp(int currentHp, int maxHp) override;
    // KI as a whole number (truncated towards zero) and a percent sign: the plain value, not a
    // share. The bar shows ki / maxKi, kept to 0..1.
    void SetKi(float ki) override;
    // Shows the sprite of that name from avatarPack; the pack's placeholder "000000" when it has
    // no such sprite, and a drawn blank when it lacks that too.
    void SetAvatar(const std::string& image) override;
    // The fighter's name and colours, from the battle (InGameGUI keeps them current through
    // power-ups and transformations).
    void SetFighterLook(std::string_view fighterName, engine::Color color, float kiMaximum);

    // --- What the panel shows ---------------------------------------------------------------
    float hpFill() const { return hpFill_; }
    float trailFill() const { return trailFill_; }
    float kiFill() const { return kiFill_; }
    const std::string& hpText() const { return hpText_; }
    const std::string& kiText() const { return kiText_; }
    const std::string& fighterName() const { return fighterName_; }
    // "Atlas/Sprite" of the avatar on show.
    const std::string& avatarSprite() const { return avatarSprite_; }

    // The values on show: HP and its maximum, KI, and the avatar's sprite name as the fighter
    // gave it (before any placeholder).
    int shownHp() const { return hp_; }
    int shownMaxHp() const { return maxHp_; }
    float shownKi() const { return ki_; }
    const std::string& avatar() const { return avatar_; }

    void Deserialize(engine::ComponentReader& reader);

  protected:
    void Awake() override;
    // The damage bar and the KI glow's pulse. Runs while the battle is paused, like all the HUD.
    void Update() override;

  private:
    void ApplyKiLook();

    bool hpShown_ = false;  // SetHp has run: the first value sets the damage bar too
    int hp_ = 0;
    int maxHp_ = 0;
    float ki_ = 0.0f;
    std::string avatar_;
    float hpFill_ = 1.0f;
    float trailFill_ = 1.0f;
    float trailHold_ = 0.0f;  // seconds left before the damage bar drains
    float kiFill_ = 0.0f;
    float glowClock_ = 0.0f;
    std::string hpText_;
    std::string kiText_;
    std::string fighterName_;
    std::string avatarSprite_;
};

}  // namespace auraduel
