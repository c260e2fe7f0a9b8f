#pragma once
// Parameters passed to a state when it is entered or refreshed. StateParam is the empty base;
// a state that expects a particular record tests for it with dynamic_cast and ignores others.
#include <utility>

#include "engine/core/math.h"
#include "fighter/fighter_enums.h"
#include "fighter/hit_data.h"
#include "fighter/push_type.h"

namespace auraduel {

struct StateParam {
    virtual ~StateParam() = default;
};

// A hit of the running attack landed (isHitOP) or was blocked (isHitBlock).
struct AtkStateParam : StateParam {
    bool isHitOP = false;
    bool isHitBlock = false;

    AtkStateParam(bool isHitOP_, bool isHitBlock_) : isHitOP(isHitOP_), isHitBlock(isHitBlock_) {}
};

// News about the fighter's ultimate projectile: it ended, met an enemy beam, or lost the struggle.
struct UltimateSkillStateParam : StateParam {
    bool isEndSkill = false;
    bool isHitSuperSkill = false;
    bool isLosehitFight = false;

    UltimateSkillStateParam(bool isEndSkill_, bool isHitSuperSkill_, bool isLosehitFight_)
        : isEndSkill(isEndSkill_),
          isHitSuperSkill(isHitSuperSkill_),
          isLosehitFight(isLosehitFight_) {}
};

// A hit taken: the record (copied, so it outlives a change of tuning asset) and the direction from
// the attacker towards the victim.
struct HitSatetParam : StateParam {
    engine::Vector3 atkDirection;
    HitData hitData;

    HitSatetParam(HitData hitData_, engine::Vector3 direction)
        : atkDirection(direction), hitData(std::move(hitData_)) {}
};

struct DashSatetParam : StateParam {
    Direction dashDirection = Direction::NONE;
    float dashTime = 0.0f;  // seconds of "Dash" before the teleport

    DashSatetParam(Direction _dashDirection, float _dashTime)
        : dashDirection(_dashDirection), dashTime(_dashTime) {}
};

struct PushMoveSatetParam : StateParam {
    PushType movePushType = PushType::NONE;

    explicit PushMoveSatetParam(PushType _movePushType) : movePushType(_movePushType) {}
};

}  // namespace auraduel
