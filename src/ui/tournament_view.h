#pragma once
// The tournament screen: the current bracket (eight fighters in the first row, four in the
// second, two in the final and the champion), the player's fighter marked in every cell it
// holds, the beaten fighters greyed, the fighters not known yet as the placeholder; and the
// buttons to fight the next match, to start a new tournament or give this one up (both through
// the arcade screen, where a fighter is chosen; going back from there keeps the bracket), and
// back to the main menu.
//
// Every visit first ends a started match whose result never came as a loss (the game was
// closed or the battle left from the pause screen), then shows the bracket.
//
// Handlers: "OnStartFight", "OnNewTournament", "OnResetTournament", "OnBack" (the back key too).
// Template fields: "BTN_START_FIGHT", "BTN_NEW_TOURNAMENT", "BTN_RESET", "LINE_GROUP" (nodes),
// "warriorAvatarPack" (atlas name, default "avatars"), "firstRoundItem" (8), "secondRoundItem"
// (4), "finalRoundItem" (2), "championItem" (TournamentItem nodes), "LBL_STATUS" (Text node:
// the round and the next match, or how it ended).
//
// "TournamentItem" (one bracket cell), fields: "IMG_AVATAR" (Image node), "OBJ_PLAYER_MARK"
// (node), "LBL_NAME" (Text node, optional: the fighter's name).
#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/object.h"
#include "ui/view.h"

namespace engine {
class ComponentReader;
class GameObject;
class Text;
class UIImage;
}  // namespace engine

namespace auraduel {

class TournamentItem : public engine::Component {
  public:
    engine::Ref<engine::UIImage> IMG_AVATAR;
    engine::Ref<engine::GameObject> OBJ_PLAYER_MARK;
    engine::Ref<engine::Text> LBL_NAME;

    // The cell shows `spr` (a sprite library path), greyed when `isLose`, marked when
    // `isPlayer`, with `name` under it.
    void SetData(const std::string& spr, bool isLose, bool isPlayer, const std::string& name);
    // A fighter not known yet.
    void SetUnknow(const std::string& spr);
    void Hide();

    // What the cell shows now, for tests and tools.
    bool shown() const;
    bool greyed() const;
    bool playerMarked() const;
    std::string sprite() const;

    void Deserialize(engine::ComponentReader& reader);
};

class TournamentView : public View {
  public:
    // The tint of a beaten fighter.
    static constexpr float kLoserShade = 0.5f;

    engine::Ref<engine::GameObject> BTN_START_FIGHT;
    engine::Ref<engine::GameObject> BTN_NEW_TOURNAMENT;
    engine::Ref<engine::GameObject> BTN_RESET;
    engine::Ref<engine::GameObject> LINE_GROUP;
    engine::Ref<engine::Text> LBL_STATUS;
    std::string warriorAvatarPack = "avatars";
    std::vector<engine::Ref<TournamentItem>> firstRoundItem;
    std::vector<engine::Ref<TournamentItem>> secondRoundItem;
    std::vector<engine::Ref<TournamentItem>> finalRoundItem;
    engine::Ref<TournamentItem> championItem;

    void Setup(const ViewParams* viewParams) override;
    bool PreWalkIn() override;
    void WalkedIn() override;
    void OnBackKey() override { OnBack(); }

    void OnStartFight();
    void OnNewTournament();
    void OnResetTournament();
    void OnBack();

    void HideAll();
    void LoadTournamentData();

    std::function<void()> FindHandler(std::string_view name, int arg) override;
    void Deserialize(engine::ComponentReader& reader);

  private:
    std::string AvatarOf(int warriorId) const;
    void ShowStatus();
};

// Hands the tournament to the screens that start and report it: the arcade screen's start, the
// result screen's tournament row, the draw's check that a fighter can fight.
void RegisterTournamentScreens();

}  // namespace auraduel
