#pragma once
// A small stand for the AI's rules: two fighters whose state tables hold probe states, so a test
// sees exactly which state the AI changed to, with what parameter and queued state, and decides
// what each state admits (CanEnterState). The AI (BOTControl) sits on the computer fighter's
// object as in the real template; its rules are called directly or from the probes' decisions.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "ai/bot_control.h"
#include "battle/ingame_global_setting.h"
#include "engine/core/random.h"
#include "engine/core/runtime.h"
#include "fighter/basic_state.h"
#include "fighter/character_info.h"
#include "fighter/npc_control.h"
#include "fighter/state_param.h"
#include "services/game_manager.h"

namespace ai_test {

using namespace auraduel;

// What a state change looked like from inside the entered state.
struct Entered {
    StateID id;
    std::string param;  // "" (none), "dash(<dir>,<time>)" or "push(<type>)"
    StateID queued;     // the fighter's queueState at that moment

    bool operator==(const Entered&) const = default;
};

inline std::string Describe(const StateParam* p) {
    if (!p) return "";
    if (auto* d = dynamic_cast<const DashSatetParam*>(p)) {
        return "dash(" + std::string(EnumToString(d->dashDirection)) + "," +
               std::to_string(d->dashTime) + ")";
    }
    if (auto* m = dynamic_cast<const PushMoveSatetParam*>(p)) {
        return "push(" + std::string(EnumToString(m->movePushType)) + ")";
    }
    return "other";
}

class ProbeFighter;

class ProbeState : public BasicState {
  public:
    ProbeState(BaseCharacter* parent, StateID id);
    void EnterState(const StateParam* runData) override;
    void CheckNextState() override {
        if (onCheck) onCheck();
    }
    bool CanEnterState() override { return can; }

    bool can = true;
    std::function<void()> onCheck;
    std::function<void()> onEnter;

  private:
    ProbeFighter* fighter_;
};

// A computer fighter whose table is all probes (slots 0..23).
class ProbeFighter : public NpcControl {
  public:
    std::vector<Entered> entered;

    void MakeFSM() override {
        ResetStateTable();
        for (int i = 0; i <= static_cast<int>(StateID::DEAD_STATE); ++i) {
            PutState<ProbeState>(this, static_cast<StateID>(i));
        }
        FinishFSM();
    }
    void LoadLevelPower() override { LoadStateData(); }

    ProbeState& Probe(StateID id) { return *dynamic_cast<ProbeState*>(GetState(id)); }
    StateID LastEntered() const {
        return entered.empty() ? StateID::NULL_STATE : entered.back().id;
    }
};

inline ProbeState::ProbeState(BaseCharacter* parent, StateID id)
    : BasicState(id), fighter_(dynamic_cast<ProbeFighter*>(parent)) {}

inline void ProbeState::EnterState(const StateParam* runData) {
    if (fighter_) fighter_->entered.push_back({_stateID, Describe(runData), fighter_->queueState});
    if (onEnter) onEnter();
}

// A setting where nothing fires: every rate 0, ranges as given, no action delay.
inline BOTSetting QuietSetting() {
    BOTSetting s;
    s.melee_range = 50.0f;
    s.defend_move_range = 150.0f;
    s.strong_atk_range = 200.0f;
    return s;
}

struct Rig {
    static constexpr double kStep = 1.0 / 45.0;

    explicit Rig(uint64_t seed = 7) {
        runtime.SetFixedStep(kStep);
        engine::Random::Global().Seed(seed);
        GameManager::I()->gameMode = GameMode::VERSUS;
        GameManager::I()->enemyAILv = 0;
        IngameGlobalSetting::I()->botSettingData.assign(kBotLevelCount, QuietSetting());

        // The human side is made first, so its state changes of a frame come before the
        // computer fighter's decision of that frame.
        player = engine::GameObject::Create("Player")->AddComponent<ProbeFighter>();
        player->MakeFSM();
        player->levelPowerInfo = Info(2);

        engine::GameObject* go = engine::GameObject::Create("NPC");
        npc = go->AddComponent<ProbeFighter>();
        npc->MakeFSM();
        npc->levelPowerInfo = Info(2);
        npc->maxKI = 100.0f;
        npc->SetKI(50.0f);
        bot = go->AddComponent<BOTControl>();
        bot->settingTable = IngameGlobalSetting::I();
        npc->botControl = bot;
        bot->InitData(npc);
        bot->botParam = QuietSetting();

        npc->opponent = player;
        player->opponent = npc;
        npc->ChangeState(StateID::IDLE_STATE);
        player->ChangeState(StateID::IDLE_STATE);
        npc->entered.clear();
        player->entered.clear();
        bot->ResetAlertData();
    }

    static std::shared_ptr<CharacterInfo> Info(int powerLv, float dashAtkDashTime = 0.25f) {
        auto info = std::make_shared<CharacterInfo>();
        info->fighterName = "probe";
        info->powerLv = powerLv;
        info->dashAtkStateData.dashTime = dashAtkDashTime;
        return info;
    }

    void Step(int frames = 1) { runtime.RunFrames(frames); }

    // Puts the opponent `d` units to the right of the computer fighter.
    void SetDistance(float d) {
        npc->transform().SetPosition({0.0f, 0.0f, 0.0f});
        player->transform().SetPosition({d, 0.0f, 0.0f});
    }
    // The AI's next draw of 0..99, without taking it.
    static int PeekRoll(int ahead = 0) {
        engine::Random copy = engine::Random::Global();
        for (int i = 0; i < ahead; ++i) copy.Range(0, 10000);
        return copy.Range(0, 10000) % 100;
    }
    // How many draws the AI made since `before` was copied.
    static int DrawsSince(engine::Random before) {
        const uint64_t now = engine::Random(engine::Random::Global()).NextU64();
        for (int n = 0; n < 64; ++n) {
            engine::Random probe = before;
            for (int i = 0; i < n; ++i) probe.NextU64();
            if (probe.NextU64() == now) return n;
        }
        return -1;
    }

    engine::Runtime runtime;
    ProbeFighter* player = nullptr;
    ProbeFighter* npc = nullptr;
    BOTControl* bot = nullptr;
};

}  // namespace ai_test
