#pragma once
// Test states that record what the machine does to them, for the fighter-core tests. Put one
// into a slot with Install(fighter, id): the slot's previous state is dropped.
#include <memory>
#include <optional>
#include <vector>

#include "fighter/base_character.h"
#include "fighter/basic_state.h"
#include "fighter/input_manager.h"
#include "fighter/player_control.h"
#include "fighter/state_param.h"

namespace auraduel::testing {

class RecordingState : public BasicState {
  public:
    explicit RecordingState(StateID id) : BasicState(id) {}

    int enters = 0;
    int exits = 0;
    int refreshes = 0;
    int excuses = 0;
    int checks = 0;
    bool admit = true;
    bool lastEnterHadParam = false;
    std::optional<DashSatetParam> lastDash;
    std::optional<AtkStateParam> lastAtk;
    std::optional<HitSatetParam> lastHit;
    bool lastRefreshHadParam = false;
    // Player fighter whose input record CheckNextState samples (attack presses seen).
    PlayerControl* watchInput = nullptr;
    int attackPressesSeen = 0;

    void EnterState(const StateParam* p) override {
        ++enters;
        lastEnterHadParam = p != nullptr;
        if (auto* d = dynamic_cast<const DashSatetParam*>(p)) lastDash = *d;
        if (auto* h = dynamic_cast<const HitSatetParam*>(p)) lastHit = *h;
    }
    void ExitState() override { ++exits; }
    void RefreshState(const StateParam* p) override {
        ++refreshes;
        lastRefreshHadParam = p != nullptr;
        if (auto* a = dynamic_cast<const AtkStateParam*>(p)) lastAtk = *a;
        if (auto* h = dynamic_cast<const HitSatetParam*>(p)) lastHit = *h;
    }
    void ExcuseState() override { ++excuses; }
    void CheckNextState() override {
        ++checks;
        if (watchInput && watchInput->inputCtr && watchInput->inputCtr->attack) ++attackPressesSeen;
    }
    bool CanEnterState() override { return admit; }
};

inline RecordingState* Install(BaseCharacter* fighter, StateID id) {
    auto state = std::make_unique<RecordingState>(id);
    RecordingState* raw = state.get();
    const bool wasCurrent =
        fighter->currentState == fighter->allState[static_cast<size_t>(id)].get();
    fighter->allState[static_cast<size_t>(id)] = std::move(state);
    if (wasCurrent) fighter->currentState = raw;
    return raw;
}

// A fighter that only records what reaches its AlertBOT (the opponent's state changes).
class AlertRecorder : public BaseCharacter {
  public:
    std::vector<StateID> alerts;
    void AlertBOT(StateID id) override { alerts.push_back(id); }
    void MakeFSM() override {}
    void LoadLevelPower() override {}
};

}  // namespace auraduel::testing
