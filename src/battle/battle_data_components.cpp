#include "battle/battle_data_components.h"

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
}

}  // namespace auraduel
