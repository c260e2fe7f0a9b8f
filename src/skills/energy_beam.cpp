/*
 * Runs a beam from spawn to end: InitSkill resets the pooled object and sets it to its shortest
 * length, then _Update lengthens it in Move and tests it against fighters and other ki moves in
 * CheckHit. When two opposing beams meet, StartPowerFight halts both, and LateUpdate steps the
 * struggle until SetPowerFightResult sets the flags from which Move takes its new speed. The end
 * of the skill is told to the owner's current state through ReportToOwner. The subclasses supply
 * part widths in CacheParts, which has to run before UpdatePicture because the start length and
 * the stretch are worked out from them.
 */
#include "skills/energy_beam.h"

#include <array>
#include <cmath>
#include <cstdio>
#include <span>

#include "engine/anim/animator.h"
#include "engine/core/game_object.h"
#include "engine/core/random.h"
#include "engine/core/runtime.h"
#include "engine/core/transform.h"
#include "engine/physics2d/box_collider_2d.h"
#include "engine/physics2d/physics2d.h"
#include "engine/render/material.h"
#include "engine/render/sprite_renderer.h"
#include "engine/resources/component_registry.h"
#include "fighter/base_character.h"
#include "fighter/basic_state.h"
#include "fighter/battle_context.h"
#include "fighter/player_control.h"
#include "fighter/state_param.h"
#include "skills/power_bar.h"
#include "skills/skill_host.h"

