#pragma once
// The mode chooser: every mode with its rule and reward, and the difficulty of versus battles.
// Entered from the main menu's mode button and the arcade and boss screens' back buttons; a
// training battle comes back to it.
//
// Handlers: "OnSelectMode" (arg: the GameMode value), "OnChangeDiff", "OnGo", "OnBack",
// "OnShop". A mode whose screen the group does not hold (yet) is dimmed and cannot be chosen;
// so is the shop button without a shop.
//
// Template fields: "LBL_MONEY", "LBL_MODE_NAME", "LBL_REWARD", "LBL_RULE", "LBL_DIFF" (Text
// nodes), "IMG_BTN_MODE" (five Image nodes, in GameMode order), "choosedColor" (colour),
// "BTN_DIFF", "BTN_SHOP" (nodes).
#include <vector>

#include "common/game_enums.h"
#include "engine/core/color.h"
#include "engine/core/object.h"
#include "ui/view.h"

namespace engine {
class GameObject;
class Text;
class UIImage;
}  // namespace engine

namespace auraduel {

class SelectModeView : public View {
  public:
    engine::Ref<engine::Text> LBL_MONEY;
    engine::Ref<engine::Text> LBL_MODE_NAME;
    engine::Ref<engine::Text> LBL_REWARD;
    engine::Ref<engine::Text> LBL_RULE;
    std::vector<engine::Ref<engine::UIImage>> IMG_BTN_MODE;
    engine::Color choosedColor{1.0f, 0.82f, 0.3f, 1.0f};
    engine::Ref<engine::Text> LBL_DIFF;
    engine::Ref<engine::GameObject> BTN_DIFF;
    engine::Ref<engine::GameObject> BTN_SHOP;
    GameMode currentGameMode = GameMode::VERSUS;

    void Setup(const ViewParams* viewParams) override;
    bool PreWalkIn() override;
    void WalkedIn() override;
    void OnBackKey() override { OnBack(); }

    void ShowMode();
    void ShowDifficult();
    void OnSelectMode(int mode);
    void OnChangeDiff();
    void OnGo();
    void OnBack();
    void OnShop();

    // The screen a mode starts on.
    static ViewIndex ScreenOf(GameMode mode);

    std::function<void()> FindHandler(std::string_view name, int arg) override;
    void Deserialize(engine::ComponentReader& reader);
};

}  // namespace auraduel
