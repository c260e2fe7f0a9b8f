/*
 * Flies the energy balls, the flying strike and the disc, from launch to their return to the pool.
 * InitSkill resets the flight and takes the owner's hit records; each _Update then moves the
 * object, tests its box and counts its life, but only while m_ActiveSkill is set and endSkill is
 * not. TestBox settles clashes with other skill objects itself and hands fighters to the member's
 * OnTouchFighter. Exploding balls strike on touch and again when their swell finishes, whereas the
 * strike and the disc fly on through the fighter. Since instances are reused, destroyed_ and
 * endSkill guard against a flight ending twice.
 */
#include "skills/energy_ball.h"

#include <cmath>
#include <limits>
#include <span>

#include "engine/anim/animator.h"
#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/physics2d/box_collider_2d.h"
#include "engine/physics2d/physics2d.h"
#include "engine/resources/component_registry.h"
#include "fighter/base_character.h"
#include "fx/sound_data.h"

namespace auraduel {

// --- The family -------------------------------------------------------------------------------

void EnergyBallFamily::InitSkill(BaseCharacter* owner, bool isActive) {
    BaseSkill::InitSkill(owner, isActive);
    // Members' InitSkill overrides use _mTrans right after calling up to here, so the call to the
    // base has to come first.
    _mTrans = &transform();
    if (!boxCollider2D) boxCollider2D = GetComponent<engine::BoxCollider2D>();
    runTime = 0.0f;
    currentSpeed = moveSpeed;
}

int EnergyBallFamily::TakeDame(int dame) {
    return StandardTakeDame(dame);
}

void EnergyBallFamily::OnPauseGame(bool isPause) {
    // Only the animation is frozen here; a running swell is not touched and goes on through the
    // pause.
    if (PausesAnimator()) SetAnimatorSpeed(isPause ? 0.0f : 1.0f);
    _isPause = isPause;
}

engine::Vector3 EnergyBallFamily::Towards(const BaseCharacter* fighter) const {
    // Not normalised: the hit reaction only takes its direction.
    return fighter ? fighter->transform().position() - transform().position() : engine::Vector3{};
}

void EnergyBallFamily::PointAtOpponent() {
    const BaseCharacter* owner = m_Owner.get();
    const BaseCharacter* op = owner ? owner->opponent.get() : nullptr;
    if (op) PointRightAxis(*_mTrans, Towards(op));
}

void EnergyBallFamily::TestBox() {
    std::array<engine::RaycastHit2D, 16> results;
    const int n = OverlapOwnBox(boxCollider2D, std::span(results));
    // endSkill is read again for each result, because handling one touch can end the flight while
    // others are still waiting in the list.
    for (int i = 0; i < n && !endSkill; ++i) {
        const engine::RaycastHit2D& hit = results[static_cast<size_t>(i)];
        engine::GameObject* go = hit.gameObject();
        if (!go || go == &gameObject()) continue;
        if (go->CompareTag(kKiMoveTag)) {
            if (BaseSkill* other = SkillOf(hit); other && TradeWith(*other)) return;
            // A skill object that did not spend this one is passed over and never treated as a
            // fighter.
            continue;
        }
        if (BaseCharacter* fighter = FighterOf(hit)) OnTouchFighter(fighter, hit);
    }
}

void EnergyBallFamily::EndFlight() {
    // The guard is destroyed_ and not endSkill, because callers set endSkill before they get here;
    // testing that flag would leave the object out of the pool.
    if (destroyed_) return;
    destroyed_ = true;
    endSkill = true;
    ReturnToPool();
}

void EnergyBallFamily::Deserialize(engine::ComponentReader& reader) {
    BaseSkill::Deserialize(reader);
    reader.Read("moveSpeed", moveSpeed);
    reader.Read("lifeTime", lifeTime);
}

// --- Balls that explode -----------------------------------------------------------------------

void ExplodingBall::InitSkill(BaseCharacter* owner, bool isActive) {
    EnergyBallFamily::InitSkill(owner, isActive);
    hitData = OwnerHitData(HitDataIndexName::SPECIAL_SKILL_END);
    hitNormal = OwnerHitData(HitDataIndexName::SPECIAL_SKILL_NORMAL);
    isHitOp = false;
    spent_ = false;
    // A reused ball must not keep fighters from its last flight, or its next explosion would
    // strike them.
    pendingCount_ = 0;
    for (Pending& p : pending_) p.fighter.reset();
}

void ExplodingBall::_Update() {
    if (endSkill || !m_ActiveSkill) return;
    const float dt = FrameTime();
    // After a touch the ball stands still and tests nothing more while it explodes.
    if (!isHitOp) {
        _mTrans->Translate(RightAxis(*_mTrans) * (currentSpeed * dt));
        TestBox();
        // The test may already have sent the object back to the pool, and a returned instance must
        // not count on.
        if (endSkill || !isLive()) return;
    }
    // Time counts during the explosion too, so lifeTime bounds the whole flight.
    runTime += dt;
    if (runTime > lifeTime) {
        // Straight to the pool rather than through GetDestroy, which would play a closing swell
        // first.
        endSkill = true;
        destroyed_ = true;
        ReturnToPool();
    }
}

void ExplodingBall::OnTouchFighter(BaseCharacter* fighter, const engine::RaycastHit2D& hit) {
    isHitOp = true;
    const engine::Vector3 point(hit.point.x, hit.point.y, 0.0f);
    Strike(fighter, hitNormal.get(), point, Towards(fighter));
    DoExplosion(fighter, point);
}

void ExplodingBall::DoExplosion(BaseCharacter* opponent, engine::Vector3 hitPoint) {
    if (pendingCount_ < static_cast<int>(pending_.size())) {
        pending_[static_cast<size_t>(pendingCount_++)] = Pending{opponent, hitPoint};
    }
    // The first fighter starts the explosion even if the ball is still growing, as the new swell
    // replaces the old one. A second fighter found in the same test makes the count 2 with a swell
    // running, so it joins that explosion without restarting it.
    if (!isSwelling() || pendingCount_ == 1) {
        SwellTo(explosionScale, explosionScaleTime, engine::Ease::InOutQuart, kExplode);
    }
}

void ExplodingBall::DoExplosionEnd(BaseCharacter* opponent, engine::Vector3 hitPoint) {
    BaseCharacter* owner = m_Owner.get();
    if (owner && MayStrike(opponent)) owner->PlaySound(SoundIndex::SPECIAL_SKILL_EXPLOSION);
    // The point is the one saved at the touch, but the direction is measured now, from where the
    // fighter has moved to since.
    Strike(opponent, hitData.get(), hitPoint, Towards(opponent));
}

void ExplodingBall::OnSwellDone(int tag) {
    if (tag == kExplode) {
        // Copies first: a strike can end the battle, and nothing of this flight may run twice.
        const int count = pendingCount_;
        pendingCount_ = 0;
        // A ball destroyed during its explosion still reaches this point, but spent_ drops the
        // closing strikes.
        if (!spent_) {
            for (int i = 0; i < count; ++i) {
                Pending& p = pending_[static_cast<size_t>(i)];
                if (BaseCharacter* f = p.fighter.get()) DoExplosionEnd(f, p.hitPoint);
                p.fighter.reset();
            }
        }
        endSkill = true;
        destroyed_ = true;
        ReturnToPool();
    } else if (tag == kSpentSwell) {
        ReturnToPool();
    }
}

void ExplodingBall::GetDestroy() {
    if (destroyed_) return;
    destroyed_ = true;
    endSkill = true;
    spent_ = true;
    // An explosion already under way finishes its swell but strikes nothing more.
    if (pendingCount_ > 0 && isSwelling()) return;
    SwellTo(explosionScale, explosionScaleTime, engine::Ease::InOutQuart, kSpentSwell);
}

void ExplodingBall::Deserialize(engine::ComponentReader& reader) {
    EnergyBallFamily::Deserialize(reader);
    reader.Read("explosionScale", explosionScale);
    reader.Read("explosionScaleTime", explosionScaleTime);
}

void EnergyBall::InitSkill(BaseCharacter* owner, bool isActive) {
    ExplodingBall::InitSkill(owner, isActive);
    // The start scale has to be set before SwellTo, which runs from whatever scale the root has at
    // that moment.
    _mTrans->SetLocalScale({startScale, startScale, 1.0f});
    SwellTo(endScale, scaleTime, engine::Ease::InOutQuint, kGrow);
    // Aimed once at launch; the ball does not follow the opponent afterwards.
    PointAtOpponent();
}

void EnergyBall::Deserialize(engine::ComponentReader& reader) {
    ExplodingBall::Deserialize(reader);
    reader.Read("startScale", startScale);
    reader.Read("endScale", endScale);
    reader.Read("scaleTime", scaleTime);
}

void BigBang::InitSkill(BaseCharacter* owner, bool isActive) {
    ExplodingBall::InitSkill(owner, isActive);
    _mTrans->SetLocalScale({0.0f, 0.0f, 1.0f});
    SwellTo(startScale, startScaleTime, engine::Ease::InOutQuint, kGrow);
    PointAtOpponent();
}

void BigBang::OnActiveSkill(bool isActive) {
    // The release is only noted here. The ball stays in place until the swell to moveScale is
    // done, and OnSwellDone then sets m_ActiveSkill. If the ball is destroyed first, the closing
    // swell replaces this one and the release never comes.
    releaseValue_ = isActive;
    SwellTo(moveScale, kReleaseSwellTime, engine::Ease::InOutQuint, kRelease);
}

void BigBang::OnSwellDone(int tag) {
    if (tag == kRelease) {
        m_ActiveSkill = releaseValue_;
        return;
    }
    ExplodingBall::OnSwellDone(tag);
}

void BigBang::Deserialize(engine::ComponentReader& reader) {
    ExplodingBall::Deserialize(reader);
    reader.Read("startScale", startScale);
    reader.Read("startScaleTime", startScaleTime);
    reader.Read("moveScale", moveScale);
}

// --- The flying strike ------------------------------------------------------------------------

void DragonPunch::InitSkill(BaseCharacter* owner, bool isActive) {
    EnergyBallFamily::InitSkill(owner, isActive);
    hitNormal = OwnerHitData(HitDataIndexName::SPECIAL_SKILL_NORMAL);
    // Minus infinity lets the first touch through whatever the game clock reads.
    lastHitTime = -std::numeric_limits<double>::infinity();
    UpdateAtkDirection();
}

void DragonPunch::UpdateAtkDirection() {
    const BaseCharacter* owner = m_Owner.get();
    const BaseCharacter* op = owner ? owner->opponent.get() : nullptr;
    const engine::Vector3 towards = op ? Towards(op).normalized() : RightAxis(*_mTrans);
    if (!owner || owner->isFacingRight) {
        _mTrans->SetLocalScale({1, 1, 1});
        PointRightAxis(*_mTrans, towards);
        moveDirection = RightAxis(*_mTrans);
    } else {
        // A fighter facing left gets a mirrored node, so the axis is pointed away from the target
        // and the movement is its negative. With the opponent at (-1, 0) the axis becomes (1, 0),
        // the rotation stays 0 and the punch moves along (-1, 0); without mirroring, the picture
        // would be turned upside down.
        _mTrans->SetLocalScale({-1, 1, 1});
        PointRightAxis(*_mTrans, -towards);
        moveDirection = -RightAxis(*_mTrans);
    }
}

void DragonPunch::_Update() {
    if (endSkill || !m_ActiveSkill) return;
    const float dt = FrameTime();
    _mTrans->Translate(moveDirection * (currentSpeed * dt));
    TestBox();
    if (endSkill || !isLive()) return;
    runTime += dt;
    if (runTime > lifeTime) {
        endSkill = true;
        GetDestroy();
    }
}

void DragonPunch::OnTouchFighter(BaseCharacter* fighter, const engine::RaycastHit2D& hit) {
    const double now = GameClock();
    // One clock serves all fighters, so of two touched in the same test only the first is struck.
    // It restarts only after MayStrike has agreed, so a refused touch costs no waiting time.
    if (now - lastHitTime <= kStrikeSpacing) return;
    if (!MayStrike(fighter)) return;
    lastHitTime = now;
    SpawnHitFx(hitNormal.get(), fighter->transform().position());
    Strike(fighter, hitNormal.get(), {hit.point.x, hit.point.y, 0.0f}, Towards(fighter));
}

void DragonPunch::GetDestroy() {
    EndFlight();
}

// --- The disc ---------------------------------------------------------------------------------

void DiscSlash::InitSkill(BaseCharacter* owner, bool isActive) {
    EnergyBallFamily::InitSkill(owner, isActive);
    hitData = OwnerHitData(HitDataIndexName::SPECIAL_SKILL_END);
    isHitOp = false;
    _mTrans->SetLocalScale({startScale, startScale, 1.0f});
    SwellTo(endScale, scaleTime, engine::Ease::InOutQuint, 0);
    PointAtOpponent();
}

void DiscSlash::_Update() {
    if (endSkill || !m_ActiveSkill) return;
    const float dt = FrameTime();
    _mTrans->Translate(RightAxis(*_mTrans) * (currentSpeed * dt));
    // After its one hit the disc keeps flying until lifeTime but no longer tests its box, so it
    // starts no more strikes or clashes of its own.
    if (!isHitOp) {
        TestBox();
        if (endSkill || !isLive()) return;
    }
    runTime += dt;
    if (runTime > lifeTime) {
        endSkill = true;
        GetDestroy();
    }
}

void DiscSlash::OnTouchFighter(BaseCharacter* fighter, const engine::RaycastHit2D& hit) {
    // isHitOp is needed here too, because the loop in TestBox may offer a second fighter after the
    // first was struck. A touch refused by MayStrike leaves the disc able to hit later.
    if (isHitOp || !MayStrike(fighter)) return;
    isHitOp = true;
    SpawnHitFx(hitData.get(), fighter->transform().position());
    Strike(fighter, hitData.get(), {hit.point.x, hit.point.y, 0.0f}, Towards(fighter));
}

void DiscSlash::GetDestroy() {
    EndFlight();
}

void DiscSlash::Deserialize(engine::ComponentReader& reader) {
    EnergyBallFamily::Deserialize(reader);
    reader.Read("startScale", startScale);
    reader.Read("endScale", endScale);
    reader.Read("scaleTime", scaleTime);
}

}  // namespace auraduel
