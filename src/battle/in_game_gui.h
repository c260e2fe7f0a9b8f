#pragma once
// The battle screen object: both HUD panels, the banners, the pause button and the end-of-match
// sequence.
//
// Stand-in: records the calls; the battle build replaces the bodies (banner routines, the camera
// sequence, the reward screen). Fields and operations are the real interface.
#include "battle/hub.h"
#include "common/singleton_mono.h"
#include "engine/core/game_object.h"
#include "engine/core/routine.h"

namespace auraduel {

class InGameGUI : public SingletonMono<InGameGUI> {
  public:
    Hub* p1Hub = nullptr;
    Hub* p2Hub = nullptr;
    engine::GameObject* pauseBtn = nullptr;
    // Set by the losing fighter's dead state once its body has come to rest.
    bool startShowDeadOne = false;
    // Set when the closing sequence reaches the reward screen; a headless match ends there.
    bool isShowReward = false;

    engine::Routine ReadyFX();
    engine::Routine FightFX();
    engine::Routine WinFX();
    engine::Routine LoseFX();
    void ActEndFight(bool isPlayerWin);
    void OnPause();
    void HideAll();

    // What was asked, for tests.
    int readyFxCalls = 0;
    int fightFxCalls = 0;
    int winFxCalls = 0;
    int loseFxCalls = 0;
    int actEndFightCalls = 0;
    bool lastActEndFightPlayerWin = false;
    int onPauseCalls = 0;
    int hideAllCalls = 0;

  private:
    // The closing sequence's timing: the loser until it lies still, 3 s on it, 3 s on the winner.
    engine::Routine EndFightSequence();
};

}  // namespace auraduel
