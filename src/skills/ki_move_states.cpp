/*
 * Runs the three ki moves of a fighter, normal, special and ultimate, as states shared by the
 * player and npc controls. LoadConfigData copies the level's move record and registers its
 * templates, so it must come before the other steps, which read stateData. CanEnterState compares
 * ki with the cost, EnterState pays it and resets the flags, ExcuseState fires the timed events as
 * _runStateTime passes them, and CheckNextState leaves after endTime. The special and the ultimate
 * also freeze the fight on entry; a flag makes sure the freeze is lifted once, either on time or
 * in ExitState.
 */
#include "skills/ki_move_states.h"

#include <string>

#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/pool/spawn_pool.h"
#include "fighter/animation_index.h"
#include "fighter/battle_context.h"
#include "fighter/battle_host.h"
#include "fighter/bot_brain.h"
#include "fighter/npc_control.h"
#include "fighter/player_control.h"
#include "fighter/state_param.h"
#include "fx/fighter_effect_spam.h"
#include "skills/energy_beam.h"
#include "skills/ki_tint.h"
#include "skills/sound_cue.h"

namespace auraduel {

namespace {

// Pools: the normal shot is fired often, the others are one of a kind per fighter.
constexpr int kShotPreload = 5, kShotLimit = 10;
constexpr int kMuzzlePreload = 3, kMuzzleLimit = 10;
constexpr int kSpecialPreload = 1, kSpecialLimit = 1;
constexpr int kUltimateFxPreload = 1, kUltimateFxLimit = 5;
constexpr int kUltimatePreload = 1, kUltimateLimit = 1;
// The freeze of a charge ends this long before its attack animation starts.
constexpr float kCameraLead = 0.2f;

bool Decided(const BaseCharacter& f) {
    const BaseCharacter* op = f.opponent.get();
    return f.IsDead() || (op && op->IsDead());
}

float Ki(const BaseCharacter& f) {
    return static_cast<float>(f.KI());
}

// Makes no check of its own: the states rely on CanEnterState having found enough ki.
void Pay(BaseCharacter& f, float cost) {
    f.SetKI(Ki(f) - cost);
}

// Pauses the fight and puts the camera on the fighter. Each call needs one Unfreeze later, which
// isReleaseCamera in the states keeps track of.
void Freeze(BaseCharacter& f) {
    f.PauseGame(true);
    if (BattleHost* host = f.battleHost()) {
        host->ShowTarget(f.cacheTrans, f.bodyTrans ? f.bodyTrans->rotation() : 0.0f);
    }
}

// The end of the freeze. After the knock-out the closing sequence owns the camera.
void Unfreeze(BaseCharacter& f) {
    // The pause is lifted even after a knock-out; only the camera change is left out then.
    f.PauseGame(false);
    if (Decided(f)) return;
    if (BattleHost* host = f.battleHost()) host->ShowAll();
}

SideStats* StatsOf(BaseCharacter& f) {
    BattleContext* b = f.battle();
    return b ? &b->stats.Of(f.team) : nullptr;
}

void Register(BaseCharacter& f, const std::string& path, int preload, int limit) {
    if (f.effectSpam && !path.empty()) f.effectSpam->AddNewTemplate(path, preload, limit);
}

// An instance of `path` at the body offset, its right axis along `direction`, in the fighter's
// ki colour, its sound played. None (told once) for a record without a template.
engine::Transform* Spawn(BaseCharacter& f, const std::string& path, engine::Vector3 offset,
                         engine::Vector3 direction, const char* record) {
    if (!f.effectSpam) return nullptr;
    if (path.empty()) {
        BaseSkill::LogOnce(f.gameObject().name() + ":" + record,
                           "[Skill] " + f.gameObject().name() + ": " + record +
                               " names no template; nothing is spawned for it");
        return nullptr;
    }
    engine::Transform* node = f.effectSpam->SpawnTemplate(path);
    if (!node) return nullptr;
    node->SetPosition(f.CalculatorSpawnPosition(offset));
    BaseSkill::PointRightAxis(*node, direction);
    KiTint::Apply(node, &f);
    SoundCue::PlayFor(f, node);
    return node;
}

// The skill object on a spawned projectile; an instance without one (a missing template's
// stand-in, a template without the component) is told once and returned.
BaseSkill* SkillOn(BaseCharacter& f, engine::Transform* node, const std::string& path) {
    if (!node) return nullptr;
    if (BaseSkill* s = node->gameObject().GetComponent<BaseSkill>()) return s;
    BaseSkill::LogOnce("no-skill:" + path, "[Skill] " + path + " has no skill component; " +
                                               f.gameObject().name() + "'s move is skipped");
    // Put back at once, since there is no skill component to end this instance and it would stay
    // taken from a pool that may hold only one.
    f.effectSpam->DespawnObject(node);
    return nullptr;
}

engine::SpawnPool* PoolOf(const BaseCharacter& f) {
    return f.effectSpam ? f.effectSpam->effectPool.get() : nullptr;
}

// Remembers the node together with its spawn serial, because a pooled node may be returned and
// handed out again while the state still points at it. Serial 0 stands for no pool. The node must
// not be null.
HeldEffect Hold(const BaseCharacter& f, engine::Transform* node) {
    engine::SpawnPool* pool = PoolOf(f);
    return HeldEffect{&node->gameObject(), pool ? pool->SpawnSerial(node) : 0};
}

// Returns the held effects that are still the ones the state spawned.
void ReturnHeld(const BaseCharacter& f, std::vector<HeldEffect>& held) {
    engine::SpawnPool* pool = PoolOf(f);
    for (HeldEffect& h : held) {
        engine::GameObject* go = h.node.get();
        // Example: held with serial 7, the node went back and was spawned again as 8; the numbers
        // differ, so the new user's effect is left alone. A null handle or serial 0 is skipped
        // too.
        if (pool && go && h.spawn != 0 && pool->SpawnSerial(&go->transform()) == h.spawn) {
            pool->DespawnObject(&go->transform());
        }
    }
    held.clear();
}

engine::Vector3 TowardsOpponent(const BaseCharacter& f, engine::Vector3 from) {
    const BaseCharacter* op = f.opponent.get();
    return op ? (op->Position() - from).normalized() : f.GetOpDirection();
}

}  // namespace

// --- Normal skill -----------------------------------------------------------------------------

template <class Owner>
void NormalSkillState<Owner>::LoadConfigData() {
    Owner& f = *this->_parent;
    stateData = f.levelPowerInfo ? f.levelPowerInfo->normalMoveData : NormalMoveData{};
    Register(f, stateData.projectile.template_, kShotPreload, kShotLimit);
    Register(f, stateData.particleFx.template_, kMuzzlePreload, kMuzzleLimit);
}

template <class Owner>
bool NormalSkillState<Owner>::CanEnterState() {
    // Ki equal to the cost is enough, and paying then leaves zero.
    return Ki(*this->_parent) >= stateData.kiCost;
}

template <class Owner>
void NormalSkillState<Owner>::EnterState(const StateParam* runData) {
    (void)runData;
    Owner& f = *this->_parent;
    Pay(f, stateData.kiCost);
    f.ForceFacingEnemy();
    f.PlayAnimation(isLeftHand ? AnimationIndex::NORMAL_SKILL_0 : AnimationIndex::NORMAL_SKILL_1);
    isSpawnParticle = false;
    isSpawnProjectile = false;
    _runStateTime = 0.0f;
}

template <class Owner>
void NormalSkillState<Owner>::ExcuseState() {
    // Time advances before the tests here, unlike in the other two states, so the first frame's
    // own time already counts.
    _runStateTime += this->_parent->DeltaTime();
    // The effect and the shot have separate times and flags, so either may come first. The flag is
    // set before spawning, so a failed spawn is not tried again.
    if (!isSpawnParticle && _runStateTime > stateData.particleFx.timeCreate) {
        isSpawnParticle = true;
        SpawnParticleFX();
    }
    if (!isSpawnProjectile && _runStateTime > stateData.projectile.timeCreate) {
        isSpawnProjectile = true;
        SpawnProjectile();
        // Counted as fired when the shot leaves, not when the move begins: a shot cut short by
        // a hit was never fired.
        if (SideStats* s = StatsOf(*this->_parent)) ++s->normal;
    }
}

template <class Owner>
void NormalSkillState<Owner>::SpawnParticleFX() {
    Owner& f = *this->_parent;
    Spawn(f, stateData.particleFx.template_, stateData.particleFx.offset, f.GetOpDirection(),
          "normalMoveData.particleFx");
}

template <class Owner>
void NormalSkillState<Owner>::SpawnProjectile() {
    Owner& f = *this->_parent;
    const std::string& path = stateData.projectile.template_;
    engine::Transform* node = Spawn(f, path, stateData.projectile.offset, f.GetOpDirection(),
                                    "normalMoveData.projectile");
    if (BaseSkill* skill = SkillOn(f, node, path)) skill->InitSkill(&f, true);
}

template <class Owner>
void NormalSkillState<Owner>::CheckNextState() {
    // A player goes back to idle by itself. For an npc the state only calls on the bot and leaves
    // the next step to it; without a bot nothing is changed here.
    if (_runStateTime <= stateData.endTime) return;
    Owner& f = *this->_parent;
    if constexpr (kPlayerTwin<Owner>) {
        f.ChangeState(StateID::IDLE_STATE);
    } else if (f.botControl) {
        f.botControl->NormalMoveThinging();
    }
}

template <class Owner>
void NormalSkillState<Owner>::ExitState() {
    // Switches hands on every exit, also after a move that was cut short, so the next one plays
    // the other animation.
    isLeftHand = !isLeftHand;
}

// --- Special skill ----------------------------------------------------------------------------

template <class Owner>
void SpecialSkillState<Owner>::LoadConfigData() {
    Owner& f = *this->_parent;
    stateData = f.levelPowerInfo ? f.levelPowerInfo->specialSkillData : SpecialSkillData{};
    skillList.reserve(stateData.projectile.size());
    prepareFxSpawn_.reserve(stateData.prepareFx.size());
    AddTemplates();
}

template <class Owner>
void SpecialSkillState<Owner>::AddTemplates() {
    Owner& f = *this->_parent;
    for (const Projectile& p : stateData.projectile) {
        Register(f, p.template_, kSpecialPreload, kSpecialLimit);
    }
    for (const ParticleEffect& e : stateData.prepareFx) {
        Register(f, e.template_, kSpecialPreload, kSpecialLimit);
    }
}

template <class Owner>
bool SpecialSkillState<Owner>::CanEnterState() {
    return Ki(*this->_parent) >= stateData.kiCost;
}

template <class Owner>
void SpecialSkillState<Owner>::EnterState(const StateParam* runData) {
    (void)runData;
    Owner& f = *this->_parent;
    Pay(f, stateData.kiCost);
    f.ForceFacingEnemy();
    f.PlayAnimation(AnimationIndex::SPECIAL_SKILL_CHARGE);
    _runStateTime = 0.0f;
    spawnProjectileIndex = 0;
    spawnFxIndex = 0;
    isActivedSkill = false;
    // With activeTime above zero the projectiles wait for a release; at zero or below they are
    // aimed and fly as soon as they are spawned.
    isNeedActiveSkill = stateData.activeTime > 0.0f;
    isChargeEnergyDone = false;
    // A charge of 1.0 s gives 0.8 s. A charge shorter than 0.2 s gives a negative time, which the
    // first ExcuseState already passes.
    cameraReleaseTime = stateData.chargeEnergyTime - kCameraLead;
    isReleaseCamera = false;
    activeProjectileTime = stateData.activeTime;
    skillList.clear();
    Freeze(f);
}

template <class Owner>
void SpecialSkillState<Owner>::ExcuseState() {
    Owner& f = *this->_parent;
    // spawnProjectileIndex is the next record to send out, so the records must be sorted by
    // timeCreate. With times 0.2 and 0.4, at 0.25 record 0 goes out and the index becomes 1; at
    // 0.45 record 0 is passed over and record 1 follows. Records that come due in the same frame
    // all go out in this one pass.
    for (int i = 0; i < static_cast<int>(stateData.projectile.size()); ++i) {
        if (_runStateTime > stateData.projectile[static_cast<size_t>(i)].timeCreate &&
            i >= spawnProjectileIndex) {
            SpawnProjectile(i);
            ++spawnProjectileIndex;
            // Fired once its first projectile is out.
            if (i == 0) {
                if (SideStats* s = StatsOf(f)) ++s->special;
            }
        }
    }
    for (int i = 0; i < static_cast<int>(stateData.prepareFx.size()); ++i) {
        if (_runStateTime > stateData.prepareFx[static_cast<size_t>(i)].timeCreate &&
            i >= spawnFxIndex) {
            SpawnEffect(i);
            ++spawnFxIndex;
        }
    }
    // Comes after the spawning, so a projectile made in this frame is in the list when its release
    // falls due.
    if (isNeedActiveSkill && !isActivedSkill && _runStateTime > activeProjectileTime) {
        ReleaseDue();
    }
    if (!isChargeEnergyDone && _runStateTime > stateData.chargeEnergyTime) {
        isChargeEnergyDone = true;
        f.PlayAnimation(AnimationIndex::SPECIAL_SKILL);
        ReturnPrepareEffects();
    }
    if (!isReleaseCamera && _runStateTime > cameraReleaseTime) {
        isReleaseCamera = true;
        Unfreeze(f);
    }
    // Added last, so the first call tests with time 0: an event with timeCreate 0 fires on the
    // second call at the earliest, since 0 is not greater than 0.
    _runStateTime += f.DeltaTime();
}

// Releases waiting projectiles, one per call when activeDelayTime is set and all together
// otherwise. ExcuseState calls it until isActivedSkill turns true.
template <class Owner>
void SpecialSkillState<Owner>::ReleaseDue() {
    // Objects that ended while they waited (spent in a trade) are no longer in the list.
    std::erase_if(skillList, [](const SkillHandle& h) { return !h; });
    if (skillList.empty()) {
        // Nothing waits: whatever is spawned from now on flies at once.
        if (!loggedEmptyRelease_) {
            loggedEmptyRelease_ = true;
            BaseSkill::LogOnce(this->_parent->gameObject().name() + ":empty-release",
                               "[Skill] " + this->_parent->gameObject().name() +
                                   ": the special's release finds no waiting object (no "
                                   "projectile is spawned before activeTime)");
        }
        isActivedSkill = true;
        return;
    }
    if (stateData.activeDelayTime > 0.0f) {
        // Moves the due time on for the next one: with activeTime 1.0, a delay of 0.3 and three
        // waiting, they leave just after 1.0, 1.3 and 1.6, in the order they were spawned.
        activeProjectileTime += stateData.activeDelayTime;
        if (BaseSkill* s = skillList.front().get()) s->OnActiveSkill(true);
        skillList.erase(skillList.begin());
        isActivedSkill = skillList.empty();
    } else {
        isActivedSkill = true;
        // The list is kept here; ExitState tells released objects from waiting ones by
        // IsActivedSkill.
        for (const SkillHandle& h : skillList) {
            if (BaseSkill* s = h.get()) s->OnActiveSkill(true);
        }
    }
}

template <class Owner>
void SpecialSkillState<Owner>::SpawnProjectile(int i) {
    Owner& f = *this->_parent;
    const Projectile& p = stateData.projectile[static_cast<size_t>(i)];
    engine::Transform* node = nullptr;
    if (isNeedActiveSkill) {
        // Waiting objects keep the template's orientation; most aim themselves in InitSkill.
        if (!f.effectSpam || p.template_.empty()) {
            // Called for its message about an empty path; Spawn makes nothing in either case.
            Spawn(f, p.template_, p.offset, {}, "specialSkillData.projectile");
            return;
        }
        node = f.effectSpam->SpawnTemplate(p.template_);
        if (!node) return;
        node->SetPosition(f.CalculatorSpawnPosition(p.offset));
        KiTint::Apply(node, &f);
        SoundCue::PlayFor(f, node);
    } else {
        node = Spawn(f, p.template_, p.offset, {}, "specialSkillData.projectile");
        // Aimed after placing, because the direction runs from the projectile's own position, not
        // from the fighter's.
        if (node) BaseSkill::PointRightAxis(*node, TowardsOpponent(f, node->position()));
    }
    BaseSkill* skill = SkillOn(f, node, p.template_);
    if (!skill) return;
    if (isNeedActiveSkill) {
        // False until the release has happened, so the object waits; true for a latecomer, which
        // starts at once.
        skill->InitSkill(&f, isActivedSkill);
        skillList.push_back(SkillHandle(skill));
    } else {
        skill->InitSkill(&f, true);
    }
}

template <class Owner>
void SpecialSkillState<Owner>::SpawnEffect(int index) {
    Owner& f = *this->_parent;
    const ParticleEffect& e = stateData.prepareFx[static_cast<size_t>(index)];
    engine::Transform* node =
        Spawn(f, e.template_, e.offset, f.GetOpDirection(), "specialSkillData.prepareFx");
    // An effect that does not return itself is the state's to return, with the charge.
    if (node && !e.isAutoDestroy) prepareFxSpawn_.push_back(Hold(f, node));
}

template <class Owner>
void SpecialSkillState<Owner>::ReturnPrepareEffects() {
    if (!prepareFxSpawn_.empty()) ReturnHeld(*this->_parent, prepareFxSpawn_);
}

template <class Owner>
void SpecialSkillState<Owner>::CheckNextState() {
    if (_runStateTime <= stateData.endTime) return;
    Owner& f = *this->_parent;
    if constexpr (kPlayerTwin<Owner>) {
        f.ChangeState(StateID::IDLE_STATE);
    } else if (f.botControl) {
        f.botControl->EndSpecialSkillThinking();
    }
}

template <class Owner>
void SpecialSkillState<Owner>::ExitState() {
    Owner& f = *this->_parent;
    if (isNeedActiveSkill) {
        for (const SkillHandle& h : skillList) {
            // Waiting projectiles would not be released once the state is gone, so they are ended
            // here; those already flying are left alone.
            if (BaseSkill* s = h.get(); s && !s->IsActivedSkill()) s->GetDestroy();
        }
    }
    skillList.clear();
    ReturnPrepareEffects();
    // Reached when the move is cut short during the charge; without this the fight would stay
    // paused.
    if (!isReleaseCamera) {
        isReleaseCamera = true;
        Unfreeze(f);
    }
}

// --- Ultimate skill ---------------------------------------------------------------------------

template <class Owner>
void UltimateSkillState<Owner>::LoadConfigData() {
    Owner& f = *this->_parent;
    stateData = f.levelPowerInfo ? f.levelPowerInfo->ultimateMoveData : UltimateMoveData{};
    prepareFxSpawn.reserve(stateData.prepareFx.size());
    AddTemplates();
}

template <class Owner>
void UltimateSkillState<Owner>::AddTemplates() {
    Owner& f = *this->_parent;
    for (const ParticleEffect& e : stateData.prepareFx) {
        Register(f, e.template_, kUltimateFxPreload, kUltimateFxLimit);
    }
    Register(f, stateData.projectile.template_, kUltimatePreload, kUltimateLimit);
}

template <class Owner>
bool UltimateSkillState<Owner>::CanEnterState() {
    return Ki(*this->_parent) >= stateData.kiCost;
}

template <class Owner>
void UltimateSkillState<Owner>::EnterState(const StateParam* runData) {
    (void)runData;
    Owner& f = *this->_parent;
    f.ForceFacingEnemy();
    Pay(f, stateData.kiCost);
    f.PlayAnimation(AnimationIndex::ULTIMATE_SKILL_CHARGE);
    // Taken once, after turning to the enemy, so the charge effects and the beam share one
    // direction however the opponent moves meanwhile.
    m_AtkDirection = f.GetOpDirection();
    _runStateTime = 0.0f;
    spawnPrepareFxIndex = 0;
    m_IsHitOtherUltimate = false;
    isChargeEnd = false;
    isSpawnProjectile = false;
    cameraReleaseTime = stateData.chargeEnergyTime - kCameraLead;
    isReleaseCamera = false;
    // Negative means not settled; run time starts at 0 and so cannot be mistaken for it.
    settledAt_ = -1.0f;
    m_UltimateSkill.reset();
    Freeze(f);
}

template <class Owner>
void UltimateSkillState<Owner>::ExcuseState() {
    Owner& f = *this->_parent;
    if (!isReleaseCamera && _runStateTime > cameraReleaseTime) {
        isReleaseCamera = true;
        Unfreeze(f);
    }
    if (!isChargeEnd && _runStateTime > stateData.chargeEnergyTime) {
        isChargeEnd = true;
        f.PlayAnimation(AnimationIndex::ULTIMATE_SKILL);
        if (!prepareFxSpawn.empty()) ReturnHeld(f, prepareFxSpawn);
    }
    // Next-index counting as in the special: the effects must be sorted by timeCreate. Since this
    // follows the charge check, an effect first due in the same frame as the charge's end is
    // spawned after the others went back, and is held until ExitState.
    for (int i = 0; i < static_cast<int>(stateData.prepareFx.size()); ++i) {
        if (i >= spawnPrepareFxIndex &&
            _runStateTime > stateData.prepareFx[static_cast<size_t>(i)].timeCreate) {
            SpawnPrepareEffect(i);
            ++spawnPrepareFxIndex;
        }
    }
    if (!isSpawnProjectile && _runStateTime > stateData.projectile.timeCreate) {
        isSpawnProjectile = true;
        BattleHost* host = f.battleHost();
        if constexpr (!kPlayerTwin<Owner>) {
            if (host) host->ShakeShort();
        }
        SpawnProjectile();
        if (SideStats* s = StatsOf(f)) ++s->ultimate;  // fired: the beam is out
        if constexpr (kPlayerTwin<Owner>) {
            if (host) host->ShakeShort();
        }
    }
    _runStateTime += f.DeltaTime();
}

template <class Owner>
void UltimateSkillState<Owner>::SpawnPrepareEffect(int index) {
    Owner& f = *this->_parent;
    const ParticleEffect& e = stateData.prepareFx[static_cast<size_t>(index)];
    engine::Transform* node =
        Spawn(f, e.template_, e.offset, m_AtkDirection, "ultimateMoveData.prepareFx");
    if (node && !e.isAutoDestroy) prepareFxSpawn.push_back(Hold(f, node));
}

template <class Owner>
void UltimateSkillState<Owner>::SpawnProjectile() {
    Owner& f = *this->_parent;
    const std::string& path = stateData.projectile.template_;
    engine::Transform* node =
        Spawn(f, path, stateData.projectile.offset, m_AtkDirection, "ultimateMoveData.projectile");
    if (BaseSkill* skill = SkillOn(f, node, path)) {
        m_UltimateSkill = SkillHandle(skill);
        skill->InitSkill(&f, true);
    }
}

template <class Owner>
void UltimateSkillState<Owner>::RefreshState(const StateParam* reloadData) {
    // Null or another kind of parameter gives a null cast and is ignored. Of several flags set,
    // the lost fight wins over the end, and the end over the hit.
    const auto* p = dynamic_cast<const UltimateSkillStateParam*>(reloadData);
    if (!p) return;
    Owner& f = *this->_parent;
    if (p->isLosehitFight) {
        f.OnGetHit(f.GetHitData(HitDataIndexName::ULTIMATE_MOVE_LOSE), engine::Vector3{0, 0, 0},
                   f.GetOpDirection());
        // A fighter that could not take the hit (no such record) still leaves the ultimate.
        if (f.currentState == this) f.ChangeState(StateID::IDLE_STATE);
    } else if (p->isEndSkill) {
        f.ChangeState(StateID::IDLE_STATE);
    } else if (p->isHitSuperSkill) {
        // Only marks the struggle; CheckNextState then drops endTime and watches the beam instead.
        m_IsHitOtherUltimate = true;
    }
}

template <class Owner>
void UltimateSkillState<Owner>::CheckNextState() {
    if (m_IsHitOtherUltimate) {
        // Held by a struggle: no time limit until it is settled, then a bounded one.
        const auto* beam = dynamic_cast<const BeamFamily*>(m_UltimateSkill.get());
        // The cast also yields null when the skill object is already gone, so a struggle without a
        // beam leaves at once instead of waiting for a result that cannot come.
        if (!beam) {
            this->_parent->ChangeState(StateID::IDLE_STATE);
            return;
        }
        if (!beam->isEndPowerFight) return;
        // Stored only on the first check after the result. Settled at 4.0, the state ends once run
        // time passes 4.0 plus kSettledStruggleSeconds, whatever endTime says.
        if (settledAt_ < 0.0f) settledAt_ = _runStateTime;
        if (_runStateTime - settledAt_ > kSettledStruggleSeconds) Finish();
        return;
    }
    if (_runStateTime > stateData.endTime) Finish();
}

template <class Owner>
void UltimateSkillState<Owner>::Finish() {
    Owner& f = *this->_parent;
    if constexpr (kPlayerTwin<Owner>) {
        f.ChangeState(StateID::IDLE_STATE);
    } else if (f.botControl) {
        f.botControl->EndUltimateSkillThinking();
    }
}

template <class Owner>
void UltimateSkillState<Owner>::ExitState() {
    Owner& f = *this->_parent;
    f.canBeDashAtk = false;
    // Told on every exit, so the bot also learns of an ultimate that was cut short by a hit.
    if constexpr (!kPlayerTwin<Owner>) {
        if (f.botControl) f.botControl->CompleteTask();
    }
    // Unlike the flying shots of the other moves, the ultimate's object ends with its state. An
    // object already gone gives null and is skipped.
    if (BaseSkill* s = m_UltimateSkill.get()) s->GetDestroy();
    m_UltimateSkill.reset();
    if (!prepareFxSpawn.empty()) ReturnHeld(f, prepareFxSpawn);
    if (!isReleaseCamera) {
        isReleaseCamera = true;
        Unfreeze(f);
    }
}

// The template bodies are in this source file, so other files can link only against the owners
// named here; a new kind of owner needs its own three lines.
template class NormalSkillState<PlayerControl>;
template class NormalSkillState<NpcControl>;
template class SpecialSkillState<PlayerControl>;
template class SpecialSkillState<NpcControl>;
template class UltimateSkillState<PlayerControl>;
template class UltimateSkillState<NpcControl>;

}  // namespace auraduel
