#include "battle/in_game_gui.h"

#include "skills/power_bar.h"

#include "battle/battle_screens.h"
#include "battle/camera_control.h"
#include "battle/hud_input.h"
#include "battle/in_game_manager.h"
#include "engine/core/runtime.h"
#include "engine/input/input_service.h"
#include "engine/resources/component_registry.h"
#include "engine/tween/tween_system.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/graphic.h"
#include "fighter/base_character.h"
#include "fighter/character_info.h"
#include "fighter/input_manager.h"
#include "services/audio_manager.h"

namespace auraduel {

namespace {

// The banners' pop: scale to `scale` over `seconds`, at once when there is no tween service.
void ScaleBanner(engine::GameObject* banner, float scale, float seconds) {
    if (!banner) return;
    if (engine::TweenSystem::HasCurrent()) {
        engine::TweenSystem& tweens = engine::TweenSystem::Current();
        tweens.Kill(banner);
        tweens.ScaleTo(banner, scale, seconds);
    } else {
        banner->transform().SetLocalScale({scale, scale, 1.0f});
    }
}

// Fades the banner's CanvasGroup, if it has one, to `alpha` over `seconds`.
void FadeBanner(engine::GameObject* banner, float alpha, float seconds) {
    engine::CanvasGroup* group = banner ? banner->GetComponent<engine::CanvasGroup>() : nullptr;
    if (!group) return;
    if (engine::TweenSystem::HasCurrent()) {
        engine::TweenSystem& tweens = engine::TweenSystem::Current();
        tweens.Kill(group);
        tweens.FadeTo(group, alpha, seconds);
    } else {
        group->SetAlpha(alpha);
    }
}

// Makes a banner whole again before it plays (a fade may have left it transparent).
void ShowBanner(engine::GameObject* banner) {
    if (!banner) return;
    if (engine::TweenSystem::HasCurrent()) {
        if (auto* group = banner->GetComponent<engine::CanvasGroup>()) {
            engine::TweenSystem::Current().Kill(group);
        }
    }
    if (auto* group = banner->GetComponent<engine::CanvasGroup>()) group->SetAlpha(1.0f);
    banner->SetActive(true);
}

void Hide(engine::GameObject* node) {
    if (node) node->SetActive(false);
}

}  // namespace

CameraControl* InGameGUI::BattleCamera() const {
    const InGameManager* m = manager.get();
    return m ? m->camControl : nullptr;
}

double InGameGUI::Now() const {
    return runtime().clock().time;
}

engine::WaitForSeconds InGameGUI::Until(double start, double sinceStart) const {
    return engine::WaitForSeconds{static_cast<float>(start + sinceStart - Now())};
}

void InGameGUI::Start() {
    if (pauseBtn) {
        if (auto* button = pauseBtn->GetComponent<engine::Button>()) {
            pauseListener_ = button->AddListener([this] { OnPause(); });
        }
    }
}

// --- Opening banners -------------------------------------------------------------------------

engine::Routine InGameGUI::ReadyFX() {
    const double start = Now();
    ShowBanner(readyImg);
    ScaleBanner(readyImg, 1.0f, 0.2f);
    co_await Until(start, 1.0);
    ScaleBanner(readyImg, 0.0f, 0.2f);
    FadeBanner(readyImg, 0.0f, 0.2f);
    co_await Until(start, 1.5);
    Hide(readyImg);
}

engine::Routine InGameGUI::FightFX() {
    const double start = Now();
    ShowBanner(fightImg);
    ScaleBanner(fightImg, 1.0f, 0.2f);
    // The last quarter second fades it, so it does not blink out.
    co_await Until(start, 0.75);
    FadeBanner(fightImg, 0.0f, 0.25f);
    co_await Until(start, 1.0);
    Hide(fightImg);
}

// --- Closing banners -------------------------------------------------------------------------

engine::Routine InGameGUI::WinFX() {
    co_await EndBanner(winImg);
}

engine::Routine InGameGUI::LoseFX() {
    co_await EndBanner(loseImg);
}

engine::Routine InGameGUI::EndBanner(engine::GameObject* picture) {
    const double start = Now();
    ShowBanner(koImg);
    co_await Until(start, 1.0);
    ScaleBanner(koImg, 1.0f, 0.2f);
    co_await Until(start, 3.0);
    Hide(koImg);
    if (picture) {
        ShowBanner(picture);
        // Lands with a small punch: from a little larger back to its own size.
        const engine::Vector3 own = picture->transform().localScale();
        picture->transform().SetLocalScale({own.x * 1.35f, own.y * 1.35f, own.z});
        ScaleBanner(picture, own.x, 0.2f);
    }
}

void InGameGUI::ExcuteReadyFX() {
    if (gameObject().activeInHierarchy()) StartCoroutine(ReadyFX(), "ReadyFX");
}
void InGameGUI::ExcuteFightFX() {
    if (gameObject().activeInHierarchy()) StartCoroutine(FightFX(), "FightFX");
}
void InGameGUI::ExcuteWinFX() {
    if (gameObject().activeInHierarchy()) StartCoroutine(WinFX(), "WinFX");
}
void InGameGUI::ExcuteLoseFX() {
    if (gameObject().activeInHierarchy()) StartCoroutine(LoseFX(), "LoseFX");
}

// --- End of the match ------------------------------------------------------------------------

void InGameGUI::ActEndFight(bool isPlayerWin) {
    Hide(pauseBtn);
    // One end per battle: a second dying fighter in the same exchange does not start a second
    // sequence (and a second reward screen).
    if (endSequenceStarted_) return;
    startShowDeadOne = false;
    isShowReward = false;
    if (!gameObject().activeInHierarchy()) return;
    endSequenceStarted_ = true;
    if (isPlayerWin) {
        StartCoroutine(ActPlayerWin(), "ActPlayerWin");
    } else {
        StartCoroutine(ActNPCWin(), "ActNPCWin");
    }
}

engine::Routine InGameGUI::ActPlayerWin() {
    co_await EndFightSequence(true);
}

engine::Routine InGameGUI::ActNPCWin() {
    co_await EndFightSequence(false);
}

engine::Routine InGameGUI::EndFightSequence(bool isPlayerWin) {
    // The loser first, until it lies on the ground and a while after; then the winner.
    if (CameraControl* cam = BattleCamera()) {
        if (isPlayerWin) {
            cam->ShowEndGameP2();
        } else {
            cam->ShowEndGameP1();
        }
    }
    co_await engine::WaitUntil{[this] { return startShowDeadOne; }};
    const double landed = Now();
    co_await Until(landed, kShowLoserSeconds);
    if (CameraControl* cam = BattleCamera()) {
        if (isPlayerWin) {
            cam->ShowEndGameP1();
        } else {
            cam->ShowEndGameP2();
        }
    }
    co_await Until(landed, kShowLoserSeconds + kShowWinnerSeconds);
    // The reward screen opens here; without screens the match is over at this point (a headless
    // run stops on this flag).
    isShowReward = true;
    if (InGameManager* m = manager.get(); m && m->screens) m->screens->ShowRewardScreen();
}

// --- Pause -----------------------------------------------------------------------------------

void InGameGUI::OnPause() {
    InGameManager* m = manager.get();
    if (m && m->screens) {
        // Never over a decided battle, never a second pause screen over the first.
        if (m->isBattleEnd || m->screens->IsPauseScreenUp()) return;
        if (AudioManager* audio = AudioManager::Existing()) audio->PlaySound(MenuSoundIndex::CLICK);
        // Frozen at once rather than when the screen has walked in a few frames later, so that
        // nothing can happen to the fighters in between.
        isPaused = true;
        m->PauseGame(true);
        m->screens->ShowPauseScreen();
        return;
    }
    // Without the pause screen the button itself freezes the battle and lets it go on.
    isPaused = !isPaused;
    if (m) m->PauseGame(isPaused);
}

void InGameGUI::HideAll() {
    Hide(koImg);
    Hide(loseImg);
    Hide(winImg);
}

// --- Per frame -------------------------------------------------------------------------------

void InGameGUI::KeepLook(Hub* hub, const BaseCharacter* fighter, Look& look) {
    if (!hub || !fighter || !fighter->levelPowerInfo) return;
    const CharacterInfo* info = fighter->levelPowerInfo.get();
    const float maxKi = fighter->maxKI;
    if (info == look.info && maxKi == look.maxKi) return;
    look.info = info;
    look.maxKi = maxKi;
    hub->SetFighterLook(info->fighterName, info->kiColor, maxKi);
}

void InGameGUI::Update() {
    if (const InGameManager* m = manager.get()) {
        KeepLook(p1Hub, m->playerP1, look1_);
        KeepLook(p2Hub, m->npcP2, look2_);
    }
    // Escape or a pad's Start works the pause button while it is on screen.
    if (const engine::InputService* input = InputManager::GetInputService()) {
        const engine::ButtonId pause = input->Layout().FindButton(kPauseButton);
        if (pause.IsValid() && input->GetButtonDown(pause) && pauseBtn &&
            pauseBtn->activeInHierarchy()) {
            OnPause();
        }
    }
}

void InGameGUI::Deserialize(engine::ComponentReader& r) {
    r.ReadRef("p1Hub", p1Hub);
    r.ReadRef("p2Hub", p2Hub);
    r.ReadRef("readyImg", readyImg);
    r.ReadRef("fightImg", fightImg);
    r.ReadRef("koImg", koImg);
    r.ReadRef("winImg", winImg);
    r.ReadRef("loseImg", loseImg);
    r.ReadRef("pauseBtn", pauseBtn);
    r.ReadRef("powerBar", powerBar);
}

}  // namespace auraduel
