#pragma once
// What is battle-wide, in one object the battle owns (InGameManager) and hands to each fighter
// when it builds it (BaseObject::JoinBattle, before InitFighter); skills and effects built on
// BaseObject take their owner's. It replaces the battle's statics: the pause levels, the effect
// pool, the battle's random source and the way back to the battle (camera, HUD, end of match,
// tuning).
//
//   if (BattleContext* battle = fighter.battle()) battle->host->ShakeShort();
//
// A fighter holds it through a checked handle: a fighter that outlives its battle (the scene's
// objects go down one after another) reads none from then on. Without a battle (a fighter made
// bare in a test) every call site does without: no pause, no camera, no HUD.
//
// The physics queries are the runtime's (engine/physics2d), so the context does not carry them;
// the stage box is the stage's (stage_bounds.h).
#include "engine/core/object.h"
#include "engine/core/random.h"
#include "engine/pool/spawn_pool.h"
#include "fighter/battle_pause.h"
#include "fighter/match_stats.h"

namespace auraduel {

class BattleHost;

class BattleContext : public engine::Object {
  public:
    BattleContext() : engine::Object("BattleContext") {}

    BattlePause pause;
    // The battle's answers to its fighters; none outside a battle.
    BattleHost* host = nullptr;
    // The pool "InGameEffect" that skill objects and effects come from (set at setup step 0).
    engine::Ref<engine::SpawnPool> effectPool;
    // The battle's random draws (the game's one seeded source).
    engine::Random* random = &engine::Random::Global();
    // What each side has done so far.
    MatchStats stats;
};

}  // namespace auraduel
