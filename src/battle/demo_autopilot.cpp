#include "battle/demo_autopilot.h"

#include <cmath>

#include "battle/in_game_manager.h"
#include "engine/core/random.h"
#include "fighter/base_character.h"

namespace auraduel {

namespace {

bool IsAttack(StateID s) {
    return (s >= StateID::DASH_ATTACK_STATE && s <= StateID::ATTACK_STRONG_STATE) ||
           s == StateID::COUNTER_ACTIVE_STATE;
}

// States in which the player's input decides something.
bool CanAct(StateID s) {
    switch (s) {
        case StateID::IDLE_STATE:
        case StateID::MOVE_STATE:
        case StateID::BLOCK_STATE:
        case StateID::CHARGE_KI_STATE:
        case StateID::ATTACK_COMBO_0_STATE:
        case StateID::ATTACK_COMBO_1_STATE:
        case StateID::ATTACK_COMBO_2_STATE:
        case StateID::ATTACK_COMBO_3_STATE:
            return true;
        default:
            return false;
    }
}

int Percent() {
    return engine::Random::Global().Range(0, 100);
}

int Frames(int minInclusive, int maxExclusive) {
    return engine::Random::Global().Range(minInclusive, maxExclusive);
}

float Toward(float delta, float deadZone) {
    if (delta > deadZone) return 1.0f;
    if (delta < -deadZone) return -1.0f;
    return 0.0f;
}

}  // namespace

void DemoAutopilot::Bind(const engine::InputLayout& layout) {
    horizontal_ = layout.FindAxis("Horizontal");
    vertical_ = layout.FindAxis("Vertical");
    atk_ = layout.FindButton("ATK");
    block_ = layout.FindButton("BLOCK");
    charge_ = layout.FindButton("CHARGE");
    teleport_ = layout.FindButton("TELEPORT");
}

void DemoAutopilot::Begin(Plan p, int frames) {
    plan_ = p;
    framesLeft_ = frames;
    planFrame_ = 0;
    ++planCount_[static_cast<int>(p)];
}

void DemoAutopilot::Decide(const BaseCharacter& me, const BaseCharacter& op) {
    const engine::Vector3 a = me.Position(), b = op.Position();
    const float dx = std::fabs(b.x - a.x), dy = std::fabs(b.y - a.y);
    const StateID mine = me.currentStateID();
    const StateID theirs = op.currentStateID();

    if (op.canBeDashAtk && (mine == StateID::IDLE_STATE || mine == StateID::MOVE_STATE)) {
        Begin(Plan::Dash, 3);
    } else if (IsAttack(theirs) && dx < kThreat && dy < kThreat && Percent() < 55) {
        Begin(Plan::Block, Frames(14, 30));
    } else if (dx > kMeleeX || dy > kMeleeY) {
        // Out of reach: charge now and then (at full KI that powers up), else close in.
        const int chargeRate = me.IsMaxKi() ? 8 : 25;
        if (Percent() < chargeRate) {
            Begin(Plan::Charge, Frames(20, 45));
        } else {
            Begin(Plan::Approach, Frames(8, 20));
        }
    } else if (Percent() < 15) {
        Begin(Plan::Wait, Frames(6, 14));
    } else {
        Begin(Plan::Attack, Frames(20, 40));
    }
}

void DemoAutopilot::Sample(engine::InputFrame& frame) {
    if (!InGameManager::IsInstanceValid()) return;
    const InGameManager* igm = InGameManager::I();
    const BaseCharacter* me = igm->playerP1;
    const BaseCharacter* op = igm->npcP2;
    if (!igm->isFightStarted || !me || !op || me->IsDead() || op->IsDead()) return;

    const StateID theirs = op->currentStateID();
    const bool newThreat = IsAttack(theirs) && !IsAttack(lastOpponentState_);
    lastOpponentState_ = theirs;
    const engine::Vector3 a = me->Position(), b = op->Position();
    const bool inReach = std::fabs(b.x - a.x) <= kMeleeX && std::fabs(b.y - a.y) <= kMeleeY;
    const StateID mine = me->currentStateID();
    const bool opening = op->canBeDashAtk && plan_ != Plan::Dash &&
                         (mine == StateID::IDLE_STATE || mine == StateID::MOVE_STATE);
    if (framesLeft_ <= 0 || newThreat || opening || (plan_ == Plan::Approach && inReach)) {
        Decide(*me, *op);
    }
    --framesLeft_;
    const int f = planFrame_++;
    if (!CanAct(mine)) return;

    switch (plan_) {
        case Plan::Wait:
            break;
        case Plan::Approach:
            frame.SetAxis(horizontal_, Toward(b.x - a.x, kAlignX));
            frame.SetAxis(vertical_, Toward(b.y - a.y, kAlignY));
            break;
        case Plan::Attack:
            // A press every fourth frame: released in between, so each one is a new press.
            if (f % 4 == 0) frame.Hold(atk_);
            break;
        case Plan::Block:
            frame.Hold(block_);
            break;
        case Plan::Charge:
            frame.Hold(charge_);
            break;
        case Plan::Dash:
            if (f == 0) frame.Hold(teleport_);
            break;
    }
}

}  // namespace auraduel
