#pragma once
// The battle screen object: both HUD panels, the announcer banners, the pause button and the
// end-of-match sequence that frames the loser, then the winner, then opens the reward screen
// (through the battle's BattleScreens, battle_screens.h, when it has screens).
//
// The battle scene builds it from the template "UI/IngameHUD" (see BuildBattleHud and
// docs/hud.md); fighter tests make a bare one through I() and give it two bare panels. Every
// routine works with any of its nodes missing.
//
// Banners: "READY" and "FIGHT" start at scale 0 and punch up to 1; the knock-out "K.O." starts
// large and zooms in to 1, then gives way to "YOU WIN" or "YOU LOSE". Scale changes are tweens
// of the tween service in use (TweenSystem::Current()); without one they happen at once, so a
// headless battle keeps its timing. Tweens and these routines ignore the battle's pause.
//
// Template component "InGameGUI", fields: "p1Hub", "p2Hub" (nodes with a Hub), "readyImg",
// "fightImg", "koImg", "winImg", "loseImg", "pauseBtn", "powerBar" (nodes).
#include <string_view>

#include "battle/hub.h"
#include "common/singleton_mono.h"
#include "engine/core/game_object.h"
#include "engine/core/routine.h"

namespace engine {
class ComponentReader;
}

namespace auraduel {

class BaseCharacter;
class PowerBar;
class CameraControl;
struct CharacterInfo;
class InGameManager;

class InGameGUI : public SingletonMono<InGameGUI> {
  public:
    // Banner texts.
    static constexpr std::string_view kReadyText = "READY";
    static constexpr std::string_view kFightText = "FIGHT";
    static constexpr std::string_view kKnockOutText = "K.O.";
    static constexpr std::string_view kWinText = "YOU WIN";
    static constexpr std::string_view kLoseText = "YOU LOSE";
    // Seconds from the loser at rest to framing the winner, and from there to the reward screen.
    static constexpr double kShowLoserSeconds = 3.0;
    static constexpr double kShowWinnerSeconds = 3.0;

    Hub* p1Hub = nullptr;
    Hub* p2Hub = nullptr;
    engine::GameObject* readyImg = nullptr;
    engine::GameObject* fightImg = nullptr;
    engine::GameObject* koImg = nullptr;
    engine::GameObject* winImg = nullptr;
    engine::GameObject* loseImg = nullptr;
    engine::GameObject* pauseBtn = nullptr;
    // The beam struggle's timing bar (skills/power_bar.h); hidden until a struggle starts.
    PowerBar* powerBar = nullptr;
    // Set by the losing fighter's dead state once its body has come to rest.
    bool startShowDeadOne = false;
    // Set when the closing sequence reaches the reward screen; a headless match ends there.
    bool isShowReward = false;
    // The battle frozen by the pause button (or Escape / a pad's Start) when there is no pause
    // screen to do it.
    bool isPaused = false;
    // The battle this HUD belongs to (linked by the manager when its build starts); the fighters,
    // the camera and the pause are reached through it.
    engine::Ref<InGameManager> manager;

    // The banner routines (the battle flow starts them on this object).
    engine::Routine ReadyFX();
    engine::Routine FightFX();
    engine::Routine WinFX();
    engine::Routine LoseFX();
    // The same, started on this object.
    void ExcuteReadyFX();
    void ExcuteFightFX();
    void ExcuteWinFX();
    void ExcuteLoseFX();
    // The end of the match: hides the pause button for good and runs the camera sequence.
    void ActEndFight(bool isPlayerWin);
    // The pause button's action: the pause screen when the battle has screens; without, it
    // freezes the battle, or lets it go on if frozen.
    void OnPause();
    // Hides the closing pictures (the reward screen calls it).
    void HideAll();

    void Deserialize(engine::ComponentReader& reader);

  protected:
    void Start() override;
    // Keeps the panels' names and KI colours on the fighters' current forms, and reads the
    // pause control.
    void Update() override;

  private:
    engine::Routine ActPlayerWin();
    engine::Routine ActNPCWin();
    engine::Routine EndFightSequence(bool isPlayerWin);
    engine::Routine EndBanner(engine::GameObject* picture);
    // Waits until `sinceStart` seconds after `start` on the frame clock, so the steps of one
    // routine do not add up the fixed step's rounding.
    engine::WaitForSeconds Until(double start, double sinceStart) const;
    double Now() const;
    CameraControl* BattleCamera() const;

    struct Look {
        const CharacterInfo* info = nullptr;
        float maxKi = 0;
    };
    static void KeepLook(Hub* hub, const BaseCharacter* fighter, Look& look);

    Look look1_, look2_;
    int pauseListener_ = 0;
    bool endSequenceStarted_ = false;
};

}  // namespace auraduel
