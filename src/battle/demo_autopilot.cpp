#include "battle/demo_autopilot.h"

#include <cmath>

#include "battle/hud_input.h"
#include "battle/in_game_manager.h"
#include "engine/core/random.h"
#include "fighter/base_character.h"
#include "fighter/battle_context.h"
#include "fighter/character_info.h"
#include "skills/power_bar.h"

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

// What the fighter has fired so far this match.
const SideStats* UsedSoFar(const BaseCharacter& f) {
    const BattleContext* b = f.battle();
    return b ? &b->stats.Of(f.team) : nullptr;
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
    ki_ = layout.FindButton("KI");
    special_ = layout.FindButton("SPECIAL");
    powerBar_ = layout.FindButton(kPowerBarButton);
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

    const CharacterInfo* info = me.levelPowerInfo.get();
    const float ki = static_cast<float>(me.KI());
    const float shot = info ? info->normalMoveData.kiCost : 0.0f;
    const float special = info ? info->specialSkillData.kiCost : 0.0f;
    const float ultimate = info ? info->ultimateMoveData.kiCost : 0.0f;
    const bool canUltimate = info && ki >= ultimate;
    // Beams that meet make a struggle. Until the match has had one, it keeps its distance while
    // either side gathers the KI of its ultimate (far off, the opponent charges undisturbed),
    // answers the opponent's beam with its own, and fires its own while the opponent could
    // answer. After a long wait with its ultimate in hand it fires anyway.
    const CharacterInfo* theirInfo = op.levelPowerInfo.get();
    const bool theyHaveIt =
        theirInfo && static_cast<float>(op.KI()) >= theirInfo->ultimateMoveData.kiCost;
    const bool theyCanAnswer =
        theyHaveIt && (theirs == StateID::MOVE_STATE || theirs == StateID::CHARGE_KI_STATE);
    const SideStats* used = UsedSoFar(me);
    const BattleContext* battle = me.battle();
    const bool seeking = battle && battle->stats.struggles == 0 && readyFrames_ <= kLongReadyFrames;
    const bool far = dx > kMeleeX || dy > kMeleeY;
    const int roll = Percent();

    if (op.canBeDashAtk && (mine == StateID::IDLE_STATE || mine == StateID::MOVE_STATE)) {
        Begin(Plan::Dash, 3);
    } else if (theirs == StateID::ULTIMATE_KI_SKILL_STATE && canUltimate) {
        // A beam coming: answer it with one's own (the beams meet in a struggle).
        Begin(Plan::Ultimate, 12);
    } else if (IsAttack(theirs) && dx < kThreat && dy < kThreat && Percent() < 55) {
        Begin(Plan::Block, Frames(14, 30));
    } else if (used && used->normal == 0 && ki >= shot && roll < 35) {
        // Each kind of ki move once a match, soon, near or far: a fighter kept close the whole
        // match would otherwise never show its moves.
        Begin(Plan::Shoot, Frames(10, 20));
    } else if (used && used->special == 0 && ki >= special && roll < 35) {
        Begin(Plan::Special, 2);
    } else if (used && used->ultimate == 0 && canUltimate && readyFrames_ > kFirstBeamFrames &&
               roll < 50) {
        // From up close the opponent, let go before the beam is out, cuts the beam short:
        // back off first.
        if (dx > kKeepAwayX * 0.5f) {
            Begin(Plan::Ultimate, 12);
        } else {
            Begin(Plan::KeepAway, Frames(15, 30));
        }
    } else if (far && canUltimate && (theyCanAnswer || !seeking) && roll < (seeking ? 70 : 20)) {
        Begin(Plan::Ultimate, 12);
    } else if (seeking && canUltimate && !theyHaveIt && roll < 85) {
        if (dx < kKeepAwayX) {
            Begin(Plan::KeepAway, Frames(15, 35));
        } else {
            Begin(me.IsMaxKi() ? Plan::Wait : Plan::Charge, Frames(20, 45));
        }
    } else if (seeking && far && !canUltimate && theyHaveIt && roll < 80) {
        Begin(Plan::Charge, Frames(25, 60));
    } else if (far) {
        // Out of reach: each kind of ki move at least once a match, then a ki move now and
        // then when it has the KI for it, keeping the KI of its ultimate once it has it; charge
        // now and then (at full KI that powers up), else close in.
        if (used && used->special == 0 && ki >= special && roll < 60) {
            Begin(Plan::Special, 2);
        } else if (used && used->normal == 0 && ki >= shot && roll < 60) {
            Begin(Plan::Shoot, Frames(12, 30));
        } else if (ki >= special && roll < 26) {
            Begin(Plan::Special, 2);
        } else if (ki >= shot && (ki - shot >= ultimate || ki < ultimate * 0.5f) && roll < 46) {
            Begin(Plan::Shoot, Frames(12, 30));
        } else if (!me.IsMaxKi() && roll < 82) {
            Begin(Plan::Charge, Frames(25, 60));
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
    TapTheBar(frame);
    // Frozen by the opponent's charge: nothing to press, and the plan waits too.
    if (me->_isPause) return;

    const StateID theirs = op->currentStateID();
    const bool newThreat = (IsAttack(theirs) && !IsAttack(lastOpponentState_)) ||
                           (theirs == StateID::ULTIMATE_KI_SKILL_STATE &&
                            lastOpponentState_ != StateID::ULTIMATE_KI_SKILL_STATE);
    lastOpponentState_ = theirs;
    const engine::Vector3 a = me->Position(), b = op->Position();
    const bool inReach = std::fabs(b.x - a.x) <= kMeleeX && std::fabs(b.y - a.y) <= kMeleeY;
    const StateID mine = me->currentStateID();
    const CharacterInfo* info = me->levelPowerInfo.get();
    if (info && static_cast<float>(me->KI()) >= info->ultimateMoveData.kiCost) {
        ++readyFrames_;
    } else {
        readyFrames_ = 0;
    }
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
        case Plan::KeepAway:
            // Back off along x, level with the opponent (so that the beams meet).
            frame.SetAxis(horizontal_, b.x > a.x ? -1.0f : 1.0f);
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
        case Plan::Shoot:
            // A shot every ninth frame or so, each a new press.
            if (f % 9 == 0) frame.Hold(ki_);
            break;
        case Plan::Special:
            if (f == 0) frame.Hold(special_);
            break;
        case Plan::Ultimate:
            // Into the charge, then at once the ultimate from there.
            frame.Hold(charge_);
            if (f == 1) frame.Hold(ki_);
            break;
    }
}

void DemoAutopilot::TapTheBar(engine::InputFrame& frame) {
    InGameManager* igm = InGameManager::I();
    PowerBar* bar = igm ? igm->StrugglePowerBar() : nullptr;
    if (!bar || !bar->IsRunning()) {
        tapAt_ = -1.0f;
        return;
    }
    if (tapAt_ < 0.0f) tapAt_ = 0.55f + 0.01f * static_cast<float>(Percent() % 44);
    const float fill = bar->Fill();
    const bool rising = fill > lastFill_;
    lastFill_ = fill;
    if (rising && fill >= tapAt_) frame.Hold(powerBar_);
}

}  // namespace auraduel
