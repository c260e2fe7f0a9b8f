#pragma once
// The story: the map of numbered stages (ChallengesView) and the power-up offer before a stage's
// battle (PrepareFightView). Each stage has its fighters, stage and AI level in the story table;
// the save's challengesID is the next stage. What a story battle records is the story row of
// the result screen (RegisterStoryModeRules).
//
// ChallengesView handlers: "OnFight" (to the pre-fight screen), "OnBack" (to the main menu; a
// power-up bought for the stage is dropped). Template fields: "LBL_STAGE_NUMBER",
// "LBL_STAGE_NAME" (Text nodes), "SPR_MAP" (Image node: the stage's picture), "mapImagePack"
// (atlas name, default "maps"), "mapPath" (node: the row of stage marks is built under it),
// "stageNode" (entry template, an Image at its root; "nodeDone", "nodeNext", "nodeAhead" name
// its three sprites).
//
// PrepareFightView handlers: "OnUseBoostItem" (a rewarded video for the power-up),
// "EnterBattle", "OnBack". Template fields: "BOOST_BTN" (Button node), "BOOST_LBL" (Text node).
#include <memory>
#include <string>
#include <vector>

#include "engine/core/object.h"
#include "ui/view.h"

namespace engine {
class Button;
class GameObject;
class Template;
class Text;
class UIImage;
}  // namespace engine

namespace auraduel {

class ChallengesView : public View {
  public:
    engine::Ref<engine::Text> LBL_STAGE_NUMBER;
    engine::Ref<engine::Text> LBL_STAGE_NAME;
    engine::Ref<engine::UIImage> SPR_MAP;
    std::string mapImagePack = "maps";
    engine::Ref<engine::GameObject> mapPath;
    std::shared_ptr<const engine::Template> stageNode;
    std::string nodeDone = "menu/node_done";
    std::string nodeNext = "menu/node_next";
    std::string nodeAhead = "menu/node_ahead";
    bool canPlayChallenges = false;

    void Setup(const ViewParams* viewParams) override;
    bool PreWalkIn() override;
    void WalkedIn() override;
    void OnBackKey() override { OnBack(); }

    void OnFight();
    void OnBack();

    std::function<void()> FindHandler(std::string_view name, int arg) override;
    void Deserialize(engine::ComponentReader& reader);

  private:
    void ShowPath(int next);
    std::vector<engine::Ref<engine::UIImage>> nodes_;
};

class PrepareFightView : public View {
  public:
    engine::Ref<engine::Button> BOOST_BTN;
    engine::Ref<engine::Text> BOOST_LBL;

    static constexpr const char* kPoweredUp = "Your warrior is power up!";
    static constexpr const char* kWatchToPowerUp = "Watch a short video to power up your warrior!";
    static constexpr const char* kNoVideo = "No Video";

    void Setup(const ViewParams* viewParams) override;
    void OnBackKey() override { OnBack(); }

    void OnUseBoostItem();
    void EnterBattle();
    void OnBack();

    std::function<void()> FindHandler(std::string_view name, int arg) override;
    void Deserialize(engine::ComponentReader& reader);

  private:
    void ShowBoost(const char* text, bool interactable);
};

// The story and boss rows of the result screen: what they show, record and return to.
void RegisterStoryModeRules();

}  // namespace auraduel
