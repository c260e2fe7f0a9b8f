/*
 * Holds what fighters share: health and ki, facing, the state machine, hits given and taken, hit
 * stop, and the loading of a form's look and tuning. The attacker's ReportHit picks its current
 * hit record, updates its own state and calls the opponent's OnGetHit; ReactToHit and TakeHit then
 * decide between block, counter and damage. The attacker learns whether the blow landed by
 * comparing the victim's blow count before and after. MakeFighterCommon finds the components the
 * rest relies on, and most calls tolerate a missing one.
 */
#include "fighter/base_character.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>
#include <optional>
#include <string>

#include "art/art_library.h"
#include "art/puppet_skin.h"
#include "engine/anim/animator.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/runtime.h"
#include "engine/resources/resources.h"
#include "fighter/basic_state.h"
#include "fighter/battle_context.h"
#include "fighter/battle_host.h"
#include "fighter/character_info.h"
#include "fighter/fighter_hud.h"
#include "fighter/fighter_move_controller_2d.h"
#include "fx/audio_handle.h"
#include "fx/character_outline.h"
#include "fx/fighter_effect_spam.h"
#include "fx/ghost_effect.h"
#include "fx/hit_flash.h"
#include "services/config_records.h"

namespace auraduel {

BaseCharacter::BaseCharacter() : _ki(0.0f) {}

BaseCharacter::~BaseCharacter() = default;

// --- Properties --------------------------------------------------------------------------------

void BaseCharacter::SetHP(XorInt value) {
    _hp = value;
    // Zero or less goes to OnDead, which shows the bar as 0; `_hp` itself may stay negative.
    if (static_cast<int>(_hp) <= 0) {
        OnDead();
        return;
    }
    if (hub) hub->SetHp(_hp, maxHP);
}

void BaseCharacter::SetKI(XorFloat value) {
    _ki = value;
    // Capped at maxKI: with a maximum of 100 and 95 in hand, a gain of 10 stores 100. The maximum
    // must therefore be set before the value.
    if (static_cast<float>(_ki) >= static_cast<float>(maxKI)) _ki = maxKI;
    if (hub) hub->SetKi(_ki);
}

StateID BaseCharacter::currentStateID() const {
    return currentState ? currentState->ID() : StateID::NULL_STATE;
}

// --- Virtual operations ------------------------------------------------------------------------

void BaseCharacter::OnPauseGame(bool isPause) {
    // Freezes the fighter's animation and every one of its sounds (the handle pauses them all,
    // whatever index it is given). A hit stop keeps the animation still after a resume.
    BaseObject::OnPauseGame(isPause);
    // Runs after the base call, so the speed is worked out from the pause flag as that call leaves
    // it.
    ApplyAnimatorSpeed();
    if (audioHandle) {
        if (isPause) {
            audioHandle->PauseSound(SoundIndex::KI_CHARGE_LOOP);
        } else {
            audioHandle->ResumeSound(SoundIndex::KI_CHARGE_LOOP);
        }
    }
}

void BaseCharacter::InitFighter(std::shared_ptr<const CharacterInfo> info) {
    (void)info;
}

void BaseCharacter::OnStartFight() {}

void BaseCharacter::PlayAnimation(int animHash) {
    if (animator) animator->Play(animHash);
}

void BaseCharacter::PlaySound(SoundIndex sound) {
    if (audioHandle) audioHandle->PlaySound(sound);
}

void BaseCharacter::OnGetHit(const HitData* hitData, engine::Vector3 hitPosition,
                             engine::Vector3 atkDirection) {
    (void)hitData;
    (void)hitPosition;
    (void)atkDirection;
}

void BaseCharacter::HitOpponent(engine::Vector3 position) {
    (void)position;
}

void BaseCharacter::OnDead() {
    // The flag closes ChangeState and ChangeQueueState, so a state to be shown on death has to be
    // entered before it is set.
    _isDead = true;
    if (hub) hub->SetHp(0, maxHP);
}

void BaseCharacter::OnWin() {}

void BaseCharacter::AlertBOT(StateID stateID) {
    (void)stateID;
}

// --- Pause and hit records ---------------------------------------------------------------------

void BaseCharacter::PauseGame(bool isPause) {
    BattleContext* b = battle();
    if (isPause) {
        // Cleared before Freeze, so the freeze already finds this fighter marked as exempt.
        canBePause = false;
        if (b) b->pause.Freeze(this);
    } else {
        // The flag first: when another fighter still holds a freeze, this one stops with the rest.
        canBePause = true;
        if (b) b->pause.Unfreeze(this);
    }
}

BattleHost* BaseCharacter::battleHost() const {
    const BattleContext* b = battle();
    return b ? b->host : nullptr;
}

PushData BaseCharacter::GetMoveData(PushType type) const {
    const BattleHost* host = battleHost();
    return host ? host->GetMoveData(type) : PushData{};
}

const BattleFeel& BaseCharacter::Feel() const {
    // Static, so the returned reference stays valid after the call when there is no battle host.
    static const BattleFeel defaults;
    const BattleHost* host = battleHost();
    return host ? host->Feel() : defaults;
}

void BaseCharacter::ApplyAnimatorSpeed() {
    // Worked out from both causes each time, so the end of a pause cannot wake an animation still
    // in hit stop, nor the reverse.
    if (animator) animator->speed = (_isPause || InHitStop()) ? 0.0f : 1.0f;
}

void BaseCharacter::StartHitStop(float seconds, bool shudder) {
    // Stops do not add up; the longer one wins. With 0.05 s left, a new stop of 0.12 s leaves 0.12
    // s, and one of 0.03 s changes nothing.
    if (seconds <= hitStopLeft_) return;
    // Saved only when no stop is running. During one the body may be off to the side, and saving
    // that place as its rest would make it drift with every blow.
    if (!InHitStop() && bodyTrans) shudderRest_ = bodyTrans->localPosition();
    hitStopLeft_ = seconds;
    hitStopLength_ = seconds;
    // A longer stop without a shudder does not calm one that is already shaking.
    shudder_ = shudder || shudder_;
    ApplyAnimatorSpeed();
}

// Counts the stop down by one frame. Returns true on every frame that began inside the stop,
// including the one that ends it, so the caller can tell that this frame was held.
bool BaseCharacter::StepHitStop() {
    if (!InHitStop()) return false;
    hitStopLeft_ -= DeltaTime();
    const bool over = hitStopLeft_ <= 0.0f;
    if (shudder_ && bodyTrans) {
        // Side to side, dying down; the rest position is back when the stop ends.
        shudderSign_ = -shudderSign_;
        // Fades with the time left: a shudder of 6 with 0.1 s left of 0.2 s gives an offset of 3.
        // On the last frame it is exactly 0, which puts the body back at rest.
        const float amount = over ? 0.0f : Feel().shudder * hitStopLeft_ / hitStopLength_;
        bodyTrans->SetLocalPosition(shudderRest_ + engine::Vector3{shudderSign_ * amount, 0, 0});
    }
    if (over) {
        hitStopLeft_ = 0.0f;
        shudder_ = false;
        ApplyAnimatorSpeed();
    }
    return true;
}

void BaseCharacter::BlowTaken() {
    // The count is how an attacker knows its blow got through: a blocked or countered hit leaves
    // it unchanged.
    ++blowsTaken_;
    if (hitFlash) hitFlash->Flash(Feel().flashTime);
}

void BaseCharacter::StopForBlow(BaseCharacter& victim, const HitData& hitData) {
    const BattleFeel& feel = Feel();
    if (!feel.hitStop) return;
    // The knock-out blow hangs longest.
    const float seconds = victim.IsDead() ? feel.hitStopMax : feel.HitStopFor(hitData.damageType);
    // Both fighters stop for the same time, but only the victim shudders.
    StartHitStop(seconds, false);
    victim.StartHitStop(seconds, true);
}

void BaseCharacter::SetHitDataIndex(HitDataIndexName index) {
    currentHitDataIndex = index;
}

void BaseCharacter::SetHitDataAndRefresh(HitDataIndexName index) {
    currentHitDataIndex = index;
    if (currentState) currentState->RefreshState(nullptr);
}

const HitData* BaseCharacter::GetHitData(HitDataIndexName index) const {
    if (!levelPowerInfo) return nullptr;
    // The first record with the index wins. The pointer leads into the current form's list, so it
    // should not be kept once the form's data can change.
    for (const HitData& h : levelPowerInfo->hitDataList) {
        if (h.index == index) return &h;
    }
    return nullptr;
}

// Handles the two animation events that choose a hit record; other function names are ignored
// silently.
void BaseCharacter::OnAnimationEvent(std::string_view function,
                                     const engine::AnimationEventArgs& args) {
    const bool refresh = function == "SetHitDataAndRefresh";
    if (!refresh && function != "SetHitDataIndex") return;
    std::optional<HitDataIndexName> index = EnumFromString<HitDataIndexName>(args.stringArg);
    // The number is used only when the text is empty. A misspelt name thus ends in the warning
    // instead of quietly choosing whatever record the number gives.
    if (!index && args.stringArg.empty()) index = EnumFromInt<HitDataIndexName>(args.intArg);
    if (!index) {
        engine::Log::Warning("[Fighter] " + gameObject().name() + ": animation event " +
                             std::string(function) + " names no hit record '" +
                             std::string(args.stringArg) + "'");
        return;
    }
    if (refresh) {
        SetHitDataAndRefresh(*index);
    } else {
        SetHitDataIndex(*index);
    }
}

// --- Facing and directions ---------------------------------------------------------------------

engine::Vector3 BaseCharacter::Position() const {
    return cacheTrans ? cacheTrans->position() : transform().position();
}

void BaseCharacter::FaceEnemy(bool tiltTowardsOpponent) {
    BaseCharacter* op = opponent.get();
    if (!op || !bodyTrans) return;
    const engine::Vector3 me = Position();
    const engine::Vector3 them = op->Position();
    // An opponent at equal x counts as being on the left.
    if (them.x <= me.x) {
        // Facing is a mirrored x scale on the body alone; the fighter's own transform keeps its
        // direction.
        isFacingRight = false;
        bodyTrans->SetLocalScale({-1, 1, 1});
    } else {
        isFacingRight = true;
        bodyTrans->SetLocalScale({1, 1, 1});
    }
    if (!tiltTowardsOpponent) {
        bodyTrans->SetRotation(0.0f);
        return;
    }
    // With the mirrored scale, pointing the local x axis away from the opponent (facing left) or
    // at it (facing right) makes the sprite's front lean towards the opponent either way.
    const engine::Vector3 dir = isFacingRight ? (them - me) : (me - them);
    // Two fighters on the same spot give no direction to lean in, so the body stays upright.
    if (std::fabs(dir.x) < 1e-6f && std::fabs(dir.y) < 1e-6f) {
        bodyTrans->SetRotation(0.0f);
        return;
    }
    // Example facing left, with this fighter at (10, 0) and the opponent at (0, 5): dir is (10,
    // -5), about -27 degrees. The mirrored front then points left and up, at the opponent.
    bodyTrans->SetRotation(std::atan2(dir.y, dir.x) * engine::kRad2Deg);
}

void BaseCharacter::UpdateFacingEnemy() {
    // On the ground the body stays upright; in the air, or without a move handler, it tilts.
    const bool grounded = moveHandler && moveHandler->IsGrounded();
    FaceEnemy(!grounded);
}

void BaseCharacter::ForceFacingEnemy() {
    FaceEnemy(true);
}

void BaseCharacter::StopFacingEnemy() {
    if (bodyTrans) bodyTrans->SetRotation(0.0f);
}

engine::Vector3 BaseCharacter::GetAtkDirection() const {
    // Grounded attacks go straight ahead whatever the opponent's height; otherwise they aim at the
    // opponent.
    if (moveHandler && moveHandler->IsGrounded()) {
        const engine::Vector3 right = cacheTrans ? cacheTrans->right() : transform().right();
        return isFacingRight ? right : -right;
    }
    return GetOpDirection();
}

engine::Vector3 BaseCharacter::GetOpDirection() const {
    const BaseCharacter* op = opponent.get();
    // A zero vector without an opponent, so offsets scaled by it vanish.
    if (!op) return {};
    return (op->Position() - Position()).normalized();
}

float BaseCharacter::GetOpHight() const {
    const BaseCharacter* op = opponent.get();
    if (!op) return 0.0f;
    // Positive when the opponent's y is the larger.
    return op->Position().y - Position().y;
}

engine::Vector3 BaseCharacter::CalculatorSpawnPosition(engine::Vector3 offset) {
    // tmpTrans is a child of the body, so the offset is flipped and tilted with it: with the body
    // at x 10, unrotated and facing left, an offset of 3 lands at 7 if nothing above it is scaled.
    // Without it the offset is added unflipped. Each call moves tmpTrans, so take the returned
    // position rather than its transform.
    if (!tmpTrans) return Position() + offset;
    tmpTrans->SetLocalPosition(offset);
    return tmpTrans->position();
}

// --- Hits and damage ---------------------------------------------------------------------------

void BaseCharacter::RecoveryKI() {
    if (!levelPowerInfo) return;
    // Goes through SetKI for the cap and the HUD update.
    SetKI(static_cast<float>(_ki) + levelPowerInfo->kiHitRecover);
}

int DamageOf(HitDamageType damageType, float damageBase) {
    // The enum's numeric value is the multiplier: a type with value 2 and a base of 12.6 give
    // 25.2, stored as 25.
    const float product = static_cast<float>(static_cast<int>(damageType)) * damageBase;
    // Truncation towards zero. The tables keep damage far below this, but the conversion and the
    // subtraction stay defined whatever a record says: no hit heals, none takes more than an
    // int's worth.
    if (!(product > 0.0f)) return 0;
    // The largest int rounds up to 2^31 as a float, so `>=` is needed: a product equal to it would
    // no longer fit in an int.
    if (product >= static_cast<float>(std::numeric_limits<int>::max())) {
        return std::numeric_limits<int>::max();
    }
    return static_cast<int>(product);
}

int HpAfterDamage(int hp, int damage) {
    // Subtracted in 64 bits, because health may already be negative: -2 minus the largest int is
    // below the int range and is held at its minimum.
    const std::int64_t left = static_cast<std::int64_t>(hp) - damage;
    return static_cast<int>(std::max<std::int64_t>(left, std::numeric_limits<int>::min()));
}

void BaseCharacter::OnGetDame(HitDamageType damageType) {
    const int damage = DamageOf(damageType, static_cast<float>(damage_base));
    // Counted before SetHP, while `_hp` still holds the health the blow found. The count is
    // limited to that: a blow of 50 on 30 health adds 30. In training the hit is counted with 0
    // damage and health stays as it is.
    if (BattleContext* b = battle(); b && !_isDead) {
        b->stats.OpponentOf(team).AddHit(_trainingMode ? 0
                                                       : std::min(damage, static_cast<int>(_hp)));
    }
    if (_trainingMode) return;
    SetHP(HpAfterDamage(static_cast<int>(_hp), damage));
}

void BaseCharacter::OnGetNormalHit(const HitSatetParam& hitParam, engine::Vector3 position) {
    // Of the three hit kinds, this one alone passes both flags set; the hard hit differs in one
    // flag and reels into HIT_HARD_STATE.
    TakeHit(hitParam, position, {true, StateID::HIT_NORMAL_STATE, true});
}

void BaseCharacter::OnGetHardHit(const HitSatetParam& hitParam, engine::Vector3 position) {
    TakeHit(hitParam, position, {true, StateID::HIT_HARD_STATE, false});
}

void BaseCharacter::OnGetBrokenHit(const HitSatetParam& hitParam, engine::Vector3 position) {
    // A broken hit goes through any block or counter.
    TakeHit(hitParam, position, {false, StateID::HIT_NORMAL_STATE, false});
}

// Tries block, then counter, then damage. The first two return early, so neither health nor the
// blow count changes.
void BaseCharacter::TakeHit(const HitSatetParam& hitParam, engine::Vector3 position,
                            HitReaction reaction) {
    if (reaction.guardable) {
        if (currentStateID() == StateID::BLOCK_STATE) {
            if (BattleContext* b = battle()) ++b->stats.Of(team).blocks;
            currentState->RefreshState(nullptr);
            return;
        }
        if (canCounterAtk && currentStateID() == StateID::COUNTER_STATE &&
            hitParam.hitData.canCounter) {
            if (BattleContext* b = battle()) ++b->stats.Of(team).counters;
            const HitData* counter = GetHitData(HitDataIndexName::COUNTER);
            if (BaseCharacter* op = opponent.get()) {
                // The counter is a blow in the other direction, so this fighter plays the
                // attacker: it compares the opponent's count and starts the stop only if the
                // counter landed.
                const int before = op->blowsTaken();
                op->OnGetHit(counter, engine::Vector3{0, 0, 0}, GetOpDirection());
                if (counter && op->blowsTaken() > before) StopForBlow(*op, *counter);
            }
            currentState->RefreshState(nullptr);
            if (reaction.counterEffect && counter && !counter->hitFx.empty() && effectSpam) {
                if (engine::Transform* fx = effectSpam->SpawnTemplate(counter->hitFx)) {
                    fx->SetPosition(position + GetOpDirection());
                }
            }
            return;
        }
    }
    // Read before the damage, which can end in OnDead, so the choice below rests on the state the
    // blow found.
    const StateID before = currentStateID();
    OnGetDame(hitParam.hitData.damageType);
    if (before == reaction.reelState) {
        // Already reeling the same way: the state is refreshed with the new hit instead of being
        // left and entered again.
        currentState->RefreshState(&hitParam);
    } else {
        ChangeState(reaction.reelState, &hitParam);
    }
    // Comes after the damage, and the caller looks at IsDead only once this has returned, so a
    // killing blow gets the longest stop.
    BlowTaken();
}

void BaseCharacter::ReactToHit(const HitData* hitData, engine::Vector3 hitPosition,
                               engine::Vector3 atkDirection) {
    // Ignored before the blow count moves, so the attacker starts no stop either. The error is
    // logged once for each fighter.
    if (!hitData) {
        if (!loggedMissingHitData_) {
            loggedMissingHitData_ = true;
            engine::Log::Error("[Fighter] " + gameObject().name() +
                               " was hit with no hit record; the hit is ignored");
        }
        return;
    }
    // Copied into a member because the state receives a pointer to it; it stays readable after
    // this call, until the next hit overwrites it.
    hitParam_.hitData = *hitData;
    hitParam_.atkDirection = atkDirection;
    const HitSatetParam& p = hitParam_;
    switch (hitData->hitType) {
        case HitType::BROKEN:
            OnGetBrokenHit(p, hitPosition);
            break;
        case HitType::HARD:
            OnGetHardHit(p, hitPosition);
            break;
        case HitType::NORMAL:
            OnGetNormalHit(p, hitPosition);
            break;
    }
    if (hitData->hitAnimation != HitAnimation::NONE) {
        // A hard or a block-breaking blow shakes the picture harder and longer.
        if (BattleHost* host = battleHost()) {
            if (hitData->hitType == HitType::NORMAL) {
                host->ShakeShort();
            } else {
                host->ShakeNormal();
            }
        }
    }
}

// The attacker's side of a contact. Its own state and effects come first, and the opponent's
// reaction last.
void BaseCharacter::ReportHit(engine::Vector3 position) {
    BaseCharacter* op = opponent.get();
    if (!op || !currentState) return;
    const StateID mine = currentStateID();
    const StateID theirs = op->currentStateID();
    // A rush that touches an opponent in a combo step neither hurts nor is reported.
    if (mine == StateID::PUSH_MOVE_STATE && IsAttackComboState(theirs)) return;

    const HitData* hitData = GetHitData(currentHitDataIndex);
    if (!hitData) {
        if (!loggedMissingHitData_) {
            loggedMissingHitData_ = true;
            engine::Log::Error("[Fighter] " + gameObject().name() + " has no hit record " +
                               std::to_string(static_cast<int>(currentHitDataIndex)) +
                               "; its hit is ignored");
        }
        return;
    }
    // The same test TakeHit makes for a guardable hit. When it holds, the attacker's hit effect,
    // sound and combo progress are skipped, since the opponent is about to strike back.
    const bool countered =
        op->canCounterAtk && theirs == StateID::COUNTER_STATE && hitData->canCounter;
    if (!countered) {
        if (theirs == StateID::BLOCK_STATE && !hitData->canBreakBlock) {
            // The first flag stands for a landed hit and the second for a blocked one. The object
            // lives only in this block, so the state must read it during the refresh and not keep
            // the pointer.
            const AtkStateParam blocked(false, true);
            currentState->RefreshState(&blocked);
            // The state is asked for again, since the refresh may have moved on to another one.
            if (currentStateID() == StateID::ATTACK_COMBO_0_STATE) {
                if (effectSpam) effectSpam->SpawnBlockFX(position);
                PlaySound(SoundIndex::HIT_3);
            }
        } else {
            if (!hitData->hitFx.empty() && effectSpam) {
                if (engine::Transform* fx = effectSpam->SpawnTemplate(hitData->hitFx)) {
                    fx->SetPosition(position + GetOpDirection() * 10.0f);
                }
            }
            if (audioHandle) audioHandle->PlaySound(hitData->hitSound);
            if (IsAttackComboState(currentStateID())) {
                const AtkStateParam landed(true, false);
                currentState->RefreshState(&landed);
            }
        }
    }
    // This record refreshes the attacker's state whether the blow was blocked, countered or
    // landed.
    if (currentHitDataIndex == HitDataIndexName::STRONG_ATK_MOVE) {
        currentState->RefreshState(nullptr);
    }
    const int before = op->blowsTaken();
    op->OnGetHit(hitData, position, GetOpDirection());
    if (op->blowsTaken() > before) StopForBlow(*op, *hitData);
}

// --- State machine -----------------------------------------------------------------------------

BasicState* BaseCharacter::GetState(StateID id) const {
    const int i = static_cast<int>(id);
    // Ids outside the table give null, as empty slots do, so callers need one check only.
    if (i < 0 || i >= kStateTableSize) return nullptr;
    return allState[static_cast<size_t>(i)].get();
}

bool BaseCharacter::CanEnterState(StateID id) const {
    BasicState* s = GetState(id);
    return s != nullptr && s->CanEnterState();
}

void BaseCharacter::ChangeState(StateID changeState, const StateParam* param) {
    if (_isDead) return;
    BasicState* next = GetState(changeState);
    if (!next) return;
    // Out of its hit reactions the fighter has broken the opponent's combo.
    if (changeState != StateID::HIT_NORMAL_STATE && changeState != StateID::HIT_HARD_STATE) {
        if (BattleContext* b = battle()) b->stats.OpponentOf(team).combo = 0;
    }
    // The old state leaves while it is still current, and the pointer moves before EnterState, so
    // currentStateID already names the new state there. The opponent is told last.
    if (currentState) currentState->ExitState();
    currentState = next;
    next->EnterState(param);
    if (BaseCharacter* op = opponent.get()) op->AlertBOT(changeState);
}

void BaseCharacter::ChangeQueueState() {
    if (_isDead) return;
    BasicState* next = GetState(queueState);
    if (!next) return;
    // Copied because EnterState may overwrite the queue, and the opponent must be told which state
    // was entered.
    const StateID entered = queueState;
    if (currentState) currentState->ExitState();
    currentState = next;
    next->EnterState(queueParam);
    if (BaseCharacter* op = opponent.get()) op->AlertBOT(entered);
    // Emptied only after EnterState has read the parameter; a state queued during that call is
    // cleared too.
    queueState = StateID::NULL_STATE;
    queueParam = nullptr;
}

void BaseCharacter::ClearQueueState() {
    queueState = StateID::NULL_STATE;
    queueParam = nullptr;
}

void BaseCharacter::ResetStateTable() {
    // currentState points into the table without owning anything, so it is cleared before the
    // states are destroyed.
    currentState = nullptr;
    for (auto& s : allState) s.reset();
    queueState = StateID::NULL_STATE;
    queueParam = nullptr;
}

void BaseCharacter::FinishFSM() {
    LoadLevelPower();
    // Slot 0 becomes current without EnterState, so the table has to be filled before this call.
    currentState = allState[0].get();
}

void BaseCharacter::RunStateFrame() {
    if (currentState) currentState->ExcuseState();
    // Checked again because the first call may have changed or cleared the state. After a change,
    // the new state is the one asked for its next step.
    if (currentState) currentState->CheckNextState();
}

// --- Tuning data -------------------------------------------------------------------------------

void BaseCharacter::LoadStateData() {
    for (auto& s : allState) {
        if (s) s->LoadConfigData();
    }
    if (!levelPowerInfo || !effectSpam) return;
    // The form's own aura, dust and sparks (the template's where it names none).
    effectSpam->UseFormEffects(levelPowerInfo->effectData);
    // Templates for the form's hit effects are added now, so that a blow can spawn its effect by
    // name later.
    for (const HitData& h : levelPowerInfo->hitDataList) {
        if (!h.hitFx.empty()) effectSpam->AddNewTemplate(h.hitFx, 1, 10);
    }
}

void BaseCharacter::ChangeAnimationController(const std::string& controllerName) {
    // The look changes even if there is no animator or the controller fails to load; in both cases
    // the animation setup stays as it was.
    WearCurrentForm();
    if (!animator) return;
    auto controller = engine::Resources::Instance().Load<engine::AnimatorController>(
        "Animator/" + controllerName);
    if (controller) animator->SetController(std::move(controller));
}

namespace {

// What boot builds the pictures from (docs/art.md).
constexpr const char* kArtCatalog = "Art/Catalog";

// The puppet that has `form`: the built catalog's, else the first of the catalog's puppets that
// lists it (a battle without a picture has not built the catalog, and needs only the parts).
std::shared_ptr<const Puppet> PuppetOfForm(const std::string& form) {
    // The built catalog is asked first, which spares loading puppets one by one.
    if (auto puppet = ArtLibrary::Instance().FindPuppetOfForm(form)) return puppet;
    auto& res = engine::Resources::Instance();
    auto catalog = res.Load<ArtCatalog>(kArtCatalog);
    if (!catalog) return nullptr;
    for (const std::string& path : catalog->puppets) {
        auto puppet = res.Load<Puppet>(path);
        if (puppet && puppet->FindForm(form)) return puppet;
    }
    return nullptr;
}

}  // namespace

void BaseCharacter::WearCurrentForm() {
    auto* skin = GetComponent<PuppetSkin>();
    if (!skin || !levelPowerInfo || levelPowerInfo->configAsset.empty()) return;
    const std::string& form = levelPowerInfo->configAsset;
    std::shared_ptr<const Puppet> puppet = skin->puppet();
    // The puppet already worn is kept if it has the form; others are searched only when it does
    // not.
    if (!puppet || !puppet->FindForm(form)) puppet = PuppetOfForm(form);
    if (!puppet) {
        engine::Log::Warning("[Fighter] " + gameObject().name() + ": no puppet has the form \"" +
                             form + "\"; it keeps the look it has");
        return;
    }
    // A form without a second colour set is worn as it is, even in a mirror match.
    std::string wear = form;
    if (mirrorColours_) {
        std::string mirror = Puppet::MirrorForm(form);
        if (puppet->FindForm(mirror)) wear = std::move(mirror);
    }
    // Nothing to change, so the skin is not set up again.
    if (skin->puppet() == puppet && skin->form() == wear) return;
    skin->SetPuppet(std::move(puppet), wear);
}

void BaseCharacter::WearMirrorColours(bool mirror) {
    // Returns early when the choice is the same; otherwise the form is put on again at once, since
    // WearCurrentForm reads the flag.
    if (mirrorColours_ == mirror) return;
    mirrorColours_ = mirror;
    WearCurrentForm();
}

void BaseCharacter::ApplyPowerRecord(const ConfigWarriorPowerRecord& rec) {
    def = rec.def;
    damage_base = rec.damage;
    _moveSpeed = engine::Vector2{rec.speed_x, rec.speed_y};
}

void BaseCharacter::ApplyKiRecord(const ConfigWarriorPowerRecord& rec) {
    // The maximum goes first, or SetKI would cap against the old one. A fighter starts half full:
    // a maximum of 100 gives 50.
    maxKI = rec.max_ki;
    SetKI(rec.max_ki * 0.5f);
}

void BaseCharacter::LogMissingPowerRecord(int level) {
    engine::Log::Error("[Fighter] " + gameObject().name() + ": no ConfigWarriorPower record " +
                       std::to_string(level) + "; its power numbers stay unset");
}

// --- Construction ------------------------------------------------------------------------------

void BaseCharacter::MakeFighterCommon(const char* namePrefix) {
    // Called with levelPowerInfo already set, the name gets the fighter's own part and the sounds
    // are loaded below; without it both are skipped.
    gameObject().SetName(std::string(namePrefix) +
                         (levelPowerInfo ? levelPowerInfo->fighterName : ""));
    cacheTrans = &transform();
    bodyTrans = nullptr;
    // Only direct children are searched, and the first one named "BODY" is taken.
    for (engine::Transform* child : transform().children()) {
        if (child->gameObject().name() == "BODY") {
            bodyTrans = child;
            break;
        }
    }
    if (bodyTrans) {
        // Starts at the body's origin with unit scale, so an offset placed on it is measured in
        // the body's own space.
        engine::GameObject* tmp = engine::GameObject::Create("tmpTrans", bodyTrans);
        tmp->transform().SetLocalPosition({0, 0, 0});
        tmp->transform().SetLocalScale({1, 1, 1});
        tmpTrans = &tmp->transform();
    } else {
        engine::Log::Error("[Fighter] " + gameObject().name() + " has no child \"BODY\"");
    }
    effectSpam = GetComponent<FighterEffectSpam>();
    if (effectSpam) effectSpam->Init();
    audioHandle = GetComponent<AudioHandle>();
    if (audioHandle && levelPowerInfo) audioHandle->InitAudio(levelPowerInfo->soundData);
    ghostEffect = GetComponentInChildren<GhostEffect>(true);
    outlineEffect = GetComponentInChildren<CharacterOutline>(true);
    animator = GetComponent<engine::Animator>();
    moveHandler = GetComponent<FighterMoveController2D>();
    if (moveHandler) moveHandler->Setup();
    hitFlash = GetComponent<HitFlash>();
}

float BaseCharacter::DeltaTime() const {
    // Time comes from the clock of this fighter's runtime, so hit stops count down in that
    // runtime's time.
    return runtime().clock().deltaTime;
}

}  // namespace auraduel
