#pragma once
// The frame every ki move that exists in the battle as an object of its own is built on: ki
// blasts, big blasts, energy balls, flying specials and beams. A skill object lives on a
// template (assets/Skills, docs/skills.md) whose root carries the skill component, a
// BoxCollider2D and the tag "KI_MOVE", on the skill layer. The owner's ki-move state takes an
// instance from the battle's effect pool, places and aims it and calls InitSkill; from then on
// the object runs itself every unpaused frame, strikes fighters through their hurt boxes, trades
// durability with other skill objects by the clash rules below, and returns itself to the pool.
//
// Whoever keeps a skill object beyond the frame it was spawned in holds a SkillHandle: the
// instance may have gone back to the pool and out again for someone else meanwhile.
//
// Scale swells and the short waits some members have (the ghost's 0.2 s, the struggle's one
// second) run on frame time in LateUpdate, which the battle pause does not stop, exactly as the
// effects' own lifetimes do: a battle plays the same with or without a tween service (headless
// or windowed) and a swell started before a freeze ends during it.
#include <array>
#include <cstdint>
#include <memory>
#include <span>
#include <string_view>
#include <utility>

#include "common/enum_names.h"
#include "engine/core/math.h"
#include "engine/core/object.h"
#include "engine/pool/spawn_pool.h"
#include "engine/tween/ease.h"
#include "fighter/base_object.h"
#include "fighter/fighter_enums.h"
#include "fighter/hit_data.h"

namespace engine {
class Animator;
class BoxCollider2D;
class ComponentReader;
class GameObject;
class Transform;
struct RaycastHit2D;
}  // namespace engine

namespace auraduel {

class BaseCharacter;
struct CharacterInfo;

// A hit record of the owner's tuning, kept together with the asset it lives in: an owner that
// transforms while the object flies gets a new tuning asset, and the record stays valid.
struct HeldHitData {
    std::shared_ptr<const CharacterInfo> info;
    const HitData* data = nullptr;
    const HitData* get() const { return data; }
};

// What kind of object a skill is; the clash rules of the others read it.
enum class KI_MOVE_TYPE : int { KI_BLAST = 0, KI_BEAM = 1, KI_BALL = 2 };

template <>
struct EnumNames<KI_MOVE_TYPE> {
    static constexpr std::string_view type = "KI_MOVE_TYPE";
    static constexpr std::array<std::pair<std::string_view, KI_MOVE_TYPE>, 3> values = {{
        {"KI_BLAST", KI_MOVE_TYPE::KI_BLAST},
        {"KI_BEAM", KI_MOVE_TYPE::KI_BEAM},
        {"KI_BALL", KI_MOVE_TYPE::KI_BALL},
    }};
};

// The tag every skill object's collider carries.
inline constexpr std::string_view kKiMoveTag = "KI_MOVE";
// The layer the shipped skill templates put their objects on (the fighters use 8 to 13). The
// code reads each object's own layer; only the content checker holds templates to this one.
inline constexpr int kSkillLayer = 14;

// Which column of the clash table an object's own hit test follows.
enum class ClashRule : int {
    Blast,  // KiBlast, KiBlastSpecial, KiBlastKorrin, KiGhostSpecial: enemy blasts only
    Big,    // BigKiblast, the balls and flying specials: enemy blasts, beams and balls of anyone
    Beam,   // the beams: blasts of anyone; another beam starts a struggle; balls are ignored
};

// Whether an object following `rule`, owned by side `own`, trades durability with `other`.
// Two beams never trade: meeting is a struggle, not a trade.
bool TradesWith(ClashRule rule, TEAM own, KI_MOVE_TYPE otherType, TEAM otherTeam);

class BaseSkill : public BaseObject, public engine::IPoolable {
  public:
    BaseSkill();
    ~BaseSkill() override;

