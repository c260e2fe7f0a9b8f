#include "battle/in_game_gui.h"

namespace auraduel {

engine::Routine InGameGUI::ReadyFX() {
    ++readyFxCalls;
    co_return;
}

engine::Routine InGameGUI::FightFX() {
    ++fightFxCalls;
    co_return;
}

engine::Routine InGameGUI::WinFX() {
    ++winFxCalls;
    co_return;
}

engine::Routine InGameGUI::LoseFX() {
    ++loseFxCalls;
    co_return;
}

void InGameGUI::ActEndFight(bool isPlayerWin) {
    ++actEndFightCalls;
    lastActEndFightPlayerWin = isPlayerWin;
    startShowDeadOne = false;
    isShowReward = false;
    if (pauseBtn) pauseBtn->SetActive(false);
    if (gameObject().activeInHierarchy()) StartCoroutine(EndFightSequence(), "EndFightSequence");
}

engine::Routine InGameGUI::EndFightSequence() {
    co_await engine::WaitUntil{[this] { return startShowDeadOne; }};
    co_await engine::WaitForSeconds{3.0f};
    co_await engine::WaitForSeconds{3.0f};
    isShowReward = true;
}

void InGameGUI::OnPause() {
    ++onPauseCalls;
}

void InGameGUI::HideAll() {
    ++hideAllCalls;
}

}  // namespace auraduel
