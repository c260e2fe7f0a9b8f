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
    if (pauseBtn) pauseBtn->SetActive(false);
}

void InGameGUI::OnPause() {
    ++onPauseCalls;
}

void InGameGUI::HideAll() {
    ++hideAllCalls;
}

}  // namespace auraduel
