#include "battle/battle_data_components.h"

#include "battle/auto_destroy_fx.h"
#include "battle/auto_move_fx.h"
#include "battle/auto_play_audio.h"
#include "battle/ingame_global_setting.h"
#include "battle/map_info.h"
#include "battle/stage_components.h"
#include "engine/resources/component_registry.h"

namespace auraduel {

void RegisterBattleDataComponents() {
    engine::ComponentRegistry::Register<IngameGlobalSetting>("IngameGlobalSetting");
    engine::ComponentRegistry::Register<MapInfo>("MapInfo");
    // What the stage templates carry besides their MapInfo: scenery and its sprites.
    RegisterStageComponents();
    // What the effect templates carry: their way back to the pool, motion and sound.
    engine::ComponentRegistry::Register<AutoDestroyFX>("AutoDestroyFX");
    engine::ComponentRegistry::Register<AutoMoveFX>("AutoMoveFX");
    engine::ComponentRegistry::Register<AutoPlayAudio>("AutoPlayAudio");
}

}  // namespace auraduel