    // --- Fields, in their order -------------------------------------------------------------
    KI_MOVE_TYPE skillType = KI_MOVE_TYPE::KI_BLAST;  // template value, never changed by code
    int maxHp = 1;                                    // durability, template value
    int hp = 0;
    bool endSkill = false;
    int targetMask = 0;
    engine::Ref<BaseCharacter> m_Owner;
    bool m_ActiveSkill = false;

    // --- Virtual operations after BaseObject's, in slot order --------------------------------
    // The base: owner, target mask (own layer plus the owner's opMask), hp = maxHp, flags.
    virtual void InitSkill(BaseCharacter* owner, bool isActive);
    virtual void OnActiveSkill(bool isActive);
    virtual bool CanHitOppenent();
    virtual void GetDestroy();
    virtual int GetSkillPower();
    virtual void SetPowerFightResult(bool isWin);
    // The base changes nothing and answers 0; the members follow the durability rule.
    virtual int TakeDame(int dame);

    // --- Non-virtual ----------------------------------------------------------------------------
    bool IsActivedSkill() const { return m_ActiveSkill; }
    TEAM GetTeam() const;
    // The column of the clash table this object's hit test follows.
    virtual ClashRule clashRule() const = 0;

    // Changes with every spawn and every return: a SkillHandle taken at one spawn reads as none
    // after the object went back to the pool, even once it is out again.
    uint64_t spawnSerial() const { return spawnSerial_; }
    // Out of the pool (or made outside any pool) and not yet returned.
    bool isLive() const { return live_; }

    // IPoolable: a spawn or a return kills the object's swells and waits and sets its animator
    // back to speed 1, so nothing of an earlier flight reaches the next one.
    void OnSpawned(engine::SpawnPool& pool) override;
    void OnDespawned(engine::SpawnPool& pool) override;

    // Template fields: "skillType", "maxHp", and each member's own (see its header).
    void Deserialize(engine::ComponentReader& reader);

    // The direction of the node's x axis from its rotation alone: a mirrored node (x scale -1)
    // keeps its right axis, and the mirroring is what moveDirection accounts for.
    static engine::Vector3 RightAxis(const engine::Transform& node);
    // Turns the node so that its right axis points along `direction` (x, y); nothing for zero.
    static void PointRightAxis(engine::Transform& node, engine::Vector3 direction);
    // A log line the first time each `key` is seen (a template path, a record, a class), so a
    // fault of the content is told once, not every frame or every shot.
    static void LogOnce(std::string_view key, std::string_view message);

  protected:
    // The durability rule of every member but the beams: the loss, and at 0 or below the end
    // (endSkill, then GetDestroy). Answers the durability before the loss, never below 0, and
    // an object already spent answers 0 and loses nothing more.
    int StandardTakeDame(int dame);
    // This object's clash with `other`: both trade if the rule says so and neither is spent.
    // True when this object is spent afterwards (its hit test stops at once).
    bool TradeWith(BaseSkill& other);
    // The skill object a cast result touched, when it is one (tag "KI_MOVE" with a BaseSkill
    // that is not this). A "KI_MOVE" collider without a BaseSkill is logged once and ignored.
    BaseSkill* SkillOf(const engine::RaycastHit2D& hit) const;
    // The fighter whose hurt box a result touched, or none.
    static BaseCharacter* FighterOf(const engine::RaycastHit2D& hit);
    // Whether this object may strike `target` now: both fighters alive and the battle not
    // decided (a dead fighter's shots must not knock the winner out of its win, nor end the
    // battle twice).
    bool MayStrike(const BaseCharacter* target) const;
    // The hit reaction of `target` to `record`; nothing (logged once) without a record.
    void Strike(BaseCharacter* target, const HitData* record, engine::Vector3 position,
                engine::Vector3 direction);
    // Shows the record's hit effect at `position`; a record without one is logged once.
    void SpawnHitFx(const HitData* record, engine::Vector3 position);
    // The owner's hit record, or none (logged once naming the record).
    HeldHitData OwnerHitData(HitDataIndexName index) const;
    // Back to the pool that spawned it, at once (an object made outside a pool is deactivated).
    void ReturnToPool();
    // Frame time and the game clock (seconds since the game started).
    float FrameTime() const;
    double GameClock() const;
    // The box of the object's own collider in the world: centre, size and angle.
    struct WorldBox {
        engine::Vector2 center;
        engine::Vector2 size;
        float angle = 0.0f;
    };
    WorldBox ColliderBox(const engine::BoxCollider2D& box) const;
    // What overlaps the object's own collider, on the target layers (itself left out); without
    // a collider nothing, reported once: the template is faulty and the move hits nothing.
    int OverlapOwnBox(const engine::BoxCollider2D* box, std::span<engine::RaycastHit2D> results);

