/*
 * Moves ki projectiles and decides what ends them. _Update speeds the blast up, tests the distance
 * it is about to cover, moves it and ages it; the members vary aiming, spin, waiting and the hit
 * test through virtual methods. InitSkill has to run before each flight, because it sets m_Trans,
 * without which _Update does nothing, and resets what the last use left behind. Contact and old
 * age both end a blast through GetDestroy, and m_IsCollider carries forward whether a hit effect
 * is due on return to the pool.
 */
#include "skills/ki_blast.h"

#include <array>
#include <span>

#include "engine/anim/animator.h"
#include "engine/core/game_object.h"
#include "engine/core/random.h"
#include "engine/core/transform.h"
#include "engine/physics2d/box_collider_2d.h"
#include "engine/physics2d/physics2d.h"
#include "engine/resources/component_registry.h"
#include "fighter/base_character.h"

namespace auraduel {

// --- The family -------------------------------------------------------------------------------

void KiBlastFamily::InitSkill(BaseCharacter* owner, bool isActive) {
    BaseSkill::InitSkill(owner, isActive);
    m_HitData = OwnerHitData(HitRecord());
    if (!m_Trans) m_Trans = &transform();
    // Instances are reused, so age, speed and the contact flag start afresh; a stale runTime would
    // end the new flight early.
    runTime = 0.0f;
    currentSpd = moveSpeed;
    m_IsCollider = false;
}

engine::Vector3 KiBlastFamily::FlightDirection() const {
    return RightAxis(*m_Trans);
}

engine::Vector3 KiBlastFamily::OpponentPosition() const {
    const BaseCharacter* owner = m_Owner.get();
    const BaseCharacter* op = owner ? owner->opponent.get() : nullptr;
    // Without an opponent the target is a point straight ahead, so aiming at it keeps the present
    // direction.
    return op ? op->transform().position() : transform().position() + RightAxis(transform());
}

void KiBlastFamily::_Update() {
    if (endSkill || !m_Trans) return;
    if (WaitsForRelease() && !m_ActiveSkill) return;
    const float dt = FrameTime();
    // Speed rises before the move: with 500, acc 10 and a 0.02 s frame the blast goes at 500.2 and
    // covers 10.004 units.
    currentSpd += acc * dt;
    const engine::Vector3 move = FlightDirection() * (currentSpd * dt);
    // Tested before moving, so that the ray covers the ground about to be crossed and a fast blast
    // does not skip over a thin target.
    CheckHit(move.xy());
    if (endSkill || !isLive()) return;  // ended by what it touched: already back in the pool
    m_Trans->Translate(move);
    AfterMove(dt);
    // Waiting frames return above, so time before the release does not count against lifeTime.
    runTime += dt;
    if (runTime > lifeTime) {
        endSkill = true;
        GetDestroy();
    }
}

void KiBlastFamily::CheckHit(engine::Vector2 move) {
    RayHit(move, FlightDirection());
}

void KiBlastFamily::RayHit(engine::Vector2 move, engine::Vector3 direction) {
    const float length = move.magnitude();
    if (length <= 0.0f) return;
    const engine::RaycastHit2D hit = engine::Physics2D::Raycast(
        m_Trans->position().xy(), direction.xy(), length, targetMask, &gameObject());
    if (!hit) return;
    // Set for a ki move too, so a blast that flies on and later runs out of time still shows its
    // hit effect.
    m_IsCollider = true;
    if (hit.gameObject() && hit.gameObject()->CompareTag(kKiMoveTag)) {
        // Another ki move: a trade when the rule says so; the blast flies on unless spent.
        if (BaseSkill* other = SkillOf(hit)) TradeWith(*other);
        return;
    }
    if (BaseCharacter* fighter = FighterOf(hit)) {
        Strike(fighter, m_HitData.get(), m_Trans->position(), direction);
    }
    // A fighter or anything else in its way ends the blast.
    endSkill = true;
    GetDestroy();
}

void KiBlastFamily::GetDestroy() {
    // Contact, lifetime and the move states may all end the same blast; once destroyed_ is set,
    // further calls do nothing.
    if (destroyed_) return;
    destroyed_ = true;
    endSkill = true;
    ReturnToPool();
}

int KiBlastFamily::TakeDame(int dame) {
    return StandardTakeDame(dame);
}

engine::Vector3 KiBlastFamily::HitFxPosition() const {
    return m_Trans ? m_Trans->position() : transform().position();
}

void KiBlastFamily::OnReturnedToPool() {
    if (m_IsCollider) SpawnHitFx(m_HitData.get(), HitFxPosition());
}

void KiBlastFamily::Deserialize(engine::ComponentReader& reader) {
    BaseSkill::Deserialize(reader);
    reader.Read("moveSpeed", moveSpeed);
    reader.Read("acc", acc);
    reader.Read("lifeTime", lifeTime);
    currentSpd = moveSpeed;
}

// --- Members ----------------------------------------------------------------------------------

void KiBlast::InitSkill(BaseCharacter* owner, bool isActive) {
    KiBlastFamily::InitSkill(owner, isActive);
    if (!_sprTrans && transform().childCount() > 0) _sprTrans = transform().GetChild(0);
    currentRotate = engine::Random::Global().Range(0.0f, 90.0f);
    if (_sprTrans) _sprTrans->SetLocalRotation(currentRotate);
}

void KiBlast::AfterMove(float dt) {
    // Only the child sprite turns; the root keeps the axis that the flight follows.
    currentRotate += dt * 60.0f;
    if (_sprTrans) _sprTrans->SetLocalRotation(currentRotate);
}

void KiBlastSpecial::InitSkill(BaseCharacter* owner, bool isActive) {
    KiBlastFamily::InitSkill(owner, isActive);
    PointRightAxis(*m_Trans, (OpponentPosition() - m_Trans->position()).normalized());
}

void KiBlastSpecial::OnActiveSkill(bool isActive) {
    // Aims again, since the opponent may have moved while the blast waited; after this the course
    // is fixed.
    if (m_Trans) PointRightAxis(*m_Trans, (OpponentPosition() - m_Trans->position()).normalized());
    m_ActiveSkill = isActive;
}

void KiBlastKorrin::InitSkill(BaseCharacter* owner, bool isActive) {
    KiBlastFamily::InitSkill(owner, isActive);
    engine::Vector3 target = OpponentPosition();
    // Only the height varies: an opponent at y 50 is aimed at somewhere from 40 to 60.
    target.y += engine::Random::Global().Range(-kSpread, kSpread);
    PointRightAxis(*m_Trans, (target - m_Trans->position()).normalized());
}

KiGhostSpecial::KiGhostSpecial() : ACTIVE_ANIM(engine::Animator::StringToHash("active")) {}

void KiGhostSpecial::InitSkill(BaseCharacter* owner, bool isActive) {
    KiBlastFamily::InitSkill(owner, isActive);
    anim = FindAnimator();
    UpdateAtkDirection();
}

void KiGhostSpecial::UpdateAtkDirection() {
    if (!m_Trans) return;
    const BaseCharacter* owner = m_Owner.get();
    const engine::Vector3 towards = (OpponentPosition() - m_Trans->position()).normalized();
    if (!owner || owner->isFacingRight) {
        m_Trans->SetLocalScale({1, 1, 1});
        PointRightAxis(*m_Trans, towards);
        moveDirection = RightAxis(*m_Trans);
    } else {
        // Mirrored, and turned away from the opponent, so that the picture faces it.
        m_Trans->SetLocalScale({-1, 1, 1});
        PointRightAxis(*m_Trans, -towards);
        // The node's axis points away here, so the flight takes its opposite: opponent at the
        // left, axis (1, 0), moveDirection (-1, 0).
        moveDirection = -RightAxis(*m_Trans);
    }
}

void KiGhostSpecial::OnActiveSkill(bool isActive) {
    (void)isActive;  // released either way, 0.2 s after the animation starts
    if (anim) anim->Play(ACTIVE_ANIM, 0.0f);
    StartWait(kActiveDelay, 0);
}

void KiGhostSpecial::OnWaitDone(int tag) {
    (void)tag;
    // The aim is refreshed before the release, because moveDirection is not updated again in
    // flight.
    UpdateAtkDirection();
    BaseSkill::OnActiveSkill(true);
}

void BigKiblast::InitSkill(BaseCharacter* owner, bool isActive) {
    KiBlastFamily::InitSkill(owner, isActive);
    _mTrans = &transform();
    if (!boxCollider2D) boxCollider2D = GetComponent<engine::BoxCollider2D>();
}

void BigKiblast::CheckHit(engine::Vector2 move) {
    (void)move;
    std::array<engine::RaycastHit2D, 16> results;
    const int n = OverlapOwnBox(boxCollider2D, std::span(results));
    for (int i = 0; i < n; ++i) {
        const engine::RaycastHit2D& hit = results[static_cast<size_t>(i)];
        if (hit.gameObject() == &gameObject()) continue;
        if (hit.gameObject() && hit.gameObject()->CompareTag(kKiMoveTag)) {
            if (!isLive()) continue;  // struck already this frame: it trades no more
            if (BaseSkill* other = SkillOf(hit); other && TradeWith(*other)) return;
            continue;
        }
        if (BaseCharacter* fighter = FighterOf(hit)) {
            m_IsCollider = true;
            Strike(fighter, m_HitData.get(), _mTrans->position(), RightAxis(*_mTrans));
            // The loop goes on after the blast has ended, so the other hurt boxes found are struck
            // too; this check keeps the ending to the first.
            if (!destroyed_) {
                endSkill = true;
                GetDestroy();
            }
        }
    }
}

engine::Vector3 BigKiblast::HitFxPosition() const {
    const float width =
        boxCollider2D ? boxCollider2D->size.x * std::fabs(transform().lossyScale().x) : 0.0f;
    // A quarter of the scaled width ahead of the centre: size 80 at scale 0.5 gives 40, so 10
    // units.
    return transform().position() + RightAxis(transform()) * (width / 4.0f);
}

}  // namespace auraduel
