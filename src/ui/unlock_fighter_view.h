#pragma once
// The unlock screen: the fighter just won (GameManager::showUnlockWarrior) shown large with its
// name. OK leads back to where the unlock came from: the main menu for the two fighters of the
// daily reward, the challenge screen for the rest; the mode becomes the challenges either way.
//
// Handlers: "OnOK" (the back key too). Template fields: "LBL_NAME" (Text node, optional).
#include "engine/core/object.h"
#include "ui/view.h"

namespace engine {
class Text;
}

namespace auraduel {

class UnlockFighterView : public View {
  public:
    engine::Ref<engine::Text> LBL_NAME;

    void Setup(const ViewParams* viewParams) override;
    bool PreWalkIn() override;
    void WalkedIn() override;
    void OnOK();
    void OnBackKey() override { OnOK(); }

    std::function<void()> FindHandler(std::string_view name, int arg) override;
    void Deserialize(engine::ComponentReader& reader);
};

}  // namespace auraduel
