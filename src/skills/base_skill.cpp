/*
 * Holds what ki skills share: a pooled life cycle, hit points traded between skills, hits on
 * fighters and two timers. OnSpawned marks the object live, then InitSkill gives it an owner, a
 * target mask and full hp; InitSkill is needed for each life because a despawned skill keeps
 * endSkill set until then. OverlapOwnBox finds contacts, SkillOf and FighterOf sort them, and
 * TradeWith and Strike act on them. LateUpdate advances the swell and the wait while live_ is set,
 * and ReturnToPool ends the life.
 */
#include "skills/base_skill.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "common/enum_field.h"
#include "engine/anim/animator.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/runtime.h"
#include "engine/physics2d/box_collider_2d.h"
#include "engine/physics2d/physics2d.h"
#include "fighter/base_character.h"
#include "fighter/character_info.h"
#include "fighter/hitbox_area.h"
#include "fighter/state_id.h"
#include "fx/fighter_effect_spam.h"
#include "skills/ki_tint.h"

namespace auraduel {

// Only Big and Beam can trade with their own side: Beam meets a blast of either team, and Big
// spares just the blasts of its own team.
bool TradesWith(ClashRule rule, TEAM own, KI_MOVE_TYPE otherType, TEAM otherTeam) {
    switch (rule) {
        case ClashRule::Blast:
            return otherType == KI_MOVE_TYPE::KI_BLAST && otherTeam != own;
        case ClashRule::Big:
            return otherType != KI_MOVE_TYPE::KI_BLAST || otherTeam != own;
        case ClashRule::Beam:
            return otherType == KI_MOVE_TYPE::KI_BLAST;
    }
    return false;
}

BaseSkill::BaseSkill() {
    canBePause = true;
}

BaseSkill::~BaseSkill() = default;

void BaseSkill::InitSkill(BaseCharacter* owner, bool isActive) {
    m_Owner = owner;
    // The owner's battle: its pause levels and its pool.
    JoinBattle(owner ? owner->battle() : nullptr);
    // The skill's own layer joins the owner's opMask, so one overlap query covers both; without an
    // owner only the own layer remains.
    targetMask = engine::Physics2D::LayerBit(gameObject().layer()) | (owner ? owner->opMask : 0);
    canBePause = true;
    _isPause = false;
    endSkill = false;
    hp = maxHp;
    m_ActiveSkill = isActive;
    destroyed_ = false;
    KiTint::Apply(&transform(), owner);
}

void BaseSkill::OnActiveSkill(bool isActive) {
    m_ActiveSkill = isActive;
}

bool BaseSkill::CanHitOppenent() {
    return false;
}

void BaseSkill::GetDestroy() {}

int BaseSkill::GetSkillPower() {
    return 0;
}

void BaseSkill::SetPowerFightResult(bool isWin) {
    (void)isWin;
}

// Returning 0 means that a skill which does not override this loses nothing and costs its partner
// nothing in TradeWith.
int BaseSkill::TakeDame(int dame) {
    (void)dame;
    return 0;
}

TEAM BaseSkill::GetTeam() const {
    const BaseCharacter* owner = m_Owner.get();
    return owner ? owner->team : TEAM::BLUE;
}

// Returns the hp held before the blow, which TradeWith charges to the attacker. With hp 3, a dame
// of 5 leaves -2 and returns 3; an ended skill returns 0, and a negative dame counts as 0.
int BaseSkill::StandardTakeDame(int dame) {
    if (endSkill || hp <= 0) return 0;
    const int before = hp;
    hp -= std::max(0, dame);
    if (hp <= 0) {
        // Set before GetDestroy so that a nested call stops at the guard above.
        endSkill = true;
        GetDestroy();
    }
    return before;
}

bool BaseSkill::TradeWith(BaseSkill& other) {
    if (&other == this || endSkill || hp <= 0 || other.endSkill || other.hp <= 0) return endSkill;
    if (!TradesWith(clashRule(), GetTeam(), other.skillType, other.GetTeam())) return false;
    // hp is read before either side changes. If both use StandardTakeDame, 3 against 5 leaves the
    // other 2 and this one -2, so this one ends and a later TradeWith call from the other cannot
    // charge the pair twice.
    const int answer = other.TakeDame(hp);
    TakeDame(std::max(0, answer));
    return endSkill || hp <= 0;
}

BaseSkill* BaseSkill::SkillOf(const engine::RaycastHit2D& hit) const {
    engine::GameObject* go = hit.gameObject();
    if (!go || !go->CompareTag(kKiMoveTag)) return nullptr;
    BaseSkill* other = go->GetComponent<BaseSkill>();
    if (!other) {
        if (!FirstWarning(kWarnedNoSkill)) return nullptr;
        LogOnce("no-skill:" + go->name(), "[Skill] '" + go->name() +
                                              "' is tagged KI_MOVE but has no skill component; "
                                              "skill objects ignore it");
        return nullptr;
    }
    return other == this ? nullptr : other;
}

BaseCharacter* BaseSkill::FighterOf(const engine::RaycastHit2D& hit) {
    engine::GameObject* go = hit.gameObject();
    if (!go || go->CompareTag(kKiMoveTag)) return nullptr;
    HitboxArea* area = go->GetComponent<HitboxArea>();
    return area ? area->parent : nullptr;
}

bool BaseSkill::MayStrike(const BaseCharacter* target) const {
    const BaseCharacter* owner = m_Owner.get();
    if (!owner || !target || owner->IsDead() || target->IsDead()) return false;
    const BaseCharacter* other = target->opponent.get();
    return !(other && other->IsDead());
}

void BaseSkill::Strike(BaseCharacter* target, const HitData* record, engine::Vector3 position,
                       engine::Vector3 direction) {
    if (!record || !MayStrike(target)) return;
    // The sound of the hit is the owner's, as a landed punch's is: the record's, or the guard's
    // clang (and the guard's spark) when the target blocks it.
    const bool blocked =
        target->currentStateID() == StateID::BLOCK_STATE && record->hitType != HitType::BROKEN;
    // The guard was read before this call, so sound and spark follow the stance the hit met,
    // whatever state the target is in afterwards.
    target->OnGetHit(record, position, direction);
    if (BaseCharacter* owner = m_Owner.get()) {
        owner->PlaySound(blocked ? SoundIndex::HIT_3 : record->hitSound);
    }
    if (blocked && target->effectSpam) target->effectSpam->SpawnBlockFX(position);
}

HeldHitData BaseSkill::OwnerHitData(HitDataIndexName index) const {
    const BaseCharacter* owner = m_Owner.get();
    HeldHitData held;
    if (owner) {
        held.info = owner->levelPowerInfo;
        held.data = owner->GetHitData(index);
    }
    const HitData* record = held.data;
    if (!record && owner && FirstWarning(kWarnedNoRecord)) {
        LogOnce(owner->gameObject().name() + ":" + std::string(EnumToString(index)),
                "[Skill] " + gameObject().name() + ": " + owner->gameObject().name() +
                    " has no hit record " + std::string(EnumToString(index)) +
                    "; the skill strikes nobody with it");
    }
    return held;
}

void BaseSkill::SpawnHitFx(const HitData* record, engine::Vector3 position) {
    if (!record) return;
    if (record->hitFx.empty()) {
        if (!FirstWarning(kWarnedNoHitFx)) return;
        LogOnce("no-hitfx:" + std::string(EnumToString(record->index)) + ":" + gameObject().name(),
                "[Skill] " + gameObject().name() + ": hit record " +
                    std::string(EnumToString(record->index)) +
                    " has no hitFx; its hits show no effect");
        return;
    }
    BaseCharacter* owner = m_Owner.get();
    if (!owner || !owner->effectSpam) return;
    if (engine::Transform* fx = owner->effectSpam->SpawnTemplate(record->hitFx)) {
        fx->SetPosition(position);
        KiTint::Apply(fx, owner);
    }
}

void BaseSkill::ReturnToPool() {
    if (engine::SpawnPool* pool = pool_.get(); pool && pool->IsSpawned(&transform())) {
        pool->DespawnObject(&transform());
        return;
    }
    if (!live_) return;
    // Made outside a pool (tests, tools): the same end, without the parking.
    OnReturnedToPool();
    live_ = false;
    // The serial moves on return as well as on spawn: a value of 5 during one life is 6 after it
    // and 7 in the next, so a saved serial matches a single life.
    ++spawnSerial_;
    ResetTimers();
    gameObject().SetActive(false);
}

float BaseSkill::FrameTime() const {
    return runtime().clock().deltaTime;
}

double BaseSkill::GameClock() const {
    return runtime().clock().time;
}

// Mirroring shows as a negative scale, so the size takes absolute values: a 2 by 1 box at scale
// (-1.5, 1.5) measures 3 by 1.5.
BaseSkill::WorldBox BaseSkill::ColliderBox(const engine::BoxCollider2D& box) const {
    const engine::Vector3 s = box.transform().lossyScale();
    return WorldBox{box.worldCenter(),
                    {std::fabs(box.size.x * s.x), std::fabs(box.size.y * s.y)},
                    box.transform().rotation()};
}

int BaseSkill::OverlapOwnBox(const engine::BoxCollider2D* box,
                             std::span<engine::RaycastHit2D> results) {
    if (!box) {
        if (FirstWarning(kWarnedNoCollider)) {
            LogOnce("no-collider:" + gameObject().name(),
                    "[Skill] " + gameObject().name() + " has no BoxCollider2D; it hits nothing");
        }
        return 0;
    }
    const WorldBox w = ColliderBox(*box);
    return engine::Physics2D::OverlapBoxAll(w.center, w.size, w.angle, targetMask, results,
                                            &gameObject());
}

engine::Vector3 BaseSkill::RightAxis(const engine::Transform& node) {
    const float r = node.rotation() * engine::kDeg2Rad;
    return {std::cos(r), std::sin(r), 0.0f};
}

// Inverse of RightAxis: (0, 1) gives 90 degrees. A direction near zero has no usable angle, so the
// node keeps its rotation.
void BaseSkill::PointRightAxis(engine::Transform& node, engine::Vector3 direction) {
    if (std::fabs(direction.x) < 1e-6f && std::fabs(direction.y) < 1e-6f) return;
    node.SetRotation(std::atan2(direction.y, direction.x) * engine::kRad2Deg);
}

void BaseSkill::LogOnce(std::string_view key, std::string_view message) {
    // One list serves all skills for the whole run, so a key has to name the object or record it
    // is about, or a second fault would stay silent.
    static std::vector<std::string> seen;
    if (std::find(seen.begin(), seen.end(), key) != seen.end()) return;
    seen.emplace_back(key);
    engine::Log::Warning(message);
}

void BaseSkill::SwellTo(float scale, float seconds, engine::Ease ease, int tag) {
    swell_.running = true;
    swell_.from = transform().localScale().x;
    swell_.to = scale;
    swell_.seconds = seconds;
    swell_.elapsed = 0.0f;
    swell_.ease = ease;
    swell_.tag = tag;
    // For a live skill a swell without duration finishes here, so OnSwellDone runs before SwellTo
    // returns.
    if (seconds <= 0.0f) LateUpdate();
}

void BaseSkill::StartWait(float seconds, int tag) {
    wait_ = Wait{true, seconds, 0.0f, tag};
}

void BaseSkill::LateUpdate() {
    if (!live_) return;
    if (swell_.running) {
        // A swell started during the frame takes its first step in that frame's late update, as
        // a tween would.
        const float dt = swell_.seconds <= 0.0f ? 0.0f : FrameTime();
        swell_.elapsed += dt;
        const float t =
            swell_.seconds <= 0.0f ? 1.0f : engine::Clamp01(swell_.elapsed / swell_.seconds);
        // The eased value may pass 1 and is not clamped here: from 1 to 2, a value of 1.1 gives
        // scale 2.1.
        const float s =
            engine::LerpUnclamped(swell_.from, swell_.to, engine::Evaluate(swell_.ease, t));
        const engine::Vector3 cur = transform().localScale();
        transform().SetLocalScale({std::copysign(s, cur.x), s, 1.0f});
        if (t >= 1.0f) {
            // Cleared before the callback, so OnSwellDone can start another swell that stays
            // running.
            swell_.running = false;
            OnSwellDone(swell_.tag);
        }
    }
    // live_ is tested again because OnSwellDone may have returned the skill. A wait started there
    // already gains this frame's time.
    if (wait_.running && live_) {
        wait_.elapsed += FrameTime();
        // Summed frame times can fall a hair short: 0.299995 counts as a full wait of 0.3.
        if (wait_.elapsed >= wait_.seconds - 1e-5f) {
            wait_.running = false;
            OnWaitDone(wait_.tag);
        }
    }
}

engine::Animator* BaseSkill::FindAnimator() {
    if (!animatorLooked_) {
        animatorLooked_ = true;
        animator_ = gameObject().GetComponentInChildren<engine::Animator>(true);
    }
    return animator_;
}

void BaseSkill::SetAnimatorSpeed(float speed) {
    if (engine::Animator* a = FindAnimator()) a->speed = speed;
}

// Stopping the timers drops their pending callbacks, and the speed reset keeps one life's
// animation pace out of the next.
void BaseSkill::ResetTimers() {
    swell_.running = false;
    wait_.running = false;
    SetAnimatorSpeed(1.0f);
}

void BaseSkill::OnSpawned(engine::SpawnPool& pool) {
    pool_ = &pool;
    live_ = true;
    ++spawnSerial_;
    destroyed_ = false;
    ResetTimers();
}

void BaseSkill::OnDespawned(engine::SpawnPool& pool) {
    (void)pool;
    // The hook runs while live_ and spawnSerial_ still belong to the ending life.
    if (live_) OnReturnedToPool();
    live_ = false;
    ++spawnSerial_;
    // Until InitSkill clears this, TradeWith and StandardTakeDame turn the parked skill away.
    endSkill = true;
    ResetTimers();
}

void BaseSkill::Deserialize(engine::ComponentReader& reader) {
    ReadEnumField(reader, "skillType", skillType);
    reader.Read("maxHp", maxHp);
}

}  // namespace auraduel