    // The scale swell: the root's scale runs from where it is to (s, s, 1) over `seconds` on
    // the curve, on frame time, pause or not; then the member's OnSwellDone(tag) runs.
    void SwellTo(float scale, float seconds, engine::Ease ease, int tag);
    void StopSwell() { swell_.running = false; }
    bool isSwelling() const { return swell_.running; }
    virtual void OnSwellDone(int tag) { (void)tag; }
    // A wait on frame time, pause or not; then OnWaitDone(tag). One at a time.
    void StartWait(float seconds, int tag);
    void StopWait() { wait_.running = false; }
    virtual void OnWaitDone(int tag) { (void)tag; }
    // What the member does on its return (blasts: the hit effect), before the object is parked.
    virtual void OnReturnedToPool() {}

    void LateUpdate() override;

    // The first Animator on the object or below it (cached); none when the template has none.
    engine::Animator* FindAnimator();
    void SetAnimatorSpeed(float speed);

    // GetDestroy and the end reports run once per flight.
    bool destroyed_ = false;

    // Content faults this instance has reported (LogOnce also keeps each line to one per run;
    // the flags keep the frequent paths from even building the line again).
    enum Warned : uint8_t {
        kWarnedNoSkill = 1,
        kWarnedNoRecord = 2,
        kWarnedNoHitFx = 4,
        kWarnedNoSprite = 8,
        kWarnedNoCollider = 16,
    };
    bool FirstWarning(Warned w) const {
        if (warned_ & w) return false;
        warned_ = static_cast<uint8_t>(warned_ | w);
        return true;
    }

  private:
    void ResetTimers();

    struct Swell {
        bool running = false;
        float from = 1.0f, to = 1.0f;
        float seconds = 0.0f, elapsed = 0.0f;
        engine::Ease ease = engine::Ease::Linear;
        int tag = 0;
    };
    struct Wait {
        bool running = false;
        float seconds = 0.0f, elapsed = 0.0f;
        int tag = 0;
    };
    Swell swell_;
    Wait wait_;
    engine::Ref<engine::SpawnPool> pool_;
    engine::Animator* animator_ = nullptr;
    bool animatorLooked_ = false;
    mutable uint8_t warned_ = 0;
    uint64_t spawnSerial_ = 1;
    bool live_ = true;
};

// A skill object as it was at one spawn: reads as none once that object went back to the pool
// (or was destroyed), whatever happens to the instance afterwards.
class SkillHandle {
  public:
    SkillHandle() = default;
    explicit SkillHandle(BaseSkill* skill)
        : ref_(skill), serial_(skill ? skill->spawnSerial() : 0) {}

    BaseSkill* get() const {
        BaseSkill* s = ref_.get();
        return s && s->isLive() && s->spawnSerial() == serial_ ? s : nullptr;
    }
    BaseSkill* operator->() const { return get(); }
    explicit operator bool() const { return get() != nullptr; }
    void reset() {
        ref_.reset();
        serial_ = 0;
    }
    bool operator==(const SkillHandle& o) const { return get() == o.get(); }

  private:
    engine::Ref<BaseSkill> ref_;
    uint64_t serial_ = 0;
};

}  // namespace auraduel