namespace auraduel {

namespace {
// Size of the result buffer in both box tests; overlaps beyond this many are not looked at.
constexpr int kResults = 16;
}  // namespace

// --- Set-up -----------------------------------------------------------------------------------

void BeamFamily::InitSkill(BaseCharacter* owner, bool isActive) {
    BaseSkill::InitSkill(owner, isActive);
    _mTrans = &transform();
    hitData = OwnerHitData(HitDataIndexName::ULTIMATE_MOVE_0);
    hitNormal = OwnerHitData(HitDataIndexName::ULTIMATE_MOVE_1);
    if (!boxCollider2D) boxCollider2D = GetComponent<engine::BoxCollider2D>();
    // Comes before MinLength and UpdatePicture below, which use the widths. While a needed width
    // is still zero partsCached_ stays false, so the next spawn tries again.
    if (!partsCached_) CacheParts();
    currentSpeed = moveSpeed;
    isEndPowerFight = false;
    isWinPowerFight = false;
    isHittingKiBeam = false;
    opUltimateSkill.reset();
    skillPower = 0;
    isStartedPowerFight = false;
    WaitForGetPower = false;
    hitTime = 0;
    // Zero lets the first light strike land on contact, once the game clock itself is past the
    // strike spacing.
    lastHitTime = 0.0;
    fight_ = Fight::None;
    barShown_ = false;
    endReported_ = false;
    // Only the sign of the root's x scale counts. It must be set before BeamDirection is used to
    // place the head.
    moveDirection = _mTrans->localScale().x > 0.0f ? 1.0f : -1.0f;
    currentDistance = MinLength();
    if (startPoint && endPoint) {
        endPoint->SetPosition(startPoint->position() + BeamDirection() * currentDistance);
    }
    if (boxCollider2D) {
        boxCollider2D->size = {std::fabs(currentDistance), boxCollider2D->size.y};
        // Half the length as offset puts one edge of the box at the root: a length of 80 gives an
        // offset of 40 and covers 0 to 80.
        boxCollider2D->offset = {currentDistance * 0.5f, 0.0f};
    }
    UpdatePicture();
}

float BeamFamily::SpriteWidth(engine::Transform* part, bool withScale) {
    engine::SpriteRenderer* r = RendererOf(part);
    if (!r || !r->sprite() || r->sprite()->size().x <= 0.0f) return 0.0f;
    const bool ownNode = &r->transform() == part;
    // Leaving the scale out only works when the renderer sits on the part itself, since that is
    // the node StretchBody rescales. A renderer on a child keeps its own scale: a sprite 64 wide
    // on a child at 0.5 measures 32 either way.
    const float scale = withScale || !ownNode ? std::fabs(r->transform().localScale().x) : 1.0f;
    return r->sprite()->size().x * scale;
}

engine::SpriteRenderer* BeamFamily::RendererOf(engine::Transform* part) const {
    return part ? part->gameObject().GetComponentInChildren<engine::SpriteRenderer>(true) : nullptr;
}

engine::Vector3 BeamFamily::BeamDirection() const {
    return RightAxis(startPoint ? *startPoint : *_mTrans) * moveDirection;
}

// --- Per frame --------------------------------------------------------------------------------

void BeamFamily::_Update() {
    // A beam waiting for its power neither moves nor strikes; StepStruggle clears the flag from
    // LateUpdate.
    if (endSkill || WaitForGetPower || !_mTrans) return;
    Move();
    // Move can report to the owner, whose state may end this beam during the call, so both
    // conditions are tested again before any strike.
    if (endSkill || !isLive()) return;
    CheckHit();
}

void BeamFamily::Move() {
    // Replaces the speed on each frame after a settled struggle. isHittingKiBeam comes from the
    // previous CheckHit, as Move runs first. With moveSpeed 300 the loser gets -200, the winner
    // 200 while it touches a beam and 500 once it is through.
    if (isStartedPowerFight && isEndPowerFight) {
        if (!isWinPowerFight) {
            currentSpeed = -kStruggleSpeed;
        } else if (isHittingKiBeam) {
            currentSpeed = kStruggleSpeed;
        } else {
            currentSpeed = moveSpeed + kStruggleSpeed;
        }
    }
    currentDistance += currentSpeed * FrameTime();
    // currentDistance may pass below zero while shrinking; the head and the box use the clamped
    // value so that neither turns inside out.
    const float length = std::fmax(currentDistance, 0.0f);
    if (startPoint && endPoint) {
        endPoint->SetPosition(startPoint->position() + BeamDirection() * length);
    }
    if (boxCollider2D) {
        boxCollider2D->size = {length, boxCollider2D->size.y};
        boxCollider2D->offset = {length * 0.5f, 0.0f};
    }
    UpdatePicture();
    // The test is strict because a new beam starts exactly at MinLength and must not count as
    // shrunk away. The third flag marks this end as a lost struggle.
    if (currentDistance < MinLength()) ReportToOwner(true, true, true);
}

void BeamFamily::CheckHit() {
    if (!startPoint || !endPoint) return;
    const engine::Vector3 a = startPoint->position();
    const engine::Vector3 b = endPoint->position();
    // The box spans muzzle to head: ends at x 0 and 300 give a centre of 150 and a length of 300,
    // turned with the muzzle.
    const engine::Vector2 centre = ((a + b) * 0.5f).xy();
    const float length = engine::Vector2::Distance(a.xy(), b.xy());
    std::array<engine::RaycastHit2D, kResults> results;
    const int n = engine::Physics2D::OverlapBoxAll(centre, {length, height}, startPoint->rotation(),
                                                   targetMask, std::span(results), &gameObject());
    // Found anew on each pass, so the winner speeds up on the frame after it stops touching a
    // beam.
    isHittingKiBeam = false;
    for (int i = 0; i < n && !endSkill; ++i) {
        const engine::RaycastHit2D& hit = results[static_cast<size_t>(i)];
        engine::GameObject* go = hit.gameObject();
        if (!go || go == &gameObject()) continue;
        if (go->CompareTag(kKiMoveTag)) {
            BaseSkill* other = SkillOf(hit);
            if (!other) continue;
            if (other->skillType == KI_MOVE_TYPE::KI_BEAM) {
                isHittingKiBeam = true;
                auto* beam = dynamic_cast<BeamFamily*>(other);
                // Both beams must have a fighter within reach. If no struggle starts, the other
                // beam is passed over: beams do not go through TradeWith here.
                if (!isStartedPowerFight && beam && beam->CanHitOppenent() && CanHitOppenent() &&
                    StartPowerFight(*this, *beam)) {
                    return;
                }
            } else if (TradeWith(*other)) {
                return;
            }
            continue;
        }
        BaseCharacter* fighter = FighterOf(hit);
        // No strike while a struggle waits for its result.
        if (!fighter || isStruggling() || !MayStrike(fighter)) continue;
        const engine::Vector3 point(hit.point.x, hit.point.y, 0.0f);
        // Light strikes need more than 0.15 s between them: after one at 10.00 the next waits
        // until past 10.15. The heavy strike has no such wait and falls on the first fighter
        // result after the fifth light one.
        if (hitTime < kRepeatedHits) {
            const double now = GameClock();
            if (now - lastHitTime > kRepeatedHitSpacing) {
                ++hitTime;
                lastHitTime = now;
                Strike(fighter, hitNormal.get(), point, BeamDirection());
                // The light effect is placed 10 units back towards the muzzle from the fighter's
                // position, while the heavy one below uses the contact point.
                SpawnHitFx(hitNormal.get(),
                           fighter->transform().position() + BeamDirection() * -10.0f);
            }
        } else {
            // Set before the strike, so that TakeDame and StartPowerFight already refuse this beam
            // if the strike leads back to it. The owner hears of the end only after the strike is
            // done.
            endSkill = true;
            Strike(fighter, hitData.get(), point, BeamDirection());
            SpawnHitFx(hitData.get(), point);
            EndSkillOnce();
            return;
        }
    }
}

bool BeamFamily::CanHitOppenent() {
    if (!startPoint) return false;
    // The current length plays no part: the box starts at the muzzle and its centre lies 1000
    // units ahead, half of kReach.
    const engine::Vector3 centre = startPoint->position() + BeamDirection() * (kReach * 0.5f);
    std::array<engine::RaycastHit2D, kResults> results;
    const int n =
        engine::Physics2D::OverlapBoxAll(centre.xy(), {kReach, height}, startPoint->rotation(),
                                         targetMask, std::span(results), &gameObject());
    for (int i = 0; i < n; ++i) {
        const engine::RaycastHit2D& hit = results[static_cast<size_t>(i)];
        engine::GameObject* go = hit.gameObject();
        if (!go || go == &gameObject() || go->CompareTag(kKiMoveTag)) continue;
        if (FighterOf(hit)) return true;
    }
    return false;
}

void BeamFamily::GetDestroy() {
    if (destroyed_) return;
    destroyed_ = true;
    ReturnToPool();
}

int BeamFamily::TakeDame(int dame) {
    if (endSkill || hp <= 0) return 0;
    // The return value is the durability before the hit, not the damage taken: 50 hit for 80
    // returns 50 and leaves -30. A negative amount counts as zero, and an ended beam returns 0.
    const int before = hp;
    hp -= std::max(0, dame);
    if (hp <= 0) {
        endSkill = true;
        EndSkillOnce();
    }
    return before;
}

void BeamFamily::SetPowerFightResult(bool isWin) {
    // Both flags are read by Move on its next run. Setting isEndPowerFight also ends isStruggling,
    // which lets the beam strike fighters again.
    isWinPowerFight = isWin;
    isEndPowerFight = true;
}

void BeamFamily::OnPauseGame(bool isPause) {
    SetAnimatorSpeed(isPause ? 0.0f : 1.0f);
    _isPause = isPause;
}

void BeamFamily::ReportToOwner(bool isEndSkill, bool isHitSuperSkill, bool isLosehitFight) {
    BaseCharacter* owner = m_Owner.get();
    if (!owner || !owner->currentState) return;
    // The parameter lives on the stack, so the pointer passed below is valid only during the call.
    const UltimateSkillStateParam param(isEndSkill, isHitSuperSkill, isLosehitFight);
    owner->currentState->RefreshState(&param);
}

void BeamFamily::EndSkillOnce() {
    if (endReported_) return;
    // Marked before reporting, so a call that comes back here from the owner's state does nothing.
    // The report is spent even when there is no owner or state to receive it.
    endReported_ = true;
    ReportToOwner(true, false, false);
}

PowerBar* BeamFamily::Bar() const {
    SkillHost* host = SkillHostOf(*this);
    return host ? host->StrugglePowerBar() : nullptr;
}

bool BeamFamily::IsPlayerOwned() const {
    return dynamic_cast<const PlayerControl*>(m_Owner.get()) != nullptr;
}

// --- The struggle -----------------------------------------------------------------------------

bool BeamFamily::StartPowerFight(BeamFamily& a, BeamFamily& b) {
    // Everything is checked before either beam is changed. isStartedPowerFight is cleared only in
    // InitSkill, so a beam takes part in one struggle per spawn, and the second beam's own
    // CheckHit cannot start the same one again.
    if (&a == &b || a.endSkill || b.endSkill || a.isStartedPowerFight || b.isStartedPowerFight ||
        !a.isLive() || !b.isLive() || a.GetTeam() == b.GetTeam()) {
        return false;
    }
    a.EnterPowerFight(b);
    b.EnterPowerFight(a);
    if (BattleContext* battle = a.battle()) ++battle->stats.struggles;
    return true;
}

void BeamFamily::EnterPowerFight(BeamFamily& other) {
    isStartedPowerFight = true;
    opUltimateSkill = SkillHandle(&other);
    ReportToOwner(false, true, false);
    currentSpeed = 0.0f;
    WaitForGetPower = true;
    // Remembered so that a LateUpdate in this same frame does not yet take the first step of the
    // struggle.
    fightFrame_ = runtime().clock().frameCount;
    if (IsPlayerOwned()) {
        fight_ = Fight::PlayerWaitFrame;
        if (PowerBar* bar = Bar()) {
            bar->ActivePowerBar();
            barShown_ = true;
        } else {
            LogOnce("no-power-bar",
                    "[Skill] a beam struggle without a power bar on screen: the "
                    "player's power is drawn like the computer's");
        }
    } else {
        fight_ = Fight::BotWaitFrame;
    }
}

void BeamFamily::LateUpdate() {
    BaseSkill::LateUpdate();
    // The struggle is driven from here because _Update returns early while WaitForGetPower is set.
    if (isLive()) StepStruggle();
}

void BeamFamily::StepStruggle() {
    if (fight_ == Fight::None) return;
    BaseSkill* opSkill = opUltimateSkill.get();
    auto* op = dynamic_cast<BeamFamily*>(opSkill);
    // The opponent is needed only until the result is set; losing it earlier, even while the score
    // is on show, cancels the struggle.
    if (!op && !isEndPowerFight) {
        CancelStruggle();
        return;
    }
    const uint64_t frame = runtime().clock().frameCount;
    switch (fight_) {
        case Fight::None:
            return;
        case Fight::BotWaitFrame:
            if (frame <= fightFrame_) return;
            skillPower = engine::Random::Global().Range(kBotPowerMin, kBotPowerEnd);
            // Tells the player's side that this power can be read. The beam still stands, as its
            // speed is 0, and isStruggling still bars strikes until SetPowerFightResult is called.
            WaitForGetPower = false;
            fight_ = Fight::None;
            return;
        case Fight::PlayerWaitFrame:
            if (frame <= fightFrame_) return;
            fight_ = Fight::PlayerWaitTap;
            [[fallthrough]];
        case Fight::PlayerWaitTap: {
            PowerBar* bar = barShown_ ? Bar() : nullptr;
            // A bar that was shown but can no longer be found would never report being done, so
            // the struggle is cancelled instead of waiting on it.
            if (barShown_ && !bar) {
                CancelStruggle();
                return;
            }
            // The computer's power is fixed first, so the score never reads it unset.
            if ((bar && !bar->IsDone()) || !op || op->WaitForGetPower) return;
            skillPower =
                bar ? bar->GetPower() : engine::Random::Global().Range(kBotPowerMin, kBotPowerEnd);
            opPower_ = op->GetSkillPower();
            // The text is kept in a member, so it stays valid after this call. Powers of 750 and
            // 820 give "750 VS 820" and a loss for this side.
            std::snprintf(score_, sizeof(score_), "%d VS %d", skillPower, opPower_);
            const bool win = skillPower >= opPower_;  // a tie goes to the player
            if (bar) bar->SetResult(score_, win ? PowerBar::kWinText : PowerBar::kLoseText);
            WaitForGetPower = false;
            resultElapsed_ = 0.0f;
            fight_ = Fight::PlayerShowResult;
            return;
        }
        case Fight::PlayerShowResult: {
            resultElapsed_ += FrameTime();
            // The small tolerance accepts a sum of frame times that rounding leaves just short of
            // one second, which would otherwise cost another frame.
            if (resultElapsed_ < kResultSeconds - 1e-5f) return;
            if (PowerBar* bar = Bar(); bar && barShown_) bar->DisablePowerBar();
            barShown_ = false;
            fight_ = Fight::None;
            const bool win = skillPower >= opPower_;
            SetPowerFightResult(win);
            // One side settles the result for both, so the two beams get opposite values from the
            // same comparison.
            if (op) op->SetPowerFightResult(!win);
            if (BattleContext* battle = this->battle()) {
                ++battle->stats.Of(win ? GetTeam() : (op ? op->GetTeam() : GetTeam()))
                      .struggles_won;
            }
            return;
        }
    }
}

void BeamFamily::CancelStruggle() {
    // barShown_ guards the bar: a beam hides it only if that beam put it up.
    if (PowerBar* bar = Bar(); bar && barShown_) bar->DisablePowerBar();
    barShown_ = false;
    fight_ = Fight::None;
    WaitForGetPower = false;
    // The other side left before the result: this side's ultimate ends too.
    endSkill = true;
    EndSkillOnce();
}

void BeamFamily::OnReturnedToPool() {
    // A beam can go back to the pool in the middle of a struggle. InitSkill merely clears
    // barShown_ without hiding anything, so the bar has to be taken down here.
    if (PowerBar* bar = Bar(); bar && barShown_) bar->DisablePowerBar();
    barShown_ = false;
    fight_ = Fight::None;
}

void BeamFamily::Deserialize(engine::ComponentReader& reader) {
    BaseSkill::Deserialize(reader);
    reader.Read("height", height);
    reader.Read("moveSpeed", moveSpeed);
    reader.ReadRef("startPoint", startPoint);
    reader.ReadRef("midPoint", midPoint);
    reader.ReadRef("endPoint", endPoint);
}

// --- Pictures ---------------------------------------------------------------------------------

namespace {

// Stretches the body over `gap` (the sprite is `bodyWidth` wide at scale 1); false when the body
// has no width to stretch.
bool StretchBody(engine::Transform* body, float gap, float bodyWidth, float& scale) {
    if (!body || bodyWidth <= 0.0f) return false;
    // A gap of 200 over a body 50 wide gives a scale of 4. A negative gap gives 0, so the body
    // vanishes and is not mirrored.
    scale = std::fmax(gap, 0.0f) / bodyWidth;
    const engine::Vector3 s = body->localScale();
    body->SetLocalScale({scale, s.y, s.z});
    return true;
}

}  // namespace

void BeamFamily::WarnNoBody() {
    // Tested first because the picture is updated repeatedly and the message strings need building
    // only once.
    if (!FirstWarning(kWarnedNoSprite)) return;
    LogOnce("no-body:" + gameObject().name(), "[Skill] " + gameObject().name() +
                                                  ": the beam's body has no sprite width; it is "
                                                  "not stretched");
}

void ThreePartBeam::CacheThreeParts() {
    if (!authoredWidths_) {
        // Halves are kept because the body meets the muzzle and the head at their edges, half a
        // sprite from each centre. The middle part is measured without its own scale, which is the
        // stretch from earlier use.
        startSprWidth = SpriteWidth(startPoint) * 0.5f;
        midSprWidth = SpriteWidth(midPoint, false) * 0.5f;
        endSprWidth = SpriteWidth(endPoint) * 0.5f;
    }
    // A missing muzzle or head width leaves the set-up to be repeated at the next spawn, but only
    // a missing body width is warned about.
    partsCached_ = midSprWidth > 0.0f && startSprWidth > 0.0f && endSprWidth > 0.0f;
    if (midSprWidth <= 0.0f) WarnNoBody();
}

bool ThreePartBeam::StretchThreeParts(float& scale) {
    if (midPoint && startPoint) {
        midPoint->SetPosition(startPoint->position() + BeamDirection() * startSprWidth);
    }
    // With a length of 300, end halves of 20 and 30 and a body half of 25, the gap is 250 and the
    // scale 250 / 50 = 5. At MinLength the gap is 0, so the body starts out empty.
    return StretchBody(midPoint, currentDistance - startSprWidth - endSprWidth, 2.0f * midSprWidth,
                       scale);
}

void ThreePartBeam::Deserialize(engine::ComponentReader& reader) {
    BeamFamily::Deserialize(reader);
    authoredWidths_ = ReadWidths(reader, startSprWidth, midSprWidth, endSprWidth);
}

void EnergyBeam::CacheParts() {
    sprRenderer = RendererOf(midPoint);
    CacheThreeParts();
}

void EnergyBeam::UpdatePicture() {
    // The body starts at the muzzle's front edge and fills the gap to the head exactly: its
    // scale is the gap over the body sprite's whole width (twice midSprWidth), and the texture
    // repeats as often, so its streaks keep their size on a beam of any length.
    float w = 0.0f;
    if (!StretchThreeParts(w)) return;
    if (!sprRenderer) return;
    textureScale.x = w;
    engine::Material& m = sprRenderer->material();
    m.SetMainTextureScale(textureScale);
    // Multiplied in double before narrowing, so a long running clock loses less precision. At 2.25
    // s this gives -11.25, and taking off its floor of -12 leaves 0.75.
    offset.x = static_cast<float>(GameClock() * -5.0);
    offset.x -= std::floor(offset.x);  // the texture wraps: keep the number small
    m.SetMainTextureOffset(offset);
}

void EnergyBeamHSV::InitSkill(BaseCharacter* owner, bool isActive) {
    // Reset before the base call, because that call already runs UpdatePicture, which moves this
    // value on.
    offsetText = 0.0f;
    ThreePartBeam::InitSkill(owner, isActive);
}

void EnergyBeamHSV::CacheParts() {
    CacheThreeParts();
    for (engine::Transform* part : {startPoint, midPoint, endPoint}) {
        if (engine::SpriteRenderer* r = RendererOf(part))
            r->material().SetInt("_ColorHSV_Hue_1", HSV);
    }
    // Kept for UpdatePicture, which writes to it on each run; it stays null when the body has no
    // renderer, and the UV parameters are then skipped.
    if (engine::SpriteRenderer* body = RendererOf(midPoint)) renderMateria = &body->material();
}

void EnergyBeamHSV::UpdatePicture() {
    float w = 0.0f;
    if (!StretchThreeParts(w)) return;
    if (!renderMateria) return;
    renderMateria->SetFloat("OffsetUV_ZoomX_1", w);
    offsetText -= FrameTime();
    // Falls by 1 per second and jumps from just below -1 back to 1, a full sweep of 2 seconds. The
    // first sweep starts at 0 and lasts 1 second.
    if (offsetText < -1.0f) offsetText = 1.0f;
    renderMateria->SetFloat("OffsetUV_X_1", offsetText);
}

void EnergyBeamHSV::Deserialize(engine::ComponentReader& reader) {
    ThreePartBeam::Deserialize(reader);
    reader.Read("HSV", HSV);
}

bool BeamFamily::ReadWidths(engine::ComponentReader& reader, float& start, float& mid, float& end) {
    // Each width is read into its own result first, since joining the calls with && would stop at
    // the first missing field. If one is missing the answer is false, and CacheThreeParts then
    // overwrites the others with measured values.
    const bool s = reader.Read("startSprWidth", start);
    const bool m = reader.Read("midSprWidth", mid);
    const bool e = reader.Read("endSprWidth", end);
    return s && m && e;
}

void HalcorGun::CacheParts() {
    // This is the body's whole width, unlike the halves of ThreePartBeam, so UpdatePicture passes
    // it on without doubling.
    if (!authoredWidths_) midSprWidth = SpriteWidth(midPoint, false);
    partsCached_ = midSprWidth > 0.0f;
    if (!partsCached_) WarnNoBody();
}

void HalcorGun::UpdatePicture() {
    float w = 0.0f;
    // Only the scale is changed; the body's position is left alone. A length of 300 with padding
    // 20 and a body 70 wide gives 280 / 70 = 4, and a length below the padding gives 0. The
    // resulting scale is not needed afterwards.
    StretchBody(midPoint, currentDistance - midPadding, midSprWidth, w);
}

void HalcorGun::Deserialize(engine::ComponentReader& reader) {
    BeamFamily::Deserialize(reader);
    // One authored width is enough here, as this beam measures no muzzle or head.
    authoredWidths_ = reader.Read("midSprWidth", midSprWidth);
    reader.Read("startDistance", startDistance);
    reader.Read("midPadding", midPadding);
}

}  // namespace auraduel
