#pragma once
// The game's four scenes by build number and the screen layer's registrations.
//
//   BootScene (0)   the persistent services, built from "Boot/GlobalData", and BootGameManager
//   EmptyScene (1)  the transit between the menus and a battle (LoadEmptySceneHandle)
//   MainScene (2)   the layer behind the menu screens, built from "UI/MenuScene"
//   Battle (3)      see battle/battle_scene.h
namespace engine {
class SceneManager;
}

namespace auraduel {

// Every template component of the screens, dialogs and services, and the links from the flow
// to the screens: a battle that cannot be built is refused with the message dialog.
void RegisterUiComponents();

void RegisterGameScenes(engine::SceneManager& scenes);

}  // namespace auraduel
