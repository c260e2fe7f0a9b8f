/*
 * Registers the component types of the game-flow services under the names templates use for them,
 * together with the engine components for UI, audio and ads.
 */
#include "services/service_components.h"

#include "common/global_data.h"
#include "engine/ads/local_ad_service.h"
#include "engine/audio/audio_source.h"
#include "engine/resources/component_registry.h"
#include "engine/ui/ui_system.h"
#include "services/ads_manager.h"
#include "services/audio_manager.h"
#include "services/config_data_manager.h"
#include "services/data_manager.h"
#include "services/game_manager.h"
#include "services/global_gui.h"
#include "services/load_empty_scene_handle.h"
#include "services/tournament_manager.h"

namespace auraduel {

void RegisterServiceComponents() {
    using engine::ComponentRegistry;
    engine::RegisterUIComponents();
    engine::RegisterAudioComponents();
    engine::RegisterAdsComponents();
    // Each string must match the name written in the templates, so changing one here means
    // changing it there as well.
    ComponentRegistry::Register<GlobalData>("GlobalData");
    ComponentRegistry::Register<ConfigDataManager>("ConfigDataManager");
    ComponentRegistry::Register<DataManager>("DataManager");
    ComponentRegistry::Register<GameManager>("GameManager");
    ComponentRegistry::Register<TournamentManager>("TournamentManager");
    ComponentRegistry::Register<AudioManager>("AudioManager");
    ComponentRegistry::Register<AdsManager>("AdsManager");
    ComponentRegistry::Register<GlobalGUI>("GlobalGUI");
    // The covers need entries of their own: GlobalGUI only reads references to them and does not
    // create them.
    ComponentRegistry::Register<LoadBattle>("LoadBattle");
    ComponentRegistry::Register<LoadMainMenu>("LoadMainMenu");
    ComponentRegistry::Register<LoadUIView>("LoadUIView");
    ComponentRegistry::Register<LoadEmptySceneHandle>("LoadEmptySceneHandle");
}

}  // namespace auraduel
