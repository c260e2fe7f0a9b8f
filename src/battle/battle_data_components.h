#pragma once
// Makes the battle's data holders usable as template components: "IngameGlobalSetting" (the
// settings template "InGame/IngameGlobalSetting") and "MapInfo" (the root of every stage
// template), with the stages' scenery and the effect templates' AutoDestroyFX, AutoMoveFX and
// AutoPlayAudio.
// Call once at boot, before the battle scene loads; calling it again is harmless.

namespace auraduel {

void RegisterBattleDataComponents();

}  // namespace auraduel
