#pragma once
// What the fighters and their skills ask of the battle around them: the camera, their HUD
// panels and the transform button, the end of the match, and the battle's push tuning. The
// battle manager (battle/in_game_manager.h) implements it; a fighter reaches it through its
// BattleContext (battle_context.h), never through the battle's classes, so the fighter module
// does not depend on the battle module.
//
// Every call is a request the battle may refuse quietly (a camera that is not set up yet, a
// panel that is not there); none returns an error.
#include "engine/core/math.h"
#include "fighter/battle_feel.h"
#include "fighter/fighter_enums.h"
#include "fighter/push_data.h"

namespace engine {
class Transform;
}

namespace auraduel {

class FighterHud;

class BattleHost {
  public:
    virtual ~BattleHost() = default;

    // --- Camera -------------------------------------------------------------------------------
    virtual void ShakeNormal() = 0;
    virtual void ShakeShort() = 0;
    // A close-up on `target` (a fighter's root during its transformation or skill charge),
    // turned by `rotation` degrees; ShowAll goes back to framing both fighters.
    virtual void ShowTarget(engine::Transform* target, float rotation) = 0;
    virtual void ShowAll() = 0;

    // --- HUD ----------------------------------------------------------------------------------
    // The panel of the fighter of that team; none when the battle has no HUD.
    virtual FighterHud* PanelOf(TEAM team) = 0;
    // The player's transform button: shown while the player's form can transform.
    virtual void EnableTransform(bool isEnable) = 0;
    virtual bool IsTransformEnabled() const = 0;

    // --- The end of the match -----------------------------------------------------------------
    // The dying fighter's calls, in its order: the result banner, then the closing sequence.
    virtual void BattleEnd(bool isWin) = 0;
    virtual void ActEndFight(bool isPlayerWin) = 0;
    // The loser's body has come to rest: the closing sequence may go on.
    virtual void OnLoserAtRest() = 0;

    // --- Tuning -------------------------------------------------------------------------------
    // The push record of that kind from the battle settings (an empty record when missing).
    virtual PushData GetMoveData(PushType type) const = 0;
    // How blows feel: the hit stop, the flash, how bodies keep apart (the defaults unless the
    // battle's settings say otherwise).
    virtual const BattleFeel& Feel() const {
        static const BattleFeel defaults;
        return defaults;
    }
};

}  // namespace auraduel
