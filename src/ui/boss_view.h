#pragma once
// The boss ladder: the current boss with its HP left (the damage of lost battles stays) and its
// reward, then a fighter and a stage as on the arcade screen. The save's boss record is the
// current boss; when every boss is beaten the screen shows question marks and cannot start.
//
// Handlers as on ArcadeView ("OnDone", "OnResetChoose", "OnBack", "OnShop"); back always goes
// to the mode screen. Template fields besides ArcadeView's: "LBL_REWARD", "LBL_BOSS_HP" (Text
// nodes), "BOSS_HP" (Image node, filled), "BOSS_AVATAR" (Image node), "LBL_BOSS_NAME" (Text
// node).
#include "ui/arcade_view.h"

namespace engine {
class UIImage;
}

namespace auraduel {

class BossView : public ArcadeView {
  public:
    engine::Ref<engine::Text> LBL_REWARD;
    engine::Ref<engine::Text> LBL_BOSS_HP;
    engine::Ref<engine::UIImage> BOSS_HP;
    engine::Ref<engine::UIImage> BOSS_AVATAR;
    engine::Ref<engine::Text> LBL_BOSS_NAME;
    bool haveNextBoss = false;

    BossView();
    void Setup(const ViewParams* viewParams) override;
    void OnDone();
    void OnBack();
    void OnBackKey() override { OnBack(); }

    std::function<void()> FindHandler(std::string_view name, int arg) override;
    void Deserialize(engine::ComponentReader& reader);
};

}  // namespace auraduel
